#include "runwright/core/script/PresetScript.h"

#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/WorkspaceScript.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Workspace.h"

namespace rw {

namespace {

// Opening a preset for the command line: there is no window to show anything, and the first
// message box the window would show on the way is the error that ends the command.
class CommandLineView final : public OpenView {
public:
    QString firstError;

    void error(const QString& text) override { keep(text); }
    void readerError(const QString& text) override { keep(text); }
    // The window keeps the specification it has; here there is none to keep.
    void specificationMissing(const QString& text) override { keep(text); }

private:
    void keep(const QString& text) {
        if (firstError.isEmpty())
            firstError = text;
    }
};

// Opens the preset as the command line does; the first error on the way, or empty.
QString openForScript(Workspace& ws, const FileLocations& files, const QString& presetPath,
                      OpenedPreset* opened, QStringList* sources) {
    // The run options as the window has them after reading the settings file.
    ReadRunSettings(files, ws);
    CommandLineView view;
    *opened = OpenPresetFile(ws, files, presetPath, false, view);
    *sources = {presetPath, SettingsPath(files)};
    if (!ws.SpecPath.isEmpty())
        *sources << ws.SpecPath << ToolPathsFile(ws, files);
    if (!view.firstError.isEmpty())
        return view.firstError;
    if (!opened->specificationFound)
        return InvalidPresetMessage(presetPath);
    return {};
}

void fillScript(Workspace& ws, const ScriptSettings& settings, PresetScript& result) {
    const std::optional<QStringList> script = FullScript(ws, settings, &result.error);
    if (!script)
        return;
    result.bytes = ScriptBytes(*script, scriptFormat().lineEnd);
    ScriptStages stages = ScriptStagesOf(ws, settings, -1);
    result.stages = std::move(stages.names);
    result.lineStages = std::move(stages.lineStages);
}

} // namespace

PresetScript QueuedInputScript(Workspace& ws, const ScriptSettings& settings,
                               const QString& inputPath) {
    struct Kept {
        QString InputPath, FilePath, FileName, FileExt;
        bool ViewLogAfterCompile;
    };
    const Kept kept{ws.InputPath, ws.FilePath, ws.FileName, ws.FileExt, ws.ViewLogAfterCompile};
    PresetScript result;
    if (SetInputFile(ws, inputPath, &result.error)) {
        ws.ViewLogAfterCompile = false;
        fillScript(ws, settings, result);
    }
    ws.InputPath = kept.InputPath;
    ws.FilePath = kept.FilePath;
    ws.FileName = kept.FileName;
    ws.FileExt = kept.FileExt;
    ws.ViewLogAfterCompile = kept.ViewLogAfterCompile;
    return result;
}

PresetInputScripts::PresetInputScripts(const FileLocations& locations, const QString& presetPath,
                                       const QDateTime& when)
    : ws(std::make_unique<Workspace>())
    , files(locations)
    , now(when) {
    OpenedPreset opened;
    openError = openForScript(*ws, files, presetPath, &opened, &madeFrom);
}

PresetInputScripts::~PresetInputScripts() = default;

PresetScript PresetInputScripts::scriptFor(const QString& inputPath, bool inQueue) {
    PresetScript result;
    result.sources = madeFrom;
    if (!openError.isEmpty()) {
        result.error = openError;
        return result;
    }
    const ScriptSettings settings{files, now, ScriptFor::CommandLine};
    if (inQueue) {
        result = QueuedInputScript(*ws, settings, inputPath);
        result.sources = madeFrom;
        return result;
    }
    if (!SetInputFile(*ws, inputPath, &result.error))
        return result;
    fillScript(*ws, settings, result);
    return result;
}

QString NoInputFileMessage(const QString& presetPath) {
    return presetPath + QStringLiteral(" names no input file.");
}

PresetScript MakePresetScript(const FileLocations& files, const QString& presetPath,
                              const QDateTime& now) {
    PresetScript result;
    Workspace ws;
    OpenedPreset opened;
    result.error = openForScript(ws, files, presetPath, &opened, &result.sources);
    if (!result.error.isEmpty())
        return result;
    // Run does nothing without an input file that exists; the preset keeps only one that did.
    if (opened.inputFile.isEmpty()) {
        result.error = opened.missingInputFile.isEmpty()
                           ? NoInputFileMessage(presetPath)
                           : opened.missingInputFile + QStringLiteral(" not found.");
        return result;
    }

    fillScript(ws, {files, now, ScriptFor::CommandLine}, result);
    return result;
}

} // namespace rw

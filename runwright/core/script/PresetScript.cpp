#include "runwright/core/script/PresetScript.h"

#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/presets/PresetFile.h"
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

} // namespace

QString NoInputFileMessage(const QString& presetPath) {
    return presetPath + QStringLiteral(" names no input file.");
}

PresetScript MakePresetScript(const QString& programFolder, const QString& presetPath,
                              const QDateTime& now) {
    PresetScript result;
    Workspace ws;
    // The run options as the window has them after reading the settings file.
    ReadRunSettings(programFolder, ws);
    CommandLineView view;
    const OpenedPreset opened = OpenPresetFile(ws, programFolder, presetPath, false, view);
    result.sources = {presetPath, SettingsPath(programFolder)};
    if (!ws.SpecPath.isEmpty())
        result.sources << ws.SpecPath << ToolPathsFile(ws, programFolder);
    if (!view.firstError.isEmpty()) {
        result.error = view.firstError;
        return result;
    }
    if (!opened.specificationFound) {
        result.error = InvalidPresetMessage(presetPath);
        return result;
    }
    // Run does nothing without an input file that exists; the preset keeps only one that did.
    if (opened.inputFile.isEmpty()) {
        result.error = opened.missingInputFile.isEmpty()
                           ? NoInputFileMessage(presetPath)
                           : opened.missingInputFile + QStringLiteral(" not found.");
        return result;
    }

    const ScriptSettings settings{programFolder, now, ScriptFor::CommandLine};
    const std::optional<QStringList> script = FullScript(ws, settings, &result.error);
    if (!script)
        return result;
    result.bytes = ScriptBytes(*script, scriptFormat().lineEnd);

    ScriptStages stages = ScriptStagesOf(ws, settings, -1);
    result.stages = std::move(stages.names);
    result.lineStages = std::move(stages.lineStages);
    return result;
}

} // namespace rw

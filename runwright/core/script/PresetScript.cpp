#include "runwright/core/script/PresetScript.h"

#include "common/TextLines.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/WorkspaceScript.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Catalogue.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>

namespace rw {

namespace {

// Carries out a preset's lines as the window does when it opens the preset, on a specification
// read from the program's folder. The first message box the window would show on the way ends it.
class ScriptTarget final : public WorkspacePresetTarget {
public:
    ScriptTarget(Workspace& ws, const QString& programFolder)
        : WorkspacePresetTarget(ws)
        , m_programFolder(programFolder) {}

    QString error;
    QString missingInputFile;
    bool specificationRead = false;

    bool SpecFile(const QString& specFile) override {
        if (!error.isEmpty())
            return false;
        const QString folder = SpecificationFolder(m_programFolder);
        const QString path = folder + u'/' + specFile;
        // A name with a folder part stands for no specification.
        if (specFile.contains(u'/') || !QFileInfo(path).isFile()) {
            error = MissingSpecificationText(specFile, folder);
            return false;
        }
        BeginSpecification(m_ws, path);
        QStringList lines;
        if (!readTextLines(path, lines, &error))
            return false;
        const Specification spec = ParseSpecification(lines);
        ApplySpecification(m_ws, spec);
        if (spec.Error) {
            error = spec.Error->text();
            return false;
        }
        if (!ReadToolPaths(m_ws, m_programFolder, &error))
            return false;
        specificationRead = true;
        for (const auto& group : m_ws.Groups)
            group->BeginPresetLoad();
        return true;
    }

    void InputFile(const QString& path) override {
        if (!error.isEmpty())
            return;
        if (!CarriedExactly(path)) {
            error = NotCarriedExactlyMessage(path);
            return;
        }
        const InputFileParts parts = SplitInputFile(path);
        m_ws.FilePath = parts.FilePath;
        m_ws.FileName = parts.FileName;
        m_ws.FileExt = parts.FileExt;
        m_inputFile = path;
    }

    void MissingInputFile(const QString& path) override { missingInputFile = path; }

    void MissingEquals(const QString& text) override {
        if (error.isEmpty())
            error = text;
    }

    const QString& inputFile() const { return m_inputFile; }

private:
    QString m_programFolder;
    QString m_inputFile;
};

// View Log After Compile as the window has it after reading the settings file.
bool viewLogAfterCompile(const QString& programFolder) {
    QStringList lines;
    const QString path = SettingsPath(programFolder);
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines))
        return false;
    SettingsValues values;
    ApplySettingsLines(lines, values, {});
    return values.ViewLogAfterCompile;
}

} // namespace

QString NoInputFileMessage(const QString& presetPath) {
    return presetPath + QStringLiteral(" names no input file.");
}

PresetScript MakePresetScript(const QString& programFolder, const QString& presetPath,
                              const QDateTime& now) {
    PresetScript result;
    if (!QFileInfo(presetPath).isFile()) {
        result.error = presetPath + QStringLiteral(" not found.");
        return result;
    }
    QStringList lines;
    if (!readTextLines(presetPath, lines, &result.error))
        return result;
    if (lines.isEmpty() || !IsPresetMagic(lines.constFirst())) {
        result.error = InvalidPresetMessage(presetPath);
        return result;
    }

    Workspace ws;
    ScriptTarget target(ws, programFolder);
    ApplyPresetLines(ws, lines, target);
    if (!target.error.isEmpty()) {
        result.error = target.error;
        return result;
    }
    if (!target.specificationRead) {
        result.error = InvalidPresetMessage(presetPath);
        return result;
    }
    // Run does nothing without an input file that exists; the preset keeps only one that did.
    if (target.inputFile().isEmpty()) {
        result.error = target.missingInputFile.isEmpty()
                           ? NoInputFileMessage(presetPath)
                           : target.missingInputFile + QStringLiteral(" not found.");
        return result;
    }

    const ScriptSettings settings{programFolder, viewLogAfterCompile(programFolder), now};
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

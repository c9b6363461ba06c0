#include "runwright/core/script/PresetScript.h"

#include "common/Executable.h"
#include "common/KeyValue.h"
#include "common/TextLines.h"
#include "common/Version.h"
#include "runwright/core/fields/GroupModel.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/settings/ToolPathsFile.h"
#include "runwright/core/specification/Catalogue.h"
#include "runwright/core/specification/SpecificationReader.h"

#include <QFileInfo>
#include <memory>
#include <vector>

namespace rw {

namespace {

using Groups = std::vector<std::unique_ptr<GroupModel>>;

// What the window holds once a preset is open: the specification's groups with the preset's
// values, the template, the paths.
struct Loaded {
    Groups groups;
    QStringList batchCommands;
    QString specFile;
    QString inputFile;
    QString missingInputFile;
    PathVariables paths;
};

// Carries out a preset's lines on a specification read from the program's folder. The first
// message box the window would show on the way ends it.
class ScriptTarget final : public PresetTarget {
public:
    ScriptTarget(const QString& programFolder, Loaded& loaded)
        : m_programFolder(programFolder)
        , m_loaded(loaded) {}

    QString error;

    QStringList GroupNames() const override {
        QStringList names;
        for (const auto& group : m_loaded.groups)
            names.append(group->Name);
        return names;
    }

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
        QStringList lines;
        if (!readTextLines(path, lines, &error))
            return false;
        const Specification spec = ParseSpecification(lines);
        if (spec.Error) {
            error = spec.Error->text();
            return false;
        }
        m_loaded.groups.clear();
        for (const GroupSpec& group : spec.Groups)
            m_loaded.groups.push_back(std::make_unique<GroupModel>(group));
        m_loaded.batchCommands = spec.BatchCommands;
        m_loaded.specFile = QFileInfo(path).fileName();
        if (!readToolPaths())
            return false;
        for (const auto& group : m_loaded.groups)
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
        m_loaded.inputFile = path;
    }

    void MissingInputFile(const QString& path) override { m_loaded.missingInputFile = path; }

    void SetRun(int index) override {
        if (GroupModel* group = groupAt(index))
            group->Run = true;
    }

    void LoadField(int index, const QString& entryLine, bool ticked,
                   const QString& value) override {
        if (GroupModel* group = groupAt(index))
            group->LoadPresetField(entryLine, ticked, value);
    }

    void MissingEquals(const QString& text) override {
        if (error.isEmpty())
            error = text;
    }

private:
    GroupModel* groupAt(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_loaded.groups.size())
            return nullptr;
        return m_loaded.groups[static_cast<std::size_t>(index)].get();
    }

    bool readToolPaths() {
        m_loaded.paths.BasePath.clear();
        m_loaded.paths.FileDest.clear();
        const QString path = ToolPathsFileName(m_loaded.specFile, m_programFolder);
        if (!QFileInfo(path).isFile())
            return true;
        QStringList lines;
        if (!readTextLines(path, lines, &error))
            return false;
        const ToolPathsFolders folders = ApplyToolPathsLines(lines, m_loaded.groups);
        m_loaded.paths.BasePath = folders.BasePath;
        m_loaded.paths.FileDest = folders.FileDest;
        return true;
    }

    QString m_programFolder;
    Loaded& m_loaded;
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

QList<ScriptGroup> scriptGroups(const Groups& groups) {
    QList<ScriptGroup> list;
    for (const auto& group : groups)
        list.append(
            {group->Name, group->RequireExe, group->Run, group->ToolPath, group->ClassParam});
    return list;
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

    Loaded loaded;
    ScriptTarget target(programFolder, loaded);
    ReadPresetLines(lines, target);
    if (!target.error.isEmpty()) {
        result.error = target.error;
        return result;
    }
    if (loaded.specFile.isEmpty()) {
        result.error = InvalidPresetMessage(presetPath);
        return result;
    }
    for (const auto& group : loaded.groups)
        group->EndPresetLoad();
    // Run does nothing without an input file that exists; the preset keeps only one that did.
    if (loaded.inputFile.isEmpty()) {
        result.error = loaded.missingInputFile.isEmpty()
                           ? NoInputFileMessage(presetPath)
                           : loaded.missingInputFile + QStringLiteral(" not found.");
        return result;
    }
    const InputFileParts parts = SplitInputFile(loaded.inputFile);
    loaded.paths.FilePath = parts.FilePath;
    loaded.paths.FileName = parts.FileName;
    loaded.paths.FileExt = parts.FileExt;

    Groups& groups = loaded.groups;
    const QStringList missing = MissingTools(scriptGroups(groups));
    if (!missing.isEmpty()) {
        result.error = MissingToolsMessage(missing);
        return result;
    }
    for (const auto& group : groups)
        group->ClearEmptyFields();
    const ParamExpander expand = [&loaded](const QString& text) {
        return MarkedPathVariables(text, loaded.paths);
    };
    for (std::size_t i = 0; i < groups.size(); ++i) {
        QStringList others;
        for (std::size_t j = 0; j < groups.size(); ++j) {
            if (j != i)
                others.append(groups[j]->GetParamsFor(groups[i]->Name, expand));
        }
        groups[i]->ClassParam = JoinClassParam(groups[i]->GetParams(expand), others);
    }

    BatchContext context;
    context.paths = loaded.paths;
    context.Version = runwrightVersion();
    context.ViewLogAfterCompile = viewLogAfterCompile(programFolder);
    context.RWLVPath = executablePath(programFolder, QStringLiteral("RWLV"));
    context.now = now;
    context.groups = scriptGroups(groups);
    result.bytes =
        ScriptBytes(FullScriptLines(loaded.batchCommands, context), scriptFormat().lineEnd);

    ScriptStages stages =
        StagesOfLines(FullScriptLineStages(loaded.batchCommands, context), context.groups);
    result.stages = std::move(stages.names);
    result.lineStages = std::move(stages.lineStages);
    return result;
}

} // namespace rw

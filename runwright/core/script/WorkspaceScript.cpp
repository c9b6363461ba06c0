/*
 * Builds the script lines Run writes from a workspace, either for all ticked stages or for one
 * stage. Both paths check the tools first, reset empty ticked fields, assemble the ClassParam
 * values they need, then expand the batch template through a BatchContext copied from the
 * workspace and the settings. A failure yields nothing, with a message that names where tool paths
 * are set up or which specification line refused.
 */
#include "runwright/core/script/WorkspaceScript.h"

#include "common/Executable.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>

namespace rw {

// One entry per group in workspace order, so a position here is the same index that ws.Group and
// the stage indices use.
QList<ScriptGroup> ScriptGroups(const Workspace& ws) {
    QList<ScriptGroup> groups;
    for (const auto& group : ws.Groups)
        groups.append(
            {group->Name, group->RequireExe, group->Run, group->ToolPath, group->ClassParam});
    return groups;
}

BatchContext MakeBatchContext(const Workspace& ws, const ScriptSettings& settings) {
    BatchContext context;
    context.paths = {ws.BasePath, ws.FilePath, ws.FileExt, ws.FileName, ws.FileDest};
    context.Version = ws.Version;
    context.ViewLogAfterCompile = ws.ViewLogAfterCompile;
    context.RWLVPath = settings.files.executable(QStringLiteral("RWLV"));
    // settings.now is fixed when the settings are made, so every line of one script expands
    // $DateTime to the same instant.
    context.now = settings.now;
    context.groups = ScriptGroups(ws);
    return context;
}

// Each other group adds what it gives this group's name, in group order. One expander serves them
// all, and JoinClassParam puts the group's own text first.
void AssembleClassParam(Workspace& ws, std::size_t index) {
    GroupModel& group = *ws.Groups[index];
    const ParamExpander expand = ws.Expander();
    QStringList others;
    for (std::size_t j = 0; j < ws.Groups.size(); ++j) {
        if (j != index)
            others.append(ws.Groups[j]->GetParamsFor(group.Name, expand));
    }
    group.ClassParam = JoinClassParam(group.GetParams(expand), others);
}

namespace {

// Where the user of the window or of the command line sets a stage's tool path up.
QString toolPathsSetUpIn(const Workspace& ws, const ScriptSettings& settings) {
    if (settings.scriptFor == ScriptFor::CommandLine)
        return QStringLiteral("the file ") + ToolPathsFile(ws, settings.files) +
               QStringLiteral(", or in the window's Options > Setup > Paths");
    return QStringLiteral("Options > Setup > Paths");
}

// What to tell of a missing tool: the message, or, when the tool paths file could not be read,
// the reason, since the paths it holds were never seen.
QString missingToolText(const Workspace& ws, const QString& message) {
    return ws.ToolPathsUnread.isEmpty() ? message : ws.ToolPathsUnread;
}

} // namespace

std::optional<QStringList> FullScript(Workspace& ws, const ScriptSettings& settings,
                                      QString* error) {
    // This check comes before anything is reset, so a missing tool leaves the workspace
    // unmodified.
    const QStringList missing = MissingTools(ScriptGroups(ws));
    if (!missing.isEmpty()) {
        if (error)
            *error =
                missingToolText(ws, MissingToolsMessage(missing, toolPathsSetUpIn(ws, settings)));
        return std::nullopt;
    }
    for (const auto& group : ws.Groups) {
        if (group->ClearEmptyFields())
            ws.Modified = true;
    }
    // Every group is assembled, ticked or not, and only after the reset, because expansion
    // replaces the ClassParam variables of every group.
    for (std::size_t i = 0; i < ws.Groups.size(); ++i)
        AssembleClassParam(ws, i);
    ScriptRefusal refusal;
    // The context must be made after assembly, because ScriptGroups copies each ClassParam as it
    // stands.
    QStringList lines = FullScriptLines(ws.BatchCommands, MakeBatchContext(ws, settings), &refusal);
    if (refusal.refused()) {
        if (error)
            *error = ScriptRefusalMessage(ws, refusal);
        return std::nullopt;
    }
    return lines;
}

std::optional<QStringList> StageScript(Workspace& ws, int groupIndex,
                                       const ScriptSettings& settings, QString* error) {
    GroupModel* group = ws.Group(groupIndex);
    // An index with no group gives nothing and sets no error.
    if (!group)
        return std::nullopt;
    // Only this stage's tool is checked, whether or not it is ticked.
    if (!QFileInfo(group->ToolPath).isFile()) {
        if (error)
            *error = missingToolText(
                ws, MissingStageToolMessage(group->Name, toolPathsSetUpIn(ws, settings)));
        return std::nullopt;
    }
    if (group->ClearEmptyFields())
        ws.Modified = true;
    AssembleClassParam(ws, static_cast<std::size_t>(groupIndex));
    ScriptRefusal refusal;
    QStringList lines =
        StageScriptLines(ws.BatchCommands, MakeBatchContext(ws, settings), groupIndex, &refusal);
    if (refusal.refused()) {
        if (error)
            *error = ScriptRefusalMessage(ws, refusal);
        return std::nullopt;
    }
    return lines;
}

QString ScriptRefusalMessage(const Workspace& ws, const ScriptRefusal& refusal) {
    const auto fileLine = [&ws](qsizetype index) {
        return QString::number(
            index >= 0 && index < ws.BatchCommandLines.size() ? ws.BatchCommandLines[index] : 0);
    };
    QString text = ws.SpecPath + u':' + fileLine(refusal.line) +
                   QStringLiteral(": the script was not written: ") + refusal.reason;
    if (refusal.causeLine >= 0 && refusal.causeLine != refusal.line)
        text += QStringLiteral(" (from line ") + fileLine(refusal.causeLine) + u')';
    return text + u'.';
}

ScriptStages ScriptStagesOf(const Workspace& ws, const ScriptSettings& settings, int stageIndex) {
    const BatchContext context = MakeBatchContext(ws, settings);
    // A negative stageIndex means the full script. The context is built afresh, so the lines match
    // a script made with the same settings.
    return StagesOfLines(stageIndex < 0
                             ? FullScriptLineStages(ws.BatchCommands, context)
                             : StageScriptLineStages(ws.BatchCommands, context, stageIndex),
                         context.groups);
}

QString ScriptPath(const FileLocations& files) {
    return files.scriptFolder() + u'/' + scriptFormat().fileName;
}

} // namespace rw

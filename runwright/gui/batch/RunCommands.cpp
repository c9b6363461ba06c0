#include "runwright/gui/batch/RunCommands.h"

#include "common/MenuText.h"
#include "common/SafeSave.h"
#include "runwright/core/run/LaunchPlan.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/settings/InstalledFiles.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/run/RunPanel.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace rw {

RunCommands::RunCommands(Workspace& ws, const RunCommandControls& controls,
                         platform::Platform platform, RunController& runs, QWidget* dialogOwner,
                         RunWindowCalls window)
    : m_ws(ws)
    , m_controls(controls)
    , m_platform(platform)
    , m_runs(runs)
    , m_dialogOwner(dialogOwner)
    , m_window(std::move(window)) {
}

ScriptSettings RunCommands::currentSettings() const {
    return {m_platform.system.fileLocations(), QDateTime::currentDateTime()};
}

QString RunCommands::scriptPath() const {
    return ScriptPath(m_platform.system.fileLocations());
}

bool RunCommands::writeScriptFile(const QString& path, const QStringList& lines) {
    const ScriptFormat& format = scriptFormat();
    QString error;
    // An installed program's script folder is the user's own, made when first needed; anything
    // else in the way is reported by the save, which names the script.
    const QString folder = QFileInfo(path).absolutePath();
    if ((!QFileInfo::exists(folder) && !ensureFolder(folder, &error)) ||
        !saveFile(path, ScriptBytes(lines, format.lineEnd), &error, format.permissions)) {
        m_platform.dialogs.error(error);
        return false;
    }
    return true;
}

bool RunCommands::writeBatchScript(const QString& path) {
    QString error;
    const std::optional<QStringList> lines = FullScript(m_ws, currentSettings(), &error);
    if (!lines) {
        m_platform.dialogs.error(error);
        return false;
    }
    return writeScriptFile(path, *lines);
}

bool RunCommands::writeStageScript(const QString& path, int groupIndex) {
    QString error;
    const std::optional<QStringList> lines =
        StageScript(m_ws, groupIndex, currentSettings(), &error);
    if (!lines) {
        if (!error.isEmpty())
            m_platform.dialogs.error(error);
        return false;
    }
    return writeScriptFile(path, *lines);
}

void RunCommands::run(int stageIndex) {
    const QString& inputPath = m_ws.InputPath;
    if (inputPath.isEmpty())
        return;
    if (!QFileInfo(inputPath).isFile()) {
        // A run that silently does nothing looks like one that ran; and an earlier run's result
        // in the panel, maybe of another preset, would pass for this one's.
        if (!m_runs.isRunning())
            m_runs.showDetails();
        m_platform.dialogs.error(inputPath + QStringLiteral(" not found."));
        return;
    }
    const run::LaunchPlan launch =
        run::PlanLaunch(m_ws.StopAtFirstFailure, m_ws.RunInTerminal, m_ws.CloseProgramOnRun);
    const bool inPanel = launch.place == run::LaunchPlace::Panel;
    if (inPanel && !m_runs.readyForNewRun())
        return;
    const QString path = scriptPath();
    const bool written =
        stageIndex < 0 ? writeBatchScript(path) : writeStageScript(path, stageIndex);
    if (!written)
        return;
    switch (launch.place) {
    case run::LaunchPlace::Panel: {
        const ScriptStages stages = ScriptStagesOf(m_ws, currentSettings(), stageIndex);
        run::RunPlan plan;
        plan.scriptPath = path;
        plan.stageNames = stages.names;
        plan.lineStages = stages.lineStages;
        plan.stopAtFirstFailure = launch.options.stopAtFirstFailure;
        plan.followedLog = LogFileFor(inputPath);
        plan.viewerProgram = ViewerProgram(m_platform.system.fileLocations());
        // A run that cannot start (its script unreadable, no room for its run folder) says why.
        if (!m_runs.start(plan))
            m_platform.dialogs.error(m_runs.panel()->lastRun().errorText());
        return;
    }
    // Outside the panel nothing is woven into the script, and the file on disk stays the one
    // that was written. Never waited for; what the script does is its own business.
    case run::LaunchPlace::Terminal:
        m_platform.shell.startScript(path, launch.options);
        break;
    case run::LaunchPlace::Detached: {
        QStringList command = platform::ScriptShellCommand(path, launch.options);
        const QString shell = command.takeFirst();
        m_platform.shell.startProgram(shell, command);
        break;
    }
    }
    // The close handler asks once more while the changes are still unsaved (after a No).
    if (launch.closesProgram && m_window.askSaveChanges())
        m_window.close();
}

void RunCommands::runStage(const QAction* item) {
    if (!item)
        return;
    bool isIndex = false;
    const int index = item->data().toInt(&isIndex);
    if (!isIndex)
        return;
    run(index);
}

void RunCommands::saveBatchAs() {
    const ScriptFormat& format = scriptFormat();
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Save Batch File As");
    options.filter = format.saveFilter;
    options.defaultSuffix = format.defaultSuffix;
    const QString chosen = m_platform.dialogs.saveFile(m_dialogOwner, options);
    if (!chosen.isEmpty())
        writeBatchScript(chosen);
}

void RunCommands::addStageItems(const QString& name, int index) {
    // The tool-bar drop-down shows captions unchanged: an "&" is not an access key there.
    m_controls.runStages->addAction(MenuText(name))->setData(index); // owned by the menu
    m_controls.trayRun->addAction(name)->setData(index);
}

void RunCommands::clearStageItems() {
    m_controls.runStages->clear();
    m_controls.trayRun->clear();
}

} // namespace rw

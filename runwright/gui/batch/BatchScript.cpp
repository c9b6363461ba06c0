#include "runwright/gui/batch/BatchScript.h"

#include "common/Executable.h"
#include "common/SafeSave.h"
#include "runwright/core/MainRules.h"
#include "runwright/core/run/ScriptMarkers.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/WorkspaceScript.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace rw {

namespace {

bool writeScriptFile(TfrmMain& main, const QString& path, const QStringList& lines) {
    const ScriptFormat& format = scriptFormat();
    QString error;
    if (!saveFile(path, ScriptBytes(lines, format.lineEnd), &error, format.permissions)) {
        main.platform().dialogs.error(error);
        return false;
    }
    return true;
}

bool inputFileExists(const TfrmMain& main) {
    const QFileInfo file(main.ui.txtFile->text());
    return file.exists() && !file.isDir();
}

} // namespace

ScriptSettings CurrentScriptSettings(const TfrmMain& main) {
    return {main.platform().system.programFolder(), main.ui.cmdViewLogAfterCompile->isChecked(),
            QDateTime::currentDateTime()};
}

QString ScriptPath(const TfrmMain& main) {
    return rw::ScriptPath(main.platform().system.programFolder());
}

bool WriteBatchScript(TfrmMain& main, const QString& path) {
    QString error;
    const std::optional<QStringList> lines =
        FullScript(main.ws, CurrentScriptSettings(main), &error);
    if (!lines) {
        main.platform().dialogs.error(error);
        return false;
    }
    return writeScriptFile(main, path, *lines);
}

bool WriteStageScript(TfrmMain& main, const QString& path, int groupIndex) {
    QString error;
    const std::optional<QStringList> lines =
        StageScript(main.ws, groupIndex, CurrentScriptSettings(main), &error);
    if (!lines) {
        if (!error.isEmpty())
            main.platform().dialogs.error(error);
        return false;
    }
    return writeScriptFile(main, path, *lines);
}

namespace {

// The written script with a check before each line that ends it when the line before failed.
bool stopAfterFailedLines(TfrmMain& main, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        main.platform().dialogs.error(file.errorString());
        return false;
    }
    const QByteArray checked =
        run::MarkScript(file.readAll(), "rw_line_check", "/dev/null", true).text;
    file.close();
    QString error;
    if (!saveFile(path, checked, &error, scriptFormat().permissions)) {
        main.platform().dialogs.error(error);
        return false;
    }
    return true;
}

} // namespace

void RunScript(TfrmMain& main, int stageIndex) {
    if (!inputFileExists(main))
        return;
    const bool closing = main.ui.cmdCloseProgramOnRun->isChecked();
    // A run that must outlive the window, or that the user wants in a terminal, is detached.
    const bool inWindow = main.RunInWindow && !main.RunInTerminal && !closing;
    if (inWindow && !main.Runs->readyForNewRun())
        return;
    const QString path = ScriptPath(main);
    const bool written =
        stageIndex < 0 ? main.WriteBatchScript(path) : main.WriteStageScript(path, stageIndex);
    if (!written)
        return;
    if (inWindow) {
        const BatchContext context = MakeBatchContext(main.ws, CurrentScriptSettings(main));
        const ScriptStages stages = StagesOfLines(
            stageIndex < 0 ? FullScriptLineStages(main.ws.BatchCommands, context)
                           : StageScriptLineStages(main.ws.BatchCommands, context, stageIndex),
            context.groups);
        run::RunPlan plan;
        plan.scriptPath = path;
        plan.stageNames = stages.names;
        plan.lineStages = stages.lineStages;
        plan.stopAtFirstFailure = main.StopAtFirstFailure;
        plan.followedLog = LogFileFor(main.ui.txtFile->text());
        main.Runs->start(plan);
        return;
    }
    // sh -e lets a line such as "tool && echo done" fail and goes on; a check between the lines
    // ends the script after such a line as well, as a run in the panel does.
    if (main.StopAtFirstFailure && !stopAfterFailedLines(main, path))
        return;
    // Never waited for; what the script does is its own business.
    if (main.RunInTerminal || !main.RunInWindow) {
        platform::ScriptOptions options;
        options.stopAtFirstFailure = main.StopAtFirstFailure;
        main.platform().shell.startScript(path, options);
    } else {
        // No terminal wanted: the script alone, in a session of its own, so that it outlives
        // the program.
        QStringList arguments{path};
        if (main.StopAtFirstFailure)
            arguments.prepend(QStringLiteral("-e"));
        main.platform().shell.startProgram(QStringLiteral("/bin/sh"), arguments);
    }
    // The close handler asks once more while the changes are still unsaved (after a No).
    if (closing && main.AskSaveChanges())
        main.close();
}

void cmdCompileClick(TfrmMain& main) {
    RunScript(main, -1);
}

void cmdSaveBatchAsClick(TfrmMain& main) {
    const ScriptFormat& format = scriptFormat();
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Save Batch File As");
    options.filter = format.saveFilter;
    options.defaultSuffix = format.defaultSuffix;
    const QString chosen = main.platform().dialogs.saveFile(&main, options);
    if (!chosen.isEmpty())
        main.WriteBatchScript(chosen);
}

void ConnectBatchControls(TfrmMain& main) {
    MainUi& ui = main.ui;
    const auto compile = [&main] { main.cmdCompileClick(); };
    QObject::connect(ui.cmdCompile, &QPushButton::clicked, &main, compile);
    // While a run goes on, the tool-bar button is its Stop.
    QObject::connect(ui.cmdToolRun, &QToolButton::clicked, &main, [&main] {
        if (!main.Runs->runButtonStops())
            main.cmdCompileClick();
    });
    QObject::connect(ui.cmdRunBatchFile, &QAction::triggered, &main, compile);
    QObject::connect(ui.cmdTrayCompile, &QAction::triggered, &main, compile);
    QObject::connect(ui.cmdSaveBatchAs, &QAction::triggered, &main,
                     [&main] { main.cmdSaveBatchAsClick(); });
    const auto browse = [&main] { main.cmdBrowseClick(); };
    QObject::connect(ui.cmdBrowse, &QPushButton::clicked, &main, browse);
    QObject::connect(ui.cmdOpenFile, &QAction::triggered, &main, browse);
    QObject::connect(ui.cmdRecentFiles, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.RecentFileClick(item); });
}

} // namespace rw

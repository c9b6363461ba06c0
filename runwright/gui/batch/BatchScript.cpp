#include "runwright/gui/batch/BatchScript.h"

#include "common/Executable.h"
#include "common/SafeSave.h"
#include "runwright/core/MainRules.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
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

BatchContext MakeBatchContext(TfrmMain& main) {
    const Workspace& ws = main.ws;
    BatchContext context;
    context.paths = {ws.BasePath, ws.FilePath, ws.FileExt, ws.FileName, ws.FileDest};
    context.Version = ws.Version;
    context.ViewLogAfterCompile = main.ui.cmdViewLogAfterCompile->isChecked();
    context.RWLVPath =
        executablePath(main.platform().system.programFolder(), QStringLiteral("RWLV"));
    context.now = QDateTime::currentDateTime();
    for (const auto& group : ws.Groups)
        context.groups.append(
            {group->Name, group->RequireExe, group->Run, group->ToolPath, group->ClassParam});
    return context;
}

void AssembleClassParam(Workspace& ws, std::size_t index) {
    TRWGroup& group = *ws.Groups[index];
    QStringList others;
    for (std::size_t j = 0; j < ws.Groups.size(); ++j) {
        if (j != index)
            others.append(ws.Groups[j]->GetParamsFor(group.Name));
    }
    group.ClassParam = JoinClassParam(group.GetParams(), others);
}

QString ScriptPath(TfrmMain& main) {
    return main.platform().system.programFolder() + u'/' + scriptFormat().fileName;
}

bool WriteBatchScript(TfrmMain& main, const QString& path) {
    Workspace& ws = main.ws;
    const QStringList missing = MissingTools(MakeBatchContext(main).groups);
    if (!missing.isEmpty()) {
        main.platform().dialogs.error(MissingToolsMessage(missing));
        return false;
    }
    for (const auto& group : ws.Groups)
        group->ClearEmptyFields();
    for (std::size_t i = 0; i < ws.Groups.size(); ++i)
        AssembleClassParam(ws, i);
    return writeScriptFile(main, path, FullScriptLines(ws.BatchCommands, MakeBatchContext(main)));
}

bool WriteStageScript(TfrmMain& main, const QString& path, int groupIndex) {
    Workspace& ws = main.ws;
    if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= ws.Groups.size())
        return false;
    TRWGroup& group = *ws.Groups[static_cast<std::size_t>(groupIndex)];
    if (!QFileInfo(group.ToolPath).isFile()) {
        main.platform().dialogs.error(MissingStageToolMessage(group.Name));
        return false;
    }
    group.ClearEmptyFields();
    AssembleClassParam(ws, static_cast<std::size_t>(groupIndex));
    return writeScriptFile(main, path,
                           StageScriptLines(ws.BatchCommands, MakeBatchContext(main), groupIndex));
}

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
        const BatchContext context = MakeBatchContext(main);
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
    // Never waited for; what the script does is its own business.
    if (main.RunInTerminal || !main.RunInWindow) {
        main.platform().shell.startScript(path);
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

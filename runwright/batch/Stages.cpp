/*
 * Keeps the stage list's ticks and the groups' Run flags in step, clears them, and runs one stage
 * by its group index. Rows are matched to groups by exact name: every group sharing a row's name
 * follows that row, and a row with no group changes nothing. ConnectStageControls wires the
 * widgets to these handlers through main.
 */
#include "runwright/batch/Stages.h"

#include "runwright/batch/BatchScript.h"
#include "runwright/fields/Group.h"
#include "runwright/window/Main.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>

namespace rw {

namespace {

// Tells a user's change from one the program made to mirror Run: a row whose tick already equals
// the Run of every group named like it is no click.
bool rowDiffersFromGroups(const TfrmMain& main, const QListWidgetItem* row) {
    const bool ticked = row->checkState() == Qt::Checked;
    for (const auto& group : main.ws.Groups) {
        if (group->Name == row->text() && group->Run != ticked)
            return true;
    }
    return false;
}

} // namespace

void lstStagesClick(TfrmMain& main) {
    const QListWidget* list = main.ui.lstStages;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* row = list->item(i);
        for (const auto& group : main.ws.Groups) {
            if (group->Name == row->text())
                group->Run = row->checkState() == Qt::Checked;
        }
    }
    main.ws.Modified = true;
}

void cmdStagesClearClick(TfrmMain& main) {
    QListWidget* list = main.ui.lstStages;
    bool anyTicked = false;
    {
        // The blocker keeps itemChanged from firing once per unticked row; the Run flags are set
        // in one pass below instead.
        const QSignalBlocker blocker(list); // no click of the user's
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* row = list->item(i);
            if (row->checkState() == Qt::Checked) {
                row->setCheckState(Qt::Unchecked);
                anyTicked = true;
            }
        }
    }
    list->viewport()->update();
    // Only groups that need a tool are cleared; a group without RequireExe keeps Run even though
    // its row is now unticked.
    for (const auto& group : main.ws.Groups) {
        if (group->RequireExe)
            group->Run = false;
    }
    if (anyTicked)
        main.ws.Modified = true;
}

void RunStage(TfrmMain& main, const QAction* item) {
    if (!item)
        return;
    bool isIndex = false;
    const int index = item->data().toInt(&isIndex);
    if (!isIndex)
        return;
    RunScript(main,
              [&main, index](const QString& path) { return main.WriteStageScript(path, index); });
}

void ConnectStageControls(TfrmMain& main) {
    MainUi& ui = main.ui;
    // A click anywhere on a row counts, also one that changes no tick; a tick changed by the
    // keyboard arrives as a change of the row. Rows the program sets to match Run are no click.
    QObject::connect(ui.lstStages, &QListWidget::itemClicked, &main,
                     [&main](QListWidgetItem*) { main.lstStagesClick(); });
    QObject::connect(ui.lstStages, &QListWidget::itemChanged, &main, [&main](QListWidgetItem* row) {
        if (rowDiffersFromGroups(main, row))
            main.lstStagesClick();
    });
    ui.lstStages->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui.lstStages, &QWidget::customContextMenuRequested, &main,
                     [list = ui.lstStages, menu = ui.mnuStages](const QPoint& at) {
                         menu->popup(list->viewport()->mapToGlobal(at));
                     });
    QObject::connect(ui.cmdStagesClear, &QAction::triggered, &main,
                     [&main] { main.cmdStagesClearClick(); });
    QObject::connect(ui.mnuRunStages, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.RunStage(item); });
    QObject::connect(ui.cmdTrayRun, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.RunStage(item); });
}

} // namespace rw

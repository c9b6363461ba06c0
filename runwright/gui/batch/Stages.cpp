/*
 * Keeps the stage list's ticks and the groups' Run flags in step for the main window, and runs
 * single stages from the tool-bar and tray menus. Each row carries its group's index in
 * Qt::UserRole, set by AddStageRow and read back by StageGroup, so rows map to groups by position
 * in Groups, not by name. ConnectStageControls routes row clicks, clicks on the empty area,
 * keyboard tick changes and both run-stage menus to the window's handlers. Ticks the program sets
 * itself are made under a signal blocker, so they never count as the user's click.
 */
#include "runwright/gui/batch/Stages.h"

#include "runwright/core/fields/GroupModel.h"
#include "runwright/gui/batch/BatchScript.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace rw {

namespace {

// True only when the row has a group and its tick disagrees with that group's Run flag, so item
// changes that leave the tick as Run already says start no click.
bool rowDiffersFromGroup(const TfrmMain& main, const QListWidgetItem* row) {
    const GroupModel* group = StageGroup(main, row);
    return group && group->Run != (row->checkState() == Qt::Checked);
}

// A click below the last row hits no item, yet it is a click in the list all the same.
class EmptyAreaClicks final : public QObject {
public:
    EmptyAreaClicks(TfrmMain& main, QListWidget* list)
        : QObject(list)
        , m_main(main)
        , m_list(list) {}

    // Installed on the viewport, where the mouse events arrive; the event is passed on, not
    // consumed, so the list still handles the release itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !m_list->itemAt(mouse->position().toPoint()))
                m_main.lstStagesClick();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmMain& m_main;
    QListWidget* m_list;
};

} // namespace

void AddStageRow(QListWidget* list, const QString& name, int groupIndex) {
    auto* row = new QListWidgetItem(name, list); // owned by the list
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
    row->setData(Qt::UserRole, groupIndex);
}

// A null row, data that is not an int, or an index outside Groups gives null: with three groups,
// index 3 or -1 both do.
GroupModel* StageGroup(const TfrmMain& main, const QListWidgetItem* row) {
    bool isIndex = false;
    const int index = row ? row->data(Qt::UserRole).toInt(&isIndex) : -1;
    if (!isIndex || index < 0 || static_cast<std::size_t>(index) >= main.ws.Groups.size())
        return nullptr;
    return main.ws.Groups[static_cast<std::size_t>(index)].get();
}

void lstStagesClick(TfrmMain& main) {
    // Each row stands for its own group: two stages may share a name.
    const QListWidget* list = main.ui.lstStages;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* row = list->item(i);
        if (GroupModel* group = StageGroup(main, row))
            group->Run = row->checkState() == Qt::Checked;
    }
    // Set even when no tick changed, because any click on a row counts as an edit.
    main.ws.Modified = true;
}

void cmdStagesClearClick(TfrmMain& main) {
    QListWidget* list = main.ui.lstStages;
    bool anyTicked = false;
    {
        // Blocks itemChanged so the unticking is not taken for clicks of the user's; the viewport
        // is repainted afterwards all the same.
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
    // Of the groups, only those with RequireExe have Run cleared here.
    for (const auto& group : main.ws.Groups) {
        if (group->RequireExe)
            group->Run = false;
    }
    if (anyTicked)
        main.ws.Modified = true;
}

// A null item or data that is not an int runs nothing; otherwise the index goes to RunScript as it
// is.
void RunStage(TfrmMain& main, const QAction* item) {
    if (!item)
        return;
    bool isIndex = false;
    const int index = item->data().toInt(&isIndex);
    if (!isIndex)
        return;
    RunScript(main, index);
}

void ConnectStageControls(TfrmMain& main) {
    MainUi& ui = main.ui;
    // A click anywhere on a row counts, also one that changes no tick; a tick changed by the
    // keyboard arrives as a change of the row. Rows the program sets to match Run are no click.
    QObject::connect(ui.lstStages, &QListWidget::itemClicked, &main,
                     [&main](QListWidgetItem*) { main.lstStagesClick(); });
    // The filter is parented to the list and is deleted with it.
    ui.lstStages->viewport()->installEventFilter(new EmptyAreaClicks(main, ui.lstStages));
    QObject::connect(ui.lstStages, &QListWidget::itemChanged, &main, [&main](QListWidgetItem* row) {
        if (rowDiffersFromGroup(main, row))
            main.lstStagesClick();
    });
    // The request's position is in viewport coordinates, so it is mapped from the viewport to the
    // screen.
    ui.lstStages->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui.lstStages, &QWidget::customContextMenuRequested, &main,
                     [list = ui.lstStages, menu = ui.mnuStages](const QPoint& at) {
                         menu->popup(list->viewport()->mapToGlobal(at));
                     });
    QObject::connect(ui.cmdStagesClear, &QAction::triggered, &main,
                     [&main] { main.cmdStagesClearClick(); });
    // Both run-stage menus share one handler, since each item carries its own group index.
    QObject::connect(ui.mnuRunStages, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.RunStage(item); });
    QObject::connect(ui.cmdTrayRun, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.RunStage(item); });
}

} // namespace rw

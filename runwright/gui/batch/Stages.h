#pragma once

class QAction;
class QListWidget;
class QListWidgetItem;
class QString;

namespace rw {

class TfrmMain;
class GroupModel;

// Appends the unticked row of the stage at groupIndex in Groups to the stage list.
void AddStageRow(QListWidget* list, const QString& name, int groupIndex);

// The group a stage row stands for, or null.
GroupModel* StageGroup(const TfrmMain& main, const QListWidgetItem* row);

// Sets the Run flag of each row's own group to that row's tick, then marks the preset as
// modified, also when no tick changed.
void lstStagesClick(TfrmMain& main);

// Unticks every stage; the preset is modified only when a row was ticked.
void cmdStagesClearClick(TfrmMain& main);

// Runs the stage whose group index the item carries, ticked or not.
void RunStage(TfrmMain& main, const QAction* item);

// Connects the stage list, its Clear menu and both run-stage menus to the window's handlers.
void ConnectStageControls(TfrmMain& main);

} // namespace rw

#pragma once

class QAction;

namespace rw {

class TfrmMain;

// Sets the Run flag of every group named exactly like a stage row to that row's tick, then marks
// the preset as modified, also when no tick changed.
void lstStagesClick(TfrmMain& main);

// Unticks every stage; the preset is modified only when a row was ticked.
void cmdStagesClearClick(TfrmMain& main);

// Runs the stage whose group index the item carries, ticked or not.
void RunStage(TfrmMain& main, const QAction* item);

// Connects the stage list, its Clear menu and both run-stage menus to the window's handlers.
void ConnectStageControls(TfrmMain& main);

} // namespace rw

#pragma once

#include "runwright/core/script/WorkspaceScript.h"

#include <QString>

namespace rw {

class TfrmMain;

// What a script written now takes from the window: View Log After Compile and the clock.
ScriptSettings CurrentScriptSettings(const TfrmMain& main);

// The run script beside the program.
QString ScriptPath(const TfrmMain& main);

// Checks the ticked stages' tools, assembles and writes the whole script. False, after telling
// the user, when nothing was written.
bool WriteBatchScript(TfrmMain& main, const QString& path);

// The same for the stage at groupIndex alone, ticked or not.
bool WriteStageScript(TfrmMain& main, const QString& path, int groupIndex);

// The common end of Run (stageIndex -1) and of a single-stage run: nothing without an existing
// input file; write the run script and run it in the window's run panel, one run at a time. With
// Close Program On 'Run' ticked the script starts detached instead and the window closes.
void RunScript(TfrmMain& main, int stageIndex);

void cmdCompileClick(TfrmMain& main);
void cmdSaveBatchAsClick(TfrmMain& main);

// Connects the run controls, the input-file controls and the recent-files submenu.
void ConnectBatchControls(TfrmMain& main);

} // namespace rw

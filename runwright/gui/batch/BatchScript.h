#pragma once

#include "runwright/core/script/Variables.h"

#include <QString>
#include <cstddef>

namespace rw {

class TfrmMain;
struct Workspace;

// The variables' values as the window holds them now.
BatchContext MakeBatchContext(TfrmMain& main);

// The group at index gets its ClassParam from its own ticked fields and those of the other groups
// that address it.
void AssembleClassParam(Workspace& ws, std::size_t index);

// The run script beside the program.
QString ScriptPath(TfrmMain& main);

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

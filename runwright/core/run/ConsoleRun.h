#pragma once

#include "runwright/core/run/ScriptRun.h"

#include <cstdio>

namespace rw::run {

// Runs a plan for a terminal: the script writes to this program's own standard output and error,
// what the followed log gains goes to standard output, and each stage's state and the result go
// to `report` as lines ("compile: running", "compile: done in 1.2 s", "Finished in 3.4 s").
// SIGINT, SIGTERM and SIGHUP stop the run as Stop does (the script's group has a session of its
// own, so a Ctrl+C at the terminal reaches only this program). Returns 128 + the signal that
// stopped the run, or 128 + the signal that killed the shell; otherwise, when a stage failed, the
// status of the first stage that failed, or 1 where that status is one the shell gives a meaning
// of its own (above 125), and a last line on `report` says which stage it was; otherwise the
// script's exit status. A run whose stage failed therefore never ends with 0, even when the
// script's last line succeeded. Needs a QCoreApplication.
int RunOnConsole(const RunPlan& plan, std::FILE* report = stderr);

class RunQueue;

// Runs a queue for a terminal: what each input's script and tools print goes to standard output,
// all of it as one block when the input ends (as it comes when one input runs at a time), so
// that inputs running side by side never mix their lines; a line per input as it ends
// ("/data/a.png: done in 1.2 s") and the summary go to `report`. The stop signals stop the queue
// as Stop does. Returns 0 when every input ended done, 128 + the signal that stopped the queue,
// otherwise 1. Needs a QCoreApplication.
int RunQueueOnConsole(RunQueue& queue, std::FILE* report = stderr);

// The exit status for a stage that failed with status: the status itself, or 1 for 0 and for the
// statuses above 125, which the shell gives to a command it could not run and to signals.
int FailedStageExitStatus(int status);

} // namespace rw::run

#pragma once

#include "runwright/core/run/ScriptRun.h"

#include <cstdio>

namespace rw::run {

// Runs a plan for a terminal: the script writes to this program's own standard output and error,
// what the followed log gains goes to standard output, and each stage's state and the result go
// to `report` as lines ("compile: running", "compile: done in 1.2 s", "Finished in 3.4 s").
// SIGINT, SIGTERM and SIGHUP stop the run as Stop does (the script's group has a session of its
// own, so a Ctrl+C at the terminal reaches only this program). Returns the script's exit status,
// 128 + the signal when the shell was killed, or 128 + the signal that stopped the run.
// Needs a QCoreApplication.
int RunOnConsole(const RunPlan& plan, std::FILE* report = stderr);

} // namespace rw::run

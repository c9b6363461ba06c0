#pragma once

#include <QString>

namespace rw::run {

enum class StageState { Waiting, Running, Done, Failed, Stopped, NotRun };

// How a run ended.
enum class Outcome {
    None,     // not started, or still going on
    Finished, // the script ended with status 0
    Failed,   // with another status, by a signal, or it could not start
    Stopped,  // ended by Stop
};

// Seconds with one decimal and a point, whatever the user's locale: 12.4
QString SecondsText(qint64 milliseconds);

// "Finished in 12.4 s", "Failed (exit status 1) after 3.2 s", "Failed (signal 9) after 3.2 s",
// "Stopped after 5.0 s".
QString ResultText(Outcome outcome, int exitStatus, int signalNumber, qint64 milliseconds);

// What a run that ended with status 0 adds when some of its stages failed (every line runs
// unless the run stops at the first failure): "", "; 1 stage failed", "; 2 stages failed".
QString FailedStagesNote(int failedStages);

// A stage's state in a few words: "waiting", "running", "done in 1.2 s",
// "failed (exit status 1)", "stopped", "not run".
QString StageStateText(StageState state, int exitStatus, qint64 milliseconds);

} // namespace rw::run

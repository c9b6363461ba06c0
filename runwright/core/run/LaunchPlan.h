#pragma once

#include "platform/Shell.h"

namespace rw::run {

// Where a run of the written script goes.
enum class LaunchPlace {
    Panel,    // the window's run panel, which follows the script's stages
    Terminal, // a terminal window of its own, as the platform's shell opens one
    Detached, // the shell alone, in a session of its own, so that the run outlives the program
};

// How the window's Run starts the script it has written.
struct LaunchPlan {
    LaunchPlace place = LaunchPlace::Panel;
    platform::ScriptOptions options; // plain, or stop at the first failure (sh -e)
    bool closesProgram = false;      // the window closes once the run has started

    friend bool operator==(const LaunchPlan&, const LaunchPlan&) = default;
};

// The one rule for Run: a run the user wants in a terminal goes there; a run that must outlive
// the window (Close Program On 'Run') is detached from it; every other run goes to the panel. In
// every place the script runs as "sh compile.sh" (or "sh -e compile.sh") would.
LaunchPlan PlanLaunch(bool stopAtFirstFailure, bool runInTerminal, bool closeProgramOnRun);

} // namespace rw::run

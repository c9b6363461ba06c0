/*
 * Maps the Run settings to a LaunchPlan: a terminal wins, closing the program alone detaches the
 * run, and the panel is the default.
 */
#include "runwright/core/run/LaunchPlan.h"

namespace rw::run {

LaunchPlan PlanLaunch(bool stopAtFirstFailure, bool runInTerminal, bool closeProgramOnRun) {
    LaunchPlan plan;
    plan.options.stopAtFirstFailure = stopAtFirstFailure;
    plan.closesProgram = closeProgramOnRun;
    if (runInTerminal)
        plan.place = LaunchPlace::Terminal;
    else if (closeProgramOnRun)
        plan.place = LaunchPlace::Detached;
    return plan;
}

} // namespace rw::run

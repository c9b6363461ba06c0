/*
 * Turns run outcomes, stage states and time spans into short English texts for display.
 * SecondsText formats milliseconds with the C locale, and ResultText and StageStateText build
 * their time texts on it.
 */
#include "runwright/core/run/RunText.h"

#include <QLocale>

namespace rw::run {

// Example: 1234 ms becomes 1.234 s and prints as "1.2".
QString SecondsText(qint64 milliseconds) {
    return QLocale::c().toString(static_cast<double>(milliseconds) / 1000.0, 'f', 1);
}

QString ResultText(Outcome outcome, int exitStatus, int signalNumber, qint64 milliseconds) {
    const QString seconds = SecondsText(milliseconds) + QStringLiteral(" s");
    switch (outcome) {
    case Outcome::Finished:
        return QStringLiteral("Finished in ") + seconds;
    case Outcome::Failed:
        // A nonzero signal number wins over the exit status.
        if (signalNumber != 0)
            return QStringLiteral("Failed (signal %1) after ").arg(signalNumber) + seconds;
        return QStringLiteral("Failed (exit status %1) after ").arg(exitStatus) + seconds;
    case Outcome::Stopped:
        return QStringLiteral("Stopped after ") + seconds;
    // A run still going on, or never started, has no result text, so the empty string is returned.
    case Outcome::None:
        break;
    }
    return {};
}

QString FailedStagesNote(int failedStages) {
    // Zero or a negative count adds nothing to the result text.
    if (failedStages <= 0)
        return {};
    if (failedStages == 1)
        return QStringLiteral("; 1 stage failed");
    return QStringLiteral("; %1 stages failed").arg(failedStages);
}

QString StageStateText(StageState state, int exitStatus, qint64 milliseconds) {
    switch (state) {
    case StageState::Waiting:
        return QStringLiteral("waiting");
    case StageState::Running:
        return QStringLiteral("running");
    case StageState::Done:
        return QStringLiteral("done in ") + SecondsText(milliseconds) + QStringLiteral(" s");
    case StageState::Failed:
        // A failed stage shows its exit status but no time.
        return QStringLiteral("failed (exit status %1)").arg(exitStatus);
    case StageState::Stopped:
        return QStringLiteral("stopped");
    case StageState::NotRun:
        return QStringLiteral("not run");
    }
    return {};
}

} // namespace rw::run

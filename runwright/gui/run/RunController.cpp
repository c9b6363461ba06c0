/*
 * Shows the window's single run in a RunPanel laid over the details box, swapping the two and
 * calling panelShownOrHidden after each swap. Before a new run or before closing, a run that goes
 * on is only stopped if the user says Yes, and stopAndWait then blocks in a local event loop until
 * the panel reports finished. The panel's started and finished signals turn the run button into
 * Stop and back. At the end of a run a tray message tells the result while the tray icon is
 * visible, and runFinished is emitted.
 */
#include "runwright/gui/run/RunController.h"

#include "platform/Dialogs.h"
#include "runwright/gui/run/RunPanel.h"

#include <QEventLoop>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace rw {

RunController::RunController(const RunWindow& runWindow, QObject* parent)
    : QObject(parent)
    , window(runWindow) {
    // The panel shares the details box's parent so that it can sit exactly at the box's geometry;
    // with no details box it has no parent.
    QWidget* host = window.detailsBox ? window.detailsBox->parentWidget() : nullptr;
    runPanel = new RunPanel(host); // owned by the window
    runPanel->setObjectName(QStringLiteral("runPanel"));
    // It stays hidden until start puts it in the box's place.
    runPanel->hide();
    if (window.detailsBox)
        runPanel->setGeometry(window.detailsBox->geometry());
    connect(runPanel, &RunPanel::started, this, &RunController::onStarted);
    connect(runPanel, &RunPanel::finished, this, &RunController::onFinished);
    connect(runPanel, &RunPanel::closeRequested, this, &RunController::showDetails);
    // Qt reports the click from inside the mouse handler of the notification or of the tray icon
    // (a click on the icon while the notification shows counts as one on the notification).
    // Restoring removes the icon, which deletes both: the restore waits until that event is over.
    if (window.tray && window.restoreFromTray)
        connect(
            window.tray, &QSystemTrayIcon::messageClicked, this,
            [this] { window.restoreFromTray(); }, Qt::QueuedConnection);
}

bool RunController::isRunning() const {
    return runPanel->isRunning();
}

bool RunController::readyForNewRun() {
    if (!isRunning())
        return true;
    // With no dialogs the answer counts as No: the run goes on and false is returned.
    if (!window.dialogs ||
        window.dialogs->confirm(QStringLiteral("A run is still going on. Stop it and start again?"),
                                platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    stopAndWait();
    return true;
}

bool RunController::readyToClose() {
    if (!isRunning())
        return true;
    if (!window.dialogs ||
        window.dialogs->confirm(QStringLiteral("A run is still going on. Stop it and close?"),
                                platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    stopAndWait();
    return true;
}

void RunController::stopAndWait() {
    if (!isRunning())
        return;
    QEventLoop loop;
    // Connected before stop, so that a finished emitted while stop runs is not missed.
    connect(runPanel, &RunPanel::finished, &loop, &QEventLoop::quit);
    runPanel->stop();
    // If stop ended the run at once, finished has already fired and the loop would never quit, so
    // it only waits for a run still going; user input is held back meanwhile.
    if (isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// True tells the caller the click went to stopping, so no new run should start from it.
bool RunController::runButtonStops() {
    if (!isRunning())
        return false;
    runPanel->stop();
    return true;
}

bool RunController::start(const run::RunPlan& plan) {
    if (window.detailsBox) {
        // The box's geometry is read again on each start, as the window may have been resized
        // since.
        runPanel->setGeometry(window.detailsBox->geometry());
        window.detailsBox->hide();
    }
    runPanel->show();
    runPanel->raise();
    if (window.panelShownOrHidden)
        window.panelShownOrHidden();
    return runPanel->start(plan);
}

void RunController::showDetails() {
    runPanel->hide();
    if (window.detailsBox)
        window.detailsBox->show();
    if (window.panelShownOrHidden)
        window.panelShownOrHidden();
}

void RunController::onStarted() {
    if (!window.runButton)
        return;
    // The icon and tip are kept here so that onFinished can put them back.
    runIcon = window.runButton->icon();
    runToolTip = window.runButton->toolTip();
    window.runButton->setIcon(window.runButton->style()->standardIcon(QStyle::SP_MediaStop));
    window.runButton->setToolTip(QStringLiteral("Stop"));
}

void RunController::onFinished() {
    if (window.runButton) {
        window.runButton->setIcon(runIcon);
        window.runButton->setToolTip(runToolTip);
    }
    const run::ScriptRun& run = runPanel->lastRun();
    // Information only for a Finished run with no failed stage; anything else shows as a Warning.
    if (window.tray && window.tray->isVisible())
        window.tray->showMessage(QStringLiteral("Runwright"), run.resultText(),
                                 run.outcome() == run::Outcome::Finished && run.failedStages() == 0
                                     ? QSystemTrayIcon::Information
                                     : QSystemTrayIcon::Warning);
    emit runFinished();
}

} // namespace rw

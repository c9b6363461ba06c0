#pragma once

#include "runwright/core/run/ScriptRun.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QSystemTrayIcon;
class QToolButton;
class QWidget;

namespace rw::platform {
class Dialogs;
}

namespace rw {

class RunPanel;

// What of the main window a run in the window works with.
struct RunWindow {
    QWidget* detailsBox = nullptr;    // the panel takes its place while a run is shown
    QToolButton* runButton = nullptr; // reads Stop while a run goes on
    QSystemTrayIcon* tray = nullptr;  // tells the end of a run while the window is in the tray
    platform::Dialogs* dialogs = nullptr;
    std::function<void()> restoreFromTray; // a click on the tray's message
    std::function<void()> panelShownOrHidden;
};

// The one run of the window: one at a time, shown in the run panel, asked about before a second
// one starts and before the window closes.
class RunController : public QObject {
    Q_OBJECT

public:
    RunController(const RunWindow& window, QObject* parent = nullptr);

    RunPanel* panel() const { return runPanel; }
    bool isRunning() const;

    // Before a new run is written and started: true when none goes on, or when the user chose to
    // stop the one that does ("A run is still going on. Stop it and start again?"); that run has
    // then ended.
    bool readyForNewRun();
    // Shows the panel in the details box's place and starts the plan there.
    bool start(const run::RunPlan& plan);
    // Before the window closes: true when no run goes on, or when the user chose to stop it.
    bool readyToClose();
    // Ends a run that goes on and waits until its whole group has gone.
    void stopAndWait();
    // The run button while a run goes on: Stop.
    bool runButtonStops();

    // The details box again, in the panel's place.
    void showDetails();

signals:
    void runFinished();

private:
    void onStarted();
    void onFinished();

    RunWindow window;
    RunPanel* runPanel = nullptr;
    QIcon runIcon;
    QString runToolTip;
};

} // namespace rw

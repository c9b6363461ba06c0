#pragma once

#include "runwright/core/run/QueueListModel.h"
#include "runwright/core/run/RunQueue.h"
#include "runwright/core/run/WindowInputs.h"
#include "runwright/core/script/WorkspaceScript.h"
#include "runwright/gui/batch/InputFileBox.h"

#include <QIcon>
#include <QObject>
#include <QTimer>
#include <functional>

class QAction;
class QSystemTrayIcon;
class QToolButton;
class QWidget;

namespace rw {

namespace platform {
class Dialogs;
}
class QueuePanel;
class RunController;
struct Workspace;

// What of the main window the queue works with.
struct QueueWindow {
    QWidget* detailsBox = nullptr;    // the queue's panel takes its place while there is a queue
    QToolButton* runButton = nullptr; // reads Stop while the queue runs
    QSystemTrayIcon* tray = nullptr;  // tells the queue's end while the window is in the tray
    RunControls runControls;          // on while there is a queue
    QAction* rerunFailed = nullptr;   // Compile > Rerun Failed
    std::function<ScriptSettings()> scriptSettings;
    // The input-file box takes the one input left.
    std::function<void(const QString&)> takeInputFile;
    // Starts the log viewer with these arguments.
    std::function<void(const QStringList&)> startViewer;
    std::function<void()> panelShownOrHidden;
};

// The window's many inputs: Add Files and dropped files and folders, the queue's panel in the
// details box's place while there is more than one input, Run, Stop and Rerun Failed over the
// queue, each input's run shown when it is selected, its log opened from the list, one tray
// message at the end, and the question before the window closes. One input is the input-file
// box's alone, and runs as it always did.
class QueueCommands : public QObject {
    Q_OBJECT

public:
    QueueCommands(Workspace& ws, const QueueWindow& window, platform::Dialogs& dialogs,
                  RunController& runs, QWidget* dialogOwner, QObject* parent = nullptr);

    QueuePanel* panel() const { return queuePanel; }
    const run::RunQueue& queue() const { return inputs; }
    // True while there is more than one input: Run runs the queue.
    bool hasQueue() const { return inputs.count() > 1; }
    bool isRunning() const { return inputs.isRunning(); }

    // File > Add Files: a dialog in which several inputs may be chosen.
    void addFiles();
    // Adds chosen or dropped paths; a folder gives its files that match the input filter.
    void addPaths(const QStringList& paths);
    void removeSelected();
    void clearList();

    // Run: runs every input of the queue. False when there is no queue, and Run goes on as
    // before with the input-file box's file.
    bool run();
    // Runs again the inputs that failed or were stopped.
    void rerunFailed();
    // The tool bar's run button while the queue runs: Stop.
    bool runButtonStops();
    // Stops every running input, starts no more, and waits until all of them have ended.
    void stopAndWait();
    // Before the window closes: true when the queue does not run, or when the user chose to stop
    // it; it has then ended.
    bool readyToClose();
    // Opens the selected input's log in the viewer.
    void viewLog();
    // The queue's panel in the details box's place while there is a queue; hidden otherwise.
    void showPanel();
    // Brings the commands, the run controls and the panel up to date with the list (also after
    // the window reset its commands for a specification).
    void inputsChanged();

signals:
    // The queue has ended: every input that started has ended.
    void queueFinished();

private:
    void showProgress();
    void showSelected();
    void inputChanged(int index);
    void started();
    void finished();
    int selectedRow() const;
    bool confirmStop(const QString& question);

    Workspace& m_ws;
    QueueWindow m_window;
    platform::Dialogs& m_dialogs;
    RunController& m_runs;
    QWidget* m_dialogOwner;
    run::RunQueue inputs;
    run::QueueListModel model;
    run::QueueOutputs outputs;
    QueuePanel* queuePanel = nullptr; // owned by the window
    QTimer clock;                     // the progress's time while the queue runs
    QIcon runIcon;
    QString runToolTip;
    bool hadQueue = false; // when the commands were last brought up to date
};

} // namespace rw

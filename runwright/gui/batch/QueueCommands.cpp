/*
 * Runs a list of input files through run::RunQueue and keeps the queue panel and the window's
 * controls in step with it. The constructor builds the panel over the window's details box, gives
 * the queue a script maker that writes each input's script when its turn comes, and wires the
 * queue's signals and the panel's buttons. inputsChanged recomputes which commands are allowed and
 * whether the panel is shown. run and rerunFailed check RunController's readiness as a single run
 * does. started and finished swap the run button between Run and Stop and run a one-second clock
 * for the progress line.
 */
#include "runwright/gui/batch/QueueCommands.h"

#include "platform/Dialogs.h"
#include "runwright/core/run/QueueInputs.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/script/PresetScript.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/run/QueuePanel.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/run/RunPanel.h"

#include <QAction>
#include <QEventLoop>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace rw {

QueueCommands::QueueCommands(Workspace& ws, const QueueWindow& window, platform::Dialogs& dialogs,
                             RunController& runs, QWidget* dialogOwner, QObject* parent)
    : QObject(parent)
    , m_ws(ws)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_runs(runs)
    , m_dialogOwner(dialogOwner)
    , model(inputs)
    , outputs(inputs) {
    // The panel is placed in the details box's parent so that showPanel can lay it exactly over
    // that box; without a details box it has no parent.
    QWidget* host = m_window.detailsBox ? m_window.detailsBox->parentWidget() : nullptr;
    queuePanel = new QueuePanel(host); // owned by the window
    queuePanel->setObjectName(QStringLiteral("queuePanel"));
    queuePanel->hide();
    // model and outputs are both built on inputs, so inputs must be declared before them in the
    // class, since members are constructed in declaration order.
    queuePanel->setModel(&model);

    // Each input's script is the one Run would write with that input in the input-file box, made
    // when its turn comes, without the line that opens the viewer: logs open from the list.
    inputs.setScriptMaker([this](const QString& path) {
        // The workspace is read when the input's turn comes, not when it was added, so changes to
        // the fields made in between reach later inputs.
        const PresetScript made = QueuedInputScript(m_ws, m_window.scriptSettings(), path);
        return run::InputScript{
            made.error,      made.bytes, made.stages, made.lineStages, scriptFormat().fileName,
            LogFileFor(path)};
    });
    connect(&inputs, &run::RunQueue::progressChanged, this, &QueueCommands::showProgress);
    connect(&inputs, &run::RunQueue::inputChanged, this, &QueueCommands::inputChanged);
    connect(&inputs, &run::RunQueue::finished, this, &QueueCommands::finished);
    // Ticks once a second so that the progress line is redrawn between the queue's own signals.
    clock.setInterval(1000);
    connect(&clock, &QTimer::timeout, this, &QueueCommands::showProgress);

    const QueuePanel& panel = *queuePanel;
    connect(panel.addButton, &QPushButton::clicked, this, &QueueCommands::addFiles);
    connect(panel.removeButton, &QPushButton::clicked, this, &QueueCommands::removeSelected);
    connect(panel.clearButton, &QPushButton::clicked, this, &QueueCommands::clearList);
    connect(panel.rerunButton, &QPushButton::clicked, this, &QueueCommands::rerunFailed);
    connect(panel.logButton, &QPushButton::clicked, this, &QueueCommands::viewLog);
    connect(panel.inputList, &QListView::doubleClicked, this, &QueueCommands::viewLog);
    connect(panel.inputList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &QueueCommands::showSelected);
    // A change of selection enables or disables Remove and View Log.
    connect(panel.inputList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QueueCommands::inputsChanged);
    connect(panel.runPanel, &RunPanel::stopRequested, &inputs, &run::RunQueue::stop);
    if (m_window.rerunFailed)
        connect(m_window.rerunFailed, &QAction::triggered, this, &QueueCommands::rerunFailed);
    // Sets the buttons and the panel for the empty list before any signal arrives.
    inputsChanged();
}

int QueueCommands::selectedRow() const {
    const QModelIndex current = queuePanel->inputList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void QueueCommands::addFiles() {
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Add Files");
    options.filter = m_ws.InputFileFilter;
    // Starts in the current input file's folder when there is one.
    if (!m_ws.InputPath.isEmpty())
        options.initialFolder = QFileInfo(m_ws.InputPath).absolutePath();
    const QStringList chosen = m_dialogs.openFiles(m_dialogOwner, options);
    if (!chosen.isEmpty())
        addPaths(chosen);
}

void QueueCommands::addPaths(const QStringList& paths) {
    const QStringList expanded =
        run::ExpandInputPaths(paths, run::InputFilterPatterns(m_ws.InputFileFilter));
    // ExpandInputPaths uses the patterns of the workspace's input filter. When it gives nothing,
    // the list and the controls stay untouched.
    if (expanded.isEmpty())
        return;
    const run::AddedInputs added = run::AddWindowInputs(inputs, m_ws.InputPath, expanded);
    // When AddWindowInputs reports a single path, the window's input-file box takes that path.
    if (!added.single.isEmpty() && m_window.takeInputFile)
        m_window.takeInputFile(added.single);
    inputsChanged();
}

void QueueCommands::removeSelected() {
    const QModelIndexList selected = queuePanel->inputList->selectionModel()->selectedIndexes();
    QList<int> rows;
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // Nothing is removed while the queue runs, since rows then belong to live runs.
    if (rows.isEmpty() || inputs.isRunning())
        return;
    const QString single = run::RemoveWindowInputs(inputs, rows);
    if (!single.isEmpty() && m_window.takeInputFile)
        m_window.takeInputFile(single);
    inputsChanged();
    // The current row may now point at another input, so the record shown is refreshed.
    showSelected();
}

void QueueCommands::clearList() {
    // clear tells whether anything changed; only then are the controls recomputed.
    if (inputs.clear())
        inputsChanged();
}

bool QueueCommands::confirmStop(const QString& question) {
    // Only Yes confirms; any other answer keeps things as they are.
    return m_dialogs.confirm(question, platform::Buttons::YesNo) == platform::Answer::Yes;
}

// Returns false only when there is no queue, so that the caller can make an ordinary single run
// instead. It returns true whenever the queue took the command, even if nothing started because
// the user said No or a single run is still busy.
bool QueueCommands::run() {
    if (!hasQueue())
        return false;
    if (inputs.isRunning()) {
        if (!confirmStop(QStringLiteral("The queue is still running. Stop it and start again?")))
            return true;
        stopAndWait();
    }
    if (!m_runs.readyForNewRun())
        return true;
    // The workspace's Jobs value of 0 stands for as many inputs at once as there are processors,
    // and JobsFor turns it into the number the queue uses.
    inputs.setOptions({JobsFor(m_ws.Jobs), m_ws.StopAtFirstFailure, {}});
    if (inputs.start())
        started();
    return true;
}

void QueueCommands::rerunFailed() {
    if (!hasQueue() || inputs.isRunning() || !m_runs.readyForNewRun())
        return;
    inputs.setOptions({JobsFor(m_ws.Jobs), m_ws.StopAtFirstFailure, {}});
    if (inputs.rerun())
        started();
}

// True means the click was used as Stop, and the caller must not start a run as well.
bool QueueCommands::runButtonStops() {
    if (!inputs.isRunning())
        return false;
    inputs.stop();
    return true;
}

void QueueCommands::stopAndWait() {
    if (!inputs.isRunning())
        return;
    QEventLoop loop;
    // The connection is made before stop, so a finished signal sent during stop is not missed.
    connect(&inputs, &run::RunQueue::finished, &loop, &QEventLoop::quit);
    inputs.stop();
    // The loop is entered only if stop left the queue running; if the queue had already finished,
    // quit would already have come and exec would never return. User input is held back while the
    // loop waits.
    if (inputs.isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool QueueCommands::readyToClose() {
    if (!inputs.isRunning())
        return true;
    // Returning false keeps the window open with the queue still running.
    if (!confirmStop(QStringLiteral("Inputs of the queue are still running. Stop them and close?")))
        return false;
    stopAndWait();
    return true;
}

void QueueCommands::viewLog() {
    const int row = selectedRow();
    if (row < 0 || !m_window.startViewer)
        return;
    const QString log = LogFileFor(inputs.input(row).path);
    // For example, an input whose log file was never written gives the message "<log path> not
    // found."
    if (!QFileInfo(log).isFile()) {
        m_dialogs.error(log + QStringLiteral(" not found."));
        return;
    }
    m_window.startViewer({log});
}

void QueueCommands::showPanel() {
    const bool show = hasQueue();
    // Returns early when visibility already matches, so the details box's geometry is not copied
    // again.
    if (show == queuePanel->isVisible())
        return;
    if (show) {
        if (m_window.detailsBox) {
            queuePanel->setGeometry(m_window.detailsBox->geometry());
            m_window.detailsBox->hide();
        }
        // The run panel is hidden only when no single run is using it.
        if (!m_runs.isRunning())
            m_runs.panel()->hide();
        queuePanel->show();
        queuePanel->raise();
    } else {
        queuePanel->hide();
        // The details box comes back only when the run panel is hidden as well.
        if (m_window.detailsBox && m_runs.panel()->isHidden())
            m_window.detailsBox->show();
    }
    if (m_window.panelShownOrHidden)
        m_window.panelShownOrHidden();
}

// The queue's commands as the list and its selection allow them, and the panel.
void QueueCommands::inputsChanged() {
    const bool running = inputs.isRunning();
    const run::QueueProgress progress = inputs.progress();
    const bool selected = queuePanel->inputList->selectionModel()->hasSelection();
    QueuePanel& panel = *queuePanel;
    panel.removeButton->setEnabled(!running && selected);
    panel.clearButton->setEnabled(!running && inputs.count() > 0);
    // For example, with 5 inputs of which 3 have ended and not all are done, Rerun is enabled;
    // with none ended, or all done, it is disabled.
    const bool rerunnable = !running && progress.ended() > 0 && !inputs.allDone();
    panel.rerunButton->setEnabled(rerunnable && hasQueue());
    if (m_window.rerunFailed)
        m_window.rerunFailed->setEnabled(rerunnable && hasQueue());
    panel.logButton->setEnabled(selectedRow() >= 0);
    // Run runs the queue while there is one; once it has gone the input-file box decides again,
    // as it does when there never was a queue.
    if (hasQueue())
        m_window.runControls.setEnabled(true);
    else if (hadQueue && m_ws.InputPath.isEmpty())
        m_window.runControls.setEnabled(false);
    // Remembers this call's state, so that the run controls are disabled only on the change from a
    // queue to none.
    hadQueue = hasQueue();
    showPanel();
    showProgress();
}

void QueueCommands::showProgress() {
    const run::QueueProgress progress = inputs.progress();
    QString text;
    if (inputs.isRunning())
        text = run::QueueProgressText(progress);
    else if (progress.ended() == 0)
        text = QString::number(progress.total) + QStringLiteral(" inputs");
    else
        text = inputs.summaryText();
    // The last argument marks the bar as failed once any input has failed.
    queuePanel->showProgress(progress.ended(), progress.total, text, progress.failed > 0);
}

void QueueCommands::showSelected() {
    RunPanel& panel = *queuePanel->runPanel;
    const int row = selectedRow();
    // The buttons are recomputed first, so that they match the row about to be shown.
    inputsChanged();
    if (row < 0) {
        panel.showRecord({}, {}, {}, false);
        return;
    }
    if (const run::ScriptRun* running = inputs.runOf(row)) {
        // A running input is watched live, starting from the output it has printed so far.
        panel.watch(*running, outputs.of(row));
        return;
    }
    const run::QueuedInput& input = inputs.input(row);
    QByteArray printed = outputs.of(row);
    if (outputs.isCut(row))
        printed.prepend(run::QueueOutputs::CutNote().toUtf8());
    const bool problem =
        input.state == run::InputState::Failed || input.state == run::InputState::NotFound;
    panel.showRecord(input.stages, printed, run::InputStateText(input), problem);
}

void QueueCommands::inputChanged(int index) {
    QListView& list = *queuePanel->inputList;
    // With nothing selected, the panel follows the first input that starts.
    if (selectedRow() < 0 && inputs.input(index).state == run::InputState::Running)
        list.setCurrentIndex(model.index(index));
    else if (index == selectedRow())
        showSelected();
}

void QueueCommands::started() {
    clock.start();
    if (m_window.runButton) {
        // The icon and tooltip are saved so that finished can put back whatever the button showed
        // before.
        runIcon = m_window.runButton->icon();
        runToolTip = m_window.runButton->toolTip();
        m_window.runButton->setIcon(
            m_window.runButton->style()->standardIcon(QStyle::SP_MediaStop));
        m_window.runButton->setToolTip(QStringLiteral("Stop"));
    }
    inputsChanged();
    showSelected();
}

void QueueCommands::finished() {
    clock.stop();
    if (m_window.runButton) {
        m_window.runButton->setIcon(runIcon);
        m_window.runButton->setToolTip(runToolTip);
    }
    // The controls are brought up to date before the tray message and before the queueFinished
    // signal.
    inputsChanged();
    // One message for the whole queue, not one per input.
    if (m_window.tray && m_window.tray->isVisible())
        m_window.tray->showMessage(QStringLiteral("Runwright"), inputs.summaryText(),
                                   inputs.progress().failed > 0 ? QSystemTrayIcon::Warning
                                                                : QSystemTrayIcon::Information);
    emit queueFinished();
}

} // namespace rw

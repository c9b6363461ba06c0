#pragma once

#include "runwright/core/run/RunOutput.h"
#include "runwright/core/run/ScriptRun.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace rw {

// The run inside the window: the script's output as it comes, each stage's state, the time taken
// and the result in words, and Stop. The output of the last run stays until the next one starts.
//
// The output is read by a RunOutput, which keeps a bounded tail of it as a terminal would show
// it; the view shows that tail, brought up to date a few times a second, so that what a tool
// prints costs the window a bounded amount of work however much and however fast it comes. Esc
// stops the run while the focus is in the panel, which takes the focus when a run starts unless
// the user is typing in a box.
class RunPanel : public QWidget {
    Q_OBJECT

public:
    explicit RunPanel(QWidget* parent = nullptr);

    // Clears what the last run showed and starts this one. False when it could not start (the
    // panel then shows why).
    bool start(const run::RunPlan& plan);
    // Stops the panel's own run; while the panel shows a run it does not own, asks for
    // stopRequested instead.
    void stop();
    bool isRunning() const { return scriptRun.isRunning(); }
    const run::ScriptRun& lastRun() const { return scriptRun; }
    // What the run printed, as the view shows it.
    const run::RunOutput& output() const { return runOutput; }

    // Shows a run the panel does not own (an input of a queue) as it goes on: printed is what it
    // printed before, and what it prints from now on follows. The panel's own run is left alone.
    // Once the run ends the panel keeps showing how it ended, and lets go of it.
    void watch(const run::ScriptRun& run, const QByteArray& printed);
    // Shows a run that is not going on (an input that ended, or has not started) from what was
    // kept of it: its stages, what it printed, and its result in words, red when failed.
    void showRecord(const QList<run::StageStatus>& stages, const QByteArray& printed,
                    const QString& result, bool failed);

    // What the panel shows, for the window's wiring and for tests.
    QPlainTextEdit* outputView = nullptr;
    QListWidget* stageList = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    void started();
    void finished();
    // Stop, Esc or the tool bar's Stop while the panel shows a run it does not own.
    void stopRequested();
    // The user wants the details box back.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void appendOutput(const QByteArray& bytes);
    void showOutput();
    void clearShown(const QStringList& names);
    void showStage(int index);
    void showStageStatus(int index, const run::StageStatus& stage);
    void showTime();
    void showEnd();
    void showResult(const QString& result, bool failed);
    void letGoOfWatched();

    run::ScriptRun scriptRun;
    // The run the panel shows: its own, or the one it watches; null once a watched run ended.
    const run::ScriptRun* shown = &scriptRun;
    bool watching = false;
    QList<QMetaObject::Connection> watchedConnections;
    QStringList stageNames;
    run::RunOutput runOutput;
    QTimer outputTimer; // brings the view up to date after new output
    // The view holds the ended lines from shownFirst to shownEnd, one a block, and then the line
    // being written.
    qint64 shownFirst = 0;
    qint64 shownEnd = 0;
    QTimer clockTimer;
    bool outputFontSet = false;
};

} // namespace rw

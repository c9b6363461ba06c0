#pragma once

#include "runwright/core/run/ScriptRun.h"

#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace rw {

// The run inside the window: the script's output as it comes, each stage's state, the time taken
// and the result in words, and Stop. The output of the last run stays until the next one starts.
class RunPanel : public QWidget {
    Q_OBJECT

public:
    explicit RunPanel(QWidget* parent = nullptr);

    // Clears what the last run showed and starts this one. False when it could not start (the
    // panel then shows why).
    bool start(const run::RunPlan& plan);
    void stop() { scriptRun.stop(); }
    bool isRunning() const { return scriptRun.isRunning(); }
    const run::ScriptRun& lastRun() const { return scriptRun; }

    // What the panel shows, for the window's wiring and for tests.
    QPlainTextEdit* outputView = nullptr;
    QListWidget* stageList = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    void started();
    void finished();
    // The user wants the details box back.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void appendOutput(const QByteArray& bytes);
    void showStage(int index);
    void showTime();
    void showEnd();

    run::ScriptRun scriptRun;
    QStringList stageNames;
    QStringDecoder decoder;
    QTimer clockTimer;
    bool lastWasCarriageReturn = false;
    bool outputFontSet = false;
};

} // namespace rw

#pragma once

#include "platform/ProcessTree.h"
#include "runwright/core/run/LogFollower.h"
#include "runwright/core/run/RunText.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QProcess;
class QSocketNotifier;
class QTemporaryDir;

namespace rw::run {

// What to run: a written script and what its lines stand for.
struct RunPlan {
    QString scriptPath;
    QString workingDirectory; // empty: this program's current folder
    QStringList stageNames;   // the stages whose lines are in the script, in script order
    QList<int> lineStages;    // per script line: its stage's index in stageNames, or -1
    bool stopAtFirstFailure = false;
    QString followedLog;        // a file whose growth counts as output too; empty: none
    bool forwardOutput = false; // the script writes straight to this program's own output
    // A program the script starts on purpose to outlive the run (the log viewer): Stop leaves
    // it, and what it started, alone. Empty: none.
    QString viewerProgram;
};

struct StageStatus {
    QString name;
    StageState state = StageState::Waiting;
    qint64 milliseconds = 0; // spent in the stage's lines
    int exitStatus = 0;      // of its first failed line
};

// Reads a whole file into *bytes, checking the read and that it got as many bytes as the file
// holds. False, with the file and the system's reason in *error, when it could not.
bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* error);

// One run of a script with /bin/sh, in a session and process group of its own, with standard
// input from /dev/null. Between the script's lines (where the shell allows it) a built-in of the
// shell reports which line starts and how the one before ended, through a file of the run's own,
// so that each stage's state is what the shell really did. The shell adopts the orphans of what
// it started, so Stop ends every process below it, also one that left its group (setsid, or a
// double fork with setpgrp), except the viewer the plan names: the processes below the shell get
// SIGTERM while the shell is held, then the shell itself, then whatever is still alive after the
// kill delay SIGKILL.
class ScriptRun : public QObject {
    Q_OBJECT

public:
    explicit ScriptRun(QObject* parent = nullptr);
    ~ScriptRun() override; // ends a run still going on, as Stop does, and waits for it

    // False when nothing could be started; the run then has ended at once (finished is emitted).
    bool start(const RunPlan& plan);
    void stop();

    bool isRunning() const { return running; }
    bool isStopping() const { return stopping; }
    qint64 elapsed() const; // milliseconds since the start, frozen at the end
    Outcome outcome() const { return result; }
    int exitStatus() const { return status; }
    int exitSignal() const { return signalNumber; }
    // The result in words; a run whose script ended with status 0 also names its failed stages.
    QString resultText() const;
    int failedStages() const;
    // The index of the stage that failed first, in the order the script ran; -1 when none did.
    int firstFailedStage() const { return firstFailed; }
    QString errorText() const { return error; }
    QList<StageStatus> stages() const;
    // The shell's process, which also leads the run's process group.
    qint64 processGroup() const { return tree.leader(); }

    // How long Stop waits after SIGTERM before SIGKILL (5 s).
    void setKillDelay(int milliseconds) { killDelay = milliseconds; }

signals:
    // The script's standard output and error, and what is appended to the followed log.
    void output(const QByteArray& bytes);
    void stageChanged(int index);
    void finished();

private:
    struct Track {
        bool ran = false;
        bool running = false;
        bool failed = false;
        bool stopped = false;
        int status = 0;
        qint64 milliseconds = 0;
        qint64 since = 0;
    };

    void readOutput();
    void readMarkers();
    void readLog();
    void onMarker(qsizetype mark, int markStatus);
    void startSegment(qsizetype segment);
    void endSegment(qsizetype segment, int segmentStatus, bool byStop);
    void processEnded(int code, bool crashed);
    void stopTick();
    bool endTree(bool kill); // one step of ending every process of the run; true when none is left
    void complete(Outcome outcome);
    bool failStart(); // ends a run that could not start, with error said; always false
    void closeMarkers();

    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> runFolder;
    std::unique_ptr<QSocketNotifier> markerNotifier;
    int markerRead = -1;
    int markerKeep = -1; // a writer of our own, so the marker file never reads as closed
    QByteArray markerBuffer;

    RunPlan plan;
    QList<QList<int>> segmentStages; // the stages each stretch between two marks belongs to
    qsizetype openSegment = -1;
    QList<Track> tracks;
    int firstFailed = -1;

    platform::ProcessTree tree;
    LogFollower log;
    QTimer logTimer;
    QTimer stopTimer;
    QElapsedTimer clock;
    qint64 endTime = 0;
    bool running = false;
    bool stopping = false;
    bool shellHeld = false;
    bool shellTermSent = false;
    QSet<qint64> termSent; // the processes below the shell that were sent SIGTERM
    qint64 stopStarted = 0;
    qint64 killSent = -1;
    bool shellEnded = false;
    int killDelay = 5000;
    Outcome result = Outcome::None;
    int status = 0;
    int signalNumber = 0;
    QString error;
    bool startFailed = false;
};

} // namespace rw::run

#include "runwright/core/run/ScriptRun.h"

#include "common/SafeSave.h"
#include "platform/Shell.h"
#include "runwright/core/run/RunFolder.h"
#include "runwright/core/run/ScriptMarkers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw::run {

namespace {

constexpr int pollInterval = 50;
constexpr int logInterval = 100;
// After SIGKILL only a process stuck in the kernel can stay; the run does not wait for it forever.
constexpr int killGrace = 2000;
// Linux takes at most 128 KiB in one argument.
constexpr qsizetype maxCommandText = 100 * 1024;

} // namespace

bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileErrorText(path, file.errorString());
        return false;
    }
    const qint64 size = file.size();
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = fileErrorText(path, file.errorString());
        return false;
    }
    // A file that changed while it was read is not the one that was written.
    if (bytes->size() != size) {
        *error = fileErrorText(path, QStringLiteral("The file changed while it was read."));
        return false;
    }
    return true;
}

ScriptRun::ScriptRun(QObject* parent)
    : QObject(parent) {
    logTimer.setInterval(logInterval);
    connect(&logTimer, &QTimer::timeout, this, &ScriptRun::readLog);
    stopTimer.setInterval(pollInterval);
    connect(&stopTimer, &QTimer::timeout, this, &ScriptRun::stopTick);
}

ScriptRun::~ScriptRun() {
    if (running) {
        // No event loop to wait in: the same steps as Stop, waited for here.
        blockSignals(true);
        QElapsedTimer waited;
        waited.start();
        while (!endTree(false) && waited.elapsed() < killDelay)
            QThread::msleep(pollInterval);
        waited.restart();
        while (!endTree(true) && waited.elapsed() < killGrace)
            QThread::msleep(pollInterval);
        process->waitForFinished(killGrace);
    }
    closeMarkers();
}

bool ScriptRun::start(const RunPlan& runPlan) {
    if (running)
        return false;
    plan = runPlan;
    result = Outcome::None;
    status = 0;
    signalNumber = 0;
    error.clear();
    startFailed = false;
    stopping = false;
    shellHeld = false;
    shellTermSent = false;
    termSent.clear();
    killSent = -1;
    shellEnded = false;
    openSegment = -1;
    segmentStages.clear();
    markerBuffer.clear();
    firstFailed = -1;
    tracks = QList<Track>(plan.stageNames.size());
    tree = platform::ProcessTree();
    clock.start();
    running = true;

    // The script is read back whole, or the run does not start: a part of it could do harm.
    QByteArray text;
    if (!ReadWholeFile(plan.scriptPath, &text, &error))
        return failStart();

    runFolder = MakeRunFolder(&error);
    if (!runFolder)
        return failStart();

    // The marks travel through a named pipe: the script cannot mix them with its output or send
    // them into a file of its own, and no descriptor of ours is handed to the tools. Without it
    // the stages could not be told, so a pipe that cannot be made refuses the run.
    const QString markerPath = runFolder->filePath(QStringLiteral("marks"));
    const QByteArray markerFile = QFile::encodeName(markerPath);
    if (::mkfifo(markerFile.constData(), 0600) == 0) {
        markerRead = ::open(markerFile.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        markerKeep = ::open(markerFile.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (markerRead < 0 || markerKeep < 0) {
        error = fileErrorText(markerPath, systemErrorText(errno));
        return failStart();
    }
    const QByteArray function =
        "rw_mark_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const MarkedScript marked = MarkScript(text, function, markerFile);

    // The marked copy goes to the shell as its command text with the script's own path as $0:
    // its messages then name the script and the script's line numbers, as "sh compile.sh" does.
    // A copy that one argument cannot carry exactly (too long, or holding bytes that are not text
    // in the system's encoding, or a NUL) is not used: the shell then reads the script itself,
    // without marks, and the whole script counts as one stretch, which is less precise about the
    // stages but never wrong.
    const QString command = QString::fromLocal8Bit(marked.text);
    const bool carried = marked.text.size() <= maxCommandText && !marked.text.contains('\0') &&
                         command.toLocal8Bit() == marked.text;
    const qsizetype lines = ScriptLineCount(text);
    const QList<qsizetype> marks = carried ? marked.marks : QList<qsizetype>{0};
    for (qsizetype k = 0; k < marks.size(); ++k) {
        const qsizetype from = marks[k];
        const qsizetype to = k + 1 < marks.size() ? marks[k + 1] : lines;
        QList<int> stages;
        for (qsizetype line = from; line < to && line < plan.lineStages.size(); ++line) {
            const int stage = plan.lineStages[line];
            if (stage >= 0 && stage < tracks.size() && !stages.contains(stage))
                stages.append(stage);
        }
        segmentStages.append(stages);
    }

    if (markerRead >= 0) {
        markerNotifier = std::make_unique<QSocketNotifier>(markerRead, QSocketNotifier::Read);
        connect(markerNotifier.get(), &QSocketNotifier::activated, this, &ScriptRun::readMarkers);
    }

    process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(plan.forwardOutput ? QProcess::ForwardedChannels
                                                      : QProcess::MergedChannels);
    if (!plan.workingDirectory.isEmpty())
        process->setWorkingDirectory(plan.workingDirectory);
    if (plan.forwardOutput) {
        process->setChildProcessModifier(&platform::BecomeTreeLeader);
    } else {
        process->setChildProcessModifier([] {
            platform::BecomeTreeLeader();
            // A tool that prints fast writes into a pipe that holds 64 KiB by default: it then
            // waits for every 64 KiB to be read, and each wait costs both sides a switch. A pipe
            // of 1 MiB (the most an ordinary user may ask for) lets it run ahead while the window
            // draws. Where the system refuses, the pipe stays as it was.
            ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
        });
    }
    connect(process.get(), &QProcess::readyReadStandardOutput, this, &ScriptRun::readOutput);
    connect(process.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus exit) {
        processEnded(code, exit == QProcess::CrashExit);
    });
    connect(process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError what) {
        if (what == QProcess::FailedToStart && running) {
            error = process->errorString();
            failStart();
        }
    });

    log = plan.followedLog.isEmpty() ? LogFollower() : LogFollower(plan.followedLog);
    if (!plan.followedLog.isEmpty())
        logTimer.start();

    // The script itself names $0, as when it is run directly.
    QStringList arguments = platform::ScriptShellCommand(plan.scriptPath, {plan.stopAtFirstFailure},
                                                         carried ? command : QString());
    const QString shell = arguments.takeFirst();
    process->start(shell, arguments);
    if (!running)
        return false;
    tree = platform::ProcessTree(process->processId(), plan.viewerProgram);
    if (!carried)
        startSegment(0);
    return true;
}

bool ScriptRun::failStart() {
    status = 127;
    startFailed = true;
    complete(Outcome::Failed);
    return false;
}

void ScriptRun::stop() {
    if (!running || stopping)
        return;
    stopping = true;
    stopStarted = clock.elapsed();
    stopTick();
    if (running)
        stopTimer.start();
}

bool ScriptRun::endTree(bool kill) {
    const QList<qint64> alive = tree.liveMembers();
    if (kill) {
        for (const qint64 pid : alive)
            platform::ProcessTree::signal(pid, SIGKILL);
        return alive.isEmpty();
    }
    const qint64 shell = tree.leader();
    // Held, the shell neither starts its next line nor hands the orphans it adopted on to init,
    // where nothing would find them any more.
    if (!shellHeld && !shellEnded)
        shellHeld = platform::ProcessTree::signal(shell, SIGSTOP);
    bool below = false;
    for (const qint64 pid : alive) {
        if (pid == shell)
            continue;
        below = true;
        if (!termSent.contains(pid) && platform::ProcessTree::signal(pid, SIGTERM))
            termSent.insert(pid);
    }
    // Then the shell, which may still run a trap of the script's own.
    if (!below && !shellTermSent) {
        shellTermSent = true;
        platform::ProcessTree::signal(shell, SIGTERM);
        platform::ProcessTree::signal(shell, SIGCONT);
    }
    return alive.isEmpty();
}

void ScriptRun::stopTick() {
    const qint64 now = clock.elapsed();
    const bool kill = now - stopStarted >= killDelay;
    if (kill && killSent < 0)
        killSent = now;
    const bool gone = endTree(kill);
    if (shellEnded && (gone || (killSent >= 0 && now - killSent >= killGrace)))
        complete(Outcome::Stopped);
}

qint64 ScriptRun::elapsed() const {
    if (running)
        return clock.isValid() ? clock.elapsed() : 0;
    return endTime;
}

QString ScriptRun::resultText() const {
    if (result == Outcome::Failed && startFailed)
        return QStringLiteral("Failed to start: ") + error;
    QString text = ResultText(result, status, signalNumber, endTime);
    if (result == Outcome::Finished)
        text += FailedStagesNote(failedStages());
    return text;
}

int ScriptRun::failedStages() const {
    int count = 0;
    for (const Track& track : tracks) {
        if (track.failed)
            ++count;
    }
    return count;
}

QList<StageStatus> ScriptRun::stages() const {
    QList<StageStatus> list;
    for (qsizetype k = 0; k < tracks.size(); ++k) {
        const Track& track = tracks[k];
        StageStatus stage;
        stage.name = plan.stageNames.value(k);
        stage.exitStatus = track.status;
        stage.milliseconds = track.milliseconds;
        if (track.running) {
            stage.state = StageState::Running;
            stage.milliseconds += clock.elapsed() - track.since;
        } else if (track.stopped)
            stage.state = StageState::Stopped;
        else if (track.failed)
            stage.state = StageState::Failed;
        else if (track.ran)
            stage.state = StageState::Done;
        else
            stage.state = running ? StageState::Waiting : StageState::NotRun;
        list.append(stage);
    }
    return list;
}

void ScriptRun::readOutput() {
    if (!process)
        return;
    const QByteArray bytes = process->readAllStandardOutput();
    if (!bytes.isEmpty())
        emit output(bytes);
}

void ScriptRun::readLog() {
    const QByteArray bytes = log.readNew();
    if (!bytes.isEmpty())
        emit output(bytes);
}

void ScriptRun::readMarkers() {
    if (markerRead < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(markerRead, buffer, sizeof buffer);
        if (got <= 0)
            break;
        markerBuffer.append(buffer, got);
    }
    qsizetype end = 0;
    while ((end = markerBuffer.indexOf('\n')) >= 0) {
        const QList<QByteArray> fields = markerBuffer.left(end).split(' ');
        markerBuffer.remove(0, end + 1);
        bool markOk = false;
        bool statusOk = false;
        if (fields.size() != 2)
            continue;
        const qsizetype mark = fields[0].toLongLong(&markOk);
        const int markStatus = fields[1].toInt(&statusOk);
        if (markOk && statusOk)
            onMarker(mark, markStatus);
    }
}

void ScriptRun::onMarker(qsizetype mark, int markStatus) {
    if (mark > 0 && openSegment == mark - 1)
        endSegment(mark - 1, markStatus, false);
    if (mark < segmentStages.size())
        startSegment(mark);
}

void ScriptRun::startSegment(qsizetype segment) {
    openSegment = segment;
    for (const int stage : segmentStages[segment]) {
        Track& track = tracks[stage];
        track.running = true;
        track.since = clock.elapsed();
        emit stageChanged(stage);
    }
}

void ScriptRun::endSegment(qsizetype segment, int segmentStatus, bool byStop) {
    openSegment = -1;
    for (const int stage : segmentStages[segment]) {
        Track& track = tracks[stage];
        if (!track.running)
            continue;
        track.running = false;
        track.ran = true;
        track.milliseconds += clock.elapsed() - track.since;
        if (byStop)
            track.stopped = true;
        else if (segmentStatus != 0 && !track.failed) {
            track.failed = true;
            track.status = segmentStatus;
            if (firstFailed < 0)
                firstFailed = stage;
        }
        emit stageChanged(stage);
    }
}

void ScriptRun::processEnded(int code, bool crashed) {
    shellEnded = true;
    readOutput();
    readMarkers();
    readLog();
    if (crashed) {
        signalNumber = code;
        status = 128 + code;
    } else {
        status = code;
    }
    if (stopping) {
        stopTick();
        return;
    }
    complete(status == 0 && !crashed ? Outcome::Finished : Outcome::Failed);
}

void ScriptRun::complete(Outcome outcome) {
    if (!running)
        return;
    // A stretch the shell was in when it ended ends with it.
    if (openSegment >= 0)
        endSegment(openSegment, status, outcome == Outcome::Stopped);
    endTime = clock.elapsed();
    running = false;
    stopping = false;
    stopTimer.stop();
    logTimer.stop();
    readLog();
    result = outcome;
    closeMarkers();
    // Nothing of the run stays in the temporary folder while the window shows its result.
    runFolder.reset();
    for (qsizetype k = 0; k < tracks.size(); ++k) {
        if (!tracks[k].ran)
            emit stageChanged(static_cast<int>(k));
    }
    emit finished();
}

void ScriptRun::closeMarkers() {
    markerNotifier.reset();
    if (markerRead >= 0)
        ::close(markerRead);
    if (markerKeep >= 0)
        ::close(markerKeep);
    markerRead = markerKeep = -1;
}

} // namespace rw::run

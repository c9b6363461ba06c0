/*
 * Runs a script built from each queued input file, at most opts.jobs at a time, and keeps each
 * input's state and timing for the views. Inputs live in list, with keys and known mapping each
 * file's key to its index so a file is queued once, and counts holding how many inputs are in each
 * state. start() or rerun() put inputs back to Waiting, then fillJobs() launches them in order
 * from cursor; each launch writes the script into its own run folder and starts a ScriptRun owned
 * by a Job. When a run finishes, jobEnded() turns its outcome into a state, endInput() moves the
 * counts, and fillJobs() starts the next input; once no job is left, finished is emitted.
 */
#include "runwright/core/run/RunQueue.h"

#include "common/SafeSave.h"
#include "runwright/core/run/RunFolder.h"
#include "runwright/core/run/ScriptRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace rw::run {

namespace {

// Only this user may read or run a queued input's script: it may name private files.
constexpr auto scriptPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                   QFileDevice::WriteUser | QFileDevice::ExeUser;

// Only the path is kept, so the reason, failed stage, exit status and times of an earlier run are
// all dropped.
QueuedInput waitingInput(const QString& path) {
    QueuedInput input;
    input.path = path;
    return input;
}

// Writes a queued input's script into its run folder. The folder is new and private and goes
// with the run, so the file needs no care against a crash (no sync, no replacement of an older
// file); only that every byte was written is checked.
bool writeScript(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    // NewOnly makes the open fail if a file of that name is already there, and the permissions are
    // set before any byte is written; a short write, a failed flush or an error on close all end
    // in the error text.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
        file.setPermissions(scriptPermissions) && file.write(bytes) == bytes.size() &&
        file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    *error = fileErrorText(path, file.errorString());
    return false;
}

// counts is indexed by the state's enum value.
int stateIndex(InputState state) {
    return static_cast<int>(state);
}

} // namespace

// The lambdas connected in launch() capture a pointer to the Job, which stays where it is while
// the unique_ptr moves into jobs; index is the input's place in list.
struct RunQueue::Job {
    int index = -1;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ScriptRun> run;
};

// Under a minute SecondsText is used; from a minute on, time is rounded to whole seconds, so 61499
// ms gives 61 s, "1 min 1 s", and 3599600 ms gives 3600 s, "1 h 0 min", where seconds are no
// longer shown.
QString DurationText(qint64 milliseconds) {
    if (milliseconds < 60000)
        return SecondsText(milliseconds) + QStringLiteral(" s");
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

QString InputStateText(const QueuedInput& input) {
    switch (input.state) {
    case InputState::Waiting:
        return QStringLiteral("waiting");
    case InputState::Running:
        return QStringLiteral("running");
    case InputState::Done:
        return QStringLiteral("done in ") + DurationText(input.milliseconds);
    case InputState::Failed:
        // reason is set when the input failed before its run began (script error, run folder,
        // failed start), and takes precedence over the exit status.
        if (!input.reason.isEmpty())
            return input.reason;
        if (!input.failedStage.isEmpty())
            return QStringLiteral("failed in ") + input.failedStage +
                   QStringLiteral(" (exit status ") + QString::number(input.exitStatus) +
                   QStringLiteral(") after ") + DurationText(input.milliseconds);
        return QStringLiteral("failed (exit status ") + QString::number(input.exitStatus) +
               QStringLiteral(") after ") + DurationText(input.milliseconds);
    case InputState::Stopped:
        return QStringLiteral("stopped after ") + DurationText(input.milliseconds);
    case InputState::NotFound:
        return input.reason;
    }
    return {};
}

RunQueue::RunQueue(QObject* parent)
    : QObject(parent) {
}

RunQueue::~RunQueue() {
    // Every run gets Stop's signals first, so that the runs end together and not one after the
    // other; each one's destructor then waits for its own end.
    for (const auto& job : jobs) {
        // Disconnecting first keeps a run that ends inside stop() from calling jobEnded(), which
        // would erase from jobs while this loop walks it.
        job->run->disconnect(this);
        job->run->stop();
    }
    jobs.clear();
}

// A raised limit starts more inputs at once; a lowered one stops none, it only starts no new input
// until fewer jobs run.
void RunQueue::setOptions(const QueueOptions& queueOptions) {
    opts = queueOptions;
    opts.jobs = std::max(1, opts.jobs);
    if (running)
        fillJobs();
}

QString RunQueue::fileKey(const QString& path) {
    // Through links and "..", one file is one key; a file that is not there (yet) goes by its
    // clean absolute name.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Empty paths and files already queued, also twice in the same list, are skipped; while running,
// toRun grows so the estimate counts the new ones. Returns how many were added.
int RunQueue::add(const QStringList& paths) {
    const int first = count();
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        const QString key = fileKey(path);
        if (known.contains(key))
            continue;
        known.insert(key, count());
        keys.append(key);
        QueuedInput input;
        input.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        list.append(input);
        ++counts[stateIndex(InputState::Waiting)];
        if (running)
            ++toRun;
    }
    const int added = count() - first;
    if (added > 0) {
        emit inputsAdded(first, count() - 1);
        emit progressChanged();
        if (running)
            fillJobs();
    }
    return added;
}

bool RunQueue::remove(int index) {
    // Refused while running: jobs and cursor hold indexes into list that a removal would shift.
    if (running || index < 0 || index >= count())
        return false;
    emit inputsAboutToBeRemoved(index, index);
    known.remove(keys[index]);
    --counts[stateIndex(list[index].state)];
    list.removeAt(index);
    keys.removeAt(index);
    // The keys of the inputs after it point one place earlier.
    for (auto it = known.begin(); it != known.end(); ++it) {
        if (it.value() > index)
            --it.value();
    }
    emit inputsRemoved(index, index);
    emit progressChanged();
    return true;
}

bool RunQueue::clear() {
    if (running || list.isEmpty())
        return false;
    const int last = count() - 1;
    emit inputsAboutToBeRemoved(0, last);
    list.clear();
    keys.clear();
    known.clear();
    std::fill(std::begin(counts), std::end(counts), 0);
    // endTime is reset so an empty queue shows no elapsed time.
    endTime = 0;
    emit inputsRemoved(0, last);
    emit progressChanged();
    return true;
}

QStringList RunQueue::paths() const {
    QStringList all;
    all.reserve(list.size());
    for (const QueuedInput& input : list)
        all.append(input.path);
    return all;
}

bool RunQueue::start() {
    if (running || !makeScript)
        return false;
    // Every input that is not waiting, Done included, is run again.
    for (int k = 0; k < count(); ++k) {
        if (list[k].state != InputState::Waiting) {
            --counts[stateIndex(list[k].state)];
            list[k] = waitingInput(list[k].path);
            ++counts[stateIndex(InputState::Waiting)];
            emit inputChanged(k);
        }
    }
    return begin();
}

bool RunQueue::rerun() {
    if (running || !makeScript)
        return false;
    for (int k = 0; k < count(); ++k) {
        const InputState state = list[k].state;
        // Unlike start(), inputs that are Done keep their state and result and are not run again.
        if (state != InputState::Waiting && state != InputState::Done) {
            --counts[stateIndex(state)];
            list[k] = waitingInput(list[k].path);
            ++counts[stateIndex(InputState::Waiting)];
            emit inputChanged(k);
        }
    }
    return begin();
}

// toRun is the number of waiting inputs the estimate is based on. If none waits, fillJobs() emits
// finished before this returns; the result is true either way.
bool RunQueue::begin() {
    running = true;
    stopping = false;
    failureSeen = false;
    cursor = 0;
    toRun = counts[stateIndex(InputState::Waiting)];
    endedRun = 0;
    clock.start();
    emit progressChanged();
    fillJobs();
    return true;
}

void RunQueue::stop() {
    if (!running || stopping)
        return;
    stopping = true;
    // A run that is over at once ends its job inside stop(); its object stays until the event
    // loop comes back.
    QList<ScriptRun*> runs;
    for (const auto& job : jobs)
        runs.append(job->run.get());
    for (ScriptRun* run : runs)
        run->stop();
    emit progressChanged();
}

bool RunQueue::mayStartMore() const {
    // With stopAtFirstFailure, one Failed or NotFound input stops new launches; runs already going
    // go on.
    if (stopping || (opts.stopAtFirstFailure && failureSeen))
        return false;
    return std::ssize(jobs) < opts.jobs;
}

void RunQueue::fillJobs() {
    // An input that ends at once (not found) ends inside launch(); its end must not start a
    // second round of filling below this one.
    if (filling || !running)
        return;
    filling = true;
    while (mayStartMore()) {
        // cursor only moves forward within a round; inputs added later go after it and are still
        // reached.
        while (cursor < count() && list[cursor].state != InputState::Waiting)
            ++cursor;
        if (cursor >= count())
            break;
        launch(cursor++);
    }
    filling = false;
    // Reached both when every input has ended and when a stop or failure left inputs waiting; a
    // nested call returned above, so this runs once per outer call.
    if (jobs.empty()) {
        running = false;
        stopping = false;
        endTime = clock.elapsed();
        emit progressChanged();
        emit finished();
    }
}

bool RunQueue::launch(int index) {
    QueuedInput& input = list[index];
    // Checked when its turn comes: an input deleted while it waited fails alone.
    const QFileInfo info(input.path);
    // Each early failure below ends the input without a job, and the Job made for it is destroyed
    // on return.
    if (!info.isFile() || !info.isReadable()) {
        input.reason = input.path + QStringLiteral(" not found.");
        endInput(index, InputState::NotFound);
        return false;
    }
    const InputScript script = makeScript(input.path);
    if (!script.error.isEmpty()) {
        input.reason = script.error;
        endInput(index, InputState::Failed);
        return false;
    }

    auto job = std::make_unique<Job>();
    job->index = index;
    QString error;
    job->folder = MakeRunFolder(&error);
    // The script goes in as "script.sh" unless makeScript names the file.
    const QString scriptPath =
        job->folder ? job->folder->filePath(script.fileName.isEmpty() ? QStringLiteral("script.sh")
                                                                      : script.fileName)
                    : QString();
    if (!job->folder || !writeScript(scriptPath, script.bytes, &error)) {
        // When no folder was made, error holds MakeRunFolder's text; otherwise writeScript's.
        input.reason = error;
        endInput(index, InputState::Failed);
        return false;
    }

    RunPlan plan;
    plan.scriptPath = scriptPath;
    plan.workingDirectory = opts.workingDirectory;
    plan.stageNames = script.stageNames;
    plan.lineStages = script.lineStages;
    plan.stopAtFirstFailure = opts.stopAtFirstFailure;
    plan.followedLog = script.followedLog;
    job->run = std::make_unique<ScriptRun>();
    Job* const started = job.get();
    connect(job->run.get(), &ScriptRun::output, this,
            [this, started](const QByteArray& bytes) { emit output(started->index, bytes); });
    if (!job->run->start(plan)) {
        input.reason = job->run->resultText();
        endInput(index, InputState::Failed);
        return false;
    }
    // Connected only after a successful start: a failed start is handled right here and never
    // reaches jobEnded() with a job that is not in jobs.
    connect(job->run.get(), &ScriptRun::finished, this, [this, started] { jobEnded(started); });
    jobs.push_back(std::move(job));
    --counts[stateIndex(InputState::Waiting)];
    input.state = InputState::Running;
    ++counts[stateIndex(InputState::Running)];
    emit inputChanged(index);
    emit progressChanged();
    return true;
}

void RunQueue::jobEnded(Job* ended) {
    const auto at = std::ranges::find(jobs, ended, &std::unique_ptr<Job>::get);
    Q_ASSERT(at != jobs.end());
    const std::unique_ptr<Job> job = std::move(*at);
    jobs.erase(at);
    const ScriptRun& run = *job->run;
    QueuedInput& input = list[job->index];
    input.milliseconds = run.elapsed();
    input.stages = run.stages();
    // A stop outranks a failed stage; a run with no failed stage that did not finish is Failed
    // with the run's own exit status and no stage name.
    InputState state = InputState::Failed;
    if (run.outcome() == Outcome::Stopped) {
        state = InputState::Stopped;
    } else if (const int failed = run.firstFailedStage(); failed >= 0) {
        const StageStatus stage = run.stages().value(failed);
        input.failedStage = stage.name;
        input.exitStatus = stage.exitStatus;
    } else if (run.outcome() == Outcome::Finished) {
        state = InputState::Done;
    } else {
        input.exitStatus = run.exitStatus();
    }
    // Called from the run's own signal: the run goes once the signal has been delivered.
    job->run.release()->deleteLater();
    const int index = job->index;
    endInput(index, state);
    fillJobs();
}

// endedRun also counts inputs that never ran (not found, script errors), so they weigh in the
// estimate.
void RunQueue::endInput(int index, InputState state) {
    --counts[stateIndex(list[index].state)];
    list[index].state = state;
    ++counts[stateIndex(state)];
    ++endedRun;
    if (state == InputState::Failed || state == InputState::NotFound)
        failureSeen = true;
    emit inputChanged(index);
    emit progressChanged();
}

QueueProgress RunQueue::progress() const {
    QueueProgress p;
    p.total = count();
    p.done = counts[stateIndex(InputState::Done)];
    p.failed = counts[stateIndex(InputState::Failed)] + counts[stateIndex(InputState::NotFound)];
    p.stopped = counts[stateIndex(InputState::Stopped)];
    p.running = counts[stateIndex(InputState::Running)];
    p.waiting = counts[stateIndex(InputState::Waiting)];
    p.elapsed = running ? clock.elapsed() : endTime;
    if (!running)
        p.estimateLeft = 0;
    else if (endedRun > 0)
        p.estimateLeft = p.elapsed * (toRun - endedRun) / endedRun;
    return p;
}

// For example "3 done, 1 failed, 2 not started in 1 min 5 s"; waiting inputs read "not started"
// when the queue is idle.
QString RunQueue::summaryText() const {
    const QueueProgress p = progress();
    QStringList parts{QString::number(p.done) + QStringLiteral(" done")};
    if (p.failed > 0)
        parts << QString::number(p.failed) + QStringLiteral(" failed");
    if (p.stopped > 0)
        parts << QString::number(p.stopped) + QStringLiteral(" stopped");
    if (p.running > 0)
        parts << QString::number(p.running) + QStringLiteral(" running");
    if (p.waiting > 0)
        parts << QString::number(p.waiting) +
                     (running ? QStringLiteral(" waiting") : QStringLiteral(" not started"));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" in ") + DurationText(p.elapsed);
}

bool RunQueue::allDone() const {
    // True also for an empty queue that is not running.
    return !running && counts[stateIndex(InputState::Done)] == count();
}

// A linear search over the running jobs; null for any input that is not running now.
const ScriptRun* RunQueue::runOf(int index) const {
    for (const auto& job : jobs) {
        if (job->index == index)
            return job->run.get();
    }
    return nullptr;
}

} // namespace rw::run

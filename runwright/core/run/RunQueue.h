#pragma once

#include "runwright/core/run/RunText.h"
#include "runwright/core/run/ScriptRun.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rw::run {

// Where one input of a queue stands.
enum class InputState {
    Waiting,  // not started (yet)
    Running,  // its script runs
    Done,     // its script ended with status 0 and no stage failed
    Failed,   // a stage failed, the script failed, or no script could be made or started
    Stopped,  // ended by Stop
    NotFound, // the input was missing or unreadable when its turn came
};

// The script a queue runs for one input, or why there is none.
struct InputScript {
    QString error; // in the user's words; empty when bytes hold the script
    QByteArray bytes;
    QStringList stageNames; // the stages whose lines are in the script, in script order
    QList<int> lineStages;  // per script line: its stage's index in stageNames, or -1
    QString fileName;       // the script's name in its run folder, as the shell's messages show it
    QString followedLog;    // the input's log, whose growth counts as its output; empty: none
};

// Makes the script for an input path; called when the input's turn comes, so that each script
// sees its input as it is then.
using InputScriptMaker = std::function<InputScript(const QString& inputPath)>;

struct QueuedInput {
    QString path;
    InputState state = InputState::Waiting;
    qint64 milliseconds = 0;   // the run's time, once it has ended
    QString failedStage;       // the stage that failed first; empty when none did
    int exitStatus = 0;        // of that stage, or of the script
    QString reason;            // why no script ran: the input missing, a tool missing, ...
    QList<StageStatus> stages; // each stage as the run left it, once it has ended
};

// An input's state in a few words: "waiting", "running", "done in 1.2 s",
// "failed in compile (exit status 1) after 0.4 s", "failed (exit status 2) after 0.4 s",
// "stopped after 0.4 s",
// "/data/a.png not found.", or the reason no script ran.
QString InputStateText(const QueuedInput& input);

// A time span as a person reads it: "12.4 s", "1 min 12 s", "2 h 5 min".
QString DurationText(qint64 milliseconds);

struct QueueOptions {
    int jobs = 1; // how many inputs run at once
    // Each script stops at its first failed command (sh -e), and no input starts after one
    // failed; the ones already running finish.
    bool stopAtFirstFailure = false;
    QString workingDirectory; // where the scripts start; empty: this program's current folder
};

struct QueueProgress {
    int total = 0;
    int done = 0;
    int failed = 0; // not found included
    int stopped = 0;
    int running = 0;
    int waiting = 0;
    qint64 elapsed = 0;       // milliseconds since the queue started
    qint64 estimateLeft = -1; // milliseconds, from the pace so far; -1 before any input ended

    int ended() const { return done + failed + stopped; }
};

// Runs one tool chain over a list of inputs, at most `jobs` at once. Each input's script is
// written into a run folder of its own below RunFolderBase() and run by a ScriptRun of its own
// (its own session and process group), so that no two runs, of this program or of another
// process, ever share a script or a run file. The list keeps each file once. Stop ends every
// running input and starts no more.
class RunQueue : public QObject {
    Q_OBJECT

public:
    explicit RunQueue(QObject* parent = nullptr);
    ~RunQueue() override; // ends the inputs still running, as Stop does

    void setScriptMaker(InputScriptMaker maker) { makeScript = std::move(maker); }
    void setOptions(const QueueOptions& queueOptions);
    const QueueOptions& options() const { return opts; }

    // Adds the paths not yet in the list (a relative path counts from the current folder; the
    // same file, also under another name through a link, is kept once), also while the queue
    // runs. Returns how many were added.
    int add(const QStringList& paths);
    // Removes the input at index, or every input; not while the queue runs. False when nothing
    // was removed.
    bool remove(int index);
    bool clear();

    int count() const { return static_cast<int>(list.size()); }
    const QueuedInput& input(int index) const { return list[index]; }
    QStringList paths() const;

    // Runs every input afresh. False when the queue runs already or there is no script maker.
    bool start();
    // Runs again every input that did not end done: the failed, the stopped, the missing and
    // those a Stop left waiting.
    bool rerun();
    void stop();

    bool isRunning() const { return running; }
    bool isStopping() const { return stopping; }
    QueueProgress progress() const;
    // "48 done, 2 failed in 1 min 12 s"; stopped inputs and inputs left waiting are named too.
    QString summaryText() const;
    // True once the queue ended with every input done.
    bool allDone() const;
    // The run of the input at index while it runs, for a view that follows its stages.
    const ScriptRun* runOf(int index) const;

signals:
    void inputsAdded(int first, int last);
    void inputsAboutToBeRemoved(int first, int last);
    void inputsRemoved(int first, int last);
    void inputChanged(int index);
    // What the input's script and tools print, and what its log gains.
    void output(int index, const QByteArray& bytes);
    void progressChanged();
    void finished();

private:
    struct Job;

    // The key under which a file is kept once: its canonical path, or its clean absolute one.
    static QString fileKey(const QString& path);

    bool begin();
    void fillJobs();
    bool launch(int index); // false when the input ended at once
    void jobEnded(Job* job);
    void endInput(int index, InputState state);
    bool mayStartMore() const;

    InputScriptMaker makeScript;
    QueueOptions opts;
    QList<QueuedInput> list;
    QStringList keys;                       // per input: the key of its file
    QHash<QString, int> known;              // a file's key -> its index
    std::vector<std::unique_ptr<Job>> jobs; // the inputs running
    int cursor = 0;                         // no waiting input stands before it
    bool running = false;
    bool stopping = false;
    bool failureSeen = false;
    bool filling = false;
    QElapsedTimer clock;
    qint64 endTime = 0;
    std::array<int, 6> counts = {}; // inputs per state
    int toRun = 0;                  // inputs this start or rerun began with
    int endedRun = 0;               // ... of which have ended
};

} // namespace rw::run

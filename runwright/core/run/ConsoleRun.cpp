#include "runwright/core/run/ConsoleRun.h"

#include "runwright/core/run/RunQueue.h"

#include <QEventLoop>
#include <QHash>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace rw::run {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// An input's output is held back up to this much while other inputs run; more goes out as it
// comes, since a tool that prints without end must not fill the memory.
constexpr qsizetype heldOutputLimit = 1024 * 1024;

void writeBytes(std::FILE* file, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fflush(file);
}

void writeLine(std::FILE* report, const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), report);
    std::fflush(report);
}

// Catches the stop signals for as long as it lives.
class StopSignals {
public:
    StopSignals() {
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction action = {};
        action.sa_handler = &onStopSignal;
        sigemptyset(&action.sa_mask);
        for (int k = 0; k < count; ++k)
            ::sigaction(stopSignalNumbers[k], &action, &previous[k]);
    }
    ~StopSignals() {
        for (int k = 0; k < count; ++k)
            ::sigaction(stopSignalNumbers[k], &previous[k], nullptr);
        for (int& fd : signalPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Calls stop from the event loop when a stop signal arrives; null when the signals could
    // not be caught. The notifier must not outlive this object.
    std::unique_ptr<QSocketNotifier> onSignal(QObject* context, std::function<void()> stop) {
        if (signalPipe[0] < 0)
            return nullptr;
        auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, context,
                         [this, stop = std::move(stop)] {
                             unsigned char byte = 0;
                             while (::read(signalPipe[0], &byte, 1) == 1)
                                 last = byte;
                             stop();
                         });
        return notifier;
    }
    // The last stop signal that arrived; 0 for none.
    int received() const { return last; }

private:
    int last = 0;
    static constexpr int count = 3;
    static constexpr int stopSignalNumbers[count] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous[count] = {};
};

} // namespace

int RunOnConsole(const RunPlan& plan, std::FILE* report) {
    RunPlan consolePlan = plan;
    consolePlan.forwardOutput = true;
    ScriptRun run;
    QEventLoop loop;
    StopSignals stopSignals;
    const auto signalNotifier = stopSignals.onSignal(&run, [&run] { run.stop(); });

    QList<StageState> shown(consolePlan.stageNames.size(), StageState::Waiting);
    QObject::connect(&run, &ScriptRun::stageChanged, &run, [&](int index) {
        const StageStatus stage = run.stages().value(index);
        // While the run goes on only starts are news; the end of each stage is told once the
        // run is over, or as soon as it leaves the stage.
        if (index < 0 || index >= shown.size() || stage.state == shown[index] ||
            stage.state == StageState::NotRun)
            return;
        shown[index] = stage.state;
        writeLine(report, stage.name + QStringLiteral(": ") +
                              StageStateText(stage.state, stage.exitStatus, stage.milliseconds));
    });
    QObject::connect(&run, &ScriptRun::output, &run, [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    });
    QObject::connect(&run, &ScriptRun::finished, &loop, &QEventLoop::quit);

    std::fflush(stdout);
    if (run.start(consolePlan))
        loop.exec();
    const QList<StageStatus> stages = run.stages();
    for (qsizetype k = 0; k < stages.size(); ++k) {
        if (stages[k].state == StageState::NotRun)
            writeLine(report, stages[k].name + QStringLiteral(": ") +
                                  StageStateText(StageState::NotRun, 0, 0));
    }
    writeLine(report, run.resultText());
    if (run.outcome() == Outcome::Stopped)
        return 128 + (stopSignals.received() != 0 ? stopSignals.received() : SIGTERM);
    if (run.exitSignal() != 0)
        return 128 + run.exitSignal();
    // Without stop-at-the-first-failure every line runs, and the script's status is that of its
    // last line (often starting the viewer); a cron job or CI step must still see the failure.
    if (const int failed = run.firstFailedStage(); failed >= 0 && failed < stages.size()) {
        const int status = FailedStageExitStatus(stages[failed].exitStatus);
        writeLine(report, QStringLiteral("Exit status ") + QString::number(status) +
                              QStringLiteral(": the stage ") + stages[failed].name +
                              QStringLiteral(" failed."));
        return status;
    }
    return run.outcome() == Outcome::Finished ? 0 : (run.exitStatus() != 0 ? run.exitStatus() : 1);
}

int RunQueueOnConsole(RunQueue& queue, std::FILE* report) {
    QEventLoop loop;
    StopSignals stopSignals;
    const auto signalNotifier = stopSignals.onSignal(&queue, [&queue] { queue.stop(); });

    QHash<int, QByteArray> held;
    const auto asItComes = [&queue] { return queue.options().jobs <= 1; };
    QObject::connect(&queue, &RunQueue::output, &loop, [&](int index, const QByteArray& bytes) {
        QByteArray& kept = held[index];
        kept += bytes;
        if (asItComes() || kept.size() > heldOutputLimit) {
            writeBytes(stdout, kept);
            kept.clear();
        }
    });
    QObject::connect(&queue, &RunQueue::inputChanged, &loop, [&](int index) {
        const QueuedInput& input = queue.input(index);
        if (input.state == InputState::Waiting || input.state == InputState::Running)
            return;
        if (const auto kept = held.find(index); kept != held.end()) {
            writeBytes(stdout, kept.value());
            held.erase(kept);
        }
        const QString text = InputStateText(input);
        writeLine(report, input.state == InputState::NotFound
                              ? text
                              : input.path + QStringLiteral(": ") + text);
    });
    QObject::connect(&queue, &RunQueue::finished, &loop, &QEventLoop::quit);

    std::fflush(stdout);
    queue.start();
    if (queue.isRunning())
        loop.exec();
    writeLine(report, queue.summaryText());
    if (stopSignals.received() != 0)
        return 128 + stopSignals.received();
    return queue.allDone() ? 0 : 1;
}

int FailedStageExitStatus(int status) {
    return status <= 0 || status > 125 ? 1 : status;
}

} // namespace rw::run

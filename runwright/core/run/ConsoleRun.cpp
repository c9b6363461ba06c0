#include "runwright/core/run/ConsoleRun.h"

#include "runwright/core/run/RunQueue.h"

#include <QEventLoop>
#include <QHash>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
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

    int readFd() const { return signalPipe[0]; }

private:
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
    int stopSignal = 0;

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (stopSignals.readFd() >= 0) {
        signalNotifier =
            std::make_unique<QSocketNotifier>(stopSignals.readFd(), QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &run, [&] {
            unsigned char byte = 0;
            while (::read(stopSignals.readFd(), &byte, 1) == 1)
                stopSignal = byte;
            run.stop();
        });
    }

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
        return 128 + (stopSignal != 0 ? stopSignal : SIGTERM);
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
    int stopSignal = 0;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (stopSignals.readFd() >= 0) {
        signalNotifier =
            std::make_unique<QSocketNotifier>(stopSignals.readFd(), QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &queue, [&] {
            unsigned char byte = 0;
            while (::read(stopSignals.readFd(), &byte, 1) == 1)
                stopSignal = byte;
            queue.stop();
        });
    }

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
    if (stopSignal != 0)
        return 128 + stopSignal;
    return queue.allDone() ? 0 : 1;
}

int FailedStageExitStatus(int status) {
    return status <= 0 || status > 125 ? 1 : status;
}

} // namespace rw::run

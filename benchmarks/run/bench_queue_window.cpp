// The window's share of a queue of many inputs; not a test, it never fails on speed.
//   1. DROP files dropped on the window at once (default 10,000): the time until the queue's
//      list holds them and the window has drawn it.
//   2. A queue of INPUTS trivial inputs (default 2,000; one stage whose tool, /bin/true, does
//      nothing) with Jobs 2, run by the window and by the bare core queue with a fixed script,
//      alternating: the difference per input is what the window adds (making each input's script
//      from the workspace, the list, the progress, the selected input's run). While the window's
//      queue runs, a timer due every 10 ms stands for the user's input: how late it fires is how
//      long a key or a click would wait.
//
//   bench_queue_window [--drop 10000] [--inputs 2000] [--rounds 2]
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/core/run/RunQueue.h"
#include "runwright/gui/batch/QueueCommands.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/run/QueuePanel.h"
#include "runwright/gui/window/Main.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace rw;

namespace {

const char* const specification = "setup = Nothing\n{\nlayout:\n"
                                  "\"$ClassEXE=nothing\" \"$FilePath/$FileName.$FileExt\"\n}\n"
                                  "group = nothing\n{\nrequireexe = true\ncheckbox = Unused\n"
                                  "{\nparam = -u\n}\n}\n";

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

int option(const QStringList& arguments, const QString& name, int fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty files in00001.txt, in00002.txt, ... in folder.
QStringList makeInputs(const QString& folder, int count) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int k = 1; k <= count; ++k) {
        paths << folder + QStringLiteral("/in%1.txt").arg(k, 5, 10, QLatin1Char('0'));
        if (!write(paths.constLast(), {}))
            qFatal("cannot write %s", qPrintable(paths.constLast()));
    }
    return paths;
}

// How late a timer due every 10 ms fires while something runs: the median, the 99th percentile
// and the worst, in milliseconds.
class Lateness {
public:
    Lateness() {
        timer.setInterval(10);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                late.append(std::max(0.0, (now - last) / 1e6 - 10.0));
            last = now;
        });
    }
    void start() {
        late.clear();
        last = -1;
        clock.start();
        timer.start();
    }
    void stop() { timer.stop(); }
    double at(double fraction) {
        if (late.isEmpty())
            return 0;
        std::sort(late.begin(), late.end());
        return late[std::min<qsizetype>(late.size() - 1, qsizetype(fraction * late.size()))];
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = -1;
    QList<double> late;
};

void waitFor(QObject* sender, const char* signal) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int dropCount = option(arguments, QStringLiteral("--drop"), 10000);
    const int inputCount = option(arguments, QStringLiteral("--inputs"), 2000);
    const int rounds = option(arguments, QStringLiteral("--rounds"), 2);

    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::FakeSystem system;
    system.folder = dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(system.folder + QStringLiteral("/Config"));
    write(system.folder + QStringLiteral("/Config/nothing.path"), "nothing = /bin/true\r\n");
    write(dir.filePath(QStringLiteral("nothing.rws")), specification);

    TfrmMain window(platform::Platform{dialogs, shell, system}, {});
    window.LoadSpecification(dir.filePath(QStringLiteral("nothing.rws")));
    auto* stages = window.findChild<QListWidget*>(QStringLiteral("lstStages"));
    stages->item(0)->setCheckState(Qt::Checked);
    window.show();
    app.processEvents();
    // Jobs 2, as Options > Setup sets it.
    auto* options = window.findChild<TfrmOptions*>();
    options->Fill();
    options->numJobs->setValue(2);
    options->cmdOK->click();
    auto* queue = window.findChild<QueueCommands*>();
    QueuePanel* panel = queue->panel();

    std::printf("load average %s, %d processors\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());

    // 1. The drop.
    const QStringList dropped = makeInputs(dir.filePath(QStringLiteral("dropped")), dropCount);
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : dropped)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QElapsedTimer clock;
        clock.start();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &drop);
        panel->inputList->repaint();
        app.processEvents();
        const qint64 listed = clock.elapsed();
        std::printf("%d files dropped: listed and drawn in %lld ms (%d rows)\n", dropCount,
                    static_cast<long long>(listed), panel->inputList->model()->rowCount());
        panel->clearButton->click();
    }

    // 2. The queue, by the window and by the bare queue.
    const QStringList inputs = makeInputs(dir.filePath(QStringLiteral("queued")), inputCount);
    QList<double> windowMs, bareMs, medians, p99s, worsts;
    Lateness lateness;
    for (int round = 0; round < rounds; ++round) {
        panel->clearButton->click();
        queue->addPaths(inputs);
        QElapsedTimer clock;
        clock.start();
        lateness.start();
        if (!queue->run())
            qFatal("the window did not run the queue");
        waitFor(queue, SIGNAL(queueFinished()));
        lateness.stop();
        windowMs << double(clock.elapsed());
        medians << lateness.at(0.5);
        p99s << lateness.at(0.99);
        worsts << lateness.at(1.0);
        if (queue->queue().progress().done != inputCount)
            qFatal("the window's queue did not run every input: %s",
                   qPrintable(queue->queue().summaryText()));

        run::RunQueue bare;
        bare.setOptions({2, false, {}});
        bare.setScriptMaker([](const QString& input) {
            run::InputScript script;
            script.bytes = "\"/bin/true\" '" + input.toUtf8() + "'\n";
            script.stageNames = {QStringLiteral("nothing")};
            script.lineStages = {0};
            script.fileName = QStringLiteral("compile.sh");
            return script;
        });
        bare.add(inputs);
        clock.restart();
        bare.start();
        waitFor(&bare, SIGNAL(finished()));
        bareMs << double(clock.elapsed());
    }
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values[(values.size() - 1) / 2];
    };
    const double perWindow = median(windowMs) / inputCount;
    const double perBare = median(bareMs) / inputCount;
    std::printf("%d trivial inputs, Jobs 2, median of %d rounds:\n", inputCount, rounds);
    std::printf("  window queue  %8.0f ms  %6.2f ms per input\n", median(windowMs), perWindow);
    std::printf("  bare queue    %8.0f ms  %6.2f ms per input  (window %.2f x the bare queue: "
                "%.2f ms per input of its own)\n",
                median(bareMs), perBare, perWindow / perBare, perWindow - perBare);
    std::printf("  input latency during the window's queue: median %.1f ms, 99th percentile "
                "%.1f ms, worst %.1f ms\n",
                median(medians), median(p99s), median(worsts));
    return 0;
}

// How the window answers while a tool prints: a line of 50 MB, then 200 MB of short lines, shown
// in the run panel. A timer due every 10 ms stands for the window's input: how late it fires is
// how long the window would leave a key or a click waiting. The floor is the same run with the
// tool's output sent to /dev/null, side by side: what the event loop costs with nothing to show.
// It prints the lateness (median, 99th percentile, worst), the time, the processor time and the
// most the panel held. It never fails on speed.
//
//   bench_run_panel [--mb-line 50] [--mb-short 200]
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "runwright/gui/run/RunPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace rw;

namespace {

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
    double median = 0; // lateness of the timer, ms
    double p99 = 0;
    double worst = 0;
    qsizetype mostKept = 0;
    qint64 mostCharacters = 0;
};

qint64 option(const QStringList& arguments, const QString& name, qint64 fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toLongLong() : fallback;
}

Figures measure(const QString& folder, const QByteArray& script) {
    const QString path = folder + QStringLiteral("/flood.sh");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();

    RunPanel panel;
    panel.resize(700, 200);
    panel.show();
    run::RunPlan plan;
    plan.scriptPath = path;
    Figures figures;
    QList<double> lateness;
    QElapsedTimer clock;
    qint64 due = 0;
    QTimer input;
    input.setInterval(10);
    input.setTimerType(Qt::PreciseTimer);
    QObject::connect(&input, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        lateness.append(double(std::max<qint64>(0, now - due)) / 1e6);
        due = now + 10'000'000;
        figures.mostKept = std::max(figures.mostKept, panel.output().keptBytes());
        figures.mostCharacters = std::max<qint64>(figures.mostCharacters,
                                                  panel.outputView->document()->characterCount());
    });
    QEventLoop loop;
    QObject::connect(&panel, &RunPanel::finished, &loop, &QEventLoop::quit);
    const std::clock_t cpu = std::clock();
    clock.start();
    due = 10'000'000;
    input.start();
    panel.start(plan);
    if (panel.isRunning())
        loop.exec();
    input.stop();
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    figures.cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::sort(lateness.begin(), lateness.end());
    if (!lateness.isEmpty()) {
        figures.median = lateness[lateness.size() / 2];
        figures.p99 =
            lateness[std::min<qsizetype>(lateness.size() - 1, lateness.size() * 99 / 100)];
        figures.worst = lateness.back();
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qint64 lineBytes = option(arguments, QStringLiteral("--mb-line"), 50) << 20;
    const qint64 shortBytes = option(arguments, QStringLiteral("--mb-short"), 200) << 20;
    const QByteArray tool = "{ head -c " + QByteArray::number(lineBytes) +
                            " /dev/zero | tr '\\0' x; echo; yes 'a short line of output' | "
                            "head -c " +
                            QByteArray::number(shortBytes) + "; }";
    QTemporaryDir dir;
    const Figures floor = measure(dir.path(), tool + " > /dev/null\n");
    const Figures panel = measure(dir.path(), tool + "\n");

    std::printf("\nA tool prints a line of %lld MB and %lld MB of short lines\n", lineBytes >> 20,
                shortBytes >> 20);
    std::printf("%-22s %9s %9s %11s %9s %10s %12s %12s\n", "", "seconds", "cpu s", "median ms",
                "p99 ms", "worst ms", "kept bytes", "view chars");
    for (const auto& [name, f] :
         {std::pair{"floor (to /dev/null)", floor}, std::pair{"run panel", panel}})
        std::printf("%-22s %9.2f %9.2f %11.2f %9.2f %10.2f %12lld %12lld\n", name, f.seconds,
                    f.cpuSeconds, f.median, f.p99, f.worst, qlonglong(f.mostKept),
                    qlonglong(f.mostCharacters));
    std::printf("worst lateness, panel over floor: %.2f\n",
                panel.worst / std::max(floor.worst, 0.01));
    return 0;
}

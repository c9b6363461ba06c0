// How the window answers while a tool prints a flood, shown in the run panel: 200 MB in lines of
// 100 bytes, then one line of 50 MB. Three runs of the same script, side by side, alternating:
//   plain sh      `sh flood.sh > /dev/null` started from here and waited for: the tool alone,
//                 the floor of the wall time
//   idle loop     the script run by the panel's machinery with the tool's output sent to
//                 /dev/null inside the script: what the event loop costs with nothing to show
//   run panel     the script's output read and shown by the run panel
// A timer due every 10 ms stands for the window's input: how late it fires is how long the
// window would leave a key or a click waiting. It prints the medians of the rounds: wall time
// and its ratio to plain sh, processor time, the lateness (median, 99th percentile, worst), and
// the most the panel held. It never fails on speed.
//
//   bench_run_panel [--mb-short 200] [--line-bytes 100] [--mb-line 50] [--rounds 3]
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "runwright/gui/run/RunPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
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

// The system's load averages over 1, 5 and 15 minutes, to read the figures against.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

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

// The wall time of the script run by sh with its output thrown away, nothing else watching.
Figures plainShell(const QString& folder, const QByteArray& script) {
    const QString path = folder + QStringLiteral("/plain.sh");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("/bin/sh"), {path});
    if (!shell.waitForFinished(-1))
        qFatal("sh did not run");
    Figures figures;
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    return figures;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The medians of each figure over the rounds.
Figures medianOf(const QList<Figures>& rounds) {
    const auto of = [&rounds](double Figures::*field) {
        QList<double> values;
        for (const Figures& f : rounds)
            values.append(f.*field);
        return median(values);
    };
    Figures m;
    m.seconds = of(&Figures::seconds);
    m.cpuSeconds = of(&Figures::cpuSeconds);
    m.median = of(&Figures::median);
    m.p99 = of(&Figures::p99);
    m.worst = of(&Figures::worst);
    for (const Figures& f : rounds) {
        m.mostKept = std::max(m.mostKept, f.mostKept);
        m.mostCharacters = std::max(m.mostCharacters, f.mostCharacters);
    }
    return m;
}

void compare(const QString& title, const QByteArray& tool, int rounds) {
    QTemporaryDir dir;
    QList<Figures> plain, idle, panel;
    for (int round = 0; round < rounds; ++round) {
        plain.append(plainShell(dir.path(), tool + "\n"));
        idle.append(measure(dir.path(), tool + " > /dev/null\n"));
        panel.append(measure(dir.path(), tool + "\n"));
    }
    const Figures floor = medianOf(plain);
    std::printf("\n%s (medians of %d rounds)\n", qPrintable(title), rounds);
    std::printf("%-12s %9s %8s %9s %11s %9s %10s %12s %12s\n", "", "seconds", "ratio", "cpu s",
                "median ms", "p99 ms", "worst ms", "kept bytes", "view chars");
    std::printf("%-12s %9.2f %7.2fx\n", "plain sh", floor.seconds, 1.0);
    for (const auto& [name, f] :
         {std::pair{"idle loop", medianOf(idle)}, std::pair{"run panel", medianOf(panel)}})
        std::printf("%-12s %9.2f %7.2fx %9.2f %11.2f %9.2f %10.2f %12lld %12lld\n", name, f.seconds,
                    f.seconds / std::max(floor.seconds, 1e-3), f.cpuSeconds, f.median, f.p99,
                    f.worst, qlonglong(f.mostKept), qlonglong(f.mostCharacters));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qint64 shortBytes = option(arguments, QStringLiteral("--mb-short"), 200) << 20;
    const qint64 lineLength =
        std::max<qint64>(2, option(arguments, QStringLiteral("--line-bytes"), 100));
    const qint64 longBytes = option(arguments, QStringLiteral("--mb-line"), 50) << 20;
    const int rounds = int(std::max<qint64>(1, option(arguments, QStringLiteral("--rounds"), 3)));
    // yes prints its word and a line feed: a word one byte shorter than the line.
    const QByteArray word(lineLength - 1, 'x');
    if (shortBytes > 0)
        compare(QStringLiteral("A tool prints %1 MB in lines of %2 bytes")
                    .arg(shortBytes >> 20)
                    .arg(lineLength),
                "yes '" + word + "' | head -c " + QByteArray::number(shortBytes), rounds);
    if (longBytes > 0)
        compare(QStringLiteral("A tool prints one line of %1 MB").arg(longBytes >> 20),
                "{ head -c " + QByteArray::number(longBytes) + " /dev/zero | tr '\\0' x; echo; }",
                rounds);
    std::printf("\nload average: %s\n", qPrintable(loadAverage()));
    return 0;
}

// Measures the log viewer on a generated log (110 MB unless --size-mb says otherwise): opening
// it (the first screen drawn, then the whole file loaded in the background, peak memory against
// the file's size), searching through the whole file (against grep -c on the same file), typing,
// Replace All against a one-pass replace of the same bytes in memory (with the Undo that brings
// the whole text back), and saving, checked byte for byte. Reports wall times and memory; it never
// fails on speed. Each floor is the plain way to do the same work: grep itself, or the program
// an engineer would write in an afternoon, as its comment says; both run side by side.
//
//   bench_rwlv [--size-mb N] [--keep PATH] [--generate-only] [--follow-seconds N]
//              [--only-follow] [--only-open] [--only-find] [--no-marking]
//
// Following a growing log: a writer appends 1 MB a second for --follow-seconds (60 by
// default; 0 skips it) while the window follows; it reports the window's time per append early
// and late in the run, whose ratio shows whether the work grows with the document. Opening is
// measured with problem marking on and off. --only-follow measures just these two; --only-open
// just the open and the save (for a very big log), --only-find the open and the searches.
// --no-marking turns problem marking off from the start.
// --only-filter measures View > Filter over the log (a plain text and a regular expression)
// against grep -n with the same pattern on the same file: the whole list, the first lines
// shown, the memory per matching line. --follow-filter keeps the filter open while following.
// --only-problems measures View > Problems over a log of --diagnostics N (100,000) compiler
// diagnostics against the problem marking alone.
// --keep writes the generated log to PATH and leaves it there; with --generate-only nothing
// else happens (compare_open.py then opens that log in several editors).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/FindCommands.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/FollowCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Main.h"
#include "rwlv/gui/ProblemsCommands.h"
#include "rwlv/gui/ReplaceDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Memory {
    qint64 rssKb = 0;
    qint64 peakKb = 0;
};

Memory memory() {
    Memory result;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto value = [&line] {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        };
        if (line.startsWith("VmRSS:"))
            result.rssKb = value();
        else if (line.startsWith("VmHWM:"))
            result.peakKb = value();
    }
    return result;
}

double mb(qint64 kb) {
    return double(kb) / 1024.0;
}

struct Generated {
    qint64 bytes = 0;
    qint64 lines = 0;
    qint64 errors = 0; // lines with "ERROR"
    qint64 fatals = 0; // lines with "FATAL"
};

// A build log: numbered lines of mixed levels, some long, CR LF line ends, a few lone CRs of
// progress output. Every third line is an ERROR, every thirtieth also names a FATAL cause.
Generated generateLog(const QString& path, qint64 targetBytes) {
    Generated g;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return g;
    const char* modules[] = {"parser", "lexer", "codegen", "linker", "optimizer", "runtime"};
    QByteArray block;
    block.reserve(1 << 22);
    quint64 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };
    while (g.bytes < targetBytes) {
        block.clear();
        for (int i = 0; i < 4096 && g.bytes + block.size() < targetBytes; ++i, ++g.lines) {
            const qint64 n = g.lines;
            const char* level = n % 3 == 0 ? "ERROR" : (n % 3 == 1 ? "INFO " : "WARN ");
            block.append(QByteArray::number(n).rightJustified(9, '0'));
            block.append(" 2024-05-01 12:");
            block.append(QByteArray::number(n % 60).rightJustified(2, '0'));
            block.append(" [");
            block.append(level);
            block.append("] ");
            block.append(modules[next() % 6]);
            block.append(": compiling unit_");
            block.append(QByteArray::number(qint64(next() % 100000)));
            block.append(".c");
            if (n % 30 == 0) {
                block.append(" FATAL: out of registers");
                ++g.fatals;
            }
            if (n % 3 == 0)
                ++g.errors;
            if (n % 50 == 0)
                block.append(" progress 10%\rprogress 60%\rprogress 100%");
            block.append(QByteArray(qsizetype(next() % 60), '.'));
            block.append("\r\n");
        }
        file.write(block);
        g.bytes += block.size();
    }
    return g;
}

void report(const char* what, qint64 ms, const QString& extra = {}) {
    const Memory m = memory();
    std::printf("%-46s %9lld ms   rss %8.1f MB   peak %8.1f MB   %s\n", what,
                static_cast<long long>(ms), mb(m.rssKb), mb(m.peakKb), qPrintable(extra));
    std::fflush(stdout);
}

// grep -n with pattern over log, its lines written to a file (grep stops at the first match
// when its output is /dev/null); microseconds, and the number of lines.
std::pair<qint64, qint64> grepLines(const QStringList& options, const QString& pattern,
                                    const QString& log, const QString& output) {
    QElapsedTimer t;
    t.start();
    QProcess grep;
    grep.setStandardOutputFile(output);
    grep.start(QStringLiteral("grep"),
               options + QStringList{QStringLiteral("-n"), QStringLiteral("--"), pattern, log});
    grep.waitForFinished(-1);
    const qint64 us = t.nsecsElapsed() / 1000;
    QFile lines(output);
    qint64 count = 0;
    if (lines.open(QIODevice::ReadOnly)) {
        while (!lines.atEnd()) {
            const QByteArray piece = lines.read(1 << 22);
            count += piece.count('\n');
        }
    }
    return {us, count};
}

// View > Filter over the whole log against grep -n, side by side, best of three each.
void measureFilter(rwlv::TfrmMain& window, const QString& log, const QString& folder) {
    window.documents().open(log);
    auto* const editor = window.findChild<rwlv::TLogEditor*>(QStringLiteral("txtLog"));
    // The problem marking that follows a load runs on the event loop as the filter does: the
    // filter is measured once it is done, on its own.
    while (editor->isLoading() || !editor->problemsCounted())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.findChild<QAction*>(QStringLiteral("cmdFilter"))->trigger();
    auto* const text = window.findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    auto* const regex = window.findChild<QCheckBox*>(QStringLiteral("chkFilterRegularExpression"));
    auto* const count = window.findChild<QLabel*>(QStringLiteral("lblFilterCount"));
    auto* const list = window.findChild<QListView*>(QStringLiteral("lstFilter"));
    struct Case {
        const char* what;
        QString pattern;
        bool regularExpression;
        QStringList grepOptions;
    };
    const Case cases[] = {
        {"filter, plain text FATAL", QStringLiteral("FATAL"), false, {}},
        {"filter, regular expression",
         QStringLiteral("unit_[0-9]+5\\.c"),
         true,
         {QStringLiteral("-E")}},
    };
    for (const Case& c : cases) {
        qint64 best = -1, firstBest = -1, floor = -1, grepCount = 0;
        qint64 rows = 0;
        double bytesPerLine = 0;
        for (int run = 0; run < 3; ++run) {
            const auto [grepUs, lines] = grepLines(
                c.grepOptions, c.pattern, log, QDir(folder).filePath(QStringLiteral("grep.out")));
            floor = floor < 0 ? grepUs : std::min(floor, grepUs);
            grepCount = lines;
            text->clear();
            regex->setChecked(c.regularExpression);
            QCoreApplication::processEvents();
            const qint64 before = memory().rssKb;
            QElapsedTimer t;
            t.start();
            qint64 first = -1;
            text->setText(c.pattern);
            while (count->text().startsWith(QStringLiteral("Filtering")) || first < 0) {
                if (first < 0 && list->model()->rowCount() > 0) {
                    list->repaint();
                    first = t.nsecsElapsed() / 1000;
                }
                if (!count->text().startsWith(QStringLiteral("Filtering")) && first < 0)
                    break;
                QCoreApplication::processEvents();
            }
            const qint64 us = t.nsecsElapsed() / 1000;
            rows = list->model()->rowCount();
            bytesPerLine =
                double(memory().rssKb - before) * 1024.0 / double(std::max<qint64>(rows, 1));
            best = best < 0 ? us : std::min(best, us);
            if (first >= 0)
                firstBest = firstBest < 0 ? first : std::min(firstBest, first);
        }
        report(c.what, best / 1000,
               QStringLiteral("%1 lines (grep %2); grep -n %3 %4 ms, ratio %5; first lines "
                              "shown after %6 ms; %7 bytes of memory per matching line; "
                              "the pane says: %8")
                   .arg(rows)
                   .arg(grepCount)
                   .arg(c.grepOptions.join(u' '))
                   .arg(double(floor) / 1000.0, 0, 'f', 1)
                   .arg(double(best) / double(std::max<qint64>(floor, 1)), 0, 'f', 2)
                   .arg(double(firstBest) / 1000.0, 0, 'f', 1)
                   .arg(bytesPerLine, 0, 'f', 1)
                   .arg(count->text()));
    }
}

// A build log of count compiler diagnostics as gcc writes them under make: each an error or a
// warning with its source line and caret, every fifth with a note.
void writeDiagnostics(const QString& path, int count) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray block;
    block += "make[1]: Entering directory '/src/project/sub'\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray unit = "unit_" + QByteArray::number(i % 997) + ".c";
        block += unit + ":" + QByteArray::number(i % 4000 + 1) + ":" +
                 QByteArray::number(i % 70 + 1) +
                 (i % 2 ? ": warning: unused variable 'v" + n + "' [-Wunused-variable]\n"
                        : ": error: 'x" + n + "' undeclared (first use in this function)\n");
        block += "   12 |     int v" + n + " = x" + n + ";\n      |         ^~~~\n";
        if (i % 5 == 0)
            block += unit + ":3:5: note: declared here\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    block += "make[1]: Leaving directory '/src/project/sub'\n";
    file.write(block);
}

// View > Problems against the problem marking alone, on the same log, best of three each.
int measureProblems(int count) {
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("diagnostics.log"));
    writeDiagnostics(log, count);
    rw::platform::FakeDialogs dialogs;
    rw::platform::FakeShell shell;
    rw::platform::FakeSystem system;
    system.folder = folder.path();
    rwlv::TfrmMain window(rw::platform::Platform{dialogs, shell, system}, {});
    window.show();
    auto* const editor = window.findChild<rwlv::TLogEditor*>(QStringLiteral("txtLog"));
    auto* const list = window.findChild<QTreeView*>(QStringLiteral("lstProblems"));
    const auto measure = [&](bool pane) {
        QAction* problems = window.findChild<QAction*>(QStringLiteral("cmdProblems"));
        if (problems->isChecked() != pane)
            problems->trigger();
        window.documents().open(log);
        while (editor->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // From the whole text in to everything counted (and listed, with the pane).
        QElapsedTimer t;
        t.start();
        editor->setProblemMarking(true);
        while (!editor->problemsCounted() || (pane && list->model()->rowCount() < qsizetype(count)))
            QCoreApplication::processEvents();
        list->repaint();
        return t.nsecsElapsed() / 1000;
    };
    qint64 marking = -1, listed = -1;
    for (int run = 0; run < 3; ++run) {
        const qint64 m = measure(false);
        marking = marking < 0 ? m : std::min(marking, m);
        const qint64 l = measure(true);
        listed = listed < 0 ? l : std::min(listed, l);
    }
    QFile file(log);
    report("problems pane over compiler diagnostics", listed / 1000,
           QStringLiteral("%1 diagnostics, %2 MB, %3 rows listed; the marking alone %4 ms, "
                          "ratio %5")
               .arg(count)
               .arg(double(file.size()) / 1048576.0, 0, 'f', 1)
               .arg(list->model()->rowCount())
               .arg(double(marking) / 1000.0, 0, 'f', 1)
               .arg(double(listed) / double(std::max<qint64>(marking, 1)), 0, 'f', 2));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qint64 sizeMb = 110;
    QString keep;
    const QStringList args = QApplication::arguments();
    const bool generateOnly = args.contains(QStringLiteral("--generate-only"));
    const bool onlyFollow = args.contains(QStringLiteral("--only-follow"));
    const bool onlyOpen = args.contains(QStringLiteral("--only-open"));
    const bool onlyFind = args.contains(QStringLiteral("--only-find"));
    const bool onlyFilter = args.contains(QStringLiteral("--only-filter"));
    const bool followFilter = args.contains(QStringLiteral("--follow-filter"));
    const bool onlyProblems = args.contains(QStringLiteral("--only-problems"));
    int diagnostics = 100000;
    int followSeconds = 60;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--size-mb")
            sizeMb = args[i + 1].toLongLong();
        else if (args[i] == u"--keep")
            keep = args[i + 1];
        else if (args[i] == u"--follow-seconds")
            followSeconds = args[i + 1].toInt();
        else if (args[i] == u"--diagnostics")
            diagnostics = args[i + 1].toInt();
    }
    if (onlyProblems)
        return measureProblems(diagnostics);

    QTemporaryDir folder;
    const QString log = keep.isEmpty() ? folder.filePath(QStringLiteral("build.log")) : keep;
    QElapsedTimer timer;
    timer.start();
    const Generated g = generateLog(log, sizeMb << 20);
    std::printf("generated %s: %.1f MB, %lld lines, %lld ERROR, %lld FATAL (%lld ms)\n",
                qPrintable(log), double(g.bytes) / 1048576.0, static_cast<long long>(g.lines),
                static_cast<long long>(g.errors), static_cast<long long>(g.fatals),
                static_cast<long long>(timer.elapsed()));
    if (generateOnly)
        return 0;
    report("baseline (Qt started, nothing loaded)", 0);

    rw::platform::FakeDialogs dialogs;
    rw::platform::FakeShell shell;
    rw::platform::FakeSystem system;
    system.folder = folder.path();
    rwlv::TfrmMain window(rw::platform::Platform{dialogs, shell, system}, {});
    window.show();
    auto* const editor = window.findChild<rwlv::TLogEditor*>(QStringLiteral("txtLog"));
    auto* const findDialog = window.findChild<rwlv::TFindDialog*>(QStringLiteral("dlgFind"));
    auto* const replaceDialog =
        window.findChild<rwlv::TReplaceDialog*>(QStringLiteral("dlgReplace"));
    const auto action = [&window](const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    };
    if (args.contains(QStringLiteral("--no-marking")))
        editor->setProblemMarking(false);
    QCoreApplication::processEvents();
    report("window shown, empty", 0);
    const qint64 emptyKb = memory().rssKb;

    // Opening: the window shows the first screen at once, the rest loads in the background.
    // open() gives the time until the whole file is in; firstScreen the time until the first
    // page was drawn.
    qint64 firstScreen = 0;
    const auto open = [&] {
        QElapsedTimer t;
        t.start();
        if (!window.documents().open(log)) {
            std::printf("open failed: %s\n",
                        qPrintable(dialogs.texts(rw::platform::FakeDialogs::Kind::Error).value(0)));
            std::exit(1);
        }
        editor->repaint(); // on screen: the first page drawn
        firstScreen = t.elapsed();
        while (editor->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return t.elapsed();
    };
    // The machine may be shared: the best of a few runs is the figure least disturbed by others.
    const auto best = [](int runs, const auto& measure) {
        qint64 result = -1;
        for (int i = 0; i < runs; ++i) {
            const qint64 ms = measure();
            if (result < 0 || ms < result)
                result = ms;
        }
        return result;
    };
    {
        const qint64 whole = open();
        const Memory m = memory();
        report("open, first: whole file in", whole,
               QStringLiteral("first screen drawn after %1 ms; memory beyond the empty "
                              "window's against the file: %2 resident, %3 at the peak")
                   .arg(firstScreen)
                   .arg(double(m.rssKb - emptyKb) * 1024.0 / double(g.bytes), 0, 'f', 2)
                   .arg(double(m.peakKb - emptyKb) * 1024.0 / double(g.bytes), 0, 'f', 2));
        qint64 bestFirst = firstScreen;
        const qint64 bestWhole = best(3, [&] {
            const qint64 ms = open();
            bestFirst = std::min(bestFirst, firstScreen);
            return ms;
        });
        report("open, best of 3: whole file in", bestWhole,
               QStringLiteral("first screen drawn after %1 ms").arg(bestFirst));
    }

    if (onlyFilter) {
        measureFilter(window, log, folder.path());
        return 0;
    }

    if (onlyOpen) {
        QElapsedTimer t;
        t.start();
        const QString saved = folder.filePath(QStringLiteral("saved.log"));
        window.documents().save(saved);
        const qint64 ms = t.elapsed();
        QFile a(log), b(saved);
        bool identical =
            a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.size() == b.size();
        while (identical && !a.atEnd())
            identical = a.read(1 << 22) == b.read(1 << 22);
        report("save as", ms,
               identical ? QStringLiteral("identical to the file")
                         : QStringLiteral("DIFFERS from the file"));
        return 0;
    }

    // Problem marking: the window shows the first page at once and counts in the background.
    if (!onlyFind) {
        const auto openCounted = [&](bool marking, qint64* counted) {
            editor->setProblemMarking(marking);
            const qint64 shown = open();
            QElapsedTimer t;
            t.start();
            while (marking && !editor->problemsCounted())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            *counted = t.elapsed();
            return shown;
        };
        qint64 countedOn = 0, countedOff = 0, shownOn = -1, shownOff = -1;
        for (int i = 0; i < 3; ++i) {
            qint64 c = 0;
            const qint64 off = openCounted(false, &c);
            shownOff = shownOff < 0 ? off : std::min(shownOff, off);
            countedOff = c;
            const qint64 on = openCounted(true, &c);
            if (shownOn < 0 || on < shownOn) {
                shownOn = on;
                countedOn = c;
            }
        }
        report("open with problem marking off, best of 3", shownOff);
        report("open with problem marking on, best of 3", shownOn,
               QStringLiteral("on/off %1; all counted %2 ms later: %3 errors, %4 warnings")
                   .arg(double(shownOn) / double(std::max<qint64>(shownOff, 1)), 0, 'f', 2)
                   .arg(countedOn)
                   .arg(editor->errorCount())
                   .arg(editor->warningCount()));
        Q_UNUSED(countedOff);
    }

    // Following a log that grows by 1 MB a second.
    if (followSeconds > 0 && !onlyFind) {
        const QString growing = folder.filePath(QStringLiteral("growing.log"));
        QFile writer(growing);
        if (!writer.open(QIODevice::WriteOnly)) {
            std::printf("cannot write %s\n", qPrintable(growing));
            return 1;
        }
        writer.write("start\n");
        writer.flush();
        window.documents().open(growing);
        editor->goToEnd();
        if (followFilter) {
            action("cmdFilter")->trigger();
            window.findChild<QLineEdit*>(QStringLiteral("txtFilter"))
                ->setText(QStringLiteral("FATAL"));
        }
        QFile source(log);
        source.open(QIODevice::ReadOnly);
        const int perSecond = 10;  // 100 KiB ten times a second
        std::vector<qint64> costs; // microseconds of the window's work per append
        QElapsedTimer run;
        run.start();
        for (int tick = 0; tick < followSeconds * perSecond; ++tick) {
            QByteArray chunk = source.read((qint64(1) << 20) / perSecond);
            if (chunk.size() < (qint64(1) << 20) / perSecond) {
                source.seek(0);
                chunk += source.read((qint64(1) << 20) / perSecond - chunk.size());
            }
            writer.write(chunk);
            writer.flush();
            QElapsedTimer t;
            t.start();
            window.follow().checkDisk();
            editor->repaint();
            costs.push_back(t.nsecsElapsed() / 1000);
            // The rest of the tenth of a second: the event loop runs as it would.
            const qint64 due = (tick + 1) * 1000 / perSecond;
            while (run.elapsed() < due)
                QCoreApplication::processEvents(QEventLoop::AllEvents, int(due - run.elapsed()));
        }
        const auto mean = [&](std::size_t from, std::size_t to) {
            qint64 sum = 0;
            for (std::size_t i = from; i < to; ++i)
                sum += costs[i];
            return double(sum) / double(std::max<std::size_t>(to - from, 1));
        };
        const std::size_t tenth = std::max<std::size_t>(costs.size() / 10, 1);
        const double early = mean(0, tenth);
        const double late = mean(costs.size() - tenth, costs.size());
        report("follow a log growing 1 MB/s", run.elapsed(),
               QStringLiteral("%1 appends of 100 KiB, %2 MB in the end; per append %3 ms in "
                              "the first tenth, %4 ms in the last (late/early %5)")
                       .arg(costs.size())
                       .arg(double(editor->length()) / 1048576.0, 0, 'f', 1)
                       .arg(early / 1000.0, 0, 'f', 2)
                       .arg(late / 1000.0, 0, 'f', 2)
                       .arg(late / std::max(early, 1.0), 0, 'f', 2) +
                   (followFilter
                        ? QStringLiteral("; filter open: %1 lines listed")
                              .arg(window.findChild<QListView*>(QStringLiteral("lstFilter"))
                                       ->model()
                                       ->rowCount())
                        : QString()));
    }
    if (onlyFollow)
        return 0;

    // Finding against its floor: grep -c over the same file, run side by side (microseconds).
    const auto grepCount = [&](const QStringList& options, const QString& needle) {
        QElapsedTimer t;
        t.start();
        QProcess grep;
        grep.start(QStringLiteral("grep"),
                   options + QStringList{QStringLiteral("-c"), QStringLiteral("--"), needle, log});
        grep.waitForFinished(-1);
        return t.nsecsElapsed() / 1000;
    };
    const auto againstGrep = [&](const char* what, const auto& measure, const QStringList& options,
                                 const QString& needle, const QString& extra = {}) {
        qint64 ours = -1, floor = -1;
        for (int i = 0; i < 5; ++i) {
            const qint64 grepUs = grepCount(options, needle);
            const qint64 f = measure();
            ours = ours < 0 ? f : std::min(ours, f);
            floor = floor < 0 ? grepUs : std::min(floor, grepUs);
        }
        report(what, ours / 1000,
               QStringLiteral("grep -c %1 %2 ms; ratio %3 %4")
                   .arg(options.join(u' '))
                   .arg(double(floor) / 1000.0, 0, 'f', 1)
                   .arg(double(ours) / double(std::max<qint64>(floor, 1)), 0, 'f', 2)
                   .arg(extra));
    };
    // One search over the whole text that finds nothing, as the find dialog runs it.
    const auto searchAll = [&](const QString& needle, bool matchCase) {
        rwlv::TSearchOptions options;
        options.matchCase = matchCase;
        findDialog->setSearch(needle, options);
        window.finds().session().startAt(0);
        QElapsedTimer t;
        t.start();
        findDialog->findNext();
        return t.nsecsElapsed() / 1000;
    };
    const QString nothing = QStringLiteral("no such text");
    againstGrep(
        "find through the whole file, ignore case", [&] { return searchAll(nothing, false); },
        {QStringLiteral("-i")}, nothing);
    againstGrep(
        "find through the whole file, match case", [&] { return searchAll(nothing, true); }, {},
        nothing);

    // Find Next (F3) from the start through every match.
    {
        qint64 found = 0;
        const auto findEvery = [&] {
            findDialog->setSearch(QStringLiteral("fatal"), {});
            window.finds().session().startAt(0);
            found = 0;
            QElapsedTimer t;
            t.start();
            while (window.finds().search(false, false))
                ++found;
            return t.nsecsElapsed() / 1000;
        };
        const qint64 once = findEvery();
        againstGrep("find next through every FATAL", findEvery, {QStringLiteral("-i")},
                    QStringLiteral("fatal"),
                    QStringLiteral("(%1 matches, %2 us each)")
                        .arg(found)
                        .arg(found ? double(once) / double(found) : 0.0, 0, 'f', 1));
    }
    if (onlyFind)
        return 0;

    // Typing near the end of the big text: each keystroke goes through the window's change
    // handling (undo items, caret panel).
    {
        editor->placeCaretAtLine(editor->lineCountTotal() - 2);
        QCoreApplication::processEvents();
        const auto typeKey = [&] {
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(editor, &release);
            QCoreApplication::processEvents(); // drawn
            return t.elapsed();
        };
        const qint64 firstKey = typeKey();
        report("typing near the end, first keystroke (drawn)", firstKey,
               window.isModified() ? QString() : QStringLiteral("(no change seen!)"));
        qint64 total = 0;
        const int keys = 20;
        for (int i = 0; i < keys; ++i)
            total += typeKey();
        report("typing near the end, each further keystroke (drawn)", total / keys);
    }

    // Replace All against its floor: the plain program an engineer would write in an afternoon
    // for the same work, with the file already in memory: one pass of std::string_view::find,
    // appending the bytes between matches and the replacement to an output buffer, best of
    // three. The buffer is kept from round to round, as a program replacing in many files keeps
    // it: the best round then times the replace, not the system's first touch of fresh memory
    // (on a virtual machine that touch alone can take ten times the replace). Then Undo, which
    // must bring the whole text back in one step.
    const QByteArray fileBytes = [&] {
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    std::string replaced;
    const auto plainReplace = [&](const QByteArray& needle) {
        QElapsedTimer t;
        t.start();
        const std::string_view text(fileBytes.constData(), std::size_t(fileBytes.size()));
        const std::string_view what(needle.constData(), std::size_t(needle.size()));
        const std::string with = needle.toStdString() + '!';
        replaced.clear(); // keeps its room
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(what, from)) != std::string_view::npos;
             from = at + what.size()) {
            replaced.append(text.data() + from, at - from);
            replaced.append(with);
        }
        replaced.append(text.data() + from, text.size() - from);
        return t.nsecsElapsed() / 1000;
    };
    const auto replaceAll = [&](const QString& needle) {
        open();
        action("cmdReplace")->trigger();
        rwlv::TSearchOptions matchCase;
        matchCase.matchCase = true;
        replaceDialog->setSearch(needle, matchCase);
        replaceDialog->setReplaceText(needle + u'!');
        const Memory before = memory();
        QElapsedTimer t;
        t.start();
        replaceDialog->replaceAll();
        const qint64 ms = t.elapsed();
        const Memory after = memory();
        return std::tuple{ms, before, after};
    };
    struct Point {
        const char* needle;
        qint64 matches;
    };
    const Point points[] = {{"FATAL", g.fatals}, {"ERROR", g.errors}, {"] ", g.lines}};
    for (const Point& p : points) {
        const QByteArray needle(p.needle);
        qint64 floorUs = -1;
        QByteArray expected;
        for (int i = 0; i < 3; ++i) {
            const qint64 us = plainReplace(needle);
            if (floorUs < 0 || us < floorUs)
                floorUs = us;
        }
        expected = QByteArray(replaced.data(), qsizetype(replaced.size()));
        qint64 ms = -1;
        Memory before, after;
        for (int i = 0; i < 2; ++i) {
            auto [m, b, a] = replaceAll(QString::fromLatin1(needle));
            if (ms < 0 || m < ms) {
                ms = m;
                before = b;
                after = a;
            }
        }
        const bool same = editor->documentBytes() == expected;
        expected = QByteArray();
        QElapsedTimer u;
        u.start();
        action("cmdUndo")->trigger();
        const qint64 undoMs = u.elapsed();
        const bool undone = editor->documentBytes() == fileBytes;
        report(
            qPrintable(
                QStringLiteral("replace all \"%1\", best of 2").arg(QLatin1StringView(p.needle))),
            ms,
            QStringLiteral("%1 matches; one-pass replace in memory %2 ms, ratio %3; rss %4 -> "
                           "%5 MB; %6; undo %7 ms, %8")
                .arg(p.matches)
                .arg(double(floorUs) / 1000.0, 0, 'f', 1)
                .arg(double(ms) * 1000.0 / double(std::max<qint64>(floorUs, 1)), 0, 'f', 2)
                .arg(mb(before.rssKb), 0, 'f', 0)
                .arg(mb(after.rssKb), 0, 'f', 0)
                .arg(same ? QStringLiteral("same bytes as the floor")
                          : QStringLiteral("BYTES DIFFER from the floor"))
                .arg(undoMs)
                .arg(undone ? QStringLiteral("whole text back")
                            : QStringLiteral("UNDO DID NOT RESTORE")));
    }
    open();
    {
        QElapsedTimer t;
        t.start();
        window.documents().save(folder.filePath(QStringLiteral("saved.log")));
        const bool identical = [&] {
            QFile f(folder.filePath(QStringLiteral("saved.log")));
            return f.open(QIODevice::ReadOnly) && f.readAll() == fileBytes;
        }();
        report("open and save as", t.elapsed(),
               identical ? QStringLiteral("identical to the file")
                         : QStringLiteral("DIFFERS from the file"));
    }
    window.documents().setModified(false);
    return 0;
}

// Measures how loading grows with its input, on generated files:
//   groups   a specification of 1,000 / 5,000 / 20,000 groups chosen from the Specifications
//            menu, until the window has drawn itself again;
//   preset   a preset of 100,000 and 1,000,000 field entries opened over a loaded specification;
//   bytes    specifications of 10 MB and 100 MB (1,000 groups with long hints);
//   pages    1,000 / 5,000 / 20,000 pages (each with a frame, half of the tabs with an access
//            key) added to the window's tab strip, and beside it 1,000 / 2,000 / 5,000 to Qt's
//            tab widget whose bar is hidden while they are added and shown after, until each has
//            drawn itself.
// Each table prints the time per unit and its ratio to the first (smallest) row: linear growth
// keeps the ratio near 1. The specifications of many megabytes are also set against a floor: a
// plain one-pass reader of the same file (read whole, split at line ends with memchr, each
// "key = value" line cut at its '=' and trimmed), the least any reader of the format must do. It
// prints the processor time beside the wall time: on a busy machine the wall time swings with the
// load, the processor time much less. It never fails on speed.
//
//   bench_loading [--groups 1000,5000,20000] [--entries 100000,1000000] [--mb 10,100]
//                 [--pages 1000,5000,20000] [--widget-pages 1000,2000,5000]
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

using namespace rw;

namespace {

// Wall time and this process's processor time since it was made.
struct Stopwatch {
    QElapsedTimer wall;
    std::clock_t cpu = std::clock();
    Stopwatch() { wall.start(); }
    double seconds() const { return double(wall.nsecsElapsed()) / 1e9; }
    double cpuSeconds() const { return double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

struct Row {
    qint64 units;
    double seconds;
    double cpuSeconds;
};

QList<qint64> numbers(const QStringList& arguments, const QString& option, QList<qint64> fallback) {
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    QList<qint64> values;
    for (const QString& part : arguments[at + 1].split(u','))
        values.append(part.toLongLong());
    return values;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A group: a stage with a check box, an edit box and a combo box; hintBytes of hint on the edit.
QByteArray groupText(qint64 index, qint64 hintBytes) {
    QByteArray text = "group = g" + QByteArray::number(index) +
                      "\r\n{\r\nrequireexe = true\r\ncheckbox = Verbose\r\n{\r\nparam = -v\r\n}\r\n"
                      "editbox = Output\r\n{\r\nparam = -o\r\ndefault = a.out\r\n";
    if (hintBytes > 0) {
        text += "hint = Where the result goes.\r\n";
        const QByteArray line(99, 'h');
        for (qint64 written = 0; written < hintBytes; written += line.size() + 2)
            text += line + "\r\n";
    }
    text +=
        "}\r\ncombobox = Mode\r\n{\r\noptions = Fast,-f|Small,-s\r\ndefault = Fast\r\n}\r\n}\r\n";
    return text;
}

QByteArray specificationText(qint64 groups, qint64 hintBytes = 0) {
    QByteArray text = "setup = Bench\r\n{\r\nlayout:\r\necho $ClassParam=g0\r\n}\r\n";
    for (qint64 i = 0; i < groups; ++i)
        text += groupText(i, hintBytes);
    return text;
}

// A window on fakes whose program folder holds one specification, bench.rws.
struct Bench {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::FakeSystem system;
    std::unique_ptr<TfrmMain> main;

    explicit Bench(const QByteArray& specification) {
        system.folder = dir.path();
        QDir(dir.path()).mkpath(QStringLiteral("SpecFiles"));
        writeFile(dir.filePath(QStringLiteral("SpecFiles/bench.rws")), specification);
        main =
            std::make_unique<TfrmMain>(platform::Platform{dialogs, shell, system}, QStringList{});
        main->show();
        QApplication::processEvents();
    }

    // Chooses the specification from the menu as the user does, until the window has drawn.
    Row choose(qint64 units) {
        const Stopwatch stopwatch;
        main->findChild<QActionGroup*>(QStringLiteral("grpSpecifications"))
            ->actions()
            .constFirst()
            ->trigger();
        QApplication::processEvents();
        main->repaint();
        return {units, stopwatch.seconds(), stopwatch.cpuSeconds()};
    }
};

void printTable(const char* title, const char* unit, const QList<Row>& rows) {
    std::printf("\n%s\n%12s %10s %14s %8s %10s %10s\n", title, unit, "seconds", "us per unit",
                "ratio", "cpu s", "cpu ratio");
    if (rows.isEmpty())
        return;
    const double first = rows[0].seconds / double(rows[0].units);
    const double cpuFirst = rows[0].cpuSeconds / double(rows[0].units);
    for (const Row& row : rows) {
        const double perUnit = row.seconds / double(row.units);
        const double cpuPerUnit = row.cpuSeconds / double(row.units);
        std::printf("%12lld %10.3f %14.2f %8.2f %10.3f %10.2f\n", row.units, row.seconds,
                    perUnit * 1e6, perUnit / first, row.cpuSeconds, cpuPerUnit / cpuFirst);
    }
    std::fflush(stdout);
}

// The floor for reading a specification's bytes: the whole file read, split at its line ends,
// each line with an '=' cut into a trimmed key and value. Returns the seconds, best of three.
double plainRead(const QString& path) {
    double best = -1;
    for (int round = 0; round < 3; ++round) {
        const Stopwatch stopwatch;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QByteArray bytes = file.readAll();
        qint64 pairs = 0;
        qsizetype checksum = 0;
        const char* at = bytes.constData();
        const char* const end = at + bytes.size();
        while (at < end) {
            const auto* feed = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            const char* lineEnd = feed ? feed : end;
            const QByteArrayView line(at, lineEnd - at);
            if (const qsizetype equals = line.indexOf('='); equals >= 0) {
                const QByteArrayView key = line.first(equals).trimmed();
                const QByteArrayView value = line.sliced(equals + 1).trimmed();
                ++pairs;
                checksum += key.size() + value.size();
            }
            at = lineEnd + 1;
        }
        const double seconds = stopwatch.seconds();
        if (pairs == 0 || checksum == 0)
            std::fprintf(stderr, "the plain reader found nothing in %s\n", qPrintable(path));
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// A page as a group makes it: a frame filling it. Every other tab has an access key.
QWidget* pageFor(qint64 index, QString* text) {
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("Group:"), page);
    frame->setGeometry(8, 8, 545, 297);
    *text = (index % 2 ? QStringLiteral("&g") : QStringLiteral("g")) + QString::number(index);
    return page;
}

// Adds n pages to a shown window's pages, as loading a specification does, until it has drawn.
template <typename Tabs> Row addPages(qint64 n, const std::function<void(Tabs&, bool)>& bulk) {
    QWidget window;
    window.resize(704, 528);
    auto* tabs = new Tabs(&window);
    tabs->setGeometry(8, 26, 577, 345);
    window.show();
    QApplication::processEvents();
    const Stopwatch stopwatch;
    bulk(*tabs, true);
    for (qint64 i = 0; i < n; ++i) {
        QString text;
        QWidget* page = pageFor(i, &text);
        tabs->addTab(page, text);
    }
    bulk(*tabs, false);
    QApplication::processEvents();
    window.repaint();
    return {n, stopwatch.seconds(), stopwatch.cpuSeconds()};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();

    QList<Row> groups;
    for (const qint64 count : numbers(arguments, QStringLiteral("--groups"), {1000, 5000, 20000})) {
        Bench bench(specificationText(count));
        groups.append(bench.choose(count));
        if (bench.main->workspace().Groups.size() != std::size_t(count))
            std::fprintf(stderr, "only %zu groups loaded\n", bench.main->workspace().Groups.size());
        std::fprintf(stderr, "%lld groups: %.3f s\n", count, groups.back().seconds);
    }
    printTable("Choosing a specification of n groups", "groups", groups);

    QList<Row> entries;
    constexpr qint64 PresetGroups = 1000;
    for (const qint64 count : numbers(arguments, QStringLiteral("--entries"), {100000, 1000000})) {
        Bench bench(specificationText(PresetGroups));
        bench.choose(PresetGroups);
        QByteArray preset = "RWP200\r\n\r\n[Header]\r\nSpecFile = bench.rws\r\nFile =\r\n\r\n";
        const qint64 perGroup = count / PresetGroups;
        for (qint64 g = 0; g < PresetGroups; ++g) {
            preset += "[Class = g" + QByteArray::number(g) + "]\r\nRun = True\r\n";
            for (qint64 e = 0; e < perGroup; ++e) {
                preset += e % 3 == 0   ? "[Field = Verbose]\r\nChecked = True\r\n"
                          : e % 3 == 1 ? "[Field = Output]\r\nChecked = True\r\nValue = b.out\r\n"
                                       : "[Field = Mode]\r\nChecked = True\r\nValue = Small\r\n";
            }
            preset += "\r\n";
        }
        const QString path = bench.dir.filePath(QStringLiteral("bench.rwp"));
        writeFile(path, preset);
        const Stopwatch stopwatch;
        bench.main->OpenPreset(path, false);
        QApplication::processEvents();
        entries.append({perGroup * PresetGroups, stopwatch.seconds(), stopwatch.cpuSeconds()});
        std::fprintf(stderr, "%lld entries: %.3f s\n", count, entries.back().seconds);
    }
    printTable("Opening a preset of n field entries (1,000 groups)", "entries", entries);

    QList<Row> bytes;
    QList<double> plain;
    constexpr qint64 ByteGroups = 1000;
    for (const qint64 mb : numbers(arguments, QStringLiteral("--mb"), {10, 100})) {
        const QByteArray text = specificationText(ByteGroups, mb * 1000 * 1000 / ByteGroups);
        Bench bench(text);
        plain.append(plainRead(bench.dir.filePath(QStringLiteral("SpecFiles/bench.rws"))));
        bytes.append(bench.choose(mb));
        std::fprintf(stderr, "%lld MB: %.3f s\n", mb, bytes.back().seconds);
    }
    printTable("Choosing a specification of n MB (1,000 groups, long hints)", "MB", bytes);
    // The window also makes the 1,000 groups' controls, which the floor does not: the ratio that
    // compares the same work is that of what each more megabyte costs.
    std::printf("%12s %10s %14s %22s\n", "MB", "floor s", "window s", "more MB: window/floor");
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        std::printf("%12lld %10.3f %14.3f", bytes[k].units, plain[k], bytes[k].seconds);
        if (k > 0)
            std::printf(" %22.2f", (bytes[k].seconds - bytes[0].seconds) /
                                       std::max(plain[k] - plain[0], 1e-6));
        std::printf("\n");
    }

    QList<Row> strip;
    for (const qint64 count : numbers(arguments, QStringLiteral("--pages"), {1000, 5000, 20000})) {
        strip.append(addPages<PageTabs>(count, [](PageTabs&, bool) {}));
        std::fprintf(stderr, "%lld pages: strip %.3f s\n", count, strip.back().seconds);
    }
    // The tab widget grows with the square of its pages: 20,000 would take minutes.
    QList<Row> tabWidget;
    for (const qint64 count :
         numbers(arguments, QStringLiteral("--widget-pages"), {1000, 2000, 5000})) {
        tabWidget.append(addPages<QTabWidget>(
            count, [](QTabWidget& tabs, bool loading) { tabs.tabBar()->setVisible(!loading); }));
        std::fprintf(stderr, "%lld pages: tab widget %.3f s\n", count, tabWidget.back().seconds);
    }
    printTable("Adding n pages to the window's tab strip", "pages", strip);
    printTable("Adding n pages to a tab widget, its bar hidden while adding", "pages", tabWidget);
    return 0;
}

/*
 * Qt Test suite for batch scripts. Pure functions are checked with data rows against a fixed
 * BatchContext: $-variable expansion, how a file name reaches /bin/sh, parameter joining,
 * messages, script bytes, input-file splitting, the recent list, tool-path files and the terminal
 * command. Window tests each build a fresh Harness on fake dialogs, shell and system. They load a
 * fixture, set the input file, tick stages and set fields, then click Compile or a stage item.
 * Finally they compare the written compile.sh, the error texts, the menus and the workspace's
 * Modified flag.
 */
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "platform/qt/QtShell.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/InputFile.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/RecentLists.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <unistd.h>

using namespace rw;
using namespace rw::test;
using platform::FakeDialogs;

namespace {

// A main window on fakes, with its program folder, a folder of stand-in tools and an input
// folder inside one temporary folder.
struct Harness : test::MainHarness {
    // The tool files must exist before create(), because the window is built by that call.
    Harness() {
        for (const char* tool : {"A", "B", "C"})
            writeAll(bin() + u'/' + QLatin1String(tool), "#!/bin/sh\n");
        create();
    }

    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString in() const { return dir.filePath(QStringLiteral("in")); }
    QString script() const { return prog() + QStringLiteral("/compile.sh"); }

    // {bin}, {in} and {prog} stand for the harness's folders.
    QString fill(QString text) const {
        // The same text may hold several placeholders. Each is replaced in turn, everywhere it
        // occurs.
        text.replace(QStringLiteral("{bin}"), bin());
        text.replace(QStringLiteral("{in}"), in());
        text.replace(QStringLiteral("{prog}"), prog());
        return text;
    }
    QStringList fill(const QStringList& lines) const {
        QStringList filled;
        for (const QString& line : lines)
            filled.append(fill(line));
        return filled;
    }

    void writeToolPaths(const QString& fileName, const QStringList& lines) {
        // The tool-path file is written with CRLF line ends in the local 8-bit encoding, under the
        // program folder's Config.
        writeAll(prog() + QStringLiteral("/Config/") + fileName,
                 fill(lines.join(QStringLiteral("\r\n"))).toLocal8Bit());
    }

    void load(const QString& fixture) {
        main->LoadSpecification(QStringLiteral(RW_TESTDATA "/") + fixture);
    }

    QString inputFile(const QString& name = QStringLiteral("hello.c")) {
        const QString path = in() + u'/' + name;
        writeAll(path, "int main(void) { return 0; }\n");
        return path;
    }

    // Compile > Save Batch As, answered with path.
    void saveBatchAs(const QString& path) {
        // The queued answer is used by the save dialog that the action opens.
        dialogs.files.push_back(path);
        action("cmdSaveBatchAs")->trigger();
    }

    // The workspace a load of the fixture makes, without a window.
    void loadInto(Workspace& ws, const QString& fixture) const {
        // This runs the window's loading steps on a bare Workspace, with no window involved.
        const QString path = QStringLiteral(RW_TESTDATA "/") + fixture;
        QStringList lines;
        // qFatal ends the run, because every later check depends on the fixture.
        if (!readTextLines(path, lines))
            qFatal("cannot read %s", qPrintable(path));
        BeginSpecification(ws, QFileInfo(path).fileName());
        ApplySpecification(ws, ParseSpecification(lines));
        // Tool paths are read from the program folder directly, which places the file under
        // prog()/Config.
        ReadToolPaths(ws, prog());
    }

    QStringList scriptLines(const QString& path) const {
        // The last newline is removed first, so the split yields no empty final line.
        QString text = QString::fromLocal8Bit(readAll(path));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.split(u'\n');
    }
};

// The tool path of every group, in order.
QStringList toolPathsOf(const Workspace& ws) {
    QStringList paths;
    for (const auto& group : ws.Groups)
        paths.append(group->Name + u'=' + group->ToolPath);
    return paths;
}

QAction* stageAction(QMenu* menu, int index) {
    const QList<QAction*> actions = menu->actions();
    // Past the last item the result is nullptr rather than an out-of-range access.
    return index < actions.size() ? actions[index] : nullptr;
}

// A fixed context, so expansions give the same text on any machine. In paths, the order in use is
// BasePath /base, FilePath /in, FileExt c, FileName hello, FileDest /dest. The German locale fixes
// the date form, and the fixed time makes $DateTime repeatable.
BatchContext expansionContext() {
    BatchContext context;
    context.paths = {QStringLiteral("/base"), QStringLiteral("/in"), QStringLiteral("c"),
                     QStringLiteral("hello"), QStringLiteral("/dest")};
    context.Version = QStringLiteral("2.0.3.1");
    context.RWLVPath = QStringLiteral("/prog/RWLV");
    context.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    context.locale = QLocale(QLocale::German, QLocale::Germany);
    // Each entry is a group: name, Run tick, a second flag, tool path and parameter text. csg
    // starts ticked, although expandBatchLine overrides it per row. opts has no tool, and off has
    // a tool. csg is a prefix of csg2, which the prefix rows rely on.
    context.groups = {
        {QStringLiteral("csg"), true, false, QStringLiteral("/t/one"), QStringLiteral("-p1")},
        {QStringLiteral("csg2"), true, true, QStringLiteral("/t/two"), QStringLiteral("-p2")},
        {QStringLiteral("opts"), false, false, QString(), QStringLiteral("-o")},
        {QStringLiteral("off"), true, false, QStringLiteral("/t/off"), QStringLiteral("-f")},
    };
    return context;
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- Variables -------------------------------------------------------------------------

    void expandBatchLine_data() {
        // One row per expansion case. singleStage chooses ExpandMode::SingleStage, csgTicked sets
        // groups[0].Run, and viewLog sets ViewLogAfterCompile.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("singleStage");
        QTest::addColumn<bool>("csgTicked");
        QTest::addColumn<bool>("viewLog");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("expected");
        const QString h = QStringLiteral("hello");
        const QString b = QStringLiteral("/base");
        // The lambda takes expected before fileName and basePath, while the columns put it last.
        // The stream order below matches the columns.
        auto row = [&](const char* name, const char* line, bool single, bool csg, bool log,
                       const char* expected, const QString& fileName, const QString& basePath) {
            QTest::newRow(name) << QString::fromUtf8(line) << single << csg << log << fileName
                                << basePath << QString::fromUtf8(expected);
        };
        // Names match in any letter case. The example expands to "/base /in/hello.c > /dest".
        row("path variables in any case", "$BASEPATH $filepath/$FileName.$fileext > $FileDest",
            false, false, false, "/base /in/hello.c > /dest", h, b);
        row("other dollar words stay", "echo $HOME $Foo $", false, false, false,
            "echo $HOME $Foo $", h, b);
        row("version", "echo $version", false, false, false, "echo 2.0.3.1", h, b);
        // Text inserted for one variable is expanded again by later variables. Here $FileName
        // becomes "$Version", which then becomes 2.0.3.1. In the next row, $BasePath inserts
        // "$FileName", which then becomes hello.
        row("file name $Version.map", "cp $FileName.map x", false, false, false, "cp 2.0.3.1.map x",
            QStringLiteral("$Version"), b);
        row("base path holding $FileName", "$BasePath", false, false, false, "/b/hello", h,
            QStringLiteral("/b/$FileName"));
        // A line that uses $RWLV is dropped whole unless the log option is on. With the option on,
        // $RWLV becomes the log viewer's path.
        row("log viewer line dropped with the option off", "$RWLV \"$FilePath/$FileName.log\" &",
            false, false, false, "", h, b);
        row("log viewer with the option on", "$RWLV \"$FilePath/$FileName.log\" &", false, false,
            true, "/prog/RWLV \"/in/hello.log\" &", h, b);
        // The match is on the text "$RWLV" in any case, even inside a longer word. With the option
        // on, "$RWLVX" becomes "/prog/RWLVX".
        row("$rwlv inside a longer word, option off", "$RWLVX", false, false, false, "", h, b);
        row("$rwlv inside a longer word, option on", "$RWLVX", false, false, true, "/prog/RWLVX", h,
            b);
        row("lower-case $rwlv, option off", "echo $rwlv", false, false, false, "", h, b);
        row("option off drops the line in single-stage mode too", "$RWLV x", true, false, false, "",
            h, b);
        // "$ClassEXE=name" becomes the group's tool, and "$ClassParam=name" becomes its parameter
        // text. csg gives "/t/one -p1".
        row("ticked stage", "$ClassEXE=csg $ClassParam=csg", false, true, false, "/t/one -p1", h,
            b);
        row("names in any case", "$classexe=CSG $CLASSPARAM=Csg", false, true, false, "/t/one -p1",
            h, b);
        // An unticked group's tool reference empties the whole line. The line stays empty even
        // when it also names other groups.
        row("unticked stage drops its line", "$ClassEXE=csg $ClassParam=csg", false, false, false,
            "", h, b);
        row("unticked stage drops its quoted line", "x $ClassEXE='csg'", false, false, false, "", h,
            b);
        row("dropped line stays empty through later groups", "$ClassEXE=csg $ClassParam=opts",
            false, false, false, "", h, b);
        // csg comes first and matches the start of "csg2". When unticked, it drops the line. When
        // ticked, it gives "/t/one" followed by the leftover "2".
        row("prefix: unticked csg drops a csg2 line", "$ClassEXE=csg2 in", false, false, false, "",
            h, b);
        row("prefix: ticked csg replaces its prefix of csg2", "$ClassEXE=csg2 in", false, true,
            false, "/t/one2 in", h, b);
        // The quoted form 'csg2' ends at the quote, so only csg2 matches it and the line gets
        // "/t/two".
        row("prefix: quoted csg2 belongs to csg2 alone", "$ClassEXE='csg2' in", false, false, false,
            "/t/two in", h, b);
        // The plain form is matched by csg first: "-p1" plus the leftover "2" gives "-p12".
        row("prefix: plain ClassParam of csg2 taken by csg", "$ClassParam=csg2", false, false,
            false, "-p12", h, b);
        row("prefix: quoted ClassParam of csg2", "[$ClassParam='csg2']", false, false, false,
            "[-p2]", h, b);
        // When a line has a group's plain form, that is the one replaced. The quoted form of the
        // same group is left as text.
        row("plain and quoted form: only the plain one", "$ClassEXE=csg $ClassEXE='csg'", false,
            true, false, "/t/one $ClassEXE='csg'", h, b);
        row("plain and quoted parameters: only the plain one",
            "$ClassParam=opts $ClassParam='opts'", false, false, false, "-o $ClassParam='opts'", h,
            b);
        // Only $ClassEXE of an unticked group drops a line. Its $ClassParam is still replaced:
        // "echo $ClassParam=off" gives "echo -f".
        row("parameters of an unticked stage still replaced", "echo $ClassParam=off", false, false,
            false, "echo -f", h, b);
        // opts has no tool path, so its $ClassEXE text stays as written.
        row("a group without a tool leaves $ClassEXE", "$ClassEXE=opts x", false, false, false,
            "$ClassEXE=opts x", h, b);
        // In single-stage mode, tools are filled whether or not a group is ticked. The unticked
        // csg and the quoted 'off' both get their paths.
        row("single stage fills every stage's tool", "$ClassEXE=csg && $ClassEXE='off'", true,
            false, false, "/t/one && /t/off", h, b);
        row("shell characters in a file name are escaped", "cc \"$FilePath/$FileName.c\"", false,
            false, false, "cc \"/in/a\\$(id)\\`id\\`\\\"b\\\\.c\"",
            QStringLiteral("a$(id)`id`\"b\\"), b);
    }

    // Whatever a file name holds, and however the lines around it are quoted or nested, the
    // shell must see exactly that name and run nothing of it. In the expected output "@" is the
    // name, and "~" the name with its line breaks made blanks (nothing can quote them there).
    void scriptValuesReachTheShellLiterally_data() {
        // Every shell construct below is paired with every file name, and the script is run for
        // each pair.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        const QList<std::tuple<const char*, const char*, const char*>> lines = {
            {"double quotes", "printf '%s' \"$FileName\"", "@"},
            {"backslash outside quotes", "printf '%s' \\$FileName", "@"},
            {"backslash inside double quotes", "printf '%s' \"\\$FileName\"", "\\@"},
            {"back quotes", "printf '%s' \"`printf '%s' \"$FileName\"`\"", "@"},
            {"parameter default", "printf '%s' \"${unset:-$FileName}\"", "@"},
            {"nested single quotes", "printf '%s' \"$(printf '%s' '$FileName')\"", "@"},
            {"comment", "printf '%s' x # $FileName", "x"},
            {"quotes open across lines", "printf '%s' \"a\n$FileName\"", "a\n@"},
            {"here-document", "cat <<EOF\n$FileName\nEOF", "~\n"},
            {"quoted here-document", "cat << 'EOF'\n$FileName\nEOF", "~\n"},
            {"command in a here-document", "cat <<-END\n\t$(printf '%s' \"$FileName\")\n\tEND",
             "@\n"},
        };
        // A name that ran as a command would create a file named pwned in the working folder. The
        // second check in the test looks for that file.
        const QList<std::pair<const char*, QString>> names = {
            {"command substitution", QStringLiteral("x$(touch pwned)")},
            {"back quotes", QStringLiteral("x`touch pwned`")},
            {"double quote and separator", QStringLiteral("x\";touch pwned;\"")},
            {"single quote and separator", QStringLiteral("x';touch pwned;'")},
            {"backslash before quote", QStringLiteral("x\\\"y")},
            {"positional parameter", QStringLiteral("price$5")},
            {"environment variable", QStringLiteral("$HOME")},
            {"new line", QStringLiteral("x\ntouch pwned")},
            {"end of a here-document", QStringLiteral("x\nEOF\ntouch pwned\ncat <<EOF")},
            {"brace", QStringLiteral("x}y")},
        };
        // For each pair, "~" is replaced first, by the name with line breaks turned into blanks,
        // and then "@" by the name itself. A line with "\n" is split into separate script lines,
        // so quoting that stays open must carry across them.
        for (const auto& [lineLabel, line, pattern] : lines) {
            for (const auto& [nameLabel, name] : names) {
                QString expected = QString::fromUtf8(pattern);
                expected.replace(u'~', QString(name).replace(u'\n', u' '));
                QTest::addRow("%s, %s", lineLabel, nameLabel)
                    << QString::fromUtf8(line).split(u'\n') << name << expected.replace(u'@', name);
            }
        }
    }
    // The lines are expanded with FullScriptLines under the fixed context, with only the file name
    // changed. They are run by /bin/sh -c in an empty temporary folder.
    void scriptValuesReachTheShellLiterally() {
        QFETCH(QStringList, lines);
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        BatchContext context = expansionContext();
        context.paths.FileName = fileName;
        const QString script = FullScriptLines(lines, context).join(u'\n');
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(QString::fromLocal8Bit(shell.readAllStandardOutput()), expected);
        // The script text is the failure message, so a created file points straight at the
        // construct that ran.
        QVERIFY2(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))), qPrintable(script));
    }
    // Each row starts from expansionContext and changes only the values in its columns. groups[0]
    // is csg.
    void expandBatchLine() {
        QFETCH(QString, line);
        QFETCH(bool, singleStage);
        QFETCH(bool, csgTicked);
        QFETCH(bool, viewLog);
        QFETCH(QString, fileName);
        QFETCH(QString, basePath);
        QFETCH(QString, expected);
        BatchContext context = expansionContext();
        context.groups[0].Run = csgTicked;
        context.ViewLogAfterCompile = viewLog;
        context.paths.FileName = fileName;
        context.paths.BasePath = basePath;
        QCOMPARE(ExpandBatchLine(
                     line, singleStage ? ExpandMode::SingleStage : ExpandMode::FullScript, context),
                 expected);
    }

    // The German locale gives the date as dd.MM.yy.
    void dateTime() {
        BatchContext context = expansionContext();
        // The long time without the time zone, whatever the machine's zone.
        QCOMPARE(
            ExpandBatchLine(QStringLiteral("echo \"$datetime.\""), ExpandMode::FullScript, context),
            QStringLiteral("echo \"05.03.24 14:07:09.\""));
        // Exactly midnight prints the date alone. One second later the time is back, as the last
        // check shows.
        context.now = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QCOMPARE(
            ExpandBatchLine(QStringLiteral("echo $DateTime."), ExpandMode::FullScript, context),
            QStringLiteral("echo 05.03.24."));
        context.now = QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1));
        QCOMPARE(dateTimeText(context.now, context.locale), QStringLiteral("05.03.24 00:00:01"));
    }

    // The result is the own text followed by the others. The others are joined with one blank
    // each, so an empty entry between two texts leaves two blanks: "-a -b  -c". Blanks and line
    // breaks at either end of the result are trimmed, which is why empty entries at the edges
    // leave nothing.
    void joinClassParam_data() {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("expected");
        const QString a = QStringLiteral("-a");
        QTest::newRow("empty, -b, empty")
            << a << QStringList{{}, QStringLiteral("-b"), {}} << QStringLiteral("-a -b");
        QTest::newRow("-b, empty, -c")
            << a << QStringList{QStringLiteral("-b"), {}, QStringLiteral("-c")}
            << QStringLiteral("-a -b  -c");
        QTest::newRow("no own text")
            << QString() << QStringList{{}, QStringLiteral("-b")} << QStringLiteral("-b");
        QTest::newRow("nothing at all") << QString() << QStringList{{}, {}} << QString();
        QTest::newRow("no other groups") << a << QStringList{} << a;
        QTest::newRow("line breaks at the ends trimmed, inner ones kept")
            << QStringLiteral("\r\necho one\r\necho two\r\n") << QStringList{{}}
            << QStringLiteral("echo one\r\necho two");
    }
    void joinClassParam() {
        QFETCH(QString, own);
        QFETCH(QStringList, others);
        QFETCH(QString, expected);
        QCOMPARE(JoinClassParam(own, others), expected);
    }

    // Group lines are separated by "\n\r", in that order, and the message ends without a
    // separator.
    void missingToolsMessage() {
        QCOMPARE(MissingToolsMessage({QStringLiteral("cc"), QStringLiteral("lnk")}),
                 QStringLiteral("The path for the following groups could not be found:\n\r"
                                "Group = cc\n\rGroup = lnk\n\rPlease set these paths up."));
        QCOMPARE(MissingStageToolMessage(QStringLiteral("cc")),
                 QStringLiteral("The path for cc could not be found."));
    }

    // Each entry ends with the given line end, including the last. CRLF inside an entry becomes
    // that line end, and an empty entry gives an empty line.
    void scriptBytes() {
        QCOMPARE(ScriptBytes({QStringLiteral("a -O2\r\necho one"), QString(), QStringLiteral("b")},
                             "\n"),
                 QByteArray("a -O2\necho one\n\nb\n"));
    }

    // ---- Input file --------------------------------------------------------------------------

    void splitInputFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fileExt");
        // The path serves as the row name, so the empty path gives a row with an empty name.
        auto row = [](const char* path, const char* folder, const char* name, const char* ext) {
            QTest::newRow(path) << QString::fromUtf8(path) << QString::fromUtf8(folder)
                                << QString::fromUtf8(name) << QString::fromUtf8(ext);
        };
        // "/a.map" has an empty folder part, because the root slash is not kept.
        row("/home/u/maps/a.map", "/home/u/maps", "a", "map");
        row("/a.map", "", "a", "map");
        row("a.tar.gz", "", "a.tar", "gz");
        row("/x/readme", "/x", "readme", "");
        row("/x/a.", "/x", "a", "");
        // A leading dot is taken as the start of the extension, which leaves the name empty.
        row("/x/.cfg", "/x", "", "cfg");
        // A dot in the folder name is not read as an extension.
        row("/x.d/file", "/x.d", "file", "");
        // A trailing slash leaves both name and extension empty.
        row("/x/y/", "/x/y", "", "");
        row("C:\\maps\\a.map", "", "C:\\maps\\a", "map");
        row("", "", "", "");
    }
    void splitInputFile() {
        QFETCH(QString, path);
        QFETCH(QString, filePath);
        QFETCH(QString, fileName);
        QFETCH(QString, fileExt);
        const InputFileParts parts = SplitInputFile(path);
        QCOMPARE(parts.FilePath, filePath);
        QCOMPARE(parts.FileName, fileName);
        QCOMPARE(parts.FileExt, fileExt);
    }

    void addRecentEntry_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral("/a"), b = QStringLiteral("/b"), c = QStringLiteral("/c");
        // The entry goes to the head, and an existing equal path moves up instead of being added
        // twice. The comparison is case-sensitive, and the list is cut to count. A count of zero
        // or less leaves an empty list.
        QTest::newRow("new path at the head")
            << QStringList{a, b} << c << 4 << QStringList{c, a, b};
        QTest::newRow("known path moves up")
            << QStringList{a, b, c} << c << 4 << QStringList{c, a, b};
        QTest::newRow("letter case counts")
            << QStringList{a} << QStringLiteral("/A") << 4 << QStringList{QStringLiteral("/A"), a};
        QTest::newRow("cut to the count") << QStringList{a, b} << c << 2 << QStringList{c, a};
        QTest::newRow("count 0 keeps nothing") << QStringList{} << c << 0 << QStringList{};
        QTest::newRow("negative count keeps nothing") << QStringList{a} << c << -1 << QStringList{};
    }
    void addRecentEntry() {
        QFETCH(QStringList, list);
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        AddRecentEntry(list, path, count);
        QCOMPARE(list, expected);
    }

    void setInputFile_data() {
        QTest::addColumn<bool>("remember");
        QTest::newRow("Remember File unticked") << false;
        QTest::newRow("Remember File ticked") << true;
    }
    // The input file need not exist for the run controls to turn on. Remember File decides whether
    // a new input file marks the saved workspace modified.
    void setInputFile() {
        QFETCH(bool, remember);
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        // The lambda returns false at the first disabled control among those that depend on an
        // input file.
        const auto runControlsEnabled = [&h] {
            for (const bool enabled : {h.control<QPushButton>("cmdCompile")->isEnabled(),
                                       h.action("cmdRunBatchFile")->isEnabled(),
                                       h.control<QToolButton>("cmdToolRun")->isEnabled(),
                                       h.action("cmdTrayCompile")->isEnabled(),
                                       h.menu("cmdTrayRun")->menuAction()->isEnabled(),
                                       h.action("cmdSaveBatchAs")->isEnabled(),
                                       h.control<QCheckBox>("chkRememberFile")->isEnabled()}) {
                if (!enabled)
                    return false;
            }
            return true;
        };
        // Before any input file is set, Compile is off and the recent-files menu is hidden.
        QVERIFY(!h.control<QPushButton>("cmdCompile")->isEnabled());
        QVERIFY(!h.menu("cmdRecentFiles")->menuAction()->isVisible());
        // The file need not exist.
        h.main->SetInputFile(QStringLiteral("/data/first.c"));
        QVERIFY(runControlsEnabled());
        QVERIFY(h.menu("cmdRecentFiles")->menuAction()->isVisible());
        h.control<QCheckBox>("chkRememberFile")->setChecked(remember);
        // Saving clears Modified, so the check after the next SetInputFile sees only what that
        // call does.
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        QVERIFY(!h.ws().Modified);
        h.main->SetInputFile(QStringLiteral("/data/R&D/new.c"));
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/data/R&D/new.c"));
        QVERIFY(runControlsEnabled());
        // The path is split into folder, name and extension, and "&" is kept as it is.
        QCOMPARE(h.ws().FilePath, QStringLiteral("/data/R&D"));
        QCOMPARE(h.ws().FileName, QStringLiteral("new"));
        QCOMPARE(h.ws().FileExt, QStringLiteral("c"));
        QCOMPARE(h.ws().Modified, remember);
        // The newest path comes first.
        QCOMPARE(h.ws().RecentFiles,
                 (QStringList{QStringLiteral("/data/R&D/new.c"), QStringLiteral("/data/first.c")}));
    }

    // Two input files fill the recent menu, newest first.
    void recentFilesMenu() {
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        const QString ampersand = QStringLiteral("/data/R&D/a.c");
        h.main->SetInputFile(QStringLiteral("/x/old.c"));
        h.main->SetInputFile(ampersand);
        const QList<QAction*> items = h.menu("cmdRecentFiles")->actions();
        QCOMPARE(items.size(), 2);
        // The caption shows the path as it is; the item opens exactly that path.
        QCOMPARE(items[0]->text(), QStringLiteral("/data/R&&D/a.c"));
        QCOMPARE(items[1]->text(), QStringLiteral("/x/old.c"));
        h.control<QLineEdit>("txtFile")->clear();
        items[0]->trigger();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), ampersand);
        // A file that has gone still becomes the input file, without a message.
        h.menu("cmdRecentFiles")->actions()[1]->trigger();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/x/old.c"));
        // Opening an entry from the menu moves it back to the head of RecentFiles.
        QCOMPARE(h.ws().RecentFiles.constFirst(), QStringLiteral("/x/old.c"));
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // The input file is set first so that the dialog opens in its folder.
    void browse() {
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(QStringLiteral("/work/src/last.c"));
        // An empty answer is taken as Cancel and leaves the input file unchanged.
        h.dialogs.files.push_back(QString()); // cancel
        h.control<QPushButton>("cmdBrowse")->click();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/work/src/last.c"));
        h.dialogs.files.push_back(QStringLiteral("/work/src/chosen.c"));
        // The Open File action opens the same kind of request as the Browse button. Both requests
        // are recorded.
        h.action("cmdOpenFile")->trigger();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/work/src/chosen.c"));
        QCOMPARE(h.dialogs.fileRequests.size(), 2);
        const FakeDialogs::FileRequest& request = h.dialogs.fileRequests.constFirst();
        QVERIFY(!request.save);
        // The filter is written as "caption|pattern", and the first request had no title set.
        QCOMPARE(request.options.filter, QStringLiteral("C Files (*.c)|*.c"));
        QCOMPARE(request.options.initialFolder, QStringLiteral("/work/src"));
        QCOMPARE(request.options.title, QString());
    }

    // ---- Whole scripts -----------------------------------------------------------------------

    void wholeScript_data() {
        // Expected lines hold {bin}, {in} and {prog}, which h.fill replaces before the comparison.
        QTest::addColumn<int>("stage"); // -1: Run; else the run-stage item of that group index
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QStringList>("fields"); // "group/caption" or "group/caption=value"
        QTest::addColumn<bool>("viewLog");
        QTest::addColumn<QStringList>("expected");
        // With nothing ticked, only the lines that name no unticked tool remain.
        QTest::newRow("full, no stage ticked")
            << -1 << L({}) << L({}) << false << L({"echo start hello", "echo params only "});
        QTest::newRow("full, every stage, fields reaching other groups")
            << -1 << L({"cc", "cc2", "lnk"}) << L({"cc/Optimise", "lnk/Strip", "common/Verbose"})
            << true
            << L({"echo start hello", "{bin}/A -O2 -s -v \"{in}/hello.c\"", "{bin}/B ",
                  "{bin}/A2 plain", "{bin}/C -s -v", "{bin}/C --cc={bin}/A",
                  "echo params only -s -v", "{prog}/RWLV \"{in}/hello.log\" &"});
        // cc is unticked, so its tool reference also drops the line written for cc2, by the prefix
        // rule. Only cc2's own line is left.
        QTest::newRow("full, unticked cc drops its prefix line for cc2")
            << -1 << L({"cc2"}) << L({"cc2/Fast"}) << false
            << L({"echo start hello", "{bin}/B -f", "echo params only "});
        // A field value after "=" sets the field's text, as in "cc/Define=N=1".
        QTest::newRow("full, batch-command check box adds lines")
            << -1 << L({"cc"}) << L({"cc/Optimise", "cc/Extra lines", "cc/Define=N=1"}) << false
            << L({"echo start hello", "{bin}/A -O2", "echo one", "echo two -D N=1 \"{in}/hello.c\"",
                  "{bin}/A2 plain", "echo params only "});
        // Stage 0 runs cc alone while it is unticked. The final empty line is where the log-viewer
        // line stood with View Log off.
        QTest::newRow("single stage cc, unticked, takes its prefix and two-tool lines")
            << 0 << L({}) << L({}) << false
            << L({"echo start hello", "{bin}/A  \"{in}/hello.c\"", "{bin}/A2 plain",
                  "{bin}/C --cc={bin}/A", ""});
        QTest::newRow("single stage lnk")
            << 2 << L({"cc"}) << L({"lnk/Strip"}) << true
            << L({"echo start hello", "{bin}/C -s", "{bin}/C --cc={bin}/A",
                  "{prog}/RWLV \"{in}/hello.log\" &"});
    }
    // Tools A, B and C are given to cc, cc2 and lnk through chain.path before loading. Any load
    // message would fail the next check.
    void wholeScript() {
        QFETCH(int, stage);
        QFETCH(QStringList, stages);
        QFETCH(QStringList, fields);
        QFETCH(bool, viewLog);
        QFETCH(QStringList, expected);
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"),
                         {QStringLiteral("cc = {bin}/A"), QStringLiteral("cc2 = {bin}/B"),
                          QStringLiteral("lnk = {bin}/C")});
        h.load(QStringLiteral("chain.rws"));
        QVERIFY(h.dialogs.messages.isEmpty());
        h.main->SetInputFile(h.inputFile());
        for (const QString& name : stages)
            QVERIFY(h.tickStage(name));
        for (const QString& field : fields) {
            // Only the first "=" is searched for. "cc/Define=N=1" gives group "cc", caption
            // "Define" and value "N=1".
            const qsizetype slash = field.indexOf(u'/');
            const qsizetype equals = field.indexOf(u'=');
            QVERIFY(h.setField(field.left(slash),
                               field.mid(slash + 1, equals < 0 ? -1 : equals - slash - 1),
                               equals < 0 ? QString() : field.mid(equals + 1)));
        }
        h.action("cmdViewLogAfterCompile")->setChecked(viewLog);
        if (stage < 0)
            h.control<QPushButton>("cmdCompile")->click();
        else
            stageAction(h.menu("mnuRunStages"), stage)->trigger(); // stages come first in chain.rws
        // value(0) gives an empty message when there is none, so the failure text is safe to build
        // either way.
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        // Exactly one script reaches the shell, the program folder's compile.sh.
        QCOMPARE(h.shell.scripts, QStringList{h.script()});
        const QByteArray bytes = readAll(h.script());
        // The script has LF line ends only, ends in a newline and carries the others-execute
        // permission.
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.endsWith('\n'));
        QVERIFY(QFileInfo(h.script()).permissions().testFlag(QFileDevice::ExeOther));
        QCOMPARE(h.scriptLines(h.script()), h.fill(expected));
    }

    // In joining.rws, main's field gives -a and each h group's field gives its own text when
    // ticked. Unticked ones give empty entries, joined as in joinClassParam.
    void classParamJoining_data() {
        QTest::addColumn<QStringList>("ticked"); // groups whose one field is ticked
        QTest::addColumn<QString>("expected");
        QTest::newRow("-a with empty, -b, empty")
            << L({"main", "h2"}) << QStringLiteral("run {bin}/A [-a -b]");
        QTest::newRow("-a with -b, empty, -c")
            << L({"main", "h1", "h3"}) << QStringLiteral("run {bin}/A [-a -b  -c]");
        QTest::newRow("others only") << L({"h1"}) << QStringLiteral("run {bin}/A [-b]");
        QTest::newRow("nothing ticked") << L({}) << QStringLiteral("run {bin}/A []");
    }
    void classParamJoining() {
        QFETCH(QStringList, ticked);
        QFETCH(QString, expected);
        Harness h;
        h.writeToolPaths(QStringLiteral("joining.path"), {QStringLiteral("main = {bin}/A")});
        h.load(QStringLiteral("joining.rws"));
        h.main->SetInputFile(h.inputFile());
        QVERIFY(h.tickStage(QStringLiteral("main")));
        // main's field is named "Own", and the other groups' fields "Give".
        for (const QString& name : ticked)
            QVERIFY(
                h.setField(name, name == u"main" ? QStringLiteral("Own") : QStringLiteral("Give")));
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(h.scriptLines(h.script()), QStringList{h.fill(expected)});
        // The assembled text stays with the group.
        QCOMPARE(h.group(QStringLiteral("main"))->Model().ClassParam,
                 h.fill(expected).section(u'[', 1).chopped(1));
    }

    // Define is ticked but has no value. The workspace is saved before the batch, so the Modified
    // flag afterward shows that writing the batch changed the workspace.
    void emptyTickedFieldIsReset() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        QVERIFY(h.setField(QStringLiteral("cc"), QStringLiteral("Define"), QString()));
        h.main->SetInputFile(h.inputFile());
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        QVERIFY(!h.ws().Modified);
        h.saveBatchAs(h.script());
        QVERIFY(h.ws().Modified);
        QCOMPARE(h.scriptLines(h.script()).value(1),
                 h.fill(QStringLiteral("{bin}/A  \"{in}/hello.c\"")));
    }

    // cc2 is not ticked, so the combined message names only cc and lnk. No script is written or
    // run.
    void missingTools() {
        Harness h;
        // lnk's file is gone; cc2 has none; cc has none. Only ticked stages count.
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("lnk = {bin}/gone")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        QVERIFY(h.tickStage(QStringLiteral("lnk")));
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(
            h.dialogs.texts(FakeDialogs::Kind::Error),
            QStringList{QStringLiteral("The path for the following groups could not be found:\n\r"
                                       "Group = cc\n\rGroup = lnk\n\rPlease set these paths up.")});
        QVERIFY(!QFileInfo::exists(h.script()));
        QVERIFY(h.shell.scripts.isEmpty());

        // A single stage names its own tool only.
        stageAction(h.menu("cmdTrayRun"), 1)->trigger();
        QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error).value(1),
                 QStringLiteral("The path for cc2 could not be found."));
        QVERIFY(h.shell.scripts.isEmpty());
    }

    // cc2 and lnk have no tools, but they are unticked, so Compile runs without a message.
    void untickedStageWithoutToolDoesNotStopRun() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY(h.dialogs.messages.isEmpty());
        QCOMPARE(h.shell.scripts.size(), 1);
    }

    // Ctrl+C runs the batch from a text box with no selection. With a selection, it copies
    // instead.
    void runKeyInTextBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("runs");
        QTest::newRow("read-only input file") << "txtFile" << false << true;
        QTest::newRow("read-only details") << "txtDetails" << false << true;
        QTest::newRow("field edit") << "Define" << false << true;
        QTest::newRow("input file, selected: copies") << "txtFile" << true << false;
        QTest::newRow("details, selected: copies") << "txtDetails" << true << false;
        QTest::newRow("field edit, selected: copies") << "Define" << true << false;
    }
    void runKeyInTextBoxes() {
        QFETCH(QString, box);
        QFETCH(bool, selected);
        QFETCH(bool, runs);
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        h.control<QPlainTextEdit>("txtDetails")->setPlainText(QStringLiteral("details"));
        QVERIFY(h.setField(QStringLiteral("cc"), QStringLiteral("Define"), QStringLiteral("D")));
        // The window must be active for the key press to reach the focused box.
        h.main->show();
        h.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.main.get()));
        QWidget* target = h.control<QLineEdit>("txtFile");
        if (box == u"txtDetails")
            target = h.control<QPlainTextEdit>("txtDetails");
        else if (box == u"Define")
            target =
                qobject_cast<TRWEditBox*>(h.field(QStringLiteral("cc"), QStringLiteral("Define")))
                    ->Edit();
        QVERIFY(target);
        if (selected) {
            if (auto* line = qobject_cast<QLineEdit*>(target))
                line->selectAll();
            else
                h.control<QPlainTextEdit>("txtDetails")->selectAll();
        }
        target->setFocus();
        QVERIFY(target->hasFocus());
        // The clipboard is cleared so that its final state reflects this key press alone.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(h.shell.scripts.size(), runs ? 1 : 0);
        QCOMPARE(!QGuiApplication::clipboard()->text().isEmpty(), selected);
    }

    // Neither a missing file nor a folder starts anything. The Compile button and stage item 0
    // both stop silently, with no message and no script written.
    void runNeedsAnExistingInputFile() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.in() + QStringLiteral("/none.c"));
        h.control<QPushButton>("cmdCompile")->click();
        stageAction(h.menu("mnuRunStages"), 0)->trigger();
        h.main->SetInputFile(h.in()); // a folder is no input file
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY(h.dialogs.messages.isEmpty());
        QVERIFY(h.shell.scripts.isEmpty());
        QVERIFY(!QFileInfo::exists(h.script()));
    }

    // Three ways the program folder keeps compile.sh from being written.
    void scriptCannotBeWritten_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a folder where the script goes") << QStringLiteral("folder");
        QTest::newRow("program folder is a file") << QStringLiteral("file");
        QTest::newRow("program folder not writable") << QStringLiteral("readonly");
    }
    void scriptCannotBeWritten() {
        QFETCH(QString, obstacle);
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        const QString prog = h.prog();
        if (obstacle == u"folder") {
            QVERIFY(QDir().mkpath(h.script()));
        } else if (obstacle == u"file") {
            // Pointing the program folder at the input file makes it a file, not a folder.
            h.system.folder = h.dir.filePath(QStringLiteral("in/hello.c"));
        } else {
            // The root user can write into folders without write permission, so that row would not
            // fail.
            if (geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QVERIFY(
                QFile::setPermissions(h.prog(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        h.control<QPushButton>("cmdCompile")->click();
        // The folder and its permissions are put back before the checks, because a failing
        // QCOMPARE returns at once. The permissions are reset for every row.
        h.system.folder = prog;
        QFile::setPermissions(prog, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        const QStringList errors = h.dialogs.texts(FakeDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        // The single error names the script file that could not be written.
        QVERIFY2(errors[0].contains(QStringLiteral("compile.sh")), qPrintable(errors[0]));
        QVERIFY(h.shell.scripts.isEmpty());
        // The program goes on: the next run works once the obstacle is gone.
        if (obstacle == u"folder")
            QVERIFY(QDir(h.script()).removeRecursively());
        // With the obstacle gone, the same window writes and runs the script.
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(h.shell.scripts, QStringList{h.script()});
    }

    void saveBatchAs() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        // Save Batch As does not look at the input file.
        h.main->SetInputFile(h.in() + QStringLiteral("/none.c"));
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        // The first request is cancelled, so its options are checked but nothing is saved.
        h.dialogs.files.push_back(QString()); // cancel
        h.action("cmdSaveBatchAs")->trigger();
        const QString chosen = h.dir.filePath(QStringLiteral("saved.sh"));
        h.dialogs.files.push_back(chosen);
        h.action("cmdSaveBatchAs")->trigger();
        QCOMPARE(h.dialogs.fileRequests.size(), 2);
        const platform::FileDialogOptions& options = h.dialogs.fileRequests[0].options;
        QVERIFY(h.dialogs.fileRequests[0].save);
        QCOMPARE(options.title, QStringLiteral("Save Batch File As"));
        QCOMPARE(options.filter, QStringLiteral("Shell Scripts (*.sh)|*.sh"));
        QCOMPARE(options.defaultSuffix, QStringLiteral("sh"));
        // The script still has cc's line for the input file, although that file does not exist.
        QCOMPARE(h.scriptLines(chosen).value(1),
                 h.fill(QStringLiteral("{bin}/A  \"{in}/none.c\"")));
        // Saving a batch neither runs it nor writes the program folder's compile.sh.
        QVERIFY(h.shell.scripts.isEmpty());
        QVERIFY(!QFileInfo::exists(h.script()));
    }

    void closeProgramOnRun() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        h.main->show();
        // The first run happens with the option off, and the window stays shown.
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY(h.main->isVisible());
        // With Close Program On Run checked, a run from the stage menu also hides the window. Two
        // scripts have then reached the shell.
        h.action("cmdCloseProgramOnRun")->setChecked(true);
        stageAction(h.menu("mnuRunStages"), 0)->trigger();
        QCOMPARE(h.shell.scripts.size(), 2);
        QVERIFY(!h.main->isVisible());
    }

    void scriptCommand_data() {
        QTest::addColumn<bool>("display");
        // Each name in the list becomes a small script in a temporary folder that alone forms
        // PATH.
        QTest::addColumn<QStringList>("terminals"); // stand-ins placed on PATH
        QTest::addColumn<QString>("expected");      // the terminal used, empty for none
        QTest::addColumn<bool>("stopAtFailure");
        QTest::newRow("no display: plain sh") << false << L({"x-terminal-emulator"}) << "" << false;
        QTest::newRow("no display: sh -e") << false << L({"x-terminal-emulator"}) << "" << true;
        QTest::newRow("the desktop's terminal first")
            << true << L({"x-terminal-emulator", "xterm"}) << "x-terminal-emulator" << false;
        QTest::newRow("else xterm") << true << L({"xterm"}) << "xterm" << false;
        QTest::newRow("xterm, sh -e") << true << L({"xterm"}) << "xterm" << true;
        QTest::newRow("no terminal: plain sh") << true << L({}) << "" << false;
    }
    void scriptCommand() {
        QFETCH(bool, display);
        QFETCH(QStringList, terminals);
        QFETCH(QString, expected);
        QFETCH(bool, stopAtFailure);
        QTemporaryDir path;
        for (const QString& terminal : terminals) {
            writeAll(path.filePath(terminal), "#!/bin/sh\n");
            QFile::setPermissions(path.filePath(terminal),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const QByteArray oldWayland = qgetenv("WAYLAND_DISPLAY");
        // WAYLAND_DISPLAY is unset, so only DISPLAY decides whether a terminal is looked for.
        qputenv("PATH", path.path().toLocal8Bit());
        qunsetenv("WAYLAND_DISPLAY");
        if (display)
            qputenv("DISPLAY", ":9");
        else
            qunsetenv("DISPLAY");
        platform::ScriptOptions options;
        options.stopAtFirstFailure = stopAtFailure;
        const QStringList command =
            platform::QtShell::scriptCommand(QStringLiteral("/prog/compile.sh"), options);
        // The environment is restored before any check, because a failing QCOMPARE returns early.
        // WAYLAND_DISPLAY is set again only if it had a value.
        qputenv("PATH", oldPath);
        oldDisplay.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", oldDisplay);
        if (!oldWayland.isNull())
            qputenv("WAYLAND_DISPLAY", oldWayland);
        QCOMPARE(command.last(), QStringLiteral("/prog/compile.sh"));
        // What runs, on a script whose first command fails: in a terminal, the part inside it.
        QTemporaryDir work;
        const QString script = work.filePath(QStringLiteral("compile.sh"));
        writeAll(script, "echo the script ran\nfalse\necho past the failure\nexit 3\n");
        QStringList inner = command;
        // The same command, with a real script in place of the given path, is then run without a
        // terminal.
        inner.last() = script;
        if (!expected.isEmpty()) {
            // With a terminal, the command starts with the terminal's PATH entry and "-e", and the
            // rest is what the terminal would run.
            QCOMPARE(command.mid(0, 2),
                     QStringList({path.filePath(expected), QStringLiteral("-e")}));
            inner = inner.mid(2);
        } else {
            QCOMPARE(command.first(), QStringLiteral("/bin/sh"));
        }
        QProcess shell;
        shell.setProcessChannelMode(QProcess::MergedChannels);
        // The first element is the program, and the remaining elements are its arguments.
        shell.start(inner.takeFirst(), inner);
        QVERIFY(shell.waitForStarted());
        QByteArray shown;
        if (expected.isEmpty()) {
            QVERIFY(shell.waitForFinished(10000));
            shown = shell.readAll();
            // The script's first false stops sh -e with status 1. Without -e, the script reaches
            // exit 3.
            QCOMPARE(shell.exitCode(), stopAtFailure ? 1 : 3);
        } else {
            // The script, then a prompt that waits for Enter.
            QTRY_VERIFY((shown += shell.readAll()).contains("Press Enter"));
            QVERIFY(shell.state() == QProcess::Running);
            // Enter answers the prompt, after which the process must end.
            shell.write("\n");
            QVERIFY(shell.waitForFinished(10000));
        }
        QVERIFY(shown.startsWith("the script ran\n"));
        // "past the failure" appears only when the run does not stop at the first failure.
        QCOMPARE(shown.contains("past the failure"), !stopAtFailure);
    }

    // ---- Stages ------------------------------------------------------------------------------

    void stageList() {
        // Between steps, saveAs clears Modified, so each check sees the effect of one action.
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        QListWidget* list = h.control<QListWidget>("lstStages");
        QCOMPARE(list->count(), 3);
        h.main->SetInputFile(QStringLiteral("/x/hello.c"));
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        // Clear with nothing ticked changes nothing.
        h.action("cmdStagesClear")->trigger();
        QVERIFY(!h.ws().Modified);
        // A click that changes no tick still counts.
        Q_EMIT list->itemClicked(list->item(0));
        QVERIFY(h.ws().Modified);
        QVERIFY(!h.group(QStringLiteral("cc"))->Model().Run);

        // So does a click below the last row, where no row is.
        h.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        // A point 5 pixels above the viewport's bottom edge, where the three rows do not reach.
        // itemAt confirms that no row is there.
        const QPoint below(5, list->viewport()->height() - 5);
        QVERIFY(!list->itemAt(below));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(h.ws().Modified);

        h.saveAs(h.path(QStringLiteral("p.rwp")));
        QVERIFY(h.tickStage(QStringLiteral("lnk")));
        QVERIFY(h.group(QStringLiteral("lnk"))->Model().Run);
        QVERIFY(h.ws().Modified);

        h.saveAs(h.path(QStringLiteral("p.rwp")));
        // Clear unticks lnk in both the group model and its list row.
        h.action("cmdStagesClear")->trigger();
        QVERIFY(h.ws().Modified);
        QVERIFY(!h.group(QStringLiteral("lnk"))->Model().Run);
        QCOMPARE(h.stageRow(QStringLiteral("lnk"))->checkState(), Qt::Unchecked);
        // Only the two lines that name no tool remain in the batch.
        h.saveBatchAs(h.script());
        QCOMPARE(h.scriptLines(h.script()), (QStringList{QStringLiteral("echo start hello"),
                                                         QStringLiteral("echo params only ")}));
    }

    // tools.rws has two groups named Twin, at list rows 2 and 3. Each row must tick its own group,
    // so the lookup cannot be by name.
    void sameStageNameTicksItsOwnGroup() {
        Harness h;
        h.load(QStringLiteral("tools.rws"));
        QListWidget* list = h.control<QListWidget>("lstStages");
        TRWGroup* first = h.group(QStringLiteral("Twin"), 0);
        TRWGroup* second = h.group(QStringLiteral("Twin"), 1);
        QCOMPARE(list->item(2)->text(), QStringLiteral("Twin"));
        QCOMPARE(list->item(3)->text(), QStringLiteral("Twin"));
        list->item(2)->setCheckState(Qt::Checked);
        QVERIFY(first->Model().Run);
        QVERIFY(!second->Model().Run);
        list->item(2)->setCheckState(Qt::Unchecked);
        list->item(3)->setCheckState(Qt::Checked);
        QVERIFY(!first->Model().Run);
        QVERIFY(second->Model().Run);
    }

    // The menu items carry 4 and 5 in their data, the positions of the two Twin groups in the
    // group order listed in readToolPaths_data.
    void sameStageNameRunsItsOwnGroup() {
        Harness h;
        h.load(QStringLiteral("tools.rws"));
        h.main->SetInputFile(h.inputFile());
        // Both "Twin" items; the first group has no tool, the second has one.
        TRWGroup* first = h.group(QStringLiteral("Twin"), 0);
        TRWGroup* second = h.group(QStringLiteral("Twin"), 1);
        QVERIFY(first && second);
        second->Model().ToolPath = h.bin() + QStringLiteral("/B");
        QMenu* menus[] = {h.menu("mnuRunStages"), h.menu("cmdTrayRun")};
        // In each of the two menus, the second Twin runs, because it has a tool. The first Twin
        // only reports its missing tool. This gives two scripts and two identical errors.
        for (QMenu* menu : menus) {
            QAction* firstItem = stageAction(menu, 2);
            QAction* secondItem = stageAction(menu, 3);
            QCOMPARE(firstItem->data().toInt(), 4);
            QCOMPARE(secondItem->data().toInt(), 5);
            secondItem->trigger();
            firstItem->trigger();
        }
        QCOMPARE(h.shell.scripts.size(), 2);
        QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error),
                 QStringList(2, QStringLiteral("The path for Twin could not be found.")));
    }

    // ---- Tool paths file ---------------------------------------------------------------------

    void readToolPaths_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("fileDest");
        // Alpha, beta, Dup, Dup, Twin, Twin, basepath
        QTest::addColumn<QStringList>("tools");
        // none holds seven empty paths, one per group. with() sets only the listed positions.
        const QStringList none(7);
        auto with = [&](std::initializer_list<std::pair<int, const char*>> set) {
            QStringList tools = none;
            for (const auto& [index, path] : set)
                tools[index] = QString::fromUtf8(path);
            return tools;
        };
        // The keys match group names and the BasePath and FileDest keys in any case.
        QTest::newRow("keys in any letter case")
            << L({"BASEPATH = /b", "FileDest = /d", "aLpHa = {bin}/A"}) << "/b"
            << "/d" << with({{0, "{bin}/A"}});
        QTest::newRow("a group without a tool gets none") << L({"beta = {bin}/A"}) << ""
                                                          << "" << none;
        // Only group 3 of the two Dup groups receives the tool.
        QTest::newRow("first group of the name that requires a tool")
            << L({"Dup = {bin}/A"}) << ""
            << "" << with({{3, "{bin}/A"}});
        // Both lines go to the first Twin (index 4), and the later line's value is kept there.
        QTest::newRow("same key twice goes to the first group, the later line wins")
            << L({"Twin = {bin}/A", "Twin = {bin}/B"}) << ""
            << "" << with({{4, "{bin}/B"}});
        // A later line whose file is missing does not replace the earlier valid tool.
        QTest::newRow("a tool that has gone is dropped")
            << L({"Alpha = {bin}/A", "Alpha = {bin}/gone"}) << ""
            << "" << with({{0, "{bin}/A"}});
        QTest::newRow("a folder is no tool") << L({"Alpha = {bin}"}) << ""
                                             << "" << none;
        // A group named basepath receives the value, and so does the workspace's BasePath.
        QTest::newRow("group named basepath sets both") << L({"basepath = {bin}/C"}) << "{bin}/C"
                                                        << "" << with({{6, "{bin}/C"}});
        // "//" starts no comment. The key "//Alpha" matches no group, and "{bin}/A // note" names
        // no existing file.
        QTest::newRow("// is ordinary text")
            << L({"//Alpha = {bin}/A", "// note", "Alpha = {bin}/A // note"}) << ""
            << "" << none;
        // Blanks around keys and values are trimmed.
        QTest::newRow("lines without = and blank lines skipped")
            << L({"", "just words", "  Alpha={bin}/A  "}) << ""
            << "" << with({{0, "{bin}/A"}});
        QTest::newRow("empty paths") << L({"BasePath = ", "FileDest ="}) << ""
                                     << "" << none;
    }
    void readToolPaths() {
        QFETCH(QStringList, lines);
        QFETCH(QString, basePath);
        QFETCH(QString, fileDest);
        QFETCH(QStringList, tools);
        Harness h;
        h.writeToolPaths(QStringLiteral("tools.path"), lines);
        Workspace ws;
        // BasePath starts as "old", so rows expecting "" show that it is overwritten even when the
        // file lacks the key.
        ws.BasePath = QStringLiteral("old");
        h.loadInto(ws, QStringLiteral("tools.rws"));
        QCOMPARE(ws.Groups.size(), size_t(7));
        QStringList read;
        for (const auto& group : ws.Groups)
            read.append(group->ToolPath);
        QCOMPARE(read, h.fill(tools));
        QCOMPARE(ws.BasePath, h.fill(basePath));
        // FileDest is compared unfilled, because no row uses a placeholder in it.
        QCOMPARE(ws.FileDest, fileDest);
    }

    // Without a tools file, BasePath and FileDest are cleared and every tool is empty. The Config
    // folder exists afterwards.
    void noToolPathsFile() {
        Harness h;
        Workspace ws;
        ws.BasePath = QStringLiteral("old");
        ws.FileDest = QStringLiteral("old");
        h.loadInto(ws, QStringLiteral("tools.rws"));
        QCOMPARE(ws.BasePath, QString());
        QCOMPARE(ws.FileDest, QString());
        QVERIFY(QFileInfo(h.prog() + QStringLiteral("/Config")).isDir());
        for (const auto& group : ws.Groups)
            QCOMPARE(group->ToolPath, QString());
    }

    void toolPathsFileName_data() {
        QTest::addColumn<QString>("specFile");
        QTest::addColumn<QString>("fileName");
        // The first ".rws" in the name, in exact case, becomes ".path". "a.rws.rws" gives
        // "a.path.rws", and "x.RWS" is unchanged.
        QTest::newRow("plain") << "Tools.rws"
                               << "Tools.path";
        QTest::newRow("first .rws only") << "a.rws.rws"
                                         << "a.path.rws";
        QTest::newRow("letter case counts") << "x.RWS"
                                            << "x.RWS";
    }
    void toolPathsFileName() {
        QFETCH(QString, specFile);
        QFETCH(QString, fileName);
        Workspace ws;
        ws.SpecFile = specFile;
        QCOMPARE(ToolPathsFile(ws, QStringLiteral("/prog")),
                 QStringLiteral("/prog/Config/") + fileName);
    }

    void writeToolPaths() {
        Harness h;
        Workspace ws;
        h.loadInto(ws, QStringLiteral("tools.rws"));
        // Config is removed, so WriteToolPaths must create it again.
        QVERIFY(QDir(h.prog() + QStringLiteral("/Config")).removeRecursively());
        const QString tool = h.bin() + QStringLiteral("/A");
        QString error;
        QVERIFY(WriteToolPaths(ws, h.prog(), QString(), QStringLiteral("/d"),
                               {{QStringLiteral("Alpha"), tool},
                                {QStringLiteral("Twin"), QString()},
                                {QStringLiteral("Twin"), tool}},
                               &error));
        // The lines are BasePath and FileDest first, then each pair in the order given. They end
        // in CRLF, and an empty value is written as "Key = ".
        QCOMPARE(readAll(h.prog() + QStringLiteral("/Config/tools.path")),
                 (QStringLiteral("BasePath = \r\nFileDest = /d\r\nAlpha = ") + tool +
                  QStringLiteral("\r\nTwin = \r\nTwin = ") + tool + QStringLiteral("\r\n"))
                     .toLocal8Bit());
        ws.BasePath = QStringLiteral("old");
        ReadToolPaths(ws, h.prog());
        QCOMPARE(ws.BasePath, QString());
        QCOMPARE(ws.FileDest, QStringLiteral("/d"));
        // Read back, both Twin lines go to the first Twin group, with the later line winning. The
        // first Twin therefore gets the tool, while the second Twin stays empty.
        QCOMPARE(toolPathsOf(ws),
                 (QStringList{QStringLiteral("Alpha=") + tool, QStringLiteral("beta="),
                              QStringLiteral("Dup="), QStringLiteral("Dup="),
                              QStringLiteral("Twin=") + tool, QStringLiteral("Twin="),
                              QStringLiteral("basepath=")}));

        // Config is a file: nothing can be written there.
        QVERIFY(QDir(h.prog() + QStringLiteral("/Config")).removeRecursively());
        writeAll(h.prog() + QStringLiteral("/Config"), "x");
        // With Config being a file, writing fails and an error text is returned.
        QVERIFY(!WriteToolPaths(ws, h.prog(), QString(), QString(), {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void setToolPathAndExeFilter() {
        Harness h;
        Workspace ws;
        h.loadInto(ws, QStringLiteral("tools.rws"));
        // The name is matched in exact case, so "alpha" changes nothing.
        SetToolPath(ws, QStringLiteral("alpha"), QStringLiteral("/x"));
        QCOMPARE(toolPathsOf(ws).value(0), QStringLiteral("Alpha="));
        // The path is stored even though no such file exists, and it goes only to the first Twin.
        SetToolPath(ws, QStringLiteral("Twin"), QStringLiteral("/no/such/file"));
        QCOMPARE(toolPathsOf(ws).mid(4, 2),
                 (QStringList{QStringLiteral("Twin=/no/such/file"), QStringLiteral("Twin=")}));
        QCOMPARE(GetExeFilter(ws, QStringLiteral("Alpha")),
                 QStringLiteral("Tools (*.tool)|*.tool"));
        QCOMPARE(GetExeFilter(ws, QStringLiteral("beta")),
                 QStringLiteral("All Executables (*.exe)|*.exe"));
        // "ALPHA" matches no group in exact case, so the filter for all files is returned.
        QCOMPARE(GetExeFilter(ws, QStringLiteral("ALPHA")), QStringLiteral("All Files (*.*)|*.*"));
    }

    // ---- The bundled example -----------------------------------------------------------------

    // The C example's script, with stand-ins for its tools (the real chain runs in the command
    // line's test): each ticked stage gets its options as whole arguments through sh, also in a
    // folder with a blank in its name, and a stage runs alone from the tray menu.
    void helloExampleRunsItsStages() {
        Harness h;
        const QString tools = h.dir.filePath(QStringLiteral("tools"));
        // writeStandInTools returns the tool-path lines for hello-c.path. standInArguments later
        // reads back what each tool received.
        h.writeToolPaths(QStringLiteral("hello-c.path"), writeStandInTools(tools));
        h.main->LoadSpecification(QStringLiteral(RW_SOURCE_DIR "/SpecFiles/hello-c.rws"));
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(h.control<QListWidget>("lstStages")->count(), 3);

        // The work folder's name contains a blank, so each option must reach its tool as one whole
        // argument.
        const QString work = h.dir.filePath(QStringLiteral("my work"));
        const QString input = work + QStringLiteral("/hello.c");
        QVERIFY(QDir().mkpath(work + QStringLiteral("/my headers")));
        QVERIFY(QFile::copy(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.c"), input));
        h.main->SetInputFile(input);
        for (const char* stage : {"compile", "strip", "pack"})
            QVERIFY(h.tickStage(QString::fromLatin1(stage)));
        QVERIFY(h.setField(QStringLiteral("compile"), QStringLiteral("Optimise"),
                           QStringLiteral("Size")));
        QVERIFY(h.setField(QStringLiteral("compile"), QStringLiteral("Warnings")));
        QVERIFY(h.setField(QStringLiteral("compile"), QStringLiteral("Define"),
                           QStringLiteral("SHOUT")));
        QVERIFY(h.setField(QStringLiteral("compile"), QStringLiteral("Includes"),
                           work + QStringLiteral("/my headers")));
        QVERIFY(h.setField(QStringLiteral("strip"), QStringLiteral("All symbols")));
        QVERIFY(h.setField(QStringLiteral("pack"), QStringLiteral("Keep program")));
        QVERIFY(h.setField(QStringLiteral("pack"), QStringLiteral("Verbose")));

        // With runScripts on, the fake shell actually runs the written script, and its exit code
        // can be checked.
        h.shell.runScripts = true;
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(h.shell.scripts, QStringList{h.script()});
        const QString log = work + QStringLiteral("/hello.log");
        const QByteArray logText = readAll(log);
        QVERIFY2(h.shell.lastScriptExitCode == 0, logText.constData());

        const QString program = work + QStringLiteral("/hello");
        // The arguments are joined with "|", so a path with a blank that was split would show up
        // as an extra element.
        QCOMPARE(standInArguments(tools, QStringLiteral("compile")).join(u'|'),
                 (QStringList{QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                              QStringLiteral("-D"), QStringLiteral("SHOUT"), QStringLiteral("-Os"),
                              QStringLiteral("-I"), work + QStringLiteral("/my headers"),
                              QStringLiteral("-o"), program, input})
                     .join(u'|'));
        QCOMPARE(standInArguments(tools, QStringLiteral("strip")),
                 (QStringList{QStringLiteral("--strip-all"), program}));
        QCOMPARE(standInArguments(tools, QStringLiteral("pack")),
                 (QStringList{QStringLiteral("-k"), QStringLiteral("-v"), QStringLiteral("-f"),
                              program}));
        QVERIFY(QFileInfo::exists(program + QStringLiteral(".gz")));

        QVERIFY2(logText.startsWith("Runwright 2.0.3.1: hello.c at "), logText.constData());
        // Each mark must be found after the previous one. Because previous starts at 0 and the log
        // opens with its header, even the first mark must come after position 0.
        qsizetype previous = 0;
        for (const char* mark : {"compile ran\ncompile: done\n", "strip ran\nstrip: done\n",
                                 "pack ran\npack: done\n"}) {
            const qsizetype at = logText.indexOf(mark, previous);
            QVERIFY2(at > previous, logText.constData());
            previous = at;
        }

        // The pack stage alone, from the tray menu: only its line and the header run.
        QVERIFY(QFile::remove(program + QStringLiteral(".gz")));
        // The compile stage's record of its arguments is removed, so an empty result afterwards
        // proves that compile did not run.
        QVERIFY(QFile::remove(tools + QStringLiteral("/compile.args")));
        stageAction(h.menu("cmdTrayRun"), 2)->trigger();
        QCOMPARE(h.shell.lastScriptExitCode, 0);
        QVERIFY(QFileInfo::exists(program + QStringLiteral(".gz")));
        QVERIFY(standInArguments(tools, QStringLiteral("compile")).isEmpty());
        const QByteArray stageLog = readAll(log);
        QVERIFY2(stageLog.contains("pack: done") && !stageLog.contains("compile: done"),
                 stageLog.constData());
    }
};

// QTEST_MAIN creates the application object and runs the tests. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestBatch)
#include "tst_batch.moc"

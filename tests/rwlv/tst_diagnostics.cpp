/*
 * Checks how the problem scanner turns tool output into diagnostic entries, and how paths, editor
 * commands and command-line places are read and built. Logs are fed to a TProblemScanner in
 * pieces, and the scanner reports to a TDiagnosticList set as its listener. The list's entries,
 * plus those of the unfinished last line, are flattened by describe into one string each, so whole
 * lists compare at once. The remaining tests call the path, editor command, place and
 * start-argument functions directly with table rows.
 */
#include "rwlv/core/Diagnostics.h"

#include <QFile>
#include <QTest>

using namespace rwlv;

namespace {

// Reads a log beside the sources. An unreadable one gives a marker text, which then fails the
// line-end check and every comparison.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(RW_TESTDATA "/diagnostics/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// One entry in one line of text: severity, place, log line, folder, the entry it belongs to and
// the message.
QString describe(const TDiagnostic& entry) {
    // Anything that is neither error nor warning prints as N, the form notes take in the tables.
    const char* severity = entry.severity == TSeverity::Error     ? "E"
                           : entry.severity == TSeverity::Warning ? "W"
                                                                  : "N";
    // For example "E x.c:1:1 @2 [/a/b] ^-1 in b" gives severity, file, line, column, zero-based
    // log line, folder, parent entry index (-1 for none) and message.
    return QStringLiteral("%1 %2:%3:%4 @%5 [%6] ^%7 %8")
        .arg(QLatin1String(severity), entry.file)
        .arg(entry.line)
        .arg(entry.column)
        .arg(entry.logLine)
        .arg(entry.folder)
        .arg(entry.parent)
        .arg(entry.message);
}

// The entries of a log whose bytes arrive in pieces of piece bytes, the last line included
// whether it has a line end or not.
QStringList entriesOf(const QByteArray& bytes, qsizetype piece = 1 << 20, bool utf8 = true) {
    TProblemScanner scanner;
    TDiagnosticList list(utf8);
    scanner.setListener(&list);
    // Cuts the bytes into slices of piece bytes, with the last one shorter; piece must be positive
    // or the loop never ends. The 1 << 20 default sends a fixture in one piece.
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        scanner.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    QStringList result;
    for (const TDiagnostic& entry : list.entries())
        result << describe(entry);
    // The line still lacking its line end is scanned only here, with the line number the scanner
    // gave it, so a log that stops mid-line loses nothing.
    for (const TDiagnostic& entry :
         list.lastLineEntries(scanner.partialLine(), scanner.partialLineNumber()))
        result << describe(entry);
    return result;
}

// The folders the fixture logs were made in; the entries' folders and absolute paths carry them.
const QByteArray sub = "/tmp/rwlv-diagnostics/proj/sub";
const QByteArray proj = "/tmp/rwlv-diagnostics/proj";

// The expected entries, written as the bytes of the source text.
QStringList L(std::initializer_list<QByteArray> lines) {
    QStringList result;
    for (const QByteArray& line : lines)
        result << QString::fromUtf8(line);
    return result;
}

} // namespace

class TestDiagnostics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Real outputs of the tools on the broken sources beside the logs (make_logs.sh made them).
    void toolOutput_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("expected");
        // A QByteArray copy, so each expected line concatenates as bytes before L decodes it.
        const QByteArray S = sub;
        // Parents point into this same list: the note at index 2 belongs to the warning at 1, and
        // the note at 4 to the error at 3. make's Error lines take the Makefile and its line with
        // column 0, and the outer one has no folder.
        QTest::newRow("gcc under make")
            << "gcc_make.log"
            << L({
                   "W broken.c:7:15 @4 [" + S +
                       "] ^-1 initialization of 'char *' from 'int' makes pointer from integer "
                       "without a cast [-Wint-conversion]",
                   "W broken.c:8:26 @7 [" + S +
                       "] ^-1 passing argument 1 of 'twice' makes integer from pointer without a "
                       "cast [-Wint-conversion]",
                   "N broken.c:3:22 @12 [" + S +
                       "] ^1 expected 'int' but argument is of type 'char *'",
                   "E broken.c:9:12 @15 [" + S +
                       "] ^-1 'undeclared' undeclared (first use in this function)",
                   "N broken.c:9:12 @18 [" + S +
                       "] ^3 each undeclared identifier is reported only once for each function "
                       "it appears in",
                   "W broken.c:7:11 @19 [" + S + "] ^-1 unused variable 'p' [-Wunused-variable]",
                   "W broken.c:6:9 @22 [" + S +
                       "] ^-1 unused variable 'unused' [-Wunused-variable]",
                   "E Makefile:4:0 @25 [" + S + "] ^-1 [Makefile:4: broken.o] Error 1",
                   "E Makefile:2:0 @27 [] ^-1 [Makefile:2: all] Error 2",
               });
        // clang's paths stay relative, and with no Entering line the folder is empty.
        QTest::newRow("clang")
            << "clang.log"
            << L({
                   "W sub/broken.c:7:11 @0 [] ^-1 incompatible integer to pointer conversion "
                   "initializing 'char *' with an expression of type 'int' [-Wint-conversion]",
                   "W sub/broken.c:8:26 @3 [] ^-1 incompatible pointer to integer conversion "
                   "passing 'char[4]' to parameter of type 'int' [-Wint-conversion]",
                   "N sub/broken.c:3:22 @6 [] ^1 passing argument to parameter 'x' here",
                   "E sub/broken.c:9:12 @9 [] ^-1 use of undeclared identifier 'undeclared'",
               });
        // The undefined reference takes link.c with line and column 0, while the collect2 line has
        // no file at all.
        QTest::newRow("the linker through gcc")
            << "ld.log"
            << L({
                   "E link.c:0:0 @1 [] ^-1 undefined reference to `missing'",
                   "E :0:0 @2 [] ^-1 collect2: error: ld returned 1 exit status",
               });
        QTest::newRow("fatal errors, make without a rule, ld, a Python warning")
            << "misc.log"
            << L({
                   "E fatal.c:1:10 @0 [] ^-1 fatal error: nohdr.h: No such file or directory",
                   "E :0:0 @4 [] ^-1 cc1: fatal error: nosuch.c: No such file or directory",
                   "E :0:0 @6 [] ^-1 No rule to make target 'nosuch'.  Stop.",
                   "E link.c:0:0 @8 [] ^-1 undefined reference to `missing'",
                   "W " + proj + "/warn.py:2:0 @9 [] ^-1 DeprecationWarning: old call",
               });
        QTest::newRow("Python traceback")
            << "python.log"
            << L({
                   "E " + proj + "/boom.py:2:0 @9 [] ^-1 ZeroDivisionError: division by zero",
                   "N " + proj + "/boom.py:6:0 @3 [] ^0 in main",
                   "N " + proj + "/boom.py:9:0 @1 [] ^0 in <module>",
               });
        // A syntax error gives one entry at the line the log names, with no notes.
        QTest::newRow("Python syntax error")
            << "python_syntax.log"
            << L({
                   "E " + proj + "/syntax.py:1:0 @3 [] ^-1 SyntaxError: invalid syntax",
               });
    }
    void toolOutput() {
        QFETCH(QString, log);
        QFETCH(QStringList, expected);
        const QByteArray bytes = fixture(log);
        QCOMPARE(entriesOf(bytes), expected);
        // Wherever the pieces of a growing log are cut, the list is the same.
        QCOMPARE(entriesOf(bytes, 7), expected);
        // A last line without its line end is listed as well.
        QVERIFY(bytes.endsWith('\n'));
        // Drops only the final line feed, checked just above, so the last line reaches the list
        // through lastLineEntries.
        QCOMPARE(entriesOf(bytes.chopped(1)), expected);
    }

    // Forms the logs above do not show, each in a small log of its own.
    void forms_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QStringList>("expected");
        // 12:30:45 is not read as file, line and column; the entry has no file and the whole line
        // is the message.
        QTest::newRow("a time stamp is no place")
            << QByteArray("12:30:45 error: disk full\n")
            << L({"E :0:0 @0 [] ^-1 12:30:45 error: disk full"});
        // An upper-case ERROR inside a line, or WARN at its start, marks it, and the whole line
        // stays the message.
        QTest::newRow("a problem word alone")
            << QByteArray("step 3 ERROR timeout\nWARN low memory\n")
            << L({"E :0:0 @0 [] ^-1 step 3 ERROR timeout", "W :0:0 @1 [] ^-1 WARN low memory"});
        // Without a column the column is 0, and the warning prefix is taken off the message.
        QTest::newRow("a file and line without a column")
            << QByteArray("x.c:12: warning: old style\n") << L({"W x.c:12:0 @0 [] ^-1 old style"});
        // The drive letter's colon stays part of the file name.
        QTest::newRow("a Windows path")
            << QByteArray("C:\\src\\x.c:3:4: error: e\n") << L({"E C:\\src\\x.c:3:4 @0 [] ^-1 e"});
        QTest::newRow("nested folders, old quotes, Leaving restores the outer one")
            << QByteArray("make: Entering directory `/a'\n"
                          "make[1]: Entering directory `/a/b'\n"
                          "x.c:1:1: error: in b\n"
                          "make[1]: Leaving directory `/a/b'\n"
                          "y.c:2:2: error: in a\n"
                          "make: Leaving directory `/a'\n"
                          "z.c:3:3: error: outside\n")
            << L({"E x.c:1:1 @2 [/a/b] ^-1 in b", "E y.c:2:2 @4 [/a] ^-1 in a",
                  "E z.c:3:3 @6 [] ^-1 outside"});
        // The first note has parent -1 because no problem came before it. The placeless note at 2
        // attaches to the error at index 1 and keeps its note prefix in the message.
        QTest::newRow("a note before any problem belongs to none")
            << QByteArray("x.c:1:1: note: alone\nx.c:2:1: error: e\nnote: no place\n")
            << L({"N x.c:1:1 @0 [] ^-1 alone", "E x.c:2:1 @1 [] ^-1 e",
                  "N :0:0 @2 [] ^1 note: no place"});
        QTest::newRow("a traceback with an exception of no marked kind")
            << QByteArray("Traceback (most recent call last):\n"
                          "  File \"t.py\", line 4, in <module>\n"
                          "    raise Exception(\"boom\")\n"
                          "Exception: boom\n")
            << L({"E t.py:4:0 @3 [] ^-1 Exception: boom"});
        // The CR before each LF stays out of the messages, and the log lines still count 0 and 1.
        QTest::newRow("CR LF line ends")
            << QByteArray("a.c:1:2: error: e\r\nb.c:3:4: warning: w\r\n")
            << L({"E a.c:1:2 @0 [] ^-1 e", "W b.c:3:4 @1 [] ^-1 w"});
    }
    void forms() {
        QFETCH(QByteArray, log);
        QFETCH(QStringList, expected);
        QCOMPARE(entriesOf(log), expected);
        // 3-byte pieces cut through paths, words and line ends.
        QCOMPARE(entriesOf(log, 3), expected);
    }

    // A log that is not UTF-8 shows one byte per character in names and messages.
    void latin1Log() {
        // With utf8 false and 5-byte pieces, each byte becomes one character, as Latin-1 decoding
        // of the same bytes gives.
        const QStringList entries =
            entriesOf(QByteArray("caf\xe9.c:1:1: error: \xe9t\xe9\n"), 5, false);
        QCOMPARE(entries, QStringList{QString::fromLatin1("E caf\xe9.c:1:1 @0 [] ^-1 \xe9t\xe9")});
    }

    void sourcePath_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute stays") << "/src/a.c"
                                        << "/make/dir"
                                        << "/src/a.c";
        QTest::newRow("relative in make's folder") << "b/a.c"
                                                   << "/make/dir"
                                                   << "/make/dir/b/a.c";
        // With no folder, a relative file is taken from the log's folder and cleaned:
        // /logs/here/../a.c gives /logs/a.c.
        QTest::newRow("relative in the log's folder") << "../a.c"
                                                      << ""
                                                      << "/logs/a.c";
        // An empty file name gives an empty path, whatever the folder.
        QTest::newRow("no file, no path") << ""
                                          << "/make/dir"
                                          << "";
    }
    void sourcePath() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        TDiagnostic entry;
        entry.file = file;
        entry.folder = folder;
        // The second argument is the log's own folder, used only when the entry has no folder.
        QCOMPARE(diagnosticSourcePath(entry, QStringLiteral("/logs/here")), expected);
    }

    // The file's name is put into the split arguments: whatever it holds, it stays one argument
    // and no shell sees it.
    void editorCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("place in one argument") << "edit --goto %f:%l:%c"
                                               << "/s/a.c" << L({"edit", "--goto", "/s/a.c:7:3"});
        // Quotes group a program path with a blank into one argument and are taken off; +%l gives
        // +7.
        QTest::newRow("quoted program with a blank")
            << "\"/opt/my editor/bin/ed\" +%l %f"
            << "/s/a.c" << L({"/opt/my editor/bin/ed", "+7", "/s/a.c"});
        QTest::newRow("shell syntax in the file name stays text")
            << "ed %f"
            << "/s/x; rm -rf ~ $(id) 'q\".c" << L({"ed", "/s/x; rm -rf ~ $(id) 'q\".c"});
        // %% gives a single percent sign, and an unknown %x stays as written.
        QTest::newRow("a percent sign and an unknown one") << "ed 100%% %x %f"
                                                           << "/a" << L({"ed", "100%", "%x", "/a"});
        QTest::newRow("the file's own percent signs are not read again")
            << "ed %f"
            << "/s/%l.c" << L({"ed", "/s/%l.c"});
        // A command of blanks only yields no arguments.
        QTest::newRow("no program") << "   "
                                    << "/a" << L({});
    }
    void editorCommand() {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QCOMPARE(editorCommandLine(command, file, 7, 3), expected);
    }

    void placeArgument_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // Only --goto= followed by a line, and an optional column after a colon, is a place.
        QTest::newRow("line and column") << "--goto=12:5" << 12 << 5;
        // Without a column the column is 1.
        QTest::newRow("line alone") << "--goto=3" << 3 << 1;
        // Without the two dashes the text is not a place.
        QTest::newRow("a file's name") << "goto=3:4" << 0 << 0;
        QTest::newRow("line 0") << "--goto=0:1" << 0 << 0;
        QTest::newRow("not a number") << "--goto=3:x" << 0 << 0;
        QTest::newRow("nothing") << "--goto=" << 0 << 0;
    }
    void placeArgument() {
        QFETCH(QString, argument);
        QFETCH(int, line);
        QFETCH(int, column);
        const std::optional<TPlace> place = readPlaceArgument(argument);
        QCOMPARE(place ? place->line : 0, line);
        QCOMPARE(place ? place->column : 0, column);
        if (place)
            QCOMPARE(readPlaceArgument(rwlv::placeArgument(line, column))->line, line);
    }

    // A place is taken off the command line only in front of the one file it is for.
    void startArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("line");
        const QString place = QStringLiteral("--goto=4:2"), file = QStringLiteral("a.log");
        QTest::newRow("place and file") << QStringList{place, file} << QStringList{file} << 4;
        QTest::newRow("file alone") << QStringList{file} << QStringList{file} << 0;
        // A place with no file after it stays as the one argument, read as a file name.
        QTest::newRow("place alone is a file") << QStringList{place} << QStringList{place} << 0;
        // A place after the file, or before two files, is not taken: the arguments stay as given
        // and no line is set.
        QTest::newRow("file then place: too many")
            << QStringList{file, place} << QStringList{file, place} << 0;
        QTest::newRow("place and two files: too many")
            << QStringList{place, file, file} << QStringList{place, file, file} << 0;
    }
    void startArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, left);
        QFETCH(int, line);
        const TStartArguments start = readStartArguments(arguments);
        QCOMPARE(start.arguments, left);
        QCOMPARE(start.place ? start.place->line : 0, line);
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"

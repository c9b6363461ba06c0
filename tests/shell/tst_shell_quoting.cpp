// File names in the constructs of sh that are easy to follow wrongly, run under every shell a
// script meets: a file name never runs a command, and the tool gets exactly its bytes, or the
// script is not written.
#include "common/Version.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace rw;

namespace {

// Appends one record per call: the argument count and every argument, each ended by a NUL.
const QByteArray recorder = "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> \"$RECORD\"\n";

// One shell that written scripts are run under. The label goes into data tags and failure
// messages. The program list is a command line, and runScript appends the script's path to it as
// the last argument.
struct ShellCommand {
    const char* label;
    QStringList program;
};

// Built once, on the first call. initTestCase checks that the first word of each command is found,
// so later rows can start these shells without checking again.
const QList<ShellCommand>& shells() {
    static const QList<ShellCommand> list{
        {"dash", {QStringLiteral("dash")}},
        {"bash", {QStringLiteral("bash")}},
        {"bash as sh", {QStringLiteral("bash"), QStringLiteral("--posix")}},
        {"busybox sh", {QStringLiteral("busybox"), QStringLiteral("sh")}},
    };
    return list;
}

// The names a careful reviewer tries. None holds a line break (nothing can quote one in a
// comment), nor a pattern character (a template may split an unquoted substitution).
const QList<std::pair<const char*, QString>>& names() {
    // Each name is paired with a label for data tags and failure messages. Most hostile entries
    // create a file named PWNED in the working directory if any part of them runs as a command.
    // The "substitution" entry gets that file name only from the PWN variable that runScript sets.
    static const QList<std::pair<const char*, QString>> list{
        {"plain", QStringLiteral("hello")},
        {"semicolon", QStringLiteral("a;touch PWNED;b")},
        {"pipe", QStringLiteral("a|touch PWNED")},
        {"double quotes", QStringLiteral("x\";touch PWNED;\"y")},
        {"single quotes", QStringLiteral("x';touch PWNED;'y")},
        {"substitution", QStringLiteral("a$(touch $PWN)b")},
        {"back quotes", QStringLiteral("a`touch PWNED`b")},
        {"backslashes", QStringLiteral("a\\\"b\\")},
        {"braces and parentheses", QStringLiteral("}{)(")},
        {"option", QStringLiteral("-rf")},
        {"non-ASCII", QStringLiteral("Ü ñ 日本")},
        {"long", QString(400, u'x') + QStringLiteral("$(touch PWNED)")},
    };
    return list;
}

// Decides which names the "single quotes in a parameter's default" row must accept. For example,
// "hello" and "-rf" pass, but "Ü ñ 日本" fails because of its spaces. An empty name passes, since
// all_of over no characters is true.
bool plainName(const QString& name) {
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        // Every character from 0x80 up counts as plain, whatever it is, so any non-ASCII text
        // passes this check.
        return c.unicode() >= 0x80 || c.isLetterOrNumber() || QStringView(u"_-./,:+@%").contains(c);
    });
}

// Turns the record file back into one argument list per rec call. Each record starts with its
// count, which says where the next record begins. For example, the fields "2","a","b","1","c" give
// {a,b} and {c}.
QList<QByteArrayList> readRecords(const QByteArray& bytes) {
    QByteArrayList fields = bytes.split('\0');
    // The final NUL leaves one empty field after it, and dropping it keeps the loop from reading
    // that field as a count. Empty input splits into a single empty field, which is dropped, so
    // the result is no records.
    fields.removeLast(); // after the last NUL
    QList<QByteArrayList> records;
    for (qsizetype i = 0; i < fields.size();) {
        // A field that is not a number reads as 0, so it becomes an empty record and the loop
        // still moves forward by one.
        const qsizetype count = fields[i].toLongLong();
        // mid stops at the list's end, so a cut-off last record comes out shorter instead of
        // reading past the fields.
        records.append(fields.mid(i + 1, count));
        i += 1 + count;
    }
    return records;
}

// The context a layout is expanded with. Only the fourth path entry carries the name under test;
// the other entries stay fixed for every row.
BatchContext contextFor(const QString& fileName) {
    BatchContext context;
    context.paths = {QStringLiteral("/base"), QStringLiteral("/in"), QStringLiteral("c"), fileName,
                     QStringLiteral("/dest")};
    context.Version = runwrightVersion();
    return context;
}

// What a written script did in one shell.
struct ShellRun {
    // One entry per run of the recorder, each holding that call's arguments in order.
    QList<QByteArrayList> records;
    // Standard output, which hereDocumentEnd searches for the body line that must be printed
    // rather than run.
    QByteArray output;
    bool commandRan = false; // the marker file a hostile name's command makes
};

// Uses a fresh temporary directory as the script's working directory and as the home of the
// recorder, the script and the record file. If the recorder cannot be written or made executable,
// an empty run is returned, and any comparison expecting records then fails.
ShellRun runScript(const QStringList& lines, const QStringList& shell) {
    QTemporaryDir dir;
    ShellRun run;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString rec = bin + QStringLiteral("/rec");
    if (!test::writeAll(rec, recorder) ||
        !QFile::setPermissions(rec, QFile::permissions(rec) | QFile::ExeOwner))
        return run;
    const QString script = dir.filePath(QStringLiteral("compile.sh"));
    test::writeAll(script, ScriptBytes(lines, "\n"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // RECORD tells the recorder where to append. PWN lets the "substitution" name create PWNED
    // without spelling the file name out.
    environment.insert(QStringLiteral("RECORD"), dir.filePath(QStringLiteral("record")));
    environment.insert(QStringLiteral("PWN"), QStringLiteral("PWNED"));
    // The recorder's directory goes ahead of the inherited PATH, so a plain rec command in a
    // layout resolves to it.
    environment.insert(QStringLiteral("PATH"),
                       bin + u':' + environment.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    // Gives the script an empty standard input, so a command that reads it ends at once instead of
    // waiting until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    // Arguments are the shell's own options, such as --posix or busybox's sh, and then the script
    // path.
    process.start(shell.front(), shell.mid(1) << script);
    // Waits at most 20 seconds. Whatever the script recorded or created by then is what the run
    // reports.
    process.waitForFinished(20000);
    run.output = process.readAllStandardOutput();
    run.records = readRecords(test::readAll(dir.filePath(QStringLiteral("record"))));
    run.commandRan = QFile::exists(dir.filePath(QStringLiteral("PWNED")));
    return run;
}

} // namespace

// Each x_data slot builds a table, and QtTest runs the slot of the same name once per row.
class TestShellQuoting : public QObject {
    Q_OBJECT

private slots:
    // A failure here stops the whole run before any test slot, so no row runs under a shell that
    // is not installed.
    void initTestCase() {
        for (const ShellCommand& shell : shells()) {
            QVERIFY2(!QStandardPaths::findExecutable(shell.program.front()).isEmpty(),
                     qPrintable(shell.program.front() +
                                QStringLiteral(" is not installed; scripts/setup.sh installs it")));
        }
    }

    // The constructs a reviewer found the quoting lost in. "@" in an expected argument stands
    // for the name; "written" is when the script must be written (otherwise it must be refused).
    void constructs_data() {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shell");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("arguments");
        // written says for which names a script must be produced: every name, only those plainName
        // accepts, or none.
        struct Row {
            const char* label;
            QStringList layout;
            QStringList arguments; // "~" stands for the name with its blanks gone
            enum { Always, PlainOnly, Never } written;
        };
        const QList<Row> rows{
            {"arithmetic shift before the value",
             {QStringLiteral("n=$((1<<2)); rec \"$FileName\"")},
             {QStringLiteral("@")},
             Row::Always},
            {"arithmetic shift in quotes",
             {QStringLiteral("rec \"$((1 << 2))\" \"$FileName\"")},
             {QStringLiteral("4"), QStringLiteral("@")},
             Row::Always},
            {"hash inside back quotes",
             {QStringLiteral("rec \"`#`\" $FileName")},
             {QString(), QStringLiteral("@")},
             Row::Always},
            {"case pattern inside $()",
             {QStringLiteral("rec \"$(case x in x) printf %s $FileName;; esac)\"")},
             {QStringLiteral("@")},
             Row::Always},
            {"nested back quotes",
             {QStringLiteral("rec \"`printf %s \\`printf %s $FileName\\``\"")},
             {QStringLiteral("~")}, // the inner result is split: the template's own doing
             Row::Always},
            {"single quotes in a parameter's default",
             {QStringLiteral("rec \"${UNSET:-'$FileName'}\"")},
             {QStringLiteral("'@'")},
             Row::PlainOnly},
            {"hash in a parameter's default",
             {QStringLiteral("rec \"${UNSET:- #$FileName}\"")},
             {QStringLiteral(" #@")},
             Row::Always},
            {"a line above that bash reads its own way",
             {QStringLiteral("echo \"${UNSET:-'}\""), QStringLiteral("rec $FileName")},
             {QStringLiteral("@")},
             Row::Never},
            {"eval",
             {QStringLiteral("eval \"set -- $FileName\"; rec \"$@\"")},
             {QStringLiteral("@")},
             Row::Always},
        };
        // One row per layout, name and shell. With the 9 layouts, 12 names and 4 shells that is
        // 432 rows.
        for (const Row& row : rows) {
            for (const auto& [nameLabel, name] : names()) {
                const bool written = row.written == Row::Always ||
                                     (row.written == Row::PlainOnly && plainName(name));
                // "~" removes the name's blanks, so "Ü ñ 日本" becomes "Üñ日本". Any "@" is replaced
                // by the name, so with "hello", "'@'" becomes "'hello'".
                QStringList arguments;
                for (const QString& argument : row.arguments)
                    arguments << (argument == u"~" ? QString(name).remove(u' ')
                                                   : QString(argument).replace(u'@', name));
                for (const ShellCommand& shell : shells()) {
                    QTest::addRow("%s, %s, %s", row.label, nameLabel, shell.label)
                        << row.layout << name << shell.program << written << arguments;
                }
            }
        }
    }

    // Expands the layout with the name and checks that it was refused or written as the row
    // expects. Written scripts are then run once under the row's shell.
    void constructs() {
        QFETCH(QStringList, layout);
        QFETCH(QString, name);
        QFETCH(QStringList, shell);
        QFETCH(bool, written);
        QFETCH(QStringList, arguments);
        ScriptRefusal refusal;
        const QStringList lines = FullScriptLines(layout, contextFor(name), &refusal);
        QCOMPARE(refusal.refused(), !written);
        if (!written) {
            // The refusal names the layout line the value is on, and why.
            QCOMPARE(refusal.line, layout.size() - 1);
            QVERIFY(!refusal.reason.isEmpty());
            return;
        }
        const ShellRun run = runScript(lines, shell);
        // The failure message prints the whole written script, so a name that ran shows the lines
        // that let it.
        QVERIFY2(!run.commandRan, qPrintable(lines.join(u'\n')));
        QByteArrayList expected;
        for (const QString& argument : arguments)
            expected << argument.toUtf8();
        // The script must call rec exactly once, and each argument must arrive as exactly the
        // UTF-8 bytes given.
        QCOMPARE(run.records, QList<QByteArrayList>{expected});
    }

    // Places where no writing keeps a value a plain word, or where the reading is not sure: the
    // script is refused even for a plain name, and the reason names the construct.
    void refusedPlaces_data() {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("reason");
        QTest::newRow("arithmetic") << QStringList{QStringLiteral("rec $(( $FileName + 1 ))")}
                                    << QStringLiteral("arithmetic expression");
        QTest::newRow("bash's arithmetic command")
            << QStringList{QStringLiteral("(( n = $FileName ))")}
            << QStringLiteral("arithmetic expression");
        QTest::newRow("here-document delimiter")
            << QStringList{QStringLiteral("cat <<$FileName"), QStringLiteral("x"),
                           QStringLiteral("hello")}
            << QStringLiteral("delimiter word of a here-document");
        QTest::newRow("descriptor")
            << QStringList{QStringLiteral("rec 2>&$FileName")} << QStringLiteral("file descriptor");
        QTest::newRow("bash substring") << QStringList{QStringLiteral("rec \"${x:$FileName}\"")}
                                        << QStringLiteral("bash's own");
        QTest::newRow("after an alias")
            << QStringList{QStringLiteral("alias x=y"), QStringLiteral("rec $FileName")}
            << QStringLiteral("alias definition");
        QTest::newRow("after a $ in a here-document")
            << QStringList{QStringLiteral("cat <<E"), QStringLiteral("$$FileName"),
                           QStringLiteral("E")}
            << QStringLiteral("here-document");
    }

    void refusedPlaces() {
        QFETCH(QStringList, layout);
        QFETCH(QString, reason);
        ScriptRefusal refusal;
        // Only "hello" is tried, so each refusal here comes from where the value sits, not from
        // its characters.
        FullScriptLines(layout, contextFor(QStringLiteral("hello")), &refusal);
        QVERIFY(refusal.refused());
        // The reason only has to contain the phrase. The full reason is printed when it does not.
        QVERIFY2(refusal.reason.contains(reason), qPrintable(refusal.reason));
    }

    // A value written into a here-document's body cannot make the line that ends it: the rest of
    // the body would run as commands.
    void hereDocumentEnd_data() {
        // A value that completes the delimiter line must be refused. With <<-, leading tabs are
        // stripped, so a tab before END still counts. In part, "E" plus "ND" spells END, while
        // "NDS" spells ENDS and is harmless. Names whose line cannot equal the delimiter are
        // written.
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        const QStringList quoted{QStringLiteral("cat <<'END'"), QStringLiteral("$FileName"),
                                 QStringLiteral("touch PWNED"), QStringLiteral("END")};
        const QStringList tabs{QStringLiteral("cat <<-END"), QStringLiteral("\t$FileName"),
                               QStringLiteral("touch PWNED"), QStringLiteral("END")};
        const QStringList part{QStringLiteral("cat <<END"), QStringLiteral("E$FileName"),
                               QStringLiteral("touch PWNED"), QStringLiteral("END")};
        QTest::newRow("the delimiter") << quoted << QStringLiteral("END") << false;
        QTest::newRow("with a blank after it") << quoted << QStringLiteral("END ") << true;
        QTest::newRow("a line break before it") << quoted << QStringLiteral("x\nEND") << true;
        QTest::newRow("after tabs that <<- takes away") << tabs << QStringLiteral("END") << false;
        QTest::newRow("with a tab of its own, <<-") << tabs << QStringLiteral("\tx") << false;
        QTest::newRow("its end after the template's start")
            << part << QStringLiteral("ND") << false;
        QTest::newRow("another name") << part << QStringLiteral("NDS") << true;
    }

    void hereDocumentEnd() {
        QFETCH(QStringList, layout);
        QFETCH(QString, name);
        QFETCH(bool, written);
        ScriptRefusal refusal;
        const QStringList lines = FullScriptLines(layout, contextFor(name), &refusal);
        QCOMPARE(refusal.refused(), !written);
        if (!written) {
            // Index 1 is the body line holding the value, counting from zero.
            QCOMPARE(refusal.line, 1);
            return;
        }
        // Written rows try all four shells inside one test. constructs, by contrast, spreads
        // shells over separate rows.
        for (const ShellCommand& shell : shells()) {
            const ShellRun run = runScript(lines, shell.program);
            QVERIFY2(!run.commandRan, shell.label);
            // The body line must reach cat's output. That shows it stayed data and the
            // here-document ended at the template's own END.
            QVERIFY2(run.output.contains("touch PWNED\n"), shell.label);
        }
    }

    // Text that eval, sh -c, bash -c, su -c or ssh hands to a shell is parsed twice: the value
    // is quoted for both readings, or refused where the first reading's result is not known.
    void parsedTwice_data() {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<bool>("written");
        QTest::newRow("eval, one word")
            << QStringList{QStringLiteral("eval rec \"$FileName\"")} << true;
        QTest::newRow("eval, its words joined")
            << QStringList{QStringLiteral("eval rec 'a b' $FileName")} << true;
        QTest::newRow("sh -c in single quotes")
            << QStringList{QStringLiteral("sh -c 'rec \"$FileName\"'")} << true;
        QTest::newRow("bash -ec in double quotes")
            << QStringList{QStringLiteral("bash -ec \"rec '$FileName'\"")} << true;
        QTest::newRow("through a wrapper")
            << QStringList{QStringLiteral("env A=1 nice -n 1 sh -c \"rec $FileName\"")} << true;
        // Stand-ins for su and ssh that parse their command text as the real ones do.
        QTest::newRow("su -c") << QStringList{QStringLiteral("su() { sh -c \"$2\"; }"),
                                              QStringLiteral("su -c \"rec $FileName\" nobody")}
                               << true;
        // The function drops the host argument and runs the remaining words, joined by spaces,
        // through sh -c, so the command text is parsed a second time.
        QTest::newRow("ssh") << QStringList{QStringLiteral("ssh() { shift; sh -c \"$*\"; }"),
                                            QStringLiteral("ssh host rec \"$FileName\"")}
                             << true;
        // The run-time value of SHELL_COMMAND decides how the second parse reads the name, so it
        // cannot be quoted in advance.
        QTest::newRow("after text known only at run time")
            << QStringList{QStringLiteral("eval \"$SHELL_COMMAND $FileName\"")} << false;
        QTest::newRow("inside a substitution that is parsed again")
            << QStringList{QStringLiteral("eval \"$(printf %s \"$FileName\")\"")} << false;
    }

    // Each layout is checked against every name, but runs only under dash.
    void parsedTwice() {
        QFETCH(QStringList, layout);
        QFETCH(bool, written);
        for (const auto& [label, name] : names()) {
            ScriptRefusal refusal;
            const QStringList lines = FullScriptLines(layout, contextFor(name), &refusal);
            QVERIFY2(refusal.refused() == !written, label);
            if (!written)
                continue;
            const ShellRun run = runScript(lines, {QStringLiteral("dash")});
            QVERIFY2(!run.commandRan, label);
            QByteArrayList expected;
            // In this row, 'a b' becomes two words once eval reparses its joined text, so two
            // arguments come before the name.
            if (QTest::currentDataTag() == QByteArrayLiteral("eval, its words joined"))
                expected << "a"
                         << "b"; // eval joins its words; its parse splits them again
            expected << name.toUtf8();
            QCOMPARE(run.records, QList<QByteArrayList>{expected});
        }
    }
};

// Generates main without a GUI application object, which is enough for QProcess and file checks.
QTEST_GUILESS_MAIN(TestShellQuoting)
#include "tst_shell_quoting.moc"

// The run of a script: real shells, real tools, real process groups.

#include "runwright/core/run/ConsoleRun.h"
#include "runwright/core/run/ScriptMarkers.h"
#include "runwright/core/run/ScriptRun.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace rw::run;

namespace {

// "1" where a marker may go, "0" where not, one character per line start and one for the end.
QString placesText(const QList<bool>& places) {
    // Appends the characters in the order MarkerPlaces returns its places, so the first character
    // stands for the first line start and the last one for the end of the script.
    QString text;
    for (const bool place : places)
        text += place ? u'1' : u'0';
    return text;
}

// Output and exit status of a script run by sh.
struct ShellResult {
    QByteArray output;
    int status = -1;
};

// Merges stderr into stdout so that messages and output keep their order in one stream, as they do
// for the run being compared. The wait is bounded at 20 s, and the result holds whatever was read
// by then.
ShellResult runShell(const QStringList& arguments) {
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    // With the null device as stdin, a tool that reads its input sees end of file at once instead
    // of waiting on the test's own stdin.
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("/bin/sh"), arguments);
    shell.waitForFinished(20000);
    return {shell.readAll(), shell.exitCode()};
}

// A small tmpfs mounted for a test and unmounted when it ends; needs root.
class SmallTmpfs {
public:
    // Creates the folder, then mounts a tmpfs of 256 KiB and 64 inodes on it. mounted is true only
    // if mount finished within 10 s with status 0; problem keeps mount's merged output for the
    // skip message.
    explicit SmallTmpfs(const QString& path)
        : folder(path) {
        QDir().mkpath(path);
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=256k,nr_inodes=64"), QStringLiteral("tmpfs"), path});
        mounted = mount.waitForFinished(10000) && mount.exitCode() == 0;
        problem = QString::fromLocal8Bit(mount.readAll()).trimmed();
    }
    ~SmallTmpfs() {
        // With -l the unmount is lazy, so it still detaches the mount while a file on it is open.
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
    }
    // Copying is deleted so that only one object ever unmounts the folder.
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    // Writes until the data no longer fit, and with inodesToo makes files until none can be made.
    void fill(bool inodesToo) const {
        QFile data(folder + QStringLiteral("/fill"));
        if (data.open(QIODevice::WriteOnly)) {
            const QByteArray block(4096, 'f');
            // The flush matters because QFile buffers writes. A write into the buffer can report
            // the full size even when the file system has no room left.
            while (data.write(block) == block.size() && data.flush()) {
            }
        }
        for (int k = 0; inodesToo && QDir().mkdir(folder + QStringLiteral("/i%1").arg(k)); ++k) {
        }
    }

    QString folder;
    bool mounted = false;
    QString problem;
};

} // namespace

// Runs real scripts with /bin/sh through ScriptRun and RunOnConsole, comparing them with plain sh
// and checking stage states, result texts, stopping and clean-up.
class TestRun : public QObject {
    Q_OBJECT

private:
    // Holds each test's scripts and pid files. A name reused by a later data row overwrites the
    // earlier row's file.
    QTemporaryDir dir;
    // Writes text to the file called name in dir, replacing any earlier content, and returns the
    // full path.
    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        rw::test::writeAll(path, text);
        return path;
    }

    // Runs the script to its end and returns the run's collected output.
    QByteArray runToEnd(ScriptRun& run, const RunPlan& plan, int timeout = 20000) {
        QByteArray out;
        // The lambda is connected before start so that no early output is missed. It captures out
        // by reference, which is why it is disconnected below before out goes out of scope.
        connect(&run, &ScriptRun::output, this, [&out](const QByteArray& bytes) { out += bytes; });
        QSignalSpy finished(&run, &ScriptRun::finished);
        // If start refuses the plan, nothing is awaited and the output stays empty.
        if (run.start(plan))
            finished.wait(timeout);
        disconnect(&run, &ScriptRun::output, this, nullptr);
        return out;
    }

    // The run folders of this process in the temporary folder.
    static QStringList runFolders() {
        // Only folders named with this process's pid count, so runs by other processes at the same
        // time do not disturb the check. Hidden entries are included.
        return QDir::temp().entryList(
            {QStringLiteral("runwright-run-%1-*").arg(QCoreApplication::applicationPid())},
            QDir::Dirs | QDir::Hidden);
    }

    // Keeps the first word of each stage's state text and joins the words with commas. For
    // example, "failed (exit status 3)" becomes "failed", and three stages give a text such as
    // done,failed,not.
    static QString states(const QList<StageStatus>& stages) {
        QStringList words;
        for (const StageStatus& stage : stages)
            words << StageStateText(stage.state, stage.exitStatus, 0).section(u' ', 0, 0);
        return words.join(u',');
    }

private slots:
    // Each places text has one character per line start plus one for the end. For example, "a
    // \\\nb\nc\n" has three lines and so four characters. The line after the backslash
    // continuation is no place for a marker, which gives 1011.
    void places_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("places");
        QTest::newRow("plain lines") << QByteArray("a\nb\nc\n") << "1111";
        // Two lines without a final line end still give three places: two line starts and the end.
        QTest::newRow("no final line end") << QByteArray("a\nb") << "111";
        QTest::newRow("empty") << QByteArray() << "1";
        QTest::newRow("continued line") << QByteArray("a \\\nb\nc\n") << "1011";
        QTest::newRow("trailing &&") << QByteArray("a &&\nb\nc\n") << "1011";
        QTest::newRow("trailing pipe") << QByteArray("a |\nb\nc\n") << "1011";
        QTest::newRow("quote over lines") << QByteArray("echo 'x\ny' \"p\nq\"\nz\n") << "10011";
        QTest::newRow("substitution over lines") << QByteArray("x=$(a\nb)\nz\n") << "1011";
        QTest::newRow("if over lines") << QByteArray("if a; then\nb\nfi\nc\n") << "10011";
        QTest::newRow("loop over lines")
            << QByteArray("for i in a b\ndo\necho $i\ndone\nz\n") << "100011";
        QTest::newRow("case over lines")
            << QByteArray("case $x in\na|b) c;;\n(d) e ;;\nesac\nf\n") << "100011";
        QTest::newRow("function over lines") << QByteArray("f()\n{\necho\n}\ng\n") << "100011";
        QTest::newRow("one-line function and loop")
            << QByteArray("im() { n=$#; while [ \"$n\" -gt 0 ]; do case $1 in -a|-b) shift 3;; "
                          "*) set -- \"$@\" \"$1\" ;; esac; n=$((n - 1)); done; \"$t\" \"$@\"; }\n"
                          "im x\n")
            << "111";
        QTest::newRow("here-document") << QByteArray("cat <<EOF\nx\nEOF\ny\n") << "10011";
        QTest::newRow("here-document, quoted, tabs")
            << QByteArray("cat <<-'E' >f\n\tx\n\tE\ny\n") << "10011";
        QTest::newRow("shift is no here-document") << QByteArray("echo $((1<<2))\nb\n") << "111";
        QTest::newRow("reserved words as arguments")
            << QByteArray("echo if done fi }\necho \"compile: done\"\nb\n") << "1111";
        QTest::newRow("comment with a quote") << QByteArray("# it's\nb # \"\nc\n") << "1111";
        QTest::newRow("subshell over lines") << QByteArray("(a\nb) && c\nd\n") << "1011";
        // From a stray closer on, every later place is 0, including the end.
        QTest::newRow("stray closer ends the places") << QByteArray("a )\nb\nc\n") << "1000";
        // Where the shells read a line differently, or the reading cannot be sure, no marker.
        QTest::newRow("bash's quotes in a parameter's default")
            << QByteArray("echo \"${x:-'}\"\necho 'a\nb'\nc\n") << "10000";
        QTest::newRow("apostrophe in a comment inside $()")
            << QByteArray("x=$(\necho a # it's\n)\necho 'q\nr'\ns\n") << "1001011";
        QTest::newRow("case pattern inside $()")
            << QByteArray("x=$(case a in a) echo;; esac\n)\necho 'q\nr'\n") << "10101";
        QTest::newRow("here-document started by an alias")
            << QByteArray("alias h='cat <<E'\nh\nx\nE\ny\n") << "100000";
        QTest::newRow("arithmetic command in bash, subshells in sh")
            << QByteArray("((x = 1 << 2))\ny\n") << "100";
        // The line that turns tracing on may still take a marker before it, but no line after it
        // can, and neither can the end.
        QTest::newRow("tracing turned on: the marks would show")
            << QByteArray("echo a\nset -ex\necho b\nc\n") << "11000";
        QTest::newRow("options that show nothing") << QByteArray("set -eu\necho b\n") << "111";
        // Redefining printf leaves markers only up to and including the line that defines it.
        QTest::newRow("printf of the script's own: the marks use printf")
            << QByteArray("echo a\nprintf() { echo p; }\necho b\n") << "1100";
        QTest::newRow("the C example")
            << QByteArray("echo \"Runwright 2: hello.c\" > \"/w/hello.log\"\n"
                          "\"/usr/bin/gcc\" -O2 -o \"/w/hello\" \"/w/hello.c\" >> \"/w/hello.log\" "
                          "2>&1 && echo \"compile: done\" >> \"/w/hello.log\"\n"
                          "nohup '/p/RWLV' \"/w/hello.log\" > /dev/null 2>&1 &\n")
            << "1111";
    }

    // Checks the count first, so a row with the wrong number of characters fails on its length
    // rather than on a harder-to-read text comparison.
    void places() {
        QFETCH(QByteArray, script);
        QFETCH(QString, places);
        QCOMPARE(ScriptLineCount(script) + 1, places.size());
        QCOMPARE(placesText(MarkerPlaces(script)), places);
    }

    // The marked script does what the script does: same output, same status, also under -e.
    void markedScriptBehavesAlike_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("errexit");
        // Covers a here-document that expands $HOME, a function over lines, a loop, a case, a
        // quote over two lines with a continuation, and set -e switched on midway with failing
        // lists after it.
        const QByteArray tricky =
            "echo one\nfalse && echo no\necho status $?\ncat <<EOF\nkeep $HOME\n  lines\nEOF\n"
            "f()\n{\n  echo in f \"$@\"\n}\nf a b\nfor i in 1 2\ndo\n echo $i\ndone\n"
            "case x in\n x|y) echo matched;;\nesac\necho 'two\nlines' \\\n  continued\n"
            "set -e\nfalse || true\nfalse && echo no\necho after $?\n";
        QTest::newRow("plain") << tricky << false;
        QTest::newRow("errexit") << tricky << true;
        // Under -e, sh stops at the failing sh -c, so both shells must end with status 4.
        QTest::newRow("ends in failure") << QByteArray("echo a\nsh -c 'exit 4'\n") << true;
        QTest::newRow("dollar zero") << QByteArray("echo \"$0\" $#\n") << false;
        QTest::newRow("apostrophe in a comment inside $()")
            << QByteArray("x=$(\necho a # it's\n)\necho \"$x\"\necho 'q\nr'\n") << false;
    }

    // Runs the script once directly and once by sourcing its marked copy with sh -c. The script's
    // path is passed as $0, so the "dollar zero" row prints the same name with $# at 0 in both
    // runs. Under errexit both runs get -e.
    void markedScriptBehavesAlike() {
        QFETCH(QByteArray, script);
        QFETCH(bool, errexit);
        const QString path = write(QStringLiteral("alike.sh"), script);
        // With /dev/null as the mark target, only the script's own output is compared.
        const MarkedScript marked = MarkScript(script, "rw_mark_test", "/dev/null");
        const QString markedPath = write(QStringLiteral("alike.marked"), marked.text);
        QStringList direct{path};
        QStringList viaMarks{QStringLiteral("-c"), QStringLiteral(". '%1'").arg(markedPath), path};
        if (errexit) {
            direct.prepend(QStringLiteral("-e"));
            viaMarks.prepend(QStringLiteral("-e"));
        }
        const ShellResult expected = runShell(direct);
        const ShellResult actual = runShell(viaMarks);
        QCOMPARE(actual.output, expected.output);
        QCOMPARE(actual.status, expected.status);
        // Every script here has more than one line, so the marked copy must hold at least two
        // marks.
        QVERIFY(marked.marks.size() > 1 || ScriptLineCount(script) == 1);
    }

    // A run does what "sh compile.sh" does: the same output, messages naming the script and its
    // own line numbers, and the same status, whatever the script does to IFS.
    void runDoesWhatShDoes_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("errexit");
        QTest::addColumn<int>("status");
        // The last command, false, gives status 1 while IFS holds the digit 1. The run must still
        // report exactly 1 and print a and b.
        QTest::newRow("IFS holding the status's digit")
            << QByteArray("echo a\nIFS=1\necho b\nfalse\n") << false << 1;
        QTest::newRow("a message with the script's name and line")
            << QByteArray("echo a\necho b\nrw_no_such_command\n") << false << 127;
        // Stopping at the first failure is sh -e, no more and no less.
        QTest::newRow("-e: a negated command goes on")
            << QByteArray("echo a\n! true\necho after\n") << true << 0;
        QTest::newRow("-e: a failed && list goes on")
            << QByteArray("false && echo no\necho after $?\n") << true << 0;
        QTest::newRow("-e: a failed list at the end is the status")
            << QByteArray("echo a\nfalse && echo no\n") << true << 1;
        QTest::newRow("-e: a failed command stops, its message names its line")
            << QByteArray("echo a\n\nrw_no_such_command\necho never\n") << true << 127;
        // Where a mark could become data, or show, none is placed.
        QTest::newRow("bash's quotes in a parameter's default")
            << QByteArray(": \"${UNSET:-'}\"\necho 'a\nb'\necho c\n") << false << 0;
        QTest::newRow("here-document started by an alias")
            << QByteArray("alias h='cat <<E'\nh\nx\nE\necho y\n") << false << 0;
        QTest::newRow("tracing") << QByteArray("echo a\nset -x\necho b\nfalse\necho c\n") << false
                                 << 0;
        // What one argument cannot carry: the script itself is read by the shell.
        QTest::newRow("too long for one argument")
            << "# " + QByteArray(110 * 1024, 'x') + "\necho a\nrw_no_such_command\n"
            << false << 127;
        QTest::newRow("bytes that are not text")
            << QByteArray("echo '\xff\xfe'\nrw_no_such_command\n") << false << 127;
        // The constructs of the script writer's fuzzing, each followed by a line number and a
        // message that names a line.
        const char* const constructs[][2] = {
            {"if", "if true; then rec a; fi"},
            {"braces", "{ rec a; }"},
            {"subshell", "( rec a )"},
            {"case", "case x in x) rec a;; esac"},
            {"while", "while :; do rec a; break; done"},
            {"for", "for i in 1; do rec a; done"},
            {"and list", "true && rec a"},
            {"pipe into braces over lines", ": | { rec a\n}"},
            {"if over lines", "if true\nthen\nrec a\nfi"},
            {"function over lines", "f() {\nrec a\n}\nf"},
            {"apostrophe in a comment inside $()", "x=$(\nrec a # it's\n)\necho \"$x\""},
            {"quoted here-document", "rec - <<'E'\na $HOME b\nE\n:"},
            {"here-document", "cat <<E\na ${UNSET:-'x'} b\nE\n:"},
            {"comment", "rec a # $x\n:"},
            {"comment with a back quote", "# $x `\n:"},
            {"arithmetic", "n=$((1<<2)); rec \"$n\""},
            {"nested back quotes", "x=`echo \\`echo y\\``; rec \"$x\""},
            {"case inside $()", "y=$(case a in a) echo z;; esac); rec \"$y\""},
            {"here-document that is read away", "cat >/dev/null <<'E'\nbody \"'\nE"},
            {"parameter forms", ": ${#UNSET} ${HOME%%/*}"},
            {"function with a case", "g() { case $1 in (a) rec in g;; esac; }\ng a"},
            {"eval", "eval 'rec \"a b\"'"},
        };
        // Each pair unpacks into the row name and the construct text, which is joined between the
        // fixed lines.
        for (const auto& [name, construct] : constructs)
            QTest::newRow(name) << "rec() { printf '<%s>' \"$@\"; echo; }\necho start\n" +
                                       QByteArray(construct) +
                                       "\necho \"at $LINENO\"\nrw_no_such_command\n"
                                << false << 127;
    }

    // Plain sh is the reference. The run must produce byte-identical merged output, including sh's
    // messages with the script's name and line numbers, and the same exit status.
    void runDoesWhatShDoes() {
        QFETCH(QByteArray, script);
        QFETCH(bool, errexit);
        QFETCH(int, status);
        const QString path = write(QStringLiteral("alike.sh"), script);
        const ShellResult expected =
            runShell(errexit ? QStringList{QStringLiteral("-e"), path} : QStringList{path});
        QCOMPARE(expected.status, status);
        RunPlan plan;
        plan.scriptPath = path;
        plan.stopAtFirstFailure = errexit;
        plan.stageNames = rw::test::L({"all"});
        // One entry per script line, all in stage 0, so the single stage "all" covers the whole
        // script.
        plan.lineStages = QList<int>(ScriptLineCount(script), 0);
        ScriptRun run;
        QCOMPARE(runToEnd(run, plan), expected.output);
        QCOMPARE(run.exitStatus(), status);
        // The stage's state may be less precise where no marks went, never wrong.
        QVERIFY2(run.stages()[0].state == StageState::Done ||
                     run.stages()[0].state == StageState::Failed,
                 qPrintable(states(run.stages())));
    }

    // Times are given to one decimal place: 3240 ms shows as 3.2 s and 60 ms as 0.1 s. A nonzero
    // signal is shown instead of the status, so 137 with signal 9 reads "signal 9". A stopped run
    // shows neither.
    void resultTexts_data() {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("signal");
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("finished") << int(Outcome::Finished) << 0 << 0 << qint64(12400)
                                  << "Finished in 12.4 s";
        QTest::newRow("failed") << int(Outcome::Failed) << 1 << 0 << qint64(3240)
                                << "Failed (exit status 1) after 3.2 s";
        QTest::newRow("signal") << int(Outcome::Failed) << 137 << 9 << qint64(60)
                                << "Failed (signal 9) after 0.1 s";
        QTest::newRow("stopped") << int(Outcome::Stopped) << 143 << 15 << qint64(5000)
                                 << "Stopped after 5.0 s";
    }

    void resultTexts() {
        QFETCH(int, outcome);
        QFETCH(int, status);
        QFETCH(int, signal);
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        // A locale with a decimal comma must not leak into the texts.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ResultText(Outcome(outcome), status, signal, milliseconds), text);
        // Restores the C locale for the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    void chainSucceeds() {
        const QString script =
            write(QStringLiteral("ok.sh"),
                  "echo start\nsleep 0.2; echo first stage\nprintf 'second stage\\n' >&2\n"
                  "echo third; sleep 0.1\necho end\n");
        RunPlan plan;
        plan.scriptPath = script;
        plan.stageNames = rw::test::L({"first", "second", "third"});
        plan.lineStages = {-1, 0, 1, 2, -1};
        ScriptRun run;
        QSignalSpy changed(&run, &ScriptRun::stageChanged);
        const QByteArray out = runToEnd(run, plan);
        // printf's stderr line appears in its place among the stdout lines, so the streams are
        // merged in order.
        QCOMPARE(out, QByteArray("start\nfirst stage\nsecond stage\nthird\nend\n"));
        QCOMPARE(run.outcome(), Outcome::Finished);
        QCOMPARE(run.exitStatus(), 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^Finished in \\d+\\.\\d s$"))
                     .match(run.resultText())
                     .hasMatch(),
                 qPrintable(run.resultText()));
        QCOMPARE(states(run.stages()), QStringLiteral("done,done,done"));
        QVERIFY(run.stages()[0].milliseconds >= 100);
        QVERIFY(run.elapsed() >= run.stages()[0].milliseconds);
        QVERIFY(changed.count() >= 6); // each stage started and ended
        // The run's temporary folder must be gone once finished has been emitted.
        QCOMPARE(runFolders(), QStringList());
    }

    // The second stage fails; stopping at the first failure stops where sh -e stops, which a
    // failed "tool && echo done" line does not.
    void secondStageFails_data() {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<bool>("stopAtFailure");
        QTest::addColumn<QString>("stages");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        // inList fails inside an && list, which -e does not stop at. alone fails as a plain
        // command, which -e does stop at.
        const QByteArray inList("sh -c 'exit 3' && echo no");
        const QByteArray alone("sh -c 'exit 3'");
        // Without stopping, the strip stage fails with 3 but pack still runs, and the script ends
        // with status 0 from "echo three".
        QTest::newRow("every line runs")
            << inList << false << "done,failed,done" << QByteArray("one\nthree\n") << 0;
        QTest::newRow("stop at the first failure")
            << alone << true << "done,failed,not" << QByteArray("one\n") << 3;
        QTest::newRow("stop at the first failure, a failed list goes on")
            << inList << true << "done,failed,done" << QByteArray("one\nthree\n") << 0;
    }

    void secondStageFails() {
        QFETCH(QByteArray, failing);
        QFETCH(bool, stopAtFailure);
        QFETCH(QString, stages);
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        const QString script =
            write(QStringLiteral("fails.sh"), "echo one\n" + failing + "\necho three\n");
        RunPlan plan;
        plan.scriptPath = script;
        plan.stageNames = rw::test::L({"compile", "strip", "pack"});
        plan.lineStages = {0, 1, 2};
        plan.stopAtFirstFailure = stopAtFailure;
        ScriptRun run;
        QCOMPARE(runToEnd(run, plan), output);
        QCOMPARE(states(run.stages()), stages);
        // In every row, the strip stage keeps status 3 from the failing sh -c within its line.
        QCOMPARE(run.stages()[1].exitStatus, 3);
        QCOMPARE(StageStateText(run.stages()[1].state, 3, 0),
                 QStringLiteral("failed (exit status 3)"));
        QCOMPARE(run.exitStatus(), status);
        QCOMPARE(run.outcome(), status == 0 ? Outcome::Finished : Outcome::Failed);
        if (status != 0)
            QVERIFY(run.resultText().startsWith(QStringLiteral("Failed (exit status 3) after ")));
        else // the script ended well, its failed stage is not hidden
            QVERIFY2(run.resultText().startsWith(QStringLiteral("Finished in ")) &&
                         run.resultText().endsWith(QStringLiteral(" s; 1 stage failed")),
                     qPrintable(run.resultText()));
    }

    // Stop ends the whole group: a tool that ignores SIGTERM and one with children of its own.
    void stopEndsTheGroup() {
        const QString script = write(
            QStringLiteral("hang.sh"),
            "echo started\n"
            "sh -c 'trap \"\" TERM; while :; do sleep 1; done' & sh -c 'sleep 60 & sleep 60 & "
            "wait'\n"
            "echo never\n");
        RunPlan plan;
        plan.scriptPath = script;
        plan.stageNames = rw::test::L({"hang", "after"});
        plan.lineStages = {-1, 0, 1};
        ScriptRun run;
        // A short kill delay keeps the end of the run well inside the 15 s wait, even though one
        // tool ignores SIGTERM.
        run.setKillDelay(1000);
        QByteArray out;
        connect(&run, &ScriptRun::output, this, [&out](const QByteArray& bytes) { out += bytes; });
        QSignalSpy finished(&run, &ScriptRun::finished);
        QVERIFY(run.start(plan));
        // Watches the run's process group from outside the run, so the check after stop does not
        // depend on the run's own view of it.
        const rw::platform::ProcessTree group(run.processGroup());
        QTRY_VERIFY_WITH_TIMEOUT(group.liveMembers().size() >= 5, 10000);
        // Stopping only once stage 0 is running means it is shown as stopped, while "after" stays
        // "not".
        QTRY_COMPARE(run.stages()[0].state, StageState::Running);
        run.stop();
        QVERIFY(finished.wait(15000));
        QVERIFY2(group.empty(), "a process of the run's group is still alive");
        QCOMPARE(run.outcome(), Outcome::Stopped);
        QVERIFY(run.resultText().startsWith(QStringLiteral("Stopped after ")));
        QCOMPARE(states(run.stages()), QStringLiteral("stopped,not"));
        QVERIFY(!out.contains("never"));
    }

    // A full temporary folder: the run either does exactly what the script says (a long script
    // whose marked copy once went there, cut short, and removed the whole victim folder) or is
    // refused with the system's reason, having run nothing.
    void fullTemporaryFolder_data() {
        QTest::addColumn<bool>("noInodes");
        QTest::addColumn<bool>("refused");
        // With the data full but inodes left, the run goes ahead and runs the rm. With no inodes
        // left, the run must be refused.
        QTest::newRow("no room for data") << false << false;
        QTest::newRow("no room at all") << true << true;
    }

    void fullTemporaryFolder() {
        QFETCH(bool, noInodes);
        QFETCH(bool, refused);
        // Mounting needs root; without it the test is skipped rather than failed.
        if (::geteuid() != 0)
            QSKIP("mounting a small tmpfs needs root");
        const SmallTmpfs full(dir.filePath(QStringLiteral("full")));
        if (!full.mounted)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + full.problem));
        // Fills the tmpfs before the run starts, so the run finds no room in it.
        full.fill(noInodes);
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QVERIFY(QDir().mkpath(victim + QStringLiteral("/keep-this/build-output")));
        const QByteArray script = "# " + QByteArray(110 * 1024, 'x') + "\nrm -rf '" +
                                  victim.toLocal8Bit() + "/keep-this/build-output'\necho removed\n";
        RunPlan plan;
        plan.scriptPath = write(QStringLiteral("long.sh"), script);
        plan.stageNames = rw::test::L({"clean"});
        plan.lineStages = {0, 0, 0};
        // TMPDIR points at the full tmpfs only while the run is created and runs, and is set back
        // to the saved value afterwards.
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", full.folder.toLocal8Bit());
        ScriptRun run;
        const QByteArray out = runToEnd(run, plan);
        qputenv("TMPDIR", tmpdir);
        QVERIFY(QFileInfo::exists(victim + QStringLiteral("/keep-this")));
        // build-output is still there exactly when the run was refused, that is, when nothing ran.
        QCOMPARE(QFileInfo::exists(victim + QStringLiteral("/keep-this/build-output")), refused);
        if (refused) {
            QCOMPARE(run.outcome(), Outcome::Failed);
            QVERIFY2(run.resultText().contains(QStringLiteral("No space left on device")),
                     qPrintable(run.resultText()));
            QVERIFY(out.isEmpty());
        } else {
            QCOMPARE(run.outcome(), Outcome::Finished);
            QCOMPARE(out, QByteArray("removed\n"));
        }
    }

    // Stop ends what left the run's group too: a tool in a session of its own, one that ignores
    // SIGTERM there, and a double fork with setpgrp; the viewer started on purpose stays.
    void stopEndsEveryDescendant() {
        const QString viewer = dir.filePath(QStringLiteral("RWLV"));
        QFile::remove(viewer);
        // A copy of sleep under the name RWLV, which the plan names as its viewer. Its
        // /proc/<pid>/exe tells it apart from the other sleeps.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), viewer));
        const QByteArray d = dir.path().toLocal8Bit();
        // In each sh -c, $0 is the folder D, passed as the first argument after the command
        // string. perl makes a group of its own, and its parent exits at once, so the script goes
        // on while the forked child writes its pid and sleeps outside the run's group.
        const QString script = write(
            QStringLiteral("escape.sh"),
            "D='" + d +
                "'\n"
                "setsid sh -c 'echo $$ > \"$0/session.pid\"; exec sleep 60' \"$D\" &\n"
                "setsid sh -c 'trap \"\" TERM; echo $$ > \"$0/stubborn.pid\"; while :; do sleep "
                "1; done' \"$D\" &\n"
                "perl -e 'setpgrp(0, 0); exit if fork; open(my $f, \">\", \"$ARGV[0]/fork.pid\"); "
                "print $f $$; close $f; sleep 60' \"$D\"\n"
                "setsid sh -c 'echo $$ > \"$0/viewer.pid\"; exec \"$0/RWLV\" 60' \"$D\" &\n"
                "sleep 60\n");
        RunPlan plan;
        plan.scriptPath = script;
        plan.viewerProgram = viewer;
        ScriptRun run;
        run.setKillDelay(1000);
        QSignalSpy finished(&run, &ScriptRun::finished);
        QVERIFY(run.start(plan));
        // Reads a pid file in dir. A missing or empty file gives 0.
        const auto pidIn = [this](const char* name) {
            return rw::test::readAll(dir.filePath(QLatin1String(name))).trimmed().toLongLong();
        };
        // Looks after the last ')' in /proc/<pid>/stat, because the command name in parentheses
        // may itself hold ')' or spaces. A zombie (state Z), a file that cannot be read, or a pid
        // of 0 all count as not alive.
        const auto alive = [](qint64 pid) {
            const QByteArray all = rw::test::readAll(QStringLiteral("/proc/%1/stat").arg(pid));
            const QByteArray stat = all.mid(all.lastIndexOf(')') + 1);
            return pid > 0 && !stat.isEmpty() && !stat.startsWith(" Z");
        };
        // Waits until all four background tools have written their pids before stopping.
        QTRY_VERIFY_WITH_TIMEOUT(pidIn("session.pid") > 0 && pidIn("stubborn.pid") > 0 &&
                                     pidIn("fork.pid") > 0 && pidIn("viewer.pid") > 0,
                                 10000);
        const qint64 viewerPid = pidIn("viewer.pid");
        // Waits until the viewer's pid runs the RWLV copy. Until its exec, that process is still
        // the sh started by setsid.
        QTRY_COMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(viewerPid)),
                     QFileInfo(viewer).canonicalFilePath());
        run.stop();
        QVERIFY(finished.wait(15000));
        QCOMPARE(run.outcome(), Outcome::Stopped);
        // The tool in its own session, the one ignoring TERM, and the double-forked one must all
        // be gone after stop.
        for (const char* name : {"session.pid", "stubborn.pid", "fork.pid"})
            QVERIFY2(!alive(pidIn(name)), name);
        QVERIFY(alive(viewerPid));
        ::kill(static_cast<pid_t>(viewerPid), SIGKILL);
        QCOMPARE(runFolders(), QStringList());
    }

    void toolsReadEndOfFile() {
        const QString script =
            write(QStringLiteral("stdin.sh"), "cat; echo cat $?\nread line; echo read $?\n");
        RunPlan plan;
        plan.scriptPath = script;
        ScriptRun run;
        QCOMPARE(runToEnd(run, plan, 10000), QByteArray("cat 0\nread 1\n"));
        QCOMPARE(run.outcome(), Outcome::Finished);
    }

    // The log shows what the run adds, from the size it had, or all of it when written anew.
    void followsTheLog_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("shown");
        // The log held one line before the run, so an append shows only what follows that earlier
        // size.
        QTest::newRow("appended") << QByteArray("echo added >> \"$LOG\"\n")
                                  << QByteArray("added\n");
        // Writing with > makes the file shorter than its earlier size, so it is shown from its
        // start, followed by the later append. The sleep spaces the two writes apart.
        QTest::newRow("written anew")
            << QByteArray("echo fresh > \"$LOG\"\nsleep 0.3\necho more >> \"$LOG\"\n")
            << QByteArray("fresh\nmore\n");
    }

    void followsTheLog() {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, shown);
        const QString log = write(QStringLiteral("tool.log"), "from an earlier run\n");
        RunPlan plan;
        // The script sets LOG to the followed file and sleeps 0.3 s before the row's lines run.
        plan.scriptPath = write(QStringLiteral("log.sh"),
                                "LOG='" + log.toLocal8Bit() + "'\nsleep 0.3\n" + script);
        plan.followedLog = log;
        ScriptRun run;
        QCOMPARE(runToEnd(run, plan), shown);
    }

    // For a terminal: stage states and the result as lines; a failed stage's status as the
    // program's, even when the script's last line succeeded; Ctrl+C stops the run's whole group.
    void consoleRun_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("interrupt");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("stopAtFailure");
        QTest::newRow("success") << QByteArray("echo one\ntrue\n") << false << 0
                                 << "first: running\nfirst: done in #\nsecond: running\nsecond: "
                                    "done in #\nFinished in #\n"
                                 << false;
        QTest::newRow("failure")
            << QByteArray("echo one\nexit 3\n") << false << 3
            << "first: running\nfirst: done in #\nsecond: running\nsecond: failed (exit status "
               "3)\nFailed (exit status 3) after #\nExit status 3: the stage second failed.\n"
            << false;
        // The last line succeeds, yet the code is 3, taken from the failed first stage.
        QTest::newRow("failed stage, last line succeeded")
            << QByteArray("(exit 3)\ntrue\n") << false << 3
            << "first: running\nfirst: failed (exit status 3)\nsecond: running\nsecond: done in "
               "#\nFinished in #; 1 stage failed\nExit status 3: the stage first failed.\n"
            << false;
        // A stage status of 127 is not passed on as the code, which is 1 instead. The stage line
        // still shows 127.
        QTest::newRow("failed stage with a status of the shell's")
            << QByteArray("(exit 127)\ntrue\n") << false << 1
            << "first: running\nfirst: failed (exit status 127)\nsecond: running\nsecond: done "
               "in #\nFinished in #; 1 stage failed\nExit status 1: the stage first failed.\n"
            << false;
        // The result text names the last status, 5, but the code is 4 from the first failed stage.
        QTest::newRow("two failed stages: the first one's status")
            << QByteArray("(exit 4)\n(exit 5)\n") << false << 4
            << "first: running\nfirst: failed (exit status 4)\nsecond: running\nsecond: failed "
               "(exit status 5)\nFailed (exit status 5) after #\nExit status 4: the stage first "
               "failed.\n"
            << false;
        // 130 is 128 plus the number of SIGINT, the status shells give for a process ended by
        // Ctrl+C.
        QTest::newRow("Ctrl+C") << QByteArray("echo one\nsleep 30\n") << true << 130
                                << "first: running\nfirst: done in #\nsecond: running\nsecond: "
                                   "stopped\nStopped after #\n"
                                << false;
        // Under -e a failure on the left of && does not stop the script. The second stage runs,
        // and the first failed stage's status 1 becomes the code.
        QTest::newRow("stop at the first failure: a failed list goes on, as under sh -e")
            << QByteArray("false && echo no\necho two\n") << false << 1
            << "first: running\nfirst: failed (exit status 1)\nsecond: running\nsecond: done in "
               "#\nFinished in #; 1 stage failed\nExit status 1: the stage first failed.\n"
            << true;
    }

    void consoleRun() {
        QFETCH(QByteArray, script);
        QFETCH(bool, interrupt);
        QFETCH(int, code);
        QFETCH(QString, report);
        QFETCH(bool, stopAtFailure);
        RunPlan plan;
        plan.scriptPath = write(QStringLiteral("console.sh"), script);
        plan.stopAtFirstFailure = stopAtFailure;
        plan.stageNames = rw::test::L({"first", "second"});
        plan.lineStages = {0, 1};
        // RunOnConsole writes its report lines into this unnamed temporary file, which the timer
        // and the check afterwards read back.
        std::FILE* lines = std::tmpfile();
        QVERIFY(lines);
        // Ctrl+C once the second stage, the one that waits, has been reported running.
        QTimer watch;
        watch.setInterval(20);
        // The timer only fires while RunOnConsole is processing events during the run, so it can
        // watch the report as it grows.
        connect(&watch, &QTimer::timeout, this, [&watch, lines] {
            std::fflush(lines);
            // Read where it is written without moving the stream's position.
            QByteArray written(4096, '\0');
            const ssize_t size = ::pread(::fileno(lines), written.data(), 4096, 0);
            // pread returns -1 on failure. Clamping to 0 leaves an empty buffer rather than a
            // negative size.
            written.resize(std::max<qsizetype>(size, 0));
            if (written.contains("second: running")) {
                watch.stop();
                // Raises SIGINT in this process, which RunOnConsole must treat as Ctrl+C and
                // answer by stopping the run's group.
                std::raise(SIGINT);
            }
        });
        if (interrupt)
            watch.start();
        QCOMPARE(RunOnConsole(plan, lines), code);
        // Reads back the report from the start. Only the first 4096 bytes are compared, which is
        // more than any expected report here.
        std::rewind(lines);
        QByteArray text(4096, '\0');
        text.resize(static_cast<qsizetype>(std::fread(text.data(), 1, 4096, lines)));
        std::fclose(lines);
        // Times vary: "#" stands for one.
        QString shown = QString::fromLocal8Bit(text);
        // "12.4 s" and "0.1 s" both become "#", since the pattern matches one decimal digit
        // followed by " s".
        shown.replace(QRegularExpression(QStringLiteral("\\d+\\.\\d s")), QStringLiteral("#"));
        QCOMPARE(shown, report);
    }
};

// Creates a QCoreApplication without a GUI, giving QProcess, timers and signal spies the event
// loop they need.
QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"

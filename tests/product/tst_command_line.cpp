// The program run from a terminal: the bundled examples' presets turned into the script Run
// writes and run with the real tools, and every error told on standard error. The program is the
// built one, copied into a program folder of the test's own and started without a display.
#include "runwright/core/cli/CommandLine.h"
#include "runwright/core/script/ScriptFormat.h"
#include "tests/product/ExampleFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

using namespace rw;
using test::Example;
using test::L;
using test::missingTools;
using test::readAll;
using test::writeAll;

namespace {

// The result of one run of the program. exitCode stays -1 when the process did not start, did not
// finish in time or crashed. A test that compares it with 0, 1 or 2 then fails instead of passing
// on empty streams. The out member keeps raw bytes because scripts are compared byte for byte; err
// is decoded text for searching messages.
struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// An example folder with the program itself in it.
struct CommandLine : Example {
    // Returns false at the first step that fails, and only prepare() is shown filling error.
    // QFile::copy never overwrites, so install works once per folder. The copy is named Runwright
    // in prog() because run() starts it from exactly that path. The owner's execute bit is added
    // because the copied file's permissions alone may not allow running it.
    bool install() {
        if (!prepare())
            return false;
        const QString program = prog() + QStringLiteral("/Runwright");
        return QFile::copy(QStringLiteral(RW_RUNWRIGHT), program) &&
               QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    }

    // Runs the program in the work folder with no display of any kind.
    Outcome run(const QStringList& arguments) const {
        // Standard output and error are read only after the process has ended, so a test sees
        // everything the program wrote, split by stream.
        QProcess process;
        // Starting from the caller's environment keeps PATH, so the scripts the program runs still
        // find gcc, strip, gzip and convert.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With all three variables gone, any path through the program that needs a window system
        // finds none. A command-line mode that wrongly opened a window would therefore fail or
        // hang, not pass.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        // Relative presets such as "hello-c/hello.rwp" or "p.rwp" resolve against the work folder,
        // as if typed there in a terminal.
        process.setWorkingDirectory(path(QStringLiteral("work")));
        process.start(prog() + QStringLiteral("/Runwright"), arguments);
        Outcome outcome;
        // The 120000 ms give two minutes, enough for the real compile chain. A timeout, a crash or
        // a failed start returns the default Outcome with exitCode -1.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return outcome;
        outcome.exitCode = process.exitCode();
        outcome.out = process.readAllStandardOutput();
        outcome.err = QString::fromLocal8Bit(process.readAllStandardError());
        return outcome;
    }
};

// The script with the text of $DateTime taken out: two runs a second apart differ there only.
QByteArray withoutDateTime(QByteArray script) {
    // Matches " at " followed by anything up to the next double quote on the same line. For
    // example, an echo ending in "hello.c at <time>" becomes "hello.c at ...". Every match in the
    // script is masked, not only the first. The pattern is static, so it is built once for all
    // calls.
    static const QRegularExpression dateTime(QStringLiteral(" at [^\"\\n]*\""));
    return QString::fromLocal8Bit(script)
        .replace(dateTime, QStringLiteral(" at ...\""))
        .toLocal8Bit();
}

} // namespace

// Each private slot is one test; a slot named X_data supplies the rows that X then runs once per
// row.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Rows name a preset relative to the work folder, and whether the settings file turns View Log
    // After Compile on before anything starts.
    void scriptIsWhatRunWrites_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("viewLog");
        QTest::newRow("hello-c, View Log After Compile")
            << QStringLiteral("hello-c/hello.rwp") << true;
        QTest::newRow("image-tools") << QStringLiteral("image-tools/sample.rwp") << false;
    }

    // The same bytes as Run in the window on the same preset, View Log After Compile taken from
    // the settings file; to standard output, or to the file --output names.
    void scriptIsWhatRunWrites() {
        QFETCH(QString, preset);
        QFETCH(bool, viewLog);
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        // The settings file is written before both the window and the command line start, so both
        // read the same setting. The line ends are CR LF, as in the other files these tests write.
        if (viewLog)
            QVERIFY(writeAll(cli.prog() + QStringLiteral("/Config/config.ini"),
                             "[Runwright]\r\nViewLogAfterCompile = True\r\n"));

        // Any message box while loading means the preset did not open cleanly, and the texts of
        // all message boxes are printed as the reason.
        cli.start(preset);
        QVERIFY2(cli.dialogs.messages.isEmpty(), qPrintable(cli.messages()));
        const QString byWindow = cli.path(QStringLiteral("window.sh"));
        // The name is queued in dialogs.files before the action is triggered, as the answer to the
        // file name Save Batch As asks for.
        cli.dialogs.files.push_back(byWindow);
        cli.action("cmdSaveBatchAs")->trigger();
        QVERIFY(QFileInfo::exists(byWindow));
        const QByteArray windowScript = readAll(byWindow);
        // The viewer shows up in the window's script exactly when the setting is on. The two rows
        // therefore cover the script both with and without the viewer line.
        QCOMPARE(windowScript.contains("\"$RWLV\"") || windowScript.contains("/RWLV"), viewLog);

        const QString written = cli.path(QStringLiteral("compile.sh"));
        const Outcome toFile = cli.run(
            {QStringLiteral("--script"), cli.work(preset), QStringLiteral("--output"), written});
        QVERIFY2(toFile.exitCode == 0, qPrintable(toFile.err));
        // With --output the script goes only to the file, and nothing reaches standard output.
        QVERIFY(toFile.out.isEmpty());
        QCOMPARE(withoutDateTime(readAll(written)), withoutDateTime(windowScript));
        // Only the permission bits are compared, so a file written through --output gets the same
        // mode as a script made by Run.
        QCOMPARE(QFileInfo(written).permissions() & 0x7777, scriptFormat().permissions & 0x7777);

        const Outcome toOutput = cli.run({QStringLiteral("--script"), preset});
        QVERIFY2(toOutput.exitCode == 0, qPrintable(toOutput.err));
        // A successful --script to standard output prints nothing on standard error, so the bytes
        // on the terminal are the script alone.
        QVERIFY(toOutput.err.isEmpty());
        QCOMPARE(withoutDateTime(toOutput.out), withoutDateTime(windowScript));
    }

    // Each row edits the bundled hello-c preset, opens it in the window, and compares the window's
    // script with the one --script writes.
    void windowAndCommandLineAgree_data() {
        QTest::addColumn<QString>("change");   // what is done to the example's preset
        QTest::addColumn<bool>("loadedFirst"); // the window has the example open before
        QTest::addColumn<bool>("viewLog");     // View Log After Compile ticked in the window
        QTest::newRow("File above SpecFile") << QStringLiteral("file first") << false << false;
        QTest::newRow("SpecFile in other letter case")
            << QStringLiteral("spec case") << false << false;
        QTest::newRow("SpecFile in other letter case, already loaded")
            << QStringLiteral("spec case") << true << false;
        // An empty change leaves the preset as bundled, so this row checks only the tick made in
        // the window.
        QTest::newRow("View Log After Compile ticked, not yet saved") << QString() << false << true;
    }

    // The window and --script open a preset through one routine: on the same preset they write
    // the same script, with the preset's input file, while the window is still open.
    void windowAndCommandLineAgree() {
        QFETCH(QString, change);
        QFETCH(bool, loadedFirst);
        QFETCH(bool, viewLog);
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        // The bundled preset, once laid out, names its input by this absolute path, as the check
        // below requires.
        const QString input = cli.work(QStringLiteral("hello-c/hello.c"));
        QByteArray preset = readAll(cli.work(QStringLiteral("hello-c/hello.rwp")));
        const QByteArray specLine = "SpecFile = hello-c.rws\r\n";
        const QByteArray fileLine = "File = " + input.toLocal8Bit() + "\r\n";
        // This check makes sure the two lines are next to each other in this order. If they were
        // not, the replacements below would silently change nothing, and the rows would test the
        // unedited preset.
        QVERIFY(preset.contains(specLine + fileLine));
        // "file first" swaps the lines, so File is read before SpecFile. "spec case" writes the
        // specification's name in capitals.
        if (change == u"file first")
            preset.replace(specLine + fileLine, fileLine + specLine);
        else if (change == u"spec case")
            preset.replace(specLine, "SpecFile = HELLO-C.RWS\r\n");
        // The edited preset is a new file beside hello.rwp, so the bundled one stays unchanged for
        // the loadedFirst row.
        const QString edited = cli.work(QStringLiteral("hello-c/edited.rwp"));
        QVERIFY(writeAll(edited, preset));

        // In this case the edited preset is opened over a preset already loaded, not as the first
        // one the window opens.
        if (loadedFirst) {
            cli.start(QStringLiteral("hello-c/hello.rwp"));
            QVERIFY(cli.main->OpenPreset(edited, false));
        } else {
            cli.start(QStringLiteral("hello-c/edited.rwp"));
        }
        // The tick is given only in the window and is not saved into the preset. Yet the
        // command-line run below, made while the window is still open, must still give the
        // window's script.
        if (viewLog)
            cli.action("cmdViewLogAfterCompile")->trigger();
        QVERIFY2(cli.dialogs.messages.isEmpty(), qPrintable(cli.messages()));
        // Whatever the spelling in the preset, the specification comes out under the bundled name
        // "hello-c.rws", and the input field holds the absolute input path.
        QCOMPARE(cli.ws().SpecFile, QStringLiteral("hello-c.rws"));
        QCOMPARE(cli.control<QLineEdit>("txtFile")->text(), input);
        QVERIFY(cli.control<QPushButton>("cmdCompile")->isEnabled());
        const QString byWindow = cli.path(QStringLiteral("window.sh"));
        cli.dialogs.files.push_back(byWindow);
        cli.action("cmdSaveBatchAs")->trigger();
        const QByteArray windowScript = readAll(byWindow);
        QVERIFY(windowScript.contains(input.toLocal8Bit()));
        QCOMPARE(windowScript.contains("/RWLV"), viewLog);

        // The edited preset is passed as an absolute path, so the result does not depend on the
        // working folder.
        const Outcome outcome = cli.run({QStringLiteral("--script"), edited});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        QCOMPARE(withoutDateTime(outcome.out), withoutDateTime(windowScript));
    }

    // --output never takes the place of a file the script is made from, also through a link and
    // before the file exists; nothing is written and the status says the command line is wrong.
    // A named pipe is never replaced by a regular file.
    void outputNeverReplacesWhatItReads_data() {
        // Rows give the path that --output names and the exit status expected. Status 2 marks a
        // wrong command line; the named pipe row expects 1.
        QTest::addColumn<QString>("output"); // below the test folder
        QTest::addColumn<int>("exitCode");
        QTest::newRow("the preset") << QStringLiteral("work/hello-c/hello.rwp") << 2;
        QTest::newRow("the preset through a link") << QStringLiteral("work/link.rwp") << 2;
        QTest::newRow("the specification") << QStringLiteral("prog/SpecFiles/hello-c.rws") << 2;
        // The settings file is absent in this row, so refusing it must not depend on the file
        // existing.
        QTest::newRow("the settings file, not there yet")
            << QStringLiteral("prog/Config/config.ini") << 2;
        QTest::newRow("the tool paths file") << QStringLiteral("prog/Config/hello-c.path") << 2;
        QTest::newRow("a named pipe nobody reads") << QStringLiteral("work/pipe") << 1;
    }

    void outputNeverReplacesWhatItReads() {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        const QString preset = cli.work(QStringLiteral("hello-c/hello.rwp"));
        // A symbolic link to the preset: writing through it would replace the preset itself.
        QVERIFY(QFile::link(preset, cli.work(QStringLiteral("link.rwp"))));
        // Mode 0600 creates a named pipe that no process opens for reading.
        QCOMPARE(::mkfifo(QFile::encodeName(cli.work(QStringLiteral("pipe"))).constData(), 0600),
                 0);
        const QString target = cli.path(output);
        // The target's state is recorded before the run, to show afterwards that the run changed
        // nothing.
        const bool existed = QFileInfo::exists(target);
        const QByteArray before = QFileInfo(target).isFile() ? readAll(target) : QByteArray();
        const Outcome outcome =
            cli.run({QStringLiteral("--script"), preset, QStringLiteral("--output"), target});
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY2(!outcome.err.isEmpty(), "no reason given");
        // A regular file keeps its bytes. For anything else, only whether it exists is compared,
        // so the absent settings file stays absent.
        if (QFileInfo(target).isFile())
            QCOMPARE(readAll(target), before);
        else
            QCOMPARE(QFileInfo::exists(target), existed);
        // The pipe must still be something other than a regular file, so the run did not delete it
        // and write a plain file in its place.
        QVERIFY(!QFileInfo(cli.work(QStringLiteral("pipe"))).isFile());
    }

    // The C example built for real: the script's status is the program's, the stages are told
    // on standard error, the tools' own output reaches the terminal.
    void runBuildsTheExample() {
        // Missing tools make the test fail with a message saying what to install; it is not
        // skipped.
        QVERIFY2(
            missingTools({QStringLiteral("gcc"), QStringLiteral("strip"), QStringLiteral("gzip")})
                .isEmpty(),
            "gcc, strip and gzip are needed (scripts/setup.sh installs them)");
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        const Outcome outcome =
            cli.run({QStringLiteral("--run"), QStringLiteral("hello-c/hello.rwp")});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        // Each of the three stages and the final summary must appear on standard error.
        for (const char* line :
             {"compile: done in", "strip: done in", "pack: done in", "Finished in"})
            QVERIFY2(outcome.err.contains(QString::fromLatin1(line)), qPrintable(outcome.err));
        // The log lies beside the input, named after it with .log, and records the same stages.
        const QByteArray log = readAll(cli.work(QStringLiteral("hello-c/hello.log")));
        QVERIFY2(log.contains("compile: done") && log.contains("pack: done"), log.constData());
        QVERIFY(QFileInfo(cli.work(QStringLiteral("hello-c/hello.gz"))).size() > 0);
        // Written where Run writes it.
        QVERIFY(QFileInfo(cli.prog() + u'/' + scriptFormat().fileName).isFile());

        QProcess built;
        // The program just built is started directly, and it has ten seconds to print its
        // greeting.
        built.start(cli.work(QStringLiteral("hello-c/hello")), {});
        QVERIFY(built.waitForFinished(10000));
        // The preset's Define ticked: the program greets in capitals.
        QCOMPARE(built.readAllStandardOutput(), QByteArray("HELLO, WORLD!\n"));
    }

    // The same failing compile is run with and without --stop-on-error.
    void stopOnErrorEndsAtTheFirstFailure_data() {
        QTest::addColumn<bool>("stopOnError");
        QTest::newRow("sh -e") << true;
        QTest::newRow("plain sh") << false;
    }

    // A compile that fails: under --stop-on-error the run ends with the compiler's status and
    // the later stages never run; without it the script goes on to the end.
    void stopOnErrorEndsAtTheFirstFailure() {
        QFETCH(bool, stopOnError);
        QVERIFY2(missingTools({QStringLiteral("gcc")}).isEmpty(), "gcc is needed");
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        // The input is overwritten with C source that cannot compile, so the first stage fails.
        QVERIFY(writeAll(cli.work(QStringLiteral("hello-c/hello.c")), "int main( {\n"));
        QStringList arguments{QStringLiteral("--run"), QStringLiteral("hello-c/hello.rwp")};
        if (stopOnError)
            arguments.append(QStringLiteral("--stop-on-error"));
        const Outcome outcome = cli.run(arguments);
        // The compiler's diagnostics go into the log, and no line marks the compile as done.
        const QByteArray log = readAll(cli.work(QStringLiteral("hello-c/hello.log")));
        QVERIFY2(log.contains("error"), log.constData());
        QVERIFY(!log.contains("compile: done"));
        if (stopOnError) {
            QCOMPARE(outcome.exitCode, 1); // gcc's own status
            QVERIFY2(outcome.err.contains(QStringLiteral("compile: failed (exit status 1)")) &&
                         outcome.err.contains(QStringLiteral("strip: not run")) &&
                         outcome.err.contains(QStringLiteral("pack: not run")),
                     qPrintable(outcome.err));
        } else {
            QCOMPARE(outcome.exitCode, 1); // the compile stage's status
            // Without --stop-on-error no stage is reported as "not run". Standard error must end
            // with the summary line that names compile as the failed stage.
            QVERIFY2(!outcome.err.contains(QStringLiteral("strip: not run")) &&
                         outcome.err.endsWith(
                             QStringLiteral("Exit status 1: the stage compile failed.\n")),
                     qPrintable(outcome.err));
        }
        // Neither way of running produces the packed file.
        QVERIFY(!QFileInfo::exists(cli.work(QStringLiteral("hello-c/hello.gz"))));
    }

    // The last stage fails and the script's last line, which starts the viewer, succeeds: the
    // script ends with 0, yet the run reports the stage's failure and its status.
    void failedStageFailsTheRun() {
        QVERIFY2(
            missingTools({QStringLiteral("gcc"), QStringLiteral("strip"), QStringLiteral("gzip")})
                .isEmpty(),
            "gcc, strip and gzip are needed (scripts/setup.sh installs them)");
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        // Turning the viewer on makes the script's last line start the viewer, and that line
        // succeeds after the pack stage fails.
        QVERIFY(writeAll(cli.prog() + QStringLiteral("/Config/config.ini"),
                         "[Runwright]\r\nViewLogAfterCompile = True\r\n"));
        // gzip cannot replace a folder by its output.
        QVERIFY(QDir().mkpath(cli.work(QStringLiteral("hello-c/hello.gz/inside"))));
        const Outcome outcome =
            cli.run({QStringLiteral("--run"), QStringLiteral("hello-c/hello.rwp")});
        // The pattern is anchored at the end of standard error and captures the status, so the
        // last line must be the pack stage's summary.
        const QRegularExpression last(
            QStringLiteral("Exit status (\\d+): the stage pack failed.\n$"));
        const QRegularExpressionMatch match = last.match(outcome.err);
        QVERIFY2(match.hasMatch() && outcome.err.contains(QStringLiteral("; 1 stage failed")),
                 qPrintable(outcome.err));
        QVERIFY(outcome.exitCode != 0);
        // The program's exit status is the status named in that summary line, not the script's
        // final 0.
        QCOMPARE(outcome.exitCode, match.captured(1).toInt());
    }

    // Each row gives arguments, files to write before the run, a text that standard error must
    // contain, and the expected status.
    void errorsAreToldOnStandardError_data() {
        QTest::addColumn<QStringList>("arguments");
        // Files laid out before the run: path (below the test folder) = content.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");

        // The header every hand-made preset starts with: a first line, a blank line, and the
        // [Header] section, followed by the lines each row supplies.
        const QString header = QStringLiteral("RWP200\r\n\r\n[Header]\r\n");
        // The result is a "path=content" entry for p.rwp in the work folder, in the form the test
        // splits at its first "=".
        const auto preset = [&header](const QString& lines) {
            return QStringLiteral("work/p.rwp=") + header + lines;
        };
        const QString input = QStringLiteral("hello-c/hello.c"); // from the work folder
        const QStringList script{QStringLiteral("--script"), QStringLiteral("p.rwp")};

        // Messages are searched for with contains, so a path's leading folders may come before the
        // expected text.
        QTest::newRow("no preset")
            << script << QStringList{} << QStringLiteral("/work/p.rwp not found.") << 1;
        QTest::newRow("not a preset")
            << script << QStringList{QStringLiteral("work/p.rwp=hello")}
            << QStringLiteral("/work/p.rwp is not a valid .rwp v200 file.") << 1;
        QTest::newRow("line without =")
            << script << QStringList{preset(QStringLiteral("SpecFile = hello-c.rws\r\nbroken\r\n"))}
            << QStringLiteral("Expected: \"=\", got: broken\nLine: 5") << 1;
        QTest::newRow("missing specification")
            << script << QStringList{preset(QStringLiteral("SpecFile = gone.rws\r\n"))}
            << QStringLiteral("gone.rws was not found in the specifications folder ") << 1;
        QTest::newRow("specification error")
            << script
            << QStringList{preset(QStringLiteral("SpecFile = broken.rws\r\n")),
                           QStringLiteral("prog/SpecFiles/broken.rws=setup = Broken\r\n{\r\n"
                                          "author\r\n}\r\n")}
            << QStringLiteral("Expected: \"=\", got: author\nLine: 3") << 1;
        // The paths file leaves compile empty, so the compile stage, marked to run, has no tool.
        // "@/" in the message becomes the test's folder.
        QTest::newRow("tool not set")
            << script
            << QStringList{preset(QStringLiteral("SpecFile = hello-c.rws\r\nFile = ") + input +
                                  QStringLiteral("\r\n[Class = compile]\r\nRun = True\r\n")),
                           QStringLiteral("prog/Config/hello-c.path=BasePath = \r\ncompile = \r\n")}
            << QStringLiteral("The path for the following groups could not be found:\n"
                              "Group = compile\nPlease set these paths up.\nThey are set in the "
                              "file @/prog/Config/hello-c.path, or in the window's Options > "
                              "Setup > Paths.")
            << 1;
        QTest::newRow("input file missing")
            << script
            << QStringList{preset(QStringLiteral("SpecFile = hello-c.rws\r\nFile = /gone/x.c\r\n"))}
            << QStringLiteral("/gone/x.c not found.") << 1;
        QTest::newRow("no input file")
            << script << QStringList{preset(QStringLiteral("SpecFile = hello-c.rws\r\nFile =\r\n"))}
            << QStringLiteral("/work/p.rwp names no input file.") << 1;
        QTest::newRow("a value no quoting keeps literal")
            << script
            << QStringList{preset(QStringLiteral("SpecFile = refused.rws\r\nFile = ") + input +
                                  QStringLiteral("\r\n")),
                           QStringLiteral("prog/SpecFiles/refused.rws=setup = Refused\r\n{\r\n"
                                          "layout:\r\necho $(( $FileName ))\r\n}\r\n")}
            << QStringLiteral("/prog/SpecFiles/refused.rws:4: the script was not written: a value "
                              "would land in an arithmetic expression")
            << 1;
        // Rows with status 2 are wrong command lines, detected before any file is read. That is
        // why they need no files.
        QTest::newRow("run with no preset") << QStringList{QStringLiteral("--run")} << QStringList{}
                                            << QStringLiteral("Missing value after '--run'.") << 2;
        QTest::newRow("both commands")
            << QStringList{QStringLiteral("--script"), QStringLiteral("a.rwp"),
                           QStringLiteral("--run"), QStringLiteral("a.rwp")}
            << QStringList{} << QStringLiteral("give either --script or --run") << 2;
        QTest::newRow("output with run")
            << QStringList{QStringLiteral("--run"), QStringLiteral("a.rwp"),
                           QStringLiteral("--output"), QStringLiteral("x.sh")}
            << QStringList{} << QStringLiteral("--output goes with --script.") << 2;
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--script"), QStringLiteral("a.rwp"),
                           QStringLiteral("--bogus")}
            << QStringList{} << QStringLiteral("Unknown option 'bogus'.") << 2;
        // Without --script or --run: still no window, and no display needed to say so.
        QTest::newRow("unknown option alone")
            << QStringList{QStringLiteral("--bogus")} << QStringList{}
            << QStringLiteral("Unknown option 'bogus'.") << 2;
        QTest::newRow("unknown short option beside a preset")
            << QStringList{QStringLiteral("a.rwp"), QStringLiteral("-x")} << QStringList{}
            << QStringLiteral("Unknown option 'x'.") << 2;
        QTest::newRow("output alone")
            << QStringList{QStringLiteral("--output"), QStringLiteral("x.sh")} << QStringList{}
            << QStringLiteral("--output goes with --script.") << 2;
        QTest::newRow("stop-on-error alone")
            << QStringList{QStringLiteral("--stop-on-error")} << QStringList{}
            << QStringLiteral("--stop-on-error goes with --run.") << 2;
        QTest::newRow("stop-on-error with a preset for the window")
            << QStringList{QStringLiteral("a.rwp"), QStringLiteral("--stop-on-error")}
            << QStringList{} << QStringLiteral("--stop-on-error goes with --run.") << 2;
    }

    // Each error in the words of the window's message box, and a status that is not 0; nothing
    // reaches standard output. A wrong command line is followed by the usage.
    void errorsAreToldOnStandardError() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        // "@/" becomes the absolute test folder followed by a slash, matching how the program
        // prints the paths file.
        message.replace(QStringLiteral("@/"), cli.path(QString()) + u'/'); // the test's folder
        for (const QString& file : files) {
            // The entry is split only at its first "=". For example, "work/p.rwp=RWP200..." gives
            // the path work/p.rwp, while "=" signs in the content stay in the content.
            const qsizetype equals = file.indexOf(u'=');
            QVERIFY(writeAll(cli.path(file.left(equals)), file.mid(equals + 1).toLocal8Bit()));
        }
        const Outcome outcome = cli.run(arguments);
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // The usage appears exactly when the status is 2, and never after errors in the files
        // themselves.
        QCOMPARE(outcome.err.contains(QStringLiteral("\nUsage: ")), exitCode == 2);
    }

    // Files here are written into the work folder, and arguments are relative to it, as the
    // program runs there.
    void checkTellsEachProblem_data() {
        QTest::addColumn<QStringList>("arguments");
        // Files laid out in the work folder before the run: name = content.
        QTest::addColumn<QStringList>("files");
        // Standard error, line by line; "@/" stands for the test's folder.
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<int>("exitCode");

        // The smallest specification that --check accepts: a setup block and one group holding one
        // edit box.
        const QString good = QStringLiteral("good.rws=setup = Good\r\n{\r\n}\r\n"
                                            "group = g\r\n{\r\neditbox = Name\r\n{\r\n}\r\n}\r\n");
        QTest::newRow("a good file")
            << L({"--check", "good.rws"}) << QStringList{good} << QStringList{} << 0;
        // The path climbs from the work folder into the program folder to check a bundled
        // specification.
        QTest::newRow("a bundled specification") << L({"--check", "../prog/SpecFiles/hello-c.rws"})
                                                 << QStringList{} << QStringList{} << 0;
        QTest::newRow("missing =")
            << L({"--check", "bad.rws"})
            << L({"bad.rws=// a comment\r\n\r\nsetup = Bad\r\n{\r\nauthor\r\n}\r\n"})
            << L({"bad.rws:5: Expected: \"=\", got: author"}) << 1;
        QTest::newRow("missing Setup")
            << L({"--check", "bad.rws"}) << L({"bad.rws=group = g\r\n{\r\n}\r\n"})
            << L({"bad.rws:1: Expected: \"Setup\", got: group = g"}) << 1;
        QTest::newRow("missing brace")
            << L({"--check", "bad.rws"}) << L({"bad.rws=setup = Bad\r\nauthor = me\r\n"})
            << L({"bad.rws:2: Expected: \"{\", got: author = me"}) << 1;
        QTest::newRow("missing Group")
            << L({"--check", "bad.rws"}) << L({"bad.rws=setup = Bad\r\n{\r\n}\r\nlink = a|b\r\n"})
            << L({"bad.rws:4: Expected: \"Group\", got: link = a|b"}) << 1;
        QTest::newRow("new object in a hint")
            << L({"--check", "bad.rws"})
            << L({"bad.rws=setup = Bad\r\n{\r\n}\r\ngroup = g\r\n{\r\neditbox = e\r\n{\r\n"
                  "hint = \r\nsome words\r\n{\r\n}\r\n}\r\n"})
            << L({"bad.rws:10: Unexpected start of new object. (Did you miss a \"{\"?)"}) << 1;
        QTest::newRow("missing file")
            << L({"--check", "gone.rws"}) << QStringList{} << L({"gone.rws: not found."}) << 1;
        // "." is the work folder itself, named as the file to check.
        QTest::newRow("a folder") << L({"--check", "."}) << QStringList{}
                                  << L({".: is a folder, not a specification file."}) << 1;
        // Every file is read: a problem does not hide the ones after it, nor a good file them.
        QTest::newRow("several files")
            << L({"--check", "a.rws", "good.rws", "gone.rws", "b.rws"})
            << QStringList{good, QStringLiteral("a.rws=setup\r\n"),
                           QStringLiteral("b.rws=setup = B\r\n{\r\n}\r\nnonsense\r\n")}
            << L({"a.rws:1: Expected: \"=\", got: setup", "gone.rws: not found.",
                  "b.rws:4: Expected: \"=\", got: nonsense"})
            << 1;
        // The same file is given relatively and absolutely. Both pass, so neither is reported, and
        // the status stays 0.
        QTest::newRow("several good files") << L({"--check", "good.rws", "@/work/good.rws"})
                                            << QStringList{good} << QStringList{} << 0;
    }

    // Each problem on a line of its own, in the form editors and build logs read, and nothing on
    // standard output.
    void checkTellsEachProblem() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QFETCH(QStringList, problems);
        QFETCH(int, exitCode);
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        for (const QString& file : files) {
            const qsizetype equals = file.indexOf(u'=');
            QVERIFY(writeAll(cli.work(file.left(equals)), file.mid(equals + 1).toLocal8Bit()));
        }
        // replaceInStrings replaces every "@/" inside each argument, not only whole arguments.
        arguments.replaceInStrings(QStringLiteral("@/"), cli.path(QString()) + u'/');
        const Outcome outcome = cli.run(arguments);
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY(outcome.out.isEmpty());
        // When standard error is empty, the split gives one empty string. takeLast then leaves an
        // empty list, which matches the rows with no problems.
        QStringList lines = outcome.err.split(u'\n');
        QCOMPARE(lines.takeLast(), QString()); // the last line ends too
        // The comparison is exact, so any extra line, such as a usage text, fails the test.
        QCOMPARE(lines, problems);
    }

    // Rows give a wrong use of --check and a part of the message it must produce.
    void checkCommandLineErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << L({"--check"}) << QStringLiteral("--check needs a");
        QTest::newRow("with --script")
            << L({"--check", "a.rws", "--script", "p.rwp"}) << QStringLiteral("--check goes alone");
        QTest::newRow("with --run")
            << L({"--run", "p.rwp", "--check", "a.rws"}) << QStringLiteral("--check goes alone");
    }

    void checkCommandLineErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        const Outcome outcome = cli.run(arguments);
        // A misused --check is a wrong command line, with status 2 and the usage after the
        // message.
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(message) && outcome.err.contains(QStringLiteral("\nUsage: ")),
                 qPrintable(outcome.err));
    }

    // Rows say whether the arguments leave the program to its window (true) or are answered on the
    // terminal (false).
    void whichCommandLinesOpenTheWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::newRow("none") << QStringList{} << true;
        QTest::newRow("presets") << L({"a.rwp", "b.rwp"}) << true;
        // The window system's own options, with or without a value, do not count as the program's
        // options.
        QTest::newRow("the window system's options")
            << L({"-platform", "offscreen", "--style=fusion", "-reverse", "a.rwp"}) << true;
        // After "--", "-a.rwp" is a path, not an unknown option.
        QTest::newRow("a path beginning with a dash after --") << L({"--", "-a.rwp"}) << true;
        QTest::newRow("an unknown option") << L({"a.rwp", "--bogus"}) << false;
        QTest::newRow("an option of the command line alone") << L({"--stop-on-error"}) << false;
        // A misspelt window system option counts as unknown, so it is answered on the terminal.
        QTest::newRow("a mistyped window system option") << L({"-platfrom", "xcb"}) << false;
    }

    // Every option but the window system's is answered on the terminal; the window takes paths.
    void whichCommandLinesOpenTheWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        // A program name comes first, as in the argv a process receives.
        arguments.prepend(QStringLiteral("Runwright"));
        // The byte arrays are kept alive and not changed after argv is built, so the pointers
        // taken from them stay valid during the call.
        std::vector<QByteArray> bytes;
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        QCOMPARE(IsCommandLineRun(int(argv.size()), argv.data()), !window);
        // The "--" separator is dropped from the paths the window receives.
        if (window)
            QVERIFY(!WindowArguments(arguments).contains(QStringLiteral("--")));
    }

    void helpAndVersion() {
        CommandLine cli;
        QVERIFY2(cli.install(), qPrintable(cli.error));
        // --version prints the version on standard output and exits with 0.
        const Outcome version = cli.run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        // The one place the tests pin Runwright's version number: every other test takes it from
        // the generated version header, so that this line alone changes with a new version.
        QCOMPARE(version.out, QByteArray("Runwright 2.0.3.1\n"));
        const Outcome help = cli.run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // Each of these texts must appear in the help, including the descriptions of the exit
        // statuses.
        for (const char* option :
             {"--script <preset>", "--output <file>", "--run <preset>", "--stop-on-error",
              "--check ", "--check: a specification file has a problem", "\nExit status:\n",
              "the first stage that failed", "the command line is wrong"})
            QVERIFY2(help.out.contains(option), help.out.constData());
    }
};

// Provides main(): it creates the application object and runs every test slot of TestCommandLine.
QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"

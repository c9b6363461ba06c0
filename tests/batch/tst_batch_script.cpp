// The whole script and a single stage's script, as Run writes them.
#include "tests/batch/BatchTest.h"

// Each test builds a Harness, drives the main window's controls and checks one of three things:
// the shell script a run writes, the error dialogs that stop a run before any script exists, or
// the command that starts the script.
class TestBatchScript : public QObject {
    Q_OBJECT

private slots:
    // ---- Whole scripts -----------------------------------------------------------------------

    void wholeScript_data() {
        QTest::addColumn<int>("stage"); // -1: Run; else the run-stage item of that group index
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QStringList>("fields"); // "group/caption" or "group/caption=value"
        QTest::addColumn<bool>("viewLog");
        QTest::addColumn<QStringList>("expected");
        // With no stage ticked, only the lines outside the stages are written; the params line
        // keeps its trailing blank because no ticked field adds options to it.
        QTest::newRow("full, no stage ticked")
            << -1 << L({}) << L({}) << false << L({"echo start hello", "echo params only "});
        // The options cross groups: Optimise gives -O2 to A only, while lnk/Strip and
        // common/Verbose add "-s -v" to cc's line, C's line and the params line alike; viewLog
        // adds the RWLV line, whose "&" puts the log viewer in the background.
        QTest::newRow("full, every stage, fields reaching other groups")
            << -1 << L({"cc", "cc2", "lnk"}) << L({"cc/Optimise", "lnk/Strip", "common/Verbose"})
            << true
            << L({"echo start hello", "{bin}/A -O2 -s -v \"{in}/hello.c\"", "{bin}/B ",
                  "{bin}/A2 plain", "{bin}/C -s -v", "{bin}/C --cc={bin}/A",
                  "echo params only -s -v", "{prog}/RWLV \"{in}/hello.log\" &"});
        // B gets -f from Fast, and the lines that followed cc in the previous row (A2 plain and C
        // --cc) are gone with cc unticked.
        QTest::newRow("full, unticked cc drops its prefix line for cc2")
            << -1 << L({"cc2"}) << L({"cc2/Fast"}) << false
            << L({"echo start hello", "{bin}/B -f", "echo params only "});
        // Ticking "Extra lines" puts its two echo lines after cc's own line. Define=N=1 becomes
        // "-D N=1" on the second of them, ahead of the quoted input file, and not on A's line.
        QTest::newRow("full, batch-command check box adds lines")
            << -1 << L({"cc"}) << L({"cc/Optimise", "cc/Extra lines", "cc/Define=N=1"}) << false
            << L({"echo start hello", "{bin}/A -O2", "echo one", "echo two -D N=1 \"{in}/hello.c\"",
                  "{bin}/A2 plain", "echo params only "});
        // Stage 0 is cc, which runs here though unticked; with no field ticked its options are
        // empty, so two blanks sit between A and the quoted input, and the script ends in an empty
        // line.
        QTest::newRow("single stage cc, unticked, takes its prefix and two-tool lines")
            << 0 << L({}) << L({}) << false
            << L({"echo start hello", "{bin}/A  \"{in}/hello.c\"", "{bin}/A2 plain",
                  "{bin}/C --cc={bin}/A", ""});
        // Stage 2 runs lnk alone: C gets only -s, because Verbose is not ticked, and the C --cc
        // line still appears while cc is ticked.
        QTest::newRow("single stage lnk")
            << 2 << L({"cc"}) << L({"lnk/Strip"}) << true
            << L({"echo start hello", "{bin}/C -s", "{bin}/C --cc={bin}/A",
                  "{prog}/RWLV \"{in}/hello.log\" &"});
    }
    // Loads chain.rws with tool paths for all three groups, ticks stages and sets fields from the
    // row, then runs the whole chain or one stage. It checks the script's line endings, final
    // newline, execute bit and lines.
    void wholeScript() {
        QFETCH(int, stage);
        QFETCH(QStringList, stages);
        QFETCH(QStringList, fields);
        QFETCH(bool, viewLog);
        QFETCH(QStringList, expected);
        Harness h;
        // The tool paths carry {bin}, and the expected lines keep {bin}, {in} and {prog}, so both
        // sides are compared only after passing through h.fill.
        h.writeToolPaths(QStringLiteral("chain.path"),
                         {QStringLiteral("cc = {bin}/A"), QStringLiteral("cc2 = {bin}/B"),
                          QStringLiteral("lnk = {bin}/C")});
        h.load(QStringLiteral("chain.rws"));
        // Loading must raise no dialog; otherwise later failures would only reflect a bad load.
        QVERIFY(h.dialogs.messages.isEmpty());
        h.main->SetInputFile(h.inputFile());
        for (const QString& name : stages)
            QVERIFY(h.tickStage(name));
        // For "cc/Define=N=1" slash is 2 and equals is 9 (the first '='), so the group is "cc",
        // the caption is mid(3, 6) = "Define" and the value is "N=1". Without '=' the caption runs
        // to the end and the value is a null QString.
        for (const QString& field : fields) {
            const qsizetype slash = field.indexOf(u'/');
            const qsizetype equals = field.indexOf(u'=');
            QVERIFY(h.setField(field.left(slash),
                               field.mid(slash + 1, equals < 0 ? -1 : equals - slash - 1),
                               equals < 0 ? QString() : field.mid(equals + 1)));
        }
        // The view-log check box is set on every row, so rows without it prove the RWLV line is
        // absent.
        h.action("cmdViewLogAfterCompile")->setChecked(viewLog);
        // -1 stands for the Compile button; any other value picks that index from the run-stages
        // menu.
        if (stage < 0)
            h.control<QPushButton>("cmdCompile")->click();
        else
            stageAction(h.menu("mnuRunStages"), stage)->trigger(); // stages come first in chain.rws
        // The first message's text is shown on failure, so a blocked run names its reason.
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        // Exactly one panel run proves the script was started once, whichever way the run began.
        QCOMPARE(h.panelRuns, 1);
        const QByteArray bytes = readAll(h.script());
        // The script must use bare LF endings, end in a newline and be executable by others, since
        // sh reads it as written.
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.endsWith('\n'));
        QVERIFY(QFileInfo(h.script()).permissions().testFlag(QFileDevice::ExeOther));
        QCOMPARE(h.scriptLines(h.script()), h.fill(expected));
    }

    // Each row names the groups whose one field is ticked. main's field is "Own", every other
    // group's is "Give", and the bracket holds what the run assembles for main, blanks included.
    void classParamJoining_data() {
        QTest::addColumn<QStringList>("ticked"); // groups whose one field is ticked
        QTest::addColumn<QString>("expected");
        QTest::newRow("-a with empty, -b, empty")
            << L({"main", "h2"}) << QStringLiteral("run {bin}/A [-a -b]");
        QTest::newRow("-a with -b, empty, -c")
            << L({"main", "h1", "h3"}) << QStringLiteral("run {bin}/A [-a -b  -c]");
        QTest::newRow("others only") << L({"h1"}) << QStringLiteral("run {bin}/A [-b]");
        // With nothing ticked beyond the stage itself, the bracket is empty but still written.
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
        // The caption is chosen per group: main's own field is "Own", the helper groups' field is
        // "Give".
        for (const QString& name : ticked)
            QVERIFY(
                h.setField(name, name == u"main" ? QStringLiteral("Own") : QStringLiteral("Give")));
        h.control<QPushButton>("cmdCompile")->click();
        // Only one script line is expected. The following check cuts the bracket text back out:
        // "run X [-a -b]" gives "-a -b]" after section(u'[', 1) and "-a -b" after chopped(1), and
        // that must match the group's ClassParam.
        QCOMPARE(h.scriptLines(h.script()), QStringList{h.fill(expected)});
        // The assembled text stays with the group.
        QCOMPARE(h.group(QStringLiteral("main"))->Model().ClassParam,
                 h.fill(expected).section(u'[', 1).chopped(1));
    }

    // Ticks Define with an empty value. Saving the project leaves Modified false; writing the
    // batch then sets it, and Define adds nothing to A's line, leaving two blanks before the
    // input.
    void emptyTickedFieldIsReset() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        QVERIFY(h.setField(QStringLiteral("cc"), QStringLiteral("Define"), QString()));
        h.main->SetInputFile(h.inputFile());
        // Saving first clears Modified, so the later true can come only from writing the batch.
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        QVERIFY(!h.ws().Modified);
        h.saveBatchAs(h.script());
        QVERIFY(h.ws().Modified);
        // value(1) is the line after the start line, which is cc's tool line.
        QCOMPARE(h.scriptLines(h.script()).value(1),
                 h.fill(QStringLiteral("{bin}/A  \"{in}/hello.c\"")));
    }

    // Only cc and lnk are ticked. cc has no path line and lnk's path names a missing file, so both
    // are listed, in group order, while cc2, which has no path either, is left out.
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
                                       "Group = cc\n\rGroup = lnk\n\rPlease set these paths up.\n\r"
                                       "They are set in Options > Setup > Paths.")});
        // A blocked run writes no script and starts no panel run.
        QVERIFY(!QFileInfo::exists(h.script()));
        QCOMPARE(h.panelRuns, 0);

        // A single stage names its own tool only.
        stageAction(h.menu("cmdTrayRun"), 1)->trigger();
        // Tray item 1 is cc2 and runs it alone even though it is unticked; its error is the second
        // recorded, in the singular form naming only its own tool.
        QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error).value(1),
                 QStringLiteral("The path for cc2 could not be found.\n\r"
                                "It is set in Options > Setup > Paths."));
        QCOMPARE(h.panelRuns, 0);
    }

    // Only cc has a tool path, yet the run goes ahead because cc2 and lnk are unticked.
    void untickedStageWithoutToolDoesNotStopRun() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY(h.dialogs.messages.isEmpty());
        QCOMPARE(h.panelRuns, 1);
    }

    // Ctrl+C in these boxes runs when nothing is selected and copies when text is selected; the
    // two outcomes exclude each other in every row.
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
        // Both the details box and the Define field get text, so a selection copies something
        // non-empty.
        h.control<QPlainTextEdit>("txtDetails")->setPlainText(QStringLiteral("details"));
        QVERIFY(h.setField(QStringLiteral("cc"), QStringLiteral("Define"), QStringLiteral("D")));
        // The window must be shown and active for setFocus and the key click to reach the target.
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
            // A line-edit target selects its own text; any other target falls back to selecting
            // the details box.
            if (auto* line = qobject_cast<QLineEdit*>(target))
                line->selectAll();
            else
                h.control<QPlainTextEdit>("txtDetails")->selectAll();
        }
        target->setFocus();
        QVERIFY(target->hasFocus());
        // The clipboard is emptied first, so non-empty text afterwards can only come from this key
        // press.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(h.panelRuns, runs ? 1 : 0);
        QCOMPARE(!QGuiApplication::clipboard()->text().isEmpty(), selected);
    }

    // A run on an input file that is gone says so, as the command line does, and writes nothing.
    void runNeedsAnExistingInputFile() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        // The missing file is tried twice, by the Compile button and by stage 0 from the menu, and
        // each gives the same "not found." error.
        const QString gone = h.in() + QStringLiteral("/none.c");
        h.main->SetInputFile(gone);
        h.control<QPushButton>("cmdCompile")->click();
        stageAction(h.menu("mnuRunStages"), 0)->trigger();
        h.main->SetInputFile(h.in()); // a folder is no input file
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(
            h.dialogs.texts(FakeDialogs::Kind::Error),
            QStringList({gone + QStringLiteral(" not found."), gone + QStringLiteral(" not found."),
                         h.in() + QStringLiteral(" not found.")}));
        // None of the three attempts starts a panel run or leaves a script.
        QCOMPARE(h.panelRuns, 0);
        QVERIFY(!QFileInfo::exists(h.script()));
    }

    // Three ways to block the script: a folder already at its path, a program folder that is
    // really a file, and a program folder without write permission.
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
            // mkpath turns the script's own path into a folder, so the file cannot be created
            // there.
            QVERIFY(QDir().mkpath(h.script()));
        } else if (obstacle == u"file") {
            // Pointing the program folder at hello.c leaves no folder to write into.
            h.system.folder = h.dir.filePath(QStringLiteral("in/hello.c"));
        } else {
            // Root ignores the missing write bit, so the case cannot fail there and is skipped.
            if (geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QVERIFY(
                QFile::setPermissions(h.prog(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        h.control<QPushButton>("cmdCompile")->click();
        // The folder and its permissions are restored before any check, so a failing QCOMPARE,
        // which returns at once, leaves nothing locked.
        h.system.folder = prog;
        QFile::setPermissions(prog, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        const QStringList errors = h.dialogs.texts(FakeDialogs::Kind::Error);
        // One error dialog naming compile.sh must appear, and no panel run.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("compile.sh")), qPrintable(errors[0]));
        QCOMPARE(h.panelRuns, 0);
        // The program goes on: the next run works once the obstacle is gone.
        if (obstacle == u"folder")
            QVERIFY(QDir(h.script()).removeRecursively());
        // With the obstacle removed the same button works, so a failed write leaves the window
        // usable.
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(h.panelRuns, 1);
    }

    // The first dialog answer is empty and the second a path, so the action is triggered twice:
    // once cancelled, once saving.
    void saveBatchAs() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        // Save Batch As does not look at the input file.
        h.main->SetInputFile(h.in() + QStringLiteral("/none.c"));
        QVERIFY(h.tickStage(QStringLiteral("cc")));
        h.dialogs.files.push_back(QString()); // cancel
        h.action("cmdSaveBatchAs")->trigger();
        const QString chosen = h.dir.filePath(QStringLiteral("saved.sh"));
        h.dialogs.files.push_back(chosen);
        h.action("cmdSaveBatchAs")->trigger();
        // Both triggers ask for a file, and the first request's options are checked; the filter
        // uses "label|pattern" form.
        QCOMPARE(h.dialogs.fileRequests.size(), 2);
        const platform::FileDialogOptions& options = h.dialogs.fileRequests[0].options;
        QVERIFY(h.dialogs.fileRequests[0].save);
        QCOMPARE(options.title, QStringLiteral("Save Batch File As"));
        QCOMPARE(options.filter, QStringLiteral("Shell Scripts (*.sh)|*.sh"));
        QCOMPARE(options.defaultSuffix, QStringLiteral("sh"));
        // The script goes to the chosen path with the missing input file quoted, while no run
        // starts and the usual script path stays absent.
        QCOMPARE(h.scriptLines(chosen).value(1),
                 h.fill(QStringLiteral("{bin}/A  \"{in}/none.c\"")));
        QCOMPARE(h.panelRuns, 0);
        QVERIFY(!QFileInfo::exists(h.script()));
    }

    // Without the close option a run goes to the panel and the window stays; with it, the script
    // alone goes to the shell and the window hides.
    void closeProgramOnRun() {
        Harness h;
        h.writeToolPaths(QStringLiteral("chain.path"), {QStringLiteral("cc = {bin}/A")});
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(h.inputFile());
        h.main->show();
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY(h.main->isVisible());
        QCOMPARE(h.panelRuns, 1);
        // The first panel run must end with a status of 0 or more before the second run is tried.
        QVERIFY(h.waitForPanelRun() >= 0);
        // A run that must outlive the window is the script alone, detached.
        h.action("cmdCloseProgramOnRun")->setChecked(true);
        stageAction(h.menu("mnuRunStages"), 0)->trigger();
        // panelRuns stays 1 and exactly one program is handed to the shell, whose sole argument is
        // the script.
        QCOMPARE(h.panelRuns, 1);
        QCOMPARE(h.shell.programs.size(), 1);
        QCOMPARE(h.shell.programs[0].arguments, QStringList{h.script()});
        QVERIFY(!h.main->isVisible());
    }

    // Rows vary whether a display is set, which terminal names are on PATH and whether the script
    // stops at its first failure.
    void scriptCommand_data() {
        QTest::addColumn<bool>("display");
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
            // Each terminal name becomes an executable sh file on the temporary PATH, so it can be
            // found there; it is never run.
            writeAll(path.filePath(terminal), "#!/bin/sh\n");
            QFile::setPermissions(path.filePath(terminal),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        // The old values are kept so the environment can be put back. WAYLAND_DISPLAY is cleared
        // so that DISPLAY alone decides whether a terminal is used.
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const QByteArray oldWayland = qgetenv("WAYLAND_DISPLAY");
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
        // The environment is restored before any check, so a failing compare cannot leave PATH or
        // DISPLAY changed. WAYLAND_DISPLAY comes back only if it was set before.
        qputenv("PATH", oldPath);
        oldDisplay.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", oldDisplay);
        if (!oldWayland.isNull())
            qputenv("WAYLAND_DISPLAY", oldWayland);
        QCOMPARE(command.last(), QStringLiteral("/prog/compile.sh"));
        // What runs, on a script whose first command fails: in a terminal, the part inside it.
        QTemporaryDir work;
        const QString script = work.filePath(QStringLiteral("compile.sh"));
        // Run by sh -e, this script stops at "false" with status 1; run by plain sh, it goes past
        // it and ends with status 3.
        writeAll(script, "echo the script ran\nfalse\necho past the failure\nexit 3\n");
        QStringList inner = command;
        inner.last() = script;
        // With a terminal, the command starts with the terminal's full path and "-e"; the rest is
        // run directly here, without the terminal.
        if (!expected.isEmpty()) {
            QCOMPARE(command.mid(0, 2),
                     QStringList({path.filePath(expected), QStringLiteral("-e")}));
            inner = inner.mid(2);
        } else {
            // Without a terminal the command runs the script through /bin/sh.
            QCOMPARE(command.first(), QStringLiteral("/bin/sh"));
        }
        QProcess shell;
        shell.setProcessChannelMode(QProcess::MergedChannels);
        // The first element is the program and the remaining ones are its arguments.
        shell.start(inner.takeFirst(), inner);
        QVERIFY(shell.waitForStarted());
        QByteArray shown;
        if (expected.isEmpty()) {
            QVERIFY(shell.waitForFinished(10000));
            shown = shell.readAll();
            // Exit code 1 comes from "false" under -e, and 3 from the script's own exit.
            QCOMPARE(shell.exitCode(), stopAtFailure ? 1 : 3);
        } else {
            // The script, then a prompt that waits for Enter.
            QTRY_VERIFY((shown += shell.readAll()).contains("Press Enter"));
            QVERIFY(shell.state() == QProcess::Running);
            shell.write("\n");
            QVERIFY(shell.waitForFinished(10000));
        }
        // The script's first output line comes first, and the line after "false" shows only
        // without stop-at-failure.
        QVERIFY(shown.startsWith("the script ran\n"));
        QCOMPARE(shown.contains("past the failure"), !stopAtFailure);
    }
};

QTEST_MAIN(TestBatchScript)
#include "tst_batch_script.moc"

// The start of the program: the preset it opens, and the bundled C example's preset.
#include "tests/persistence/PersistenceTest.h"

// Each test builds a Harness, lays out presets, input files and a config file in its folder, then
// creates and shows the main window and checks what was opened.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // ---- Start-up ----------------------------------------------------------------------------

    void startUp_data() {
        // Each row gives the command line, the config text to write, and the window title, preset
        // path, input field text and error dialogs expected after the first show; the strings hold
        // {dir} and {in} placeholders that startUp fills in.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("presetFile");
        QTest::addColumn<QString>("inputFile");
        QTest::addColumn<QStringList>("errors");
        // {dir}/p.rwp keeps no input file, {dir}/q.rwp keeps {in}/kept.c; both are for every.rws.
        const QString recent =
            QStringLiteral("RecentPreset = {dir}/p.rwp\r\nRecentPreset = {dir}/q.rwp\r\n"
                           "RecentFile = {in}/old.c\r\nRecentFile = {in}/hello.c\r\n");
        // The config lists q.rwp first and p.rwp last, and p.rwp is expected, so the last
        // RecentPreset line is the one opened; p.rwp keeps no input file, so the last RecentFile
        // line, hello.c, fills the field.
        QTest::newRow("no argument: most recent preset and input file")
            << QStringList{}
            << QStringLiteral("RecentPreset = {dir}/q.rwp\r\nRecentPreset = {dir}/p.rwp\r\n"
                              "RecentFile = {in}/old.c\r\nRecentFile = {in}/hello.c\r\n")
            << QStringLiteral("p.rwp - Runwright") << QStringLiteral("{dir}/p.rwp")
            << QStringLiteral("{in}/hello.c") << QStringList{};
        // Here q.rwp is listed last and keeps kept.c, so its own input file wins over the recent
        // hello.c.
        QTest::newRow("no argument: the preset's own input file stays")
            << QStringList{} << recent << QStringLiteral("q.rwp - Runwright")
            << QStringLiteral("{dir}/q.rwp") << QStringLiteral("{in}/kept.c") << QStringList{};
        // A RecentFile line alone loads nothing: the title stays bare and the input field stays
        // empty.
        QTest::newRow("no argument, no recent preset: nothing is loaded")
            << QStringList{} << QStringLiteral("RecentFile = {in}/hello.c\r\n")
            << QStringLiteral("Runwright") << QString() << QString() << QStringList{};
        // The path through sub/.. is expected back as {dir}/p.rwp, so the argument is normalised;
        // the recent input files are not used, and p.rwp keeps none, so the field stays empty.
        QTest::newRow("one existing preset")
            << L({"{dir}/sub/../p.rwp"}) << recent << QStringLiteral("p.rwp - Runwright")
            << QStringLiteral("{dir}/p.rwp") << QString() << QStringList{};
        // A bad argument opens nothing and does not fall back to the recent presets, though the
        // config lists them.
        QTest::newRow("one missing path")
            << L({"{dir}/missing.rwp"}) << recent << QStringLiteral("Runwright") << QString()
            << QString() << L({"File not found: {dir}/missing.rwp"});
        QTest::newRow("a folder") << L({"{dir}/sub"}) << recent << QStringLiteral("Runwright")
                                  << QString() << QString() << L({"{dir}/sub is not a file."});
        // The argument holds a real line break, while the expected message shows it as a backslash
        // and n inside quotes.
        QTest::newRow("a name with a line break")
            << L({"{dir}/a\nb.rwp"}) << recent << QStringLiteral("Runwright") << QString()
            << QString()
            << L({"\"{dir}/a\\nb.rwp\" holds a line break, which presets and settings "
                  "cannot keep. Rename it, or choose another."});
        // With two arguments the outcome matches the no-argument row for the same config: q.rwp
        // with kept.c.
        QTest::newRow("two arguments count as none")
            << L({"{dir}/p.rwp", "{dir}/p.rwp"}) << recent << QStringLiteral("q.rwp - Runwright")
            << QStringLiteral("{dir}/q.rwp") << QStringLiteral("{in}/kept.c") << QStringList{};
    }

    void startUp() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, config);
        QFETCH(QString, title);
        QFETCH(QString, presetFile);
        QFETCH(QString, inputFile);
        QFETCH(QStringList, errors);
        Harness h;
        // Canonical paths, so that the one normalised from the command line compares equal.
        const QString base = QFileInfo(h.dir.path()).canonicalFilePath();
        // With a base of /t, for example, {in}/hello.c becomes /t/in/hello.c; the order of the two
        // replacements does not matter, since neither placeholder contains the other.
        const auto fill = [&base](QString text) {
            text.replace(QStringLiteral("{dir}"), base);
            text.replace(QStringLiteral("{in}"), base + QStringLiteral("/in"));
            return text;
        };
        // The sub folder must exist for the "a folder" row and for the sub/.. path to resolve.
        QDir().mkpath(h.path(QStringLiteral("sub")));
        h.inputFile(QStringLiteral("old.c"));
        h.inputFile(QStringLiteral("hello.c"));
        h.writePreset(QStringLiteral("p.rwp"));
        h.writePreset(QStringLiteral("q.rwp"), h.inputFile(QStringLiteral("kept.c")));
        QVERIFY(writeAll(h.configFile(), fill(config).toLocal8Bit()));
        for (QString& argument : arguments)
            argument = fill(argument);
        for (QString& error : errors)
            error = fill(error);

        // The checks come after show, since the onlyTheFirstShowOpensThePreset test and
        // FirstShowDone below tie the opening to the first show.
        TfrmMain& main = h.create(arguments);
        main.show();
        QCOMPARE(main.windowTitle(), title);
        QCOMPARE(main.workspace().PresetFile, fill(presetFile));
        QCOMPARE(control<QLineEdit>(main, "txtFile")->text(), fill(inputFile));
        // The error dialogs are compared in order and in full, so an extra message also fails the
        // row.
        QCOMPARE(h.dialogs.texts(Kind::Error), errors);
        // A spec file is set exactly when a preset was opened.
        QCOMPARE(main.workspace().SpecFile.isEmpty(), presetFile.isEmpty());
        if (!presetFile.isEmpty()) {
            // The opened preset is expected at the front of the recent list; value(0) gives an
            // empty string on an empty list, so the comparison fails instead of crashing.
            QCOMPARE(main.workspace().RecentPresets.value(0), fill(presetFile));
            // The check expects the presets written by writePreset to leave build's Verbose
            // ticked.
            QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        }
        // Opening a preset at start-up must not count as a change.
        QVERIFY(!main.workspace().Modified);
        QVERIFY(main.workspace().FirstShowDone);
    }

    void onlyTheFirstShowOpensThePreset() {
        Harness h;
        const QString p = h.writePreset(QStringLiteral("p.rwp"));
        // The config holds one RecentPreset line with no line ending after it.
        QVERIFY(writeAll(h.configFile(), (QStringLiteral("RecentPreset = ") + p).toLocal8Bit()));
        TfrmMain& main = h.create();
        main.show();
        // Unticking a field marks the workspace modified, which the second show must keep.
        setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), false);
        QVERIFY(main.workspace().Modified);
        main.hide();
        // A second show opens nothing again, so the unticked field and the Modified flag both
        // survive.
        main.show();
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(main.workspace().Modified);
    }

    // ---- The bundled example -----------------------------------------------------------------

    void helloExamplePresetOpens() {
        Harness h;
        // The bundled spec is copied into the program folder, where the preset's bare spec name,
        // hello-c.rws, is looked up.
        writeAll(h.prog() + QStringLiteral("/SpecFiles/hello-c.rws"),
                 readAll(QStringLiteral(RW_SOURCE_DIR "/SpecFiles/hello-c.rws")));
        const QString input = h.inputFile();
        // scripts/run.sh puts the example's real input file into the template.
        QByteArray preset = readAll(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.rwp"));
        // The line is checked first, so that the replace below really fills the input path instead
        // of silently doing nothing.
        QVERIFY(preset.contains("File = @HELLO_C@\r\n"));
        preset.replace("@HELLO_C@", input.toLocal8Bit());
        const QString path = h.path(QStringLiteral("hello.rwp"));
        QVERIFY(writeAll(path, preset));

        TfrmMain& main = h.create({path});
        main.show();
        // On failure the first dialog text is printed; value(0) gives an empty message when there
        // is none.
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(main.workspace().SpecFile, QStringLiteral("hello-c.rws"));
        QCOMPARE(control<QLineEdit>(main, "txtFile")->text(), input);
        QVERIFY(control<QPushButton>(main, "cmdCompile")->isEnabled());
        // All three stages of the example are ticked once it is loaded.
        for (const char* stage : {"compile", "strip", "pack"})
            QCOMPARE(h.stageRow(QString::fromLatin1(stage))->checkState(), Qt::Checked);
        QCOMPARE(h.field(QStringLiteral("compile"), QStringLiteral("Optimise"))->Model().Text(),
                 QStringLiteral("Size"));
        // Written back unchanged: the example is in the program's own layout.
        action(main, "cmdSavePreset")->trigger();
        // Saving must reproduce the filled template byte for byte, line endings included.
        QCOMPARE(readAll(path), preset);
    }

    // The C example's preset, opened as the desktop opens it, runs its three stages (stand-ins
    // for its tools; the real chain runs in the command line's test).
    void helloExampleRunsFromItsPreset() {
        Harness h;
        const QString tools = h.path(QStringLiteral("tools"));
        writeAll(h.prog() + QStringLiteral("/SpecFiles/hello-c.rws"),
                 readAll(QStringLiteral(RW_SOURCE_DIR "/SpecFiles/hello-c.rws")));
        // What scripts/run.sh lays out: the tool paths, a copy of the input, the filled template.
        writeAll(h.prog() + QStringLiteral("/Config/hello-c.path"),
                 joinLines(writeStandInTools(tools)));
        const QString input = h.path(QStringLiteral("in/hello.c"));
        QVERIFY(
            writeAll(input, readAll(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.c"))));
        QByteArray preset = readAll(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.rwp"));
        preset.replace("@HELLO_C@", input.toLocal8Bit());
        const QString path = h.path(QStringLiteral("hello.rwp"));
        QVERIFY(writeAll(path, preset));

        TfrmMain& main = h.create({path});
        main.show();
        // Clicking compile runs the whole ticked chain, not only the compile stage.
        control<QPushButton>(main, "cmdCompile")->click();
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        // The run's result is expected to be 0, and no dialog may have appeared before it.
        QCOMPARE(h.waitForPanelRun(), 0);
        // The program path is the input's path without .c, and strip and pack are expected to
        // receive it.
        const QString program = h.path(QStringLiteral("in/hello"));
        const QStringList compiled = standInArguments(tools, QStringLiteral("compile"));
        // SHOUT must reach the compile tool's arguments, and the input path must be its last
        // argument.
        QVERIFY(compiled.contains(QStringLiteral("SHOUT")));
        QCOMPARE(compiled.constLast(), input);
        QCOMPARE(standInArguments(tools, QStringLiteral("strip")).value(1), program);
        QCOMPARE(standInArguments(tools, QStringLiteral("pack")).constLast(), program);
        // The pack stage leaves hello.gz beside the program.
        QVERIFY(QFileInfo(program + QStringLiteral(".gz")).isFile());
        // Each stage writes its own done line to the log beside the input; on failure the whole
        // log is printed.
        const QByteArray log = readAll(h.path(QStringLiteral("in/hello.log")));
        QVERIFY2(log.contains("compile: done") && log.contains("strip: done") &&
                     log.contains("pack: done"),
                 log.constData());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

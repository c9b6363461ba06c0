// The bundled C example's script, run with stand-ins for its tools.
#include "common/Version.h"
#include "tests/batch/BatchTest.h"

// Runs the bundled C example specification through the main window with scripts in place of its
// tools, then checks each tool's arguments, the log, and a single stage run from the tray.
class TestCExample : public QObject {
    Q_OBJECT

private slots:
    // ---- The bundled example -----------------------------------------------------------------

    // The C example's script, with stand-ins for its tools (the real chain runs in the command
    // line's test): each ticked stage gets its options as whole arguments through sh, also in a
    // folder with a blank in its name, and a stage runs alone from the tray menu.
    void helloExampleRunsItsStages() {
        Harness h;
        const QString tools = h.dir.filePath(QStringLiteral("tools"));
        // writeStandInTools writes the tool scripts under the tools folder, and its result becomes
        // the path lines of hello-c.path.
        h.writeToolPaths(QStringLiteral("hello-c.path"), writeStandInTools(tools));
        // The real specification is loaded from the source tree, and it must give three stages
        // with no message.
        h.main->LoadSpecification(QStringLiteral(RW_SOURCE_DIR "/SpecFiles/hello-c.rws"));
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(h.control<QListWidget>("lstStages")->count(), 3);

        // Both the work folder and the headers folder have a blank in their names, so an argument
        // holding either path must survive as one word.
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

        // The run must succeed; on failure the log is shown as the reason.
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(h.panelRuns, 1);
        const int status = h.waitForPanelRun();
        const QString log = work + QStringLiteral("/hello.log");
        const QByteArray logText = readAll(log);
        QVERIFY2(status == 0, logText.constData());

        const QString program = work + QStringLiteral("/hello");
        // Arguments are joined with '|' so a split "my headers" would show up. The order follows
        // the specification, not the order the fields were set: -Os comes after -D although
        // Optimise was set first.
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
        // The pack stage leaves hello.gz beside the program.
        QVERIFY(QFileInfo::exists(program + QStringLiteral(".gz")));

        QVERIFY2(logText.startsWith("Runwright " + runwrightVersion().toUtf8() + ": hello.c at "),
                 logText.constData());
        // Each stage's marks must appear after the previous ones, and the first after position 0,
        // since the header line comes first.
        qsizetype previous = 0;
        for (const char* mark : {"compile ran\ncompile: done\n", "strip ran\nstrip: done\n",
                                 "pack ran\npack: done\n"}) {
            const qsizetype at = logText.indexOf(mark, previous);
            QVERIFY2(at > previous, logText.constData());
            previous = at;
        }

        // The pack stage alone, from the tray menu: only its line and the header run.
        QVERIFY(QFile::remove(program + QStringLiteral(".gz")));
        QVERIFY(QFile::remove(tools + QStringLiteral("/compile.args")));
        // Tray item 2 is pack.
        stageAction(h.menu("cmdTrayRun"), 2)->trigger();
        QCOMPARE(h.panelRuns, 2);
        QCOMPARE(h.waitForPanelRun(), 0);
        QVERIFY(QFileInfo::exists(program + QStringLiteral(".gz")));
        QVERIFY(standInArguments(tools, QStringLiteral("compile")).isEmpty());
        // The log now lacks "compile: done", so this run's log replaces the earlier one.
        const QByteArray stageLog = readAll(log);
        QVERIFY2(stageLog.contains("pack: done") && !stageLog.contains("compile: done"),
                 stageLog.constData());
    }
};

QTEST_MAIN(TestCExample)
#include "tst_c_example.moc"

// What the commands allow through start, a load and the input file, and the access keys of the
// pop-up menus.
#include "tests/window/WindowTest.h"

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once per row, reading the columns with QFETCH.
class TestCommandStates : public QObject {
    Q_OBJECT

private slots:
    // --- states through start, load, input file and its removal -----------------------------

    // Each letter is one phase: start, after a specification load, after an input file is
    // chosen, after the input file is emptied by loading again. "+" on, "-" off.
    void commandStates_data() {
        // The row tag and this column hold the same text, so each object name may appear only once
        // in the table, since Qt Test row tags must be unique.
        QTest::addColumn<QString>("name");
        // Both state strings need exactly four characters, one for each phase index 0 to 3,
        // because commandStates reads them as enabled[phase] and visible[phase].
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("visible");
        // Most commands never hide, so visible defaults to "++++" and a row only spells it out for
        // items that the window shows or hides.
        const auto row = [](const char* name, const char* enabled, const char* visible = "++++") {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(enabled)
                                << QString::fromUtf8(visible);
        };
        // "-+++" marks preset and file commands that are off at start and turn on after the first
        // specification load, then stay on through the later phases.
        row("cmdNewPreset", "-+++");
        row("cmdToolNewPreset", "-+++");
        row("cmdOpenPreset", "++++");
        row("cmdToolOpenPreset", "++++");
        row("cmdImportPreset", "-+++");
        // The menu's Save Preset stays off in all four phases while the tool bar's save button
        // turns on after a load, so the two are pinned apart.
        row("cmdSavePreset", "----");
        row("cmdToolSavePreset", "-+++");
        row("cmdSavePresetAs", "-+++");
        row("cmdOpenFile", "-+++");
        row("cmdAddFiles", "-+++");
        row("cmdBrowse", "-+++");
        row("cmdClearEmptyFields", "-+++");
        // "--+-" means on only while an input file is set in phase 2; loading again in phase 3
        // empties the file and turns these off again.
        row("chkRememberFile", "--+-");
        row("cmdCompile", "--+-");
        row("cmdRunBatchFile", "--+-");
        // Unlike the menu and tray run items, the tool bar's run button is also on at start and
        // turns off after a load that leaves no input file.
        row("cmdToolRun", "+-+-");
        row("cmdTrayCompile", "--+-");
        row("cmdTrayRun", "--+-");
        row("cmdSaveBatchAs", "--+-");
        row("cmdRerunFailed", "----");
        row("cmdLaunchRWLV", "++++");
        row("cmdTrayLaunchRWLV", "++++");
        // These items show only in phase 2. Their enabled string is therefore checked only at that
        // index, because the loop skips the enabled check for hidden phases.
        row("cmdLaunchRWLVWith", "++++", "--+-");
        row("cmdTrayLaunchRWLVWith", "++++", "--+-");
        row("cmdSendToTray", "++++");
        row("cmdExit", "++++");
        row("cmdSetup", "++++");
        row("cmdOnlineHelp", "++++");
        row("cmdAboutRunwright", "++++");
        // The Presets menu is hidden in every phase, so its "++++" enabled string is never
        // compared; the row pins only that it stays hidden.
        row("cmdPresetsMenu", "++++", "----");
        row("cmdSpecificationsMenu", "++++", "++++");
        row("cmdOpenSpecificationsFolder", "++++", "++++");
        // Links is hidden only at start and shows once a specification is loaded.
        row("cmdLinks", "++++", "-+++");
        row("tabMain", "++++", "++++");
    }

    void commandStates() {
        QFETCH(QString, name);
        QFETCH(QString, enabled);
        QFETCH(QString, visible);
        // Each row builds its own harness, so the four phases always start from a fresh window.
        Harness h;
        const QString input = h.dir.filePath(QStringLiteral("level1.map"));
        // The phases run in turn on the same window: nothing, select "linked", set an input file
        // inside the harness folder, then select "linked" again. Each state is therefore the
        // result of all the earlier steps.
        const std::function<void()> phases[] = {
            [] {},
            [&] { QVERIFY(h.select(QStringLiteral("linked"))); },
            [&] { h.main->SetInputFile(input); },
            [&] { QVERIFY(h.select(QStringLiteral("linked"))); },
        };
        for (int phase = 0; phase < 4; ++phase) {
            phases[phase]();
            // The control is looked up by object name; a name the window lacks fails with that
            // name as the message.
            const ControlState state = stateOf(*h.main, name);
            QVERIFY2(state.found, qPrintable(name));
            // Qt reports a hidden item as disabled, whatever it will be once shown.
            if (visible[phase] == u'+')
                QVERIFY2(state.enabled == (enabled[phase] == u'+'),
                         qPrintable(QStringLiteral("enabled in phase %1").arg(phase)));
            // Visibility is compared in every phase, whereas enabled is compared only in phases
            // where the item is expected to show.
            QVERIFY2(state.visible == (visible[phase] == u'+'),
                     qPrintable(QStringLiteral("visible in phase %1").arg(phase)));
        }
    }

    // This test uses only a freshly built window: no selection and no input file.
    void startChecksAndHiddenSubmenus() {
        Harness h(QStringList{});
        // Details start ticked on the menu and the tool bar alike, while the two option actions
        // are checkable but start unticked.
        QVERIFY(h.action("cmdShowDetails")->isChecked());
        QVERIFY(h.action("cmdToolShowDetails")->isChecked());
        QVERIFY(h.action("cmdViewLogAfterCompile")->isCheckable());
        QVERIFY(!h.action("cmdViewLogAfterCompile")->isChecked());
        QVERIFY(h.action("cmdCloseProgramOnRun")->isCheckable());
        QVERIFY(!h.action("cmdCloseProgramOnRun")->isChecked());
        QVERIFY(!h.control<QCheckBox>("chkRememberFile")->isChecked());
        // Whether a submenu shows inside its parent depends on its menuAction, so that action is
        // tested rather than the QMenu widget.
        QVERIFY(!h.menu("cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!h.menu("cmdRecentFiles")->menuAction()->isVisible());
        QCOMPARE(h.control<PageTabs>("tabMain")->count(), 0);
        QCOMPARE(h.control<QListWidget>("lstStages")->count(), 0);
        QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->toPlainText().isEmpty());
        // With nothing loaded there are no pages, no stages, empty text boxes and no groups.
        QVERIFY(!h.ws().HasGroups());
    }

    void optionToggles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("view log") << "cmdViewLogAfterCompile";
        QTest::newRow("close on run") << "cmdCloseProgramOnRun";
    }

    // QAction::trigger flips a checkable action's checked state, so two triggers from the unticked
    // start must tick it and then untick it again.
    void optionToggles() {
        QFETCH(QString, name);
        Harness h(QStringList{});
        auto* action = h.main->findChild<QAction*>(name);
        QVERIFY(action);
        action->trigger();
        QVERIFY(action->isChecked());
        action->trigger();
        QVERIFY(!action->isChecked());
    }

    // --- input-file items ------------------------------------------------------------------

    void inputFileItems_data() {
        // InputFileItemsFor and LogFileFor are checked as plain functions of the path text, with
        // no window involved.
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("trayCompile");
        QTest::addColumn<QString>("viewLog");
        QTest::addColumn<QString>("logFile");
        // The tray caption keeps the whole file name. The log file takes the same folder and base
        // name with only the last suffix replaced by .log.
        QTest::newRow("with extension") << "/work/level1.map" << true << "&Compile level1.map"
                                        << "View level1.log"
                                        << "/work/level1.log";
        QTest::newRow("without extension") << "/work/level2" << true << "&Compile level2"
                                           << "View level2.log"
                                           << "/work/level2.log";
        // "level3.tar.gz" keeps "level3.tar.gz" in the Compile caption but becomes
        // "level3.tar.log" for the log. The dots in "v1.2" and the blank in "my work" are left
        // alone because only the file name's last suffix changes.
        QTest::newRow("dots and blanks in folders")
            << "/my work/v1.2/level3.tar.gz" << true << "&Compile level3.tar.gz"
            << "View level3.tar.log"
            << "/my work/v1.2/level3.tar.log";
        // Menu captions double the ampersand ("R&&D") so Qt draws it as text rather than as an
        // access key. The log path keeps the single "&" because it names a file.
        QTest::newRow("ampersand shown as it is") << "/w/R&D.c" << true << "&Compile R&&D.c"
                                                  << "View R&&D.log"
                                                  << "/w/R&D.log";
        // A bare file name gives a bare log name with no folder added.
        QTest::newRow("no folder") << "level4.map" << true << "&Compile level4.map"
                                   << "View level4.log"
                                   << "level4.log";
        // An empty path hides the items and leaves "&Compile" without a file name and the view
        // caption empty. The log name degenerates to ".log".
        QTest::newRow("empty") << "" << false << "&Compile"
                               << ""
                               << ".log";
    }

    void inputFileItems() {
        QFETCH(QString, input);
        QFETCH(bool, visible);
        QFETCH(QString, trayCompile);
        QFETCH(QString, viewLog);
        QFETCH(QString, logFile);
        const InputFileItems items = InputFileItemsFor(input);
        QCOMPARE(items.visible, visible);
        QCOMPARE(items.trayCompile, trayCompile);
        QCOMPARE(items.viewLog, viewLog);
        QCOMPARE(LogFileFor(input), logFile);
    }

    // The same captions as in inputFileItems, seen through the window's actions after a real load
    // and SetInputFile.
    void inputFileItemsFollowTheFileBox() {
        Harness h;
        QVERIFY(h.select(QStringLiteral("linked")));
        h.main->SetInputFile(h.dir.filePath(QStringLiteral("level1.map")));
        QCOMPARE(h.action("cmdTrayCompile")->text(), QStringLiteral("&Compile level1.map"));
        QCOMPARE(h.action("cmdLaunchRWLVWith")->text(), QStringLiteral("View level1.log"));
        QCOMPARE(h.action("cmdTrayLaunchRWLVWith")->text(), QStringLiteral("View level1.log"));
        QVERIFY(h.action("cmdLaunchRWLVWith")->isVisible());
        QVERIFY(h.action("cmdTrayLaunchRWLVWith")->isVisible());

        // Loading empties the file: the items hide, the tray item is plain again, the View
        // captions stay as they were.
        QVERIFY(h.select(QStringLiteral("bare")));
        // Selecting "bare" empties the file box, which is what hides the items below.
        QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
        QCOMPARE(h.action("cmdTrayCompile")->text(), QStringLiteral("&Compile"));
        QVERIFY(!h.action("cmdLaunchRWLVWith")->isVisible());
        QVERIFY(!h.action("cmdTrayLaunchRWLVWith")->isVisible());
        // Only the tray Compile caption is reset; the hidden View caption keeps the last file
        // name.
        QCOMPARE(h.action("cmdLaunchRWLVWith")->text(), QStringLiteral("View level1.log"));
    }

    // --- automatic access keys of the pop-up menus -----------------------------------------

    void automaticAccessKey_data() {
        // "used" holds the letters already taken in the menu, in capitals. WithAutomaticAccessKey
        // takes it by reference and appends the capital of the letter it picks.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("keyed");
        QTest::addColumn<QString>("usedAfter");
        QTest::newRow("first free letter") << "View level1.log"
                                           << "RCX"
                                           << "&View level1.log"
                                           << "RCXV";
        // "V" is taken, so the next letter "i" of "View" gets the key, giving "V&iew a.log", and
        // "I" is added to used.
        QTest::newRow("first letter taken") << "View a.log"
                                            << "VRCX"
                                            << "V&iew a.log"
                                            << "VRCXI";
        // A caption that already has a single "&" keeps it unchanged, and used is not extended
        // with its letter.
        QTest::newRow("own key kept") << "&Compile x"
                                      << ""
                                      << "&Compile x"
                                      << "";
        // "&&" is a literal ampersand, not a key. "a" is taken, so "b" is keyed, giving "a&&"
        // followed by "&b", and used becomes "AB".
        QTest::newRow("plain ampersand is no key") << "a&&b"
                                                   << "A"
                                                   << "a&&&b"
                                                   << "AB";
        // The dash and the blank are passed over and the digit "1" is keyed, so digits count as
        // key characters.
        QTest::newRow("blanks and signs skipped") << "- 1x"
                                                  << ""
                                                  << "- &1x"
                                                  << "1";
        // When every letter is taken the caption and used come back unchanged.
        QTest::newRow("nothing free") << "Run"
                                      << "RUN"
                                      << "Run"
                                      << "RUN";
    }

    void automaticAccessKey() {
        QFETCH(QString, caption);
        QFETCH(QString, used);
        QFETCH(QString, keyed);
        QFETCH(QString, usedAfter);
        // Passing the fetched local lets the call change "used", which the next line then
        // compares.
        QCOMPARE(WithAutomaticAccessKey(caption, used), keyed);
        QCOMPARE(used, usedAfter);
    }

    // Emitting aboutToShow runs the menus' own handlers without opening them on screen.
    void popupMenusChooseAccessKeys() {
        Harness h;
        QVERIFY(h.select(QStringLiteral("linked")));
        h.main->SetInputFile(h.dir.filePath(QStringLiteral("level1.map")));
        emit h.menu("mnuTray")->aboutToShow();
        // The tray's other keys are R, C, R, R and X, so "V" of "View" is free and the caption
        // gains "&View"; Compile keeps its existing "&C".
        QCOMPARE(h.action("cmdTrayLaunchRWLVWith")->text(), QStringLiteral("&View level1.log"));
        QCOMPARE(h.action("cmdTrayCompile")->text(), QStringLiteral("&Compile level1.map"));
        emit h.menu("cmdTrayRun")->aboutToShow();
        // The tray's Run submenu lists the one stage "build" of "linked" and keys its first
        // letter.
        QCOMPARE(texts(h.menu("cmdTrayRun")->actions()), QStringList{QStringLiteral("&build")});
        // The main menu and the tool bar's stage menu keep their captions.
        emit h.menu("mnuFile")->aboutToShow();
        QCOMPARE(h.action("cmdLaunchRWLVWith")->text(), QStringLiteral("View level1.log"));
        emit h.menu("mnuRunStages")->aboutToShow();
        QCOMPARE(texts(h.menu("mnuRunStages")->actions()), QStringList{QStringLiteral("build")});
    }
};

// QTEST_MAIN supplies main() with a QApplication, and the moc include is needed because the class
// uses Q_OBJECT in a .cpp file.
QTEST_MAIN(TestCommandStates)
#include "tst_command_states.moc"

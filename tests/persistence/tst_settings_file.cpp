// The settings file: what it keeps, how it is read and written, several windows at once.
#include "tests/persistence/PersistenceTest.h"

// QtTest runs each private slot as a test; a slot named X_data fills the table of rows that slot X
// reads with QFETCH, and X runs once per row.
class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    // ---- The settings file -------------------------------------------------------------------

    void settingsLines_data() {
        // Each row gives the settings file as separate lines, with {dir} standing for a temporary
        // folder that settingsLines fills with files.
        QTest::addColumn<QStringList>("lines");
        // One text per row, compared whole, so every value is checked at once, including those the
        // row does not touch.
        QTest::addColumn<QString>("expected");
        // Each expected text lists the values after reading, as settingsSummary gives them.
        const QString defaults = QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 "
                                                "top=90 left=282 presets=[] files=[] favs=[]");
        // An empty list changes nothing, so these values are what a fresh SettingsValues holds
        // when placed in the work area used below.
        QTest::newRow("nothing") << QStringList{} << defaults;
        // Keys match in any case and whether or not spaces surround "=". Section headers and lines
        // that are not keys are skipped, and a key counts wherever it stands. "true" and "FALSE"
        // read as toggles in any case.
        QTest::newRow("keys in any case and any section, before the first section")
            << L({"oPaCiTy = 200", "[Presets]", "VIEWLOGAFTERCOMPILE = true", "[Recent Files]",
                  "closeprogramonrun=1", "showDetails = FALSE", "junk line", "other = 1"})
            << QStringLiteral("count=4 opacity=200 log=1 close=1 details=0 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // Each recent line moves its path to the front, so the list is newest first: a gives [a],
        // b gives [b,a], a again gives [a,b], A gives [A,a,b]. A and a are different paths here,
        // since both files exist.
        QTest::newRow("a path twice ends up once, at its last line's place")
            << L({"RecentPreset = {dir}/a", "RecentPreset = {dir}/b", "RecentPreset = {dir}/a",
                  "RecentPreset = {dir}/A"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[A,a,b] files=[] favs=[]");
        // Each of the five lines goes to the front, giving [e,d,c,b,a], and the count of 2 keeps
        // the first two, [e,d].
        QTest::newRow("two recent entries keep the last two lines")
            << L({"RecentFiles = 2", "RecentFile = {dir}/a", "RecentFile = {dir}/b",
                  "RecentFile = {dir}/c", "RecentFile = {dir}/d", "RecentFile = {dir}/e"})
            << QStringLiteral("count=2 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[e,d] favs=[]");
        // a, b and c are read while the count is still 4, giving [c,b,a], and that list is not cut
        // again. Only the presets read after the count of 1 are held to one entry, so d gives way
        // to e.
        QTest::newRow("the count cuts only what follows it")
            << L({"RecentFile = {dir}/a", "RecentFile = {dir}/b", "RecentFile = {dir}/c",
                  "RecentFiles = 1", "RecentPreset = {dir}/d", "RecentPreset = {dir}/e"})
            << QStringLiteral("count=1 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[e] files=[c,b,a] favs=[]");
        // A count of 0 keeps no entry in either list.
        QTest::newRow("no recent entries")
            << L({"RecentFiles = 0", "RecentFile = {dir}/a", "RecentPreset = {dir}/b"})
            << QStringLiteral("count=0 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // -3 is read as 0, so the file after it is dropped.
        QTest::newRow("negative count is none")
            << L({"RecentFiles = -3", "RecentFile = {dir}/a"})
            << QStringLiteral("count=0 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // An unreadable count goes back to 4, not to the 2 read just before it. Compare opacity
        // below, where an unreadable value keeps the previous one.
        QTest::newRow("unreadable count")
            << L({"RecentFiles = 2", "RecentFiles = many"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // Paths that do not name an existing file are dropped, including {dir}, which names the
        // folder itself. Favourites (Preset) keep file order and are not reversed, so b comes
        // before a.
        QTest::newRow("missing files dropped, favourites in order")
            << L({"RecentFile = {dir}/gone", "Preset = {dir}/b", "Preset = {dir}/gone",
                  "Preset = {dir}/a", "RecentPreset = {dir}"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[b,a]");
        // 50 is raised to 105; low values are lifted rather than ignored.
        QTest::newRow("opacity too low") << L({"Opacity = 50"})
                                         << QStringLiteral("count=4 opacity=105 log=0 close=0 "
                                                           "details=1 top=90 left=282 presets=[] "
                                                           "files=[] favs=[]");
        // 300 is ignored, so the 200 from the line before stays.
        QTest::newRow("opacity too high leaves the window")
            << L({"Opacity = 200", "Opacity = 300"})
            << QStringLiteral("count=4 opacity=200 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // "x" is ignored the same way, keeping 200.
        QTest::newRow("opacity unreadable leaves the window")
            << L({"Opacity = 200", "Opacity = x"})
            << QStringLiteral("count=4 opacity=200 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // "yes", an empty value and "no" are neither booleans nor numbers, so every toggle keeps
        // its default.
        QTest::newRow("unreadable toggles")
            << L({"ViewLogAfterCompile = yes", "CloseProgramOnRun = ", "ShowDetails = no"})
            << defaults;
        // Numeric toggles are true when not zero, so 2 and 0.5 are true and 0 is false.
        QTest::newRow("toggles as numbers")
            << L({"ViewLogAfterCompile = 2", "CloseProgramOnRun = 0.5", "ShowDetails = 0"})
            << QStringLiteral("count=4 opacity=255 log=1 close=1 details=0 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // The work area is 1280 x 1024 at 0, 0; the window 704 wide, 600 high with details and
        // 480 without.
        QTest::newRow("inside the work area")
            << L({"Top = 1000", "Left = 1200"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=1000 left=1200 "
                              "presets=[] files=[] favs=[]");
        // Past the bottom right, the window is pulled back to fit: Top 1024 - 600 = 424, Left 1280
        // - 704 = 576.
        QTest::newRow("below and right of the work area")
            << L({"Top = 1025", "Left = 1281"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=424 left=576 "
                              "presets=[] files=[] favs=[]");
        // ShowDetails = False, read first, makes the height 480, so Top 5000 becomes 1024 - 480 =
        // 544 rather than 424.
        QTest::newRow("the height read before counts")
            << L({"ShowDetails = False", "Top = 5000"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=0 top=544 left=282 "
                              "presets=[] files=[] favs=[]");
        // A negative Top is kept unchanged. An unreadable Left gives 75, which differs from the
        // 282 seen when there is no Left line.
        QTest::newRow("negative stays, unreadable is the default")
            << L({"Top = -20", "Left = x"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=-20 left=75 "
                              "presets=[] files=[] favs=[]");
    }

    // Runs ApplySettingsLines on one row's lines and renders the values in the same format as the
    // expected text.
    void settingsLines() {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The files must exist, since entries naming missing files are dropped. A and a are two
        // separate files on a case-sensitive file system.
        for (const char* name : {"a", "b", "c", "d", "e", "A"})
            QVERIFY(writeAll(dir.filePath(QString::fromLatin1(name)), "x"));
        for (QString& line : lines)
            line.replace(QStringLiteral("{dir}"), dir.path());

        SettingsValues values;
        SettingsPlacement placement;
        placement.workArea = QRect(0, 0, 1280, 1024);
        placement.windowWidth = 704;
        // The height depends on ShowDetails as read so far, which is why the order of lines
        // matters in the "height read before counts" row.
        placement.windowHeight = [](bool details) { return details ? 600 : 480; };
        ApplySettingsLines(lines, values, placement);
        // Reduces each path to its file name, so the expected texts need not contain the temporary
        // folder.
        const auto names = [](const QStringList& paths) {
            QStringList fileNames;
            for (const QString& path : paths)
                fileNames.append(QFileInfo(path).fileName());
            return u'[' + fileNames.join(u',') + u']';
        };
        const QString summary =
            QStringLiteral("count=%1 opacity=%2 log=%3 close=%4 details=%5 top=%6 left=%7 "
                           "presets=%8 files=%9 favs=%10")
                .arg(values.RecentCount)
                .arg(values.Opacity)
                .arg(values.ViewLogAfterCompile)
                .arg(values.CloseProgramOnRun)
                .arg(values.ShowDetails)
                .arg(values.Top)
                .arg(values.Left)
                .arg(names(values.RecentPresets), names(values.RecentFiles), names(values.Presets));
        QCOMPARE(summary, expected);
    }

    // A work area smaller than the window: fitting Top 400 would give 200 - 600 = -400 and Left
    // 300 - 704 = -404, but both stop at 0.
    void positionNeverCorrectedBelowZero() {
        SettingsValues values;
        SettingsPlacement placement;
        placement.workArea = QRect(0, 0, 300, 200);
        placement.windowWidth = 704;
        placement.windowHeight = [](bool) { return 600; };
        ApplySettingsLines({QStringLiteral("Top = 400"), QStringLiteral("Left = 400")}, values,
                           placement);
        QCOMPARE(values.Top, 0);
        QCOMPARE(values.Left, 0);
    }

    // Checks the exact bytes written: CRLF line ends, fixed section order, toggles as True/False,
    // and a blank line between sections.
    void settingsFileLayout() {
        SettingsValues values;
        values.RecentCount = 6;
        values.Opacity = 200;
        values.ViewLogAfterCompile = true;
        values.ShowDetails = false;
        values.Top = -5;
        values.Left = 120;
        // Recent lists are kept newest first but written oldest first, as the expected text shows.
        // Reading pushes each line to the front, so a read after a write restores the same order.
        values.RecentPresets = {QStringLiteral("/p/new.rwp"), QStringLiteral("/p/old.rwp")};
        values.RecentFiles = {QStringLiteral("/in/b.c"), QStringLiteral("/in/a.c")};
        // Favourites are written in list order, matching how they are read.
        values.Presets = {QStringLiteral("/fav/1.rwp"), QStringLiteral("/fav/2.rwp")};
        QCOMPARE(SettingsFileText(values).value_or(QByteArray()),
                 QByteArray("[Runwright]\r\n"
                            "RecentFiles = 6\r\n"
                            "Opacity = 200\r\n"
                            "ViewLogAfterCompile = True\r\n"
                            "CloseProgramOnRun = False\r\n"
                            "ShowDetails = False\r\n"
                            "\r\n"
                            "[Position]\r\n"
                            "Top = -5\r\n"
                            "Left = 120\r\n"
                            "\r\n"
                            "[Recent Presets]\r\n"
                            "RecentPreset = /p/old.rwp\r\n"
                            "RecentPreset = /p/new.rwp\r\n"
                            "\r\n"
                            "[Recent Files]\r\n"
                            "RecentFile = /in/a.c\r\n"
                            "RecentFile = /in/b.c\r\n"
                            "\r\n"
                            "[Presets]\r\n"
                            "Preset = /fav/1.rwp\r\n"
                            "Preset = /fav/2.rwp\r\n"));
        // The last 31 bytes are "\r\n" (2), "[Recent Files]" (14), two "\r\n" (4), "[Presets]" (9)
        // and "\r\n" (2). Empty sections are still written, and the file ends right after the last
        // header. value_or turns a failed write into an empty array, which fails the comparison.
        QCOMPARE(SettingsFileText(SettingsValues{}).value_or(QByteArray()).right(31),
                 QByteArray("\r\n[Recent Files]\r\n\r\n[Presets]\r\n"));
    }

    // A help address of the user's own survives a restart; the default one is never written.
    void onlineHelpSetting() {
        // The menu command opens the address taken from the file through the fake shell. Closing
        // rewrites the file with that line just after ShowDetails.
        Harness h;
        QVERIFY(writeAll(h.configFile(), "[Runwright]\r\nOnlineHelp = https://example.org/rw\r\n"));
        TfrmMain& main = h.create();
        action(main, "cmdOnlineHelp")->trigger();
        QCOMPARE(h.shell.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/rw"))});
        QVERIFY(main.close());
        QVERIFY(readAll(h.configFile())
                    .contains("ShowDetails = True\r\nOnlineHelp = https://example.org/rw\r\n\r\n"));
        // A second harness that never had the line writes ShowDetails straight before the blank
        // line, with no OnlineHelp anywhere.
        Harness plain;
        QVERIFY(plain.create().close());
        QVERIFY(readAll(plain.configFile()).contains("ShowDetails = True\r\n\r\n"));
        QVERIFY(!readAll(plain.configFile()).contains("OnlineHelp"));
    }

    // The number of inputs a queue runs at once: Options shows the number of processors until the
    // user chooses another, which the file keeps; choosing the default again takes the line out,
    // and a file with the usual lines stays as it was, byte for byte. A line that does not read
    // as a positive count is the default.
    void jobsSetting_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("shown");
        // One more than the default, so this row always differs from the default.
        const int other = DefaultJobs() + 1;
        QTest::newRow("none") << QByteArray() << DefaultJobs();
        QTest::newRow("one of the user's") << "Jobs = " + QByteArray::number(other) << other;
        QTest::newRow("zero") << QByteArray("Jobs = 0") << DefaultJobs();
        QTest::newRow("unreadable") << QByteArray("Jobs = many") << DefaultJobs();
    }
    void jobsSetting() {
        QFETCH(QByteArray, line);
        QFETCH(int, shown);
        Harness h;
        // The bytes written for default values, the "usual lines" the comment above speaks of.
        const QByteArray usual = SettingsFileText(SettingsValues{}).value_or(QByteArray());
        QByteArray start = usual;
        // The Jobs line goes right after ShowDetails, where the writer places it.
        if (!line.isEmpty())
            start.replace("ShowDetails = True\r\n", "ShowDetails = True\r\n" + line + "\r\n");
        QVERIFY(writeAll(h.configFile(), start));
        {
            TfrmMain& main = h.create();
            TfrmOptions& options = optionsDialog(main);
            options.Fill();
            // Options shows the count read from the file, or the default for the zero and
            // unreadable rows.
            QCOMPARE(options.numJobs->value(), shown);
            options.cmdOK->click();
            QVERIFY(main.close());
        }
        const QByteArray kept = readAll(h.configFile());
        // When the default was shown, pressing OK and closing writes the usual bytes, which drops
        // any "Jobs = 0" or "Jobs = many" line. Otherwise the file stays byte for byte as written.
        if (shown == DefaultJobs())
            QCOMPARE(kept, usual);
        else
            QCOMPARE(kept, start);

        TfrmMain& again = h.create();
        TfrmOptions& options = optionsDialog(again);
        options.Fill();
        // The second run changes the value the other way: default rows choose default + 2 and
        // expect a Jobs line to appear, the user's row chooses the default and expects the line to
        // go.
        options.numJobs->setValue(shown == DefaultJobs() ? DefaultJobs() + 2 : DefaultJobs());
        options.cmdOK->click();
        QVERIFY(again.close());
        const QByteArray changed = readAll(h.configFile());
        if (shown == DefaultJobs())
            QVERIFY2(changed.contains("ShowDetails = True\r\nJobs = " +
                                      QByteArray::number(DefaultJobs() + 2) + "\r\n"),
                     changed.constData());
        else
            QCOMPARE(changed, usual);
    }

    // A settings file that is there but cannot be read is told once at start, with the reason;
    // the defaults stay.
    void unreadableSettingsAreReported_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << "folder"
                                               << "Is a directory";
        QTest::newRow("a Config folder that loops") << "loop"
                                                    << "Too many levels of symbolic links";
        // The superuser passes permission checks, so the two permission rows could not fail to
        // read and are not added then.
        if (::geteuid() != 0) {
            QTest::newRow("a Config folder that may not be read") << "closed"
                                                                  << "Permission denied";
            QTest::newRow("a file that may not be read") << "unreadable"
                                                         << "Permission denied";
        }
    }
    void unreadableSettingsAreReported() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        Harness h;
        // The folder that holds the settings file, whose state some rows damage instead of the
        // file itself.
        const QString config = h.prog() + QStringLiteral("/Config");
        if (damage == u"folder") {
            QVERIFY(QDir().mkpath(h.configFile()));
        } else if (damage == u"loop") {
            // A link to itself, so any path through Config fails with a loop of links.
            QVERIFY(QFile::link(config, config));
        } else {
            QVERIFY(writeAll(h.configFile(), "RecentFiles = 9\r\n"));
            // All permissions cleared, either on the Config folder or only on the file.
            QVERIFY(QFile::setPermissions(damage == u"closed" ? config : h.configFile(), {}));
        }
        h.create();
        // Exactly one error message: the settings file's path together with the system's reason.
        QCOMPARE(h.dialogs.texts(Kind::Error), QStringList{fileErrorText(h.configFile(), reason)});
        // RecentCount stays at the default 4; the file's 9, where written, is never read.
        QCOMPARE(h.ws().RecentCount, 4);
        // Owner rights are given back to both paths so they can be entered, read and removed after
        // the test.
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(h.configFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void windowTakesTheSettingsFile() {
        Harness h;
        // The fixture's contents are copied into the program's settings file before the window is
        // made.
        QVERIFY(writeAll(h.configFile(), readAll(fixture(QStringLiteral("any-case.ini")))));
        TfrmMain& main = h.create();
        // Opacity is kept as 0..255 and the window's opacity as 0..1, hence the scaling back by
        // 255.
        QCOMPARE(qRound(main.windowOpacity() * 255), 200);
        QVERIFY(action(main, "cmdViewLogAfterCompile")->isChecked());
        QVERIFY(action(main, "cmdCloseProgramOnRun")->isChecked());
        QVERIFY(!action(main, "cmdShowDetails")->isChecked());
        QVERIFY(!action(main, "cmdToolShowDetails")->isChecked());
        // Details off gives the client area the height for that case, as DetailsClientHeight
        // computes it.
        QCOMPARE(control<QWidget>(main, "client")->height(), DetailsClientHeight(false));
        QCOMPARE(main.pos(), QPoint(120, 100));
        QCOMPARE(main.workspace().RecentCount, 7);
        // A readable file produces no messages.
        QVERIFY(h.dialogs.messages.isEmpty());
        // Empty lists hide their submenus when the count is not zero; compare
        // zeroRecentCountShowsEmptySubmenus.
        QVERIFY(!menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdPresetsMenu")->menuAction()->isVisible());
    }

    void windowTakesTheListsOfTheSettingsFile() {
        Harness h;
        const QString a = h.writePreset(QStringLiteral("a.rwp"));
        const QString b = h.writePreset(QStringLiteral("b&c.rwp"));
        QVERIFY(
            writeAll(h.configFile(),
                     h.fill(QStringLiteral("RecentPreset = {dir}/a.rwp\r\nRecentPreset = "
                                           "{dir}/b&c.rwp\r\nRecentFile = {in}/gone.c\r\n"
                                           "Preset = {dir}/a.rwp\r\nPreset = {dir}/gone.rwp\r\n"))
                         .toLocal8Bit()));
        TfrmMain& main = h.create();
        // b's line comes second, so b is newest and first. The missing input and preset paths are
        // dropped from their lists.
        QCOMPARE(main.workspace().RecentPresets, (QStringList{b, a}));
        QVERIFY(main.workspace().RecentFiles.isEmpty());
        QCOMPARE(main.workspace().Presets, QStringList{a});
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(menu(main, "cmdPresetsMenu")->menuAction()->isVisible());
        // The favourites menu shows the file name, not the full path.
        QCOMPARE(menu(main, "cmdPresetsMenu")->actions().value(0)->text(), QStringLiteral("a.rwp"));
        // A recent item opens the very path it shows, "&" and all.
        const QList<QAction*> recent = menu(main, "cmdRecentPresets")->actions();
        QCOMPARE(recent.size(), 2);
        // The first recent item is b&c.rwp. Its "&" must reach OpenPreset unchanged and appear
        // literally in the title.
        recent[0]->trigger();
        QCOMPARE(main.workspace().PresetFile, b);
        QCOMPARE(main.windowTitle(), QStringLiteral("b&c.rwp - Runwright"));
    }

    void zeroRecentCountShowsEmptySubmenus() {
        Harness h;
        const QString a = h.writePreset(QStringLiteral("a.rwp"));
        const QString input = h.inputFile();
        QVERIFY(writeAll(h.configFile(), (QStringLiteral("RecentFiles = 0\r\nRecentPreset = ") + a +
                                          QStringLiteral("\r\nRecentFile = ") + input)
                                             .toLocal8Bit()));
        // With the count at 0, both recent lists come out empty although both paths exist.
        TfrmMain& main = h.create();
        QVERIFY(main.workspace().RecentPresets.isEmpty());
        QVERIFY(main.workspace().RecentFiles.isEmpty());
        // With a count of 0, empty submenus stay visible, unlike empty ones under a count above 0.
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(menu(main, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(menu(main, "cmdRecentPresets")->actions().isEmpty());
    }

    void trimRecentListsKeepsVisibility() {
        Harness h;
        QStringList presets;
        for (const char* name : {"3.rwp", "2.rwp", "1.rwp"})
            presets.append(h.writePreset(QString::fromLatin1(name)));
        // Three presets named in the order 3, 2, 1, with 3.rwp first in the list.
        TfrmMain& main = h.restart(4, {}, {}, presets);
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdRecentFiles")->menuAction()->isVisible());
        // Options > Setup, the recent count down to 1.
        TfrmOptions& options = optionsDialog(main);
        options.Fill();
        // Three steps down from 4 give a count of 1.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(options.numRecentFiles, Qt::Key_Down);
        options.cmdOK->click();
        QCOMPARE(main.workspace().RecentCount, 1);
        // Cutting to one keeps the first entry, 3.rwp, and the submenus keep the visibility they
        // had.
        QCOMPARE(main.workspace().RecentPresets, QStringList{h.path(QStringLiteral("3.rwp"))});
        QVERIFY(main.workspace().RecentFiles.isEmpty());
        QCOMPARE(menu(main, "cmdRecentPresets")->actions().size(), 1);
        QVERIFY(menu(main, "cmdRecentFiles")->actions().isEmpty());
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdRecentFiles")->menuAction()->isVisible());
    }

    void settingsSurviveARestart() {
        Harness h;
        const QString a = h.writePreset(QStringLiteral("a.rwp"));
        const QString b = h.writePreset(QStringLiteral("b.rwp"));
        const QString input = h.inputFile();
        QByteArray before;
        {
            TfrmMain& main = h.create();
            // ViewLogAfterCompile is checked directly, and ShowDetails is toggled from its default
            // True to False.
            action(main, "cmdViewLogAfterCompile")->setChecked(true);
            action(main, "cmdShowDetails")->trigger();
            // move(300, 200) is written as Left = 300 and Top = 200.
            main.move(300, 200);
            QVERIFY(main.OpenPreset(a));
            QVERIFY(main.OpenPreset(b));
            main.SetInputFile(input);
            // Options > Setup: transparency, the recent count up to 5, two favourites.
            TfrmOptions& options = optionsDialog(main);
            options.Fill();
            // The slider at 75 is written as Opacity = 180.
            options.sldTrancparency->setValue(75);
            // One step up from 4 gives RecentFiles = 5.
            QTest::keyClick(options.numRecentFiles, Qt::Key_Up);
            // The fake file dialog hands out b, then a, one per click, giving favourites [b,a].
            h.dialogs.files = {b, a};
            options.cmdAddPreset->click();
            options.cmdAddPreset->click();
            options.cmdOK->click();
            QCOMPARE(main.workspace().Presets, (QStringList{b, a}));
            QVERIFY(main.close());
            before = readAll(h.configFile());
        }
        // A start and close with no changes must write the very same bytes.
        TfrmMain& again = h.create();
        QVERIFY(again.close());
        QCOMPARE(readAll(h.configFile()), before);
        QVERIFY(
            before.contains("RecentFiles = 5\r\nOpacity = 180\r\nViewLogAfterCompile = True\r\n"));
        QVERIFY(before.contains("ShowDetails = False\r\n"));
        QVERIFY(before.contains("Top = 200\r\nLeft = 300\r\n"));
        QVERIFY(before.contains("RecentPreset = ") && before.contains("RecentFile = "));
    }

    // The window's size is kept when the user changed it, and only then: the usual size writes
    // the usual lines.
    void windowSizeSurvivesARestart() {
        Harness h;
        {
            TfrmMain& main = h.create();
            // The window is shown and exposed first so that resizing takes effect on the client
            // area.
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.resize(main.width() + 100, main.height() + 60);
            // The client grows from the usual 704 x 528 by the same 100 x 60.
            QTRY_COMPARE(control<QWidget>(main, "client")->size(), QSize(804, 588));
            QVERIFY(main.close());
        }
        // Only a changed size is written, as Width and Height at the end of the first section.
        QVERIFY(readAll(h.configFile()).contains("\r\nWidth = 804\r\nHeight = 588\r\n\r\n"));
        TfrmMain& again = h.create();
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(control<QWidget>(again, "client")->size(), QSize(804, 588));
        // Back at the minimum size, which is the usual client 704 x 528, the lines are left out
        // again.
        again.resize(again.minimumSize());
        QTRY_COMPARE(control<QWidget>(again, "client")->size(), QSize(704, 528));
        QVERIFY(again.close());
        const QByteArray usual = readAll(h.configFile());
        QVERIFY(!usual.contains("Width") && !usual.contains("Height"));
    }

    // The window's frame within the work area: cut to it, then moved the least into it.
    void fittedWindow_data() {
        // Each row: the frame in, the work area, and the frame FittedWindow must return.
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect area(0, 0, 1280, 1024);
        QTest::newRow("inside") << QRect(282, 90, 712, 580) << area << QRect(282, 90, 712, 580);
        // Moved back by the overflow: 1280 - 712 = 568, 1024 - 580 = 444.
        QTest::newRow("off right and bottom")
            << QRect(900, 800, 712, 580) << area << QRect(568, 444, 712, 580);
        QTest::newRow("off left and top")
            << QRect(-50, -20, 712, 580) << area << QRect(0, 0, 712, 580);
        // A frame larger than the area is cut to the area's size and placed at its corner.
        QTest::newRow("larger than the area (scale 2)")
            << QRect(282, 90, 1424, 1160) << QRect(0, 0, 640, 512) << QRect(0, 0, 640, 512);
        // The frame is moved to the area's origin at 100, 30.
        QTest::newRow("area not at the origin")
            << QRect(0, 0, 712, 580) << QRect(100, 30, 1180, 994) << QRect(100, 30, 712, 580);
        // An empty area leaves the frame as it is, even far off screen.
        QTest::newRow("no area known")
            << QRect(-5, 9000, 712, 580) << QRect() << QRect(-5, 9000, 712, 580);
    }

    void fittedWindow() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        QCOMPARE(FittedWindow(frame, area), fitted);
    }

    void closeWritesTheSettingsAlsoWhenCancelled() {
        Harness h;
        TfrmMain& main = h.create();
        main.show();
        // Choosing and changing a field leaves unsaved work, so closing asks and the fake dialog
        // answers Cancel.
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        main.move(150, 160);
        h.dialogs.answers = {Answer::Cancel};
        // close() fails and the window stays, yet the settings, including the new position, are
        // already in the file.
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        const QByteArray written = readAll(h.configFile());
        QVERIFY2(written.startsWith("[Runwright]\r\nRecentFiles = 4\r\n"), written.constData());
        QVERIFY2(written.contains("\r\n[Position]\r\nTop = 160\r\nLeft = 150\r\n"),
                 written.constData());
        QVERIFY(h.dialogs.texts(Kind::Error).isEmpty());
    }

    void settingsThatCannotBeWrittenAreReportedOnce_data() {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("Config is a file") << QStringLiteral("Config");
        QTest::newRow("config.ini is a folder") << QStringLiteral("Config/config.ini");
    }

    void settingsThatCannotBeWrittenAreReportedOnce() {
        QFETCH(QString, blocker);
        Harness h;
        TfrmMain& main = h.create();
        main.show();
        // Something in the way of writing: a file where the Config folder should be, or a folder
        // named like the settings file.
        const QString blocked = h.prog() + u'/' + blocker;
        if (blocker.endsWith(u".ini"))
            QVERIFY(QDir().mkpath(blocked));
        else
            QVERIFY(writeAll(blocked, "not a folder"));
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);

        // Answers are taken in order: Cancel keeps the window on the first close, No lets it go on
        // the second.
        h.dialogs.answers = {Answer::Cancel, Answer::No};
        QVERIFY(!main.close()); // the user stays
        QVERIFY(main.isVisible());
        QVERIFY(main.close()); // the user leaves: the window closes despite the file
        QVERIFY(!main.isVisible());
        const QStringList errors = h.dialogs.texts(Kind::Error);
        // Both closes try to write, but the failure is reported only once, naming the blocked
        // path.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(blocked), qPrintable(errors[0]));
    }

    void mergeSharedLists_data() {
        // ours is this window's list, base is the file as read at start, file is the file as it is
        // now, and merged is the expected result.
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("merged");
        const auto L = [](const char* text) {
            return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
        };
        QTest::newRow("alone: this window's list")
            << L("x a b c") << L("a b c d") << L("a b c d") << L("x a b c");
        // Each window added one in front of a b c: y comes first, then x, then the rest, cut to 4.
        QTest::newRow("each window opened one")
            << L("y a b c") << L("a b c d") << L("x a b c") << L("y x a b");
        QTest::newRow("both reopened older ones")
            << L("c a b d") << L("a b c d") << L("d a b c") << L("c d a b");
        QTest::newRow("the same one in both")
            << L("x a b c") << L("a b c d") << L("x a b c") << L("x a b c");
        // An empty base means no file at start; ours goes first, then the file's own entries.
        QTest::newRow("no file at start") << L("y") << L("") << L("x") << L("y x");
        QTest::newRow("file gone since") << L("y a") << L("a b") << L("") << L("y a");
        // Entries dropped here by a lower count stay dropped and are not brought back from the
        // file.
        QTest::newRow("count lowered here") << L("a b") << L("a b c d") << L("a b c d") << L("a b");
    }
    void mergeSharedLists() {
        QFETCH(QStringList, ours);
        QFETCH(QStringList, base);
        QFETCH(QStringList, file);
        QFETCH(QStringList, merged);
        // Rows with more than two results use a count of 4; the others use 2.
        const int count = merged.size() > 2 ? 4 : 2;
        // The same lists serve as recent presets and recent files, with favourites empty, so both
        // results must match.
        const SharedLists result =
            MergeSharedLists({ours, ours, {}}, {base, base, {}}, {file, file, {}}, count);
        QCOMPARE(result.RecentPresets, merged);
        QCOMPARE(result.RecentFiles, merged);
    }

    void mergeFavourites() {
        const auto L = [](const char* text) {
            return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
        };
        // This window removed b and added y; the other one added x.
        QCOMPARE(
            MergeSharedLists({{}, {}, L("a y c")}, {{}, {}, L("a b c")}, {{}, {}, L("a b c x")}, 4)
                .Presets,
            L("a y c x"));
    }

    void secondWindowBesideTheFirst() {
        // Two windows from one program folder, as a preset opened from the desktop while the
        // program runs starts a second one.
        Harness first;
        const QString a = first.writePreset(QStringLiteral("a.rwp"));
        const QString b = first.writePreset(QStringLiteral("b.rwp"));
        TfrmMain& one = first.create();
        one.show();
        platform::FakeDialogs dialogs;
        platform::FakeShell shell;
        // The second window shares first.system with the first, so both read and write the same
        // program folder and settings file.
        TfrmMain two(platform::Platform{dialogs, shell, first.system}, {});
        two.show();
        // A second window opens 30 pixels right of and below the first.
        QCOMPARE(two.pos(), one.pos() + QPoint(30, 30));

        QVERIFY(one.OpenPreset(a, false));
        QVERIFY(two.OpenPreset(b, false));
        // A favourite chosen in the first window's Options.
        TfrmOptions& options = optionsDialog(one);
        options.Fill();
        first.dialogs.files = {a};
        options.cmdAddPreset->click();
        options.cmdOK->click();
        QCOMPARE(one.workspace().Presets, QStringList{a});
        QVERIFY(one.close());
        QVERIFY(two.close());
        const QPoint lastPlace = two.pos();
        // Neither window's preset is lost; the one that closed last comes first.
        TfrmMain& again = first.create();
        QCOMPARE(again.workspace().RecentPresets, QStringList({b, a}));
        QCOMPARE(again.workspace().Presets, QStringList{a});
        // The first window has ended: the next one takes its number, and the place last written.
        QCOMPARE(again.pos(), lastPlace);
    }

    void exitFromTheTrayEndsTheProgram() {
        Harness h;
        TfrmMain& main = h.create();
        main.show();
        // Runs once the event loop has started, hiding the window first so that close() happens
        // while it is not visible.
        QTimer::singleShot(0, &main, [&main] {
            main.hide(); // as in the tray
            main.close();
        });
        // Without the end of the program, this safety net ends the loop with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // The ending also wrote the settings file.
        QVERIFY(QFileInfo(h.configFile()).isFile());
    }
};

// Generates main(), which creates the application and runs every slot of TestSettingsFile.
QTEST_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"

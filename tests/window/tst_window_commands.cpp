// The window's own commands: the log viewer, Show Details, the tray, Clear Empty Fields, Online
// Help, About.
#include "common/Version.h"
#include "tests/window/WindowTest.h"

// Each private slot is one Qt Test case; a slot with a _data twin runs once per row that twin
// adds, and reads that row's columns by name through QFETCH. Each case builds its own Harness on
// the stack, so the window and its fakes are destroyed when the case ends.
class TestWindowCommands : public QObject {
    Q_OBJECT

private slots:
    // --- starting the log viewer -----------------------------------------------------------

    void launchViewer_data() {
        // The rows hold the object name of the action to trigger, the input file to set first, and
        // the arguments the viewer should receive; {in} is swapped for the harness folder at run
        // time, since that folder is only known then.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("menu, plain") << "cmdLaunchRWLV"
                                     << "" << QStringList{};
        QTest::newRow("tray, plain") << "cmdTrayLaunchRWLV"
                                     << "" << QStringList{};
        // The "with" commands pass the log beside the input file: the extension is replaced by
        // .log, so {in}/level1.map gives {in}/level1.log, and a name without an extension, as in
        // the next row, just gains .log.
        QTest::newRow("menu, with log") << "cmdLaunchRWLVWith"
                                        << "{in}/level1.map" << QStringList{u"{in}/level1.log"_s};
        QTest::newRow("tray, with log, no extension")
            << "cmdTrayLaunchRWLVWith"
            << "{in}/level2" << QStringList{u"{in}/level2.log"_s};
        // A path with blanks must still arrive as a single argument, so the expected list holds
        // one string and not several.
        QTest::newRow("blanks stay in the one argument")
            << "cmdLaunchRWLVWith"
            << "{in}/my level/a b.map" << QStringList{u"{in}/my level/a b.log"_s};
    }

    void launchViewer() {
        QFETCH(QString, action);
        QFETCH(QString, input);
        QFETCH(QStringList, arguments);
        Harness h;
        // The placeholder is replaced in the input and in every expected argument, so both sides
        // of the comparison name the same folder.
        const QString in = h.dir.filePath(QStringLiteral("in"));
        input.replace(QStringLiteral("{in}"), in);
        arguments.replaceInStrings(QStringLiteral("{in}"), in);
        // An empty file at this path is enough for the viewer to count as found; missingViewer
        // covers the case where only a folder of that name exists.
        const QString viewer = h.system.folder + QStringLiteral("/RWLV");
        QFile file(viewer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // select reports whether the named spec loaded, and the launch commands are exercised only
        // after a successful load.
        QVERIFY(h.select(QStringLiteral("linked")));
        // Plain rows set no input file, and their expected argument list is empty.
        if (!input.isEmpty())
            h.main->SetInputFile(input);

        h.main->findChild<QAction*>(action)->trigger();
        // The fake shell's programs list gets one entry per launch request, so a size of exactly
        // one means the command launched once, never twice and never not at all.
        QCOMPARE(h.shell.programs.size(), 1);
        QCOMPARE(h.shell.programs[0].program, viewer);
        QCOMPARE(h.shell.programs[0].arguments, arguments);
        // A successful launch raises no dialog of any kind.
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void missingViewer_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("plain") << "cmdLaunchRWLV";
        QTest::newRow("tray plain") << "cmdTrayLaunchRWLV";
        QTest::newRow("with log") << "cmdLaunchRWLVWith";
        QTest::newRow("tray with log") << "cmdTrayLaunchRWLVWith";
    }

    void missingViewer() {
        QFETCH(QString, action);
        Harness h;
        // A folder of that name is no program either.
        QVERIFY(QDir(h.system.folder).mkdir(QStringLiteral("RWLV")));
        QVERIFY(h.select(QStringLiteral("linked")));
        h.main->SetInputFile(h.dir.filePath(QStringLiteral("level1.map")));
        h.main->findChild<QAction*>(action)->trigger();
        // Nothing is launched, and exactly one error appears: the full viewer path followed by "
        // not found.".
        QVERIFY(h.shell.programs.isEmpty());
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{h.system.folder + QStringLiteral("/RWLV not found.")});
    }

    // --- Show Details ----------------------------------------------------------------------

    void detailsHeights() {
        const Harness h(QStringList{});
        // fileRowBottom is the lowest edge among the three controls of the file row, the compile
        // button, the file box and the remember check box, whichever of them reaches furthest
        // down.
        const int fileRowBottom =
            qMax(h.control<QPushButton>("cmdCompile")->geometry().bottom(),
                 qMax(h.control<QLineEdit>("txtFile")->geometry().bottom(),
                      h.control<QCheckBox>("chkRememberFile")->geometry().bottom()));
        // Tall: the whole details box; short: the file row whole, nothing of the details box.
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->geometry().bottom() <
                DetailsClientHeight(true));
        // The short client height must still hold the whole file row, while the details box must
        // start at or below it, so none of that box shows.
        QVERIFY(fileRowBottom < DetailsClientHeight(false));
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->y() >= DetailsClientHeight(false));
        // The tall height is pinned at 528, the same figure showDetailsToggles adds to the menu
        // bar height.
        QVERIFY(DetailsClientHeight(true) == 528);
    }

    void showDetailsToggles_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("menu") << "cmdShowDetails";
        QTest::newRow("tool bar") << "cmdToolShowDetails";
    }

    void showDetailsToggles() {
        QFETCH(QString, action);
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const int tall = main.height();
        // The window's height is the menu bar plus the tall client, so nothing else adds to it.
        QCOMPARE(tall, main.menuBar()->height() + 528);
        auto* command = main.findChild<QAction*>(action);

        // Whichever of the two actions is triggered, both lose their check mark together, because
        // they show one shared state.
        command->trigger();
        QVERIFY(!h.action("cmdShowDetails")->isChecked());
        QVERIFY(!h.action("cmdToolShowDetails")->isChecked());
        QCOMPARE(control<QWidget>(main, "client")->height(), DetailsClientHeight(false));
        // The window shrinks by the difference between the two client heights: tall, less 528,
        // plus the short height.
        QCOMPARE(main.height(), tall - 528 + DetailsClientHeight(false));
        // With equal minimum and maximum heights the short window cannot be resized vertically.
        QCOMPARE(main.minimumHeight(), main.maximumHeight());

        command->trigger();
        QVERIFY(h.action("cmdShowDetails")->isChecked());
        QVERIFY(h.action("cmdToolShowDetails")->isChecked());
        QCOMPARE(main.height(), tall);

        // Triggering the menu action hides the details and the tool bar action shows them again,
        // so the end state is tall and checked, just as before.
        h.action("cmdShowDetails")->trigger();
        h.action("cmdToolShowDetails")->trigger();
        QCOMPARE(main.height(), tall);
        QVERIFY(h.action("cmdShowDetails")->isChecked());
        QVERIFY(h.action("cmdToolShowDetails")->isChecked());
    }

    // --- tray ------------------------------------------------------------------------------

    void sendToTrayAndRestore() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        // setSystemTrayAvailable takes a callable that the window asks when it needs to know; here
        // the tray is always there.
        main.setSystemTrayAvailable([] { return true; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The tray icon stays hidden while the window shows; it is only visible while the window
        // sits in the tray.
        QVERIFY(!trayIcon(main).isVisible());
        QCOMPARE(trayIcon(main).toolTip(), QStringLiteral("Runwright"));
        // The icon's context menu is the window's own mnuTray menu, so right-clicking the icon
        // offers the tray commands.
        QCOMPARE(trayIcon(main).contextMenu(), menu(main, "mnuTray"));

        action(main, "cmdSendToTray")->trigger();
        QVERIFY(!main.isVisible());
        QVERIFY(trayIcon(main).isVisible());
        // Only the right button (the context menu) does anything.
        for (auto reason :
             {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick})
            emit trayIcon(main).activated(reason);
        // After a click, a double click and a middle click, the window is still hidden and the
        // icon still shows.
        QVERIFY(!main.isVisible());
        QVERIFY(trayIcon(main).isVisible());

        // Restore swaps them back: the window shows and the icon hides.
        action(main, "cmdTrayRestore")->trigger();
        QVERIFY(main.isVisible());
        QVERIFY(!trayIcon(main).isVisible());

        action(main, "cmdSendToTray")->trigger();
        action(main, "cmdTrayExit")->trigger();
        // Exit from the tray leaves the window hidden, not restored.
        QVERIFY(!main.isVisible());
    }

    // The tray is asked at the time of the command and as the File menu opens: without one,
    // Send To Tray says that it minimises, and does.
    void noTrayMinimises() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        bool tray = true;
        // The lambda captures tray by reference, so each later change to tray is seen the next
        // time the window asks.
        main.setSystemTrayAvailable([&tray] { return tray; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QMenu* file = menu(main, "mnuFile");
        QAction* sendToTray = action(main, "cmdSendToTray");
        // The label is only refreshed as the File menu is about to show, so the signal is emitted
        // before each check of the text.
        emit file->aboutToShow();
        QCOMPARE(sendToTray->text(), QStringLiteral("Send To &Tray"));

        tray = false;
        emit file->aboutToShow();
        QCOMPARE(sendToTray->text(), QStringLiteral("Minimise (No &Tray)"));
        sendToTray->trigger();
        // Without a tray the command minimises: the window is minimised but not hidden, and no
        // icon appears.
        QVERIFY(!main.isHidden());
        QVERIFY(main.isMinimized());
        QVERIFY(!trayIcon(main).isVisible());

        tray = true;
        emit file->aboutToShow();
        QCOMPARE(sendToTray->text(), QStringLiteral("Send To &Tray"));
    }

    // A tray that goes away while the window is in it gives the window back.
    void trayGoingAwayGivesTheWindowBack() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        bool tray = true;
        main.setSystemTrayAvailable([&tray] { return tray; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        action(main, "cmdSendToTray")->trigger();
        QVERIFY(!main.isVisible());
        tray = false;
        // QTRY_VERIFY keeps running the event loop until the condition holds or it times out,
        // because the window notices the lost tray in its own time and not at the moment tray
        // changes.
        QTRY_VERIFY(main.isVisible());
        // The window comes back in its normal state, not minimised.
        QVERIFY(!main.isMinimized());
        QVERIFY(!trayIcon(main).isVisible());
    }

    void trayIconGoesWithTheWindow() {
        Harness h(QStringList{});
        h.main->setSystemTrayAvailable([] { return true; });
        h.main->show();
        h.action("cmdSendToTray")->trigger();
        // QPointer sets itself to null when the icon is destroyed, so it can still be tested after
        // the window is gone.
        const QPointer<QSystemTrayIcon> icon = &trayIcon(*h.main);
        QVERIFY(icon->isVisible());
        // Resetting h.main destroys the window; the next check shows that the icon is destroyed
        // along with it.
        h.main.reset();
        QVERIFY(icon.isNull());
    }

    void exitCloses() {
        Harness h(QStringList{});
        h.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
        h.action("cmdExit")->trigger();
        // Exit hides the main window.
        QVERIFY(!h.main->isVisible());
    }

    // --- Clear Empty Fields and the page menu ----------------------------------------------

    void clearEmptyFields() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* level = fieldNamed(*main.pages()[0], QStringLiteral("Level"));
        TRWField* title = fieldNamed(*main.pages()[1], QStringLiteral("Title"));
        TRWField* verbose = fieldNamed(*main.pages()[0], QStringLiteral("Verbose"));
        // fieldNamed gives null for a name it cannot find, so all three must be checked before
        // they are used.
        QVERIFY(level && title && verbose);

        // Nothing to clear: the command itself changes nothing.
        action(main, "cmdClearEmptyFields")->trigger();
        // With no field ticked, the command leaves the workspace unmodified.
        QVERIFY(!main.workspace().Modified);

        level->SetChecked(true);
        title->SetChecked(true);
        verbose->SetChecked(true);
        // Saving here comes before the clear, so the Modified flag checked afterwards can only
        // come from the clear itself.
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        action(main, "cmdClearEmptyFields")->trigger();
        // Level on the first page and Title on the second page are both cleared, so the menu
        // command works across every page.
        QVERIFY(!level->Checked());
        QVERIFY(!title->Checked());
        QVERIFY(verbose->Checked()); // no text box: nothing empty
        QVERIFY(main.workspace().Modified);
    }

    void pageMenu() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* level = fieldNamed(*main.pages()[0], QStringLiteral("Level"));
        TRWField* verbose = fieldNamed(*main.pages()[0], QStringLiteral("Verbose"));
        TRWField* title = fieldNamed(*main.pages()[1], QStringLiteral("Title"));
        QVERIFY(level && verbose && title);
        level->SetChecked(true);
        title->SetChecked(true);
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));

        // Only the group of the page that shows.
        control<PageTabs>(main, "tabMain")->setCurrentIndex(1);
        // The page's own command only clears the group on page 1: Title is cleared, while Level on
        // page 0 stays ticked.
        action(main, "cmdTabClearEmptyFields")->trigger();
        QVERIFY(!title->Checked());
        QVERIFY(level->Checked());
        QVERIFY(main.workspace().Modified);

        // Nothing left to clear on that page: not modified.
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        // The second save means Modified can only be set again by this second clear, and it is
        // not.
        action(main, "cmdTabClearEmptyFields")->trigger();
        QVERIFY(!main.workspace().Modified);

        // Reset marks the preset as changed even with nothing ticked.
        action(main, "cmdTabReset")->trigger();
        QVERIFY(main.workspace().Modified);

        control<PageTabs>(main, "tabMain")->setCurrentIndex(0);
        verbose->SetChecked(true);
        main.workspace().Groups[0]->Run = true;
        // Unlike Clear Empty Fields, Reset clears Verbose, which has no text box, and also clears
        // the group's Run flag.
        action(main, "cmdTabReset")->trigger();
        QVERIFY(!level->Checked());
        QVERIFY(!verbose->Checked());
        QVERIFY(!main.workspace().Groups[0]->Run);
        // Every page of the group carries the page menu.
        QCOMPARE(main.pages()[0]->TabSheet()->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void pageMenuWithoutPages() {
        Harness h(QStringList{});
        // With no spec loaded there are no pages; both page commands then do nothing and leave the
        // workspace unmodified.
        h.action("cmdTabReset")->trigger();
        h.action("cmdTabClearEmptyFields")->trigger();
        QVERIFY(h.ws().Modified == false);
    }

    // --- Online Help -----------------------------------------------------------------------

    void onlineHelp_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("url");
        // The {default} row writes no configuration; the emptied row writes an empty setting, and
        // both fall back to the same help file in the program folder.
        QTest::newRow("default") << "{default}"
                                 << "file://{prog}/help/runwright.html";
        QTest::newRow("emptied") << ""
                                 << "file://{prog}/help/runwright.html";
        QTest::newRow("web address") << "https://example.org/rw/help.html"
                                     << "https://example.org/rw/help.html";
        // An absolute path becomes a file URL, and a relative path is resolved against the program
        // folder.
        QTest::newRow("absolute file") << "/usr/share/doc/rw/index.html"
                                       << "file:///usr/share/doc/rw/index.html";
        QTest::newRow("relative file") << "docs/index.html"
                                       << "file://{prog}/docs/index.html";
    }

    void onlineHelp() {
        QFETCH(QString, setting);
        QFETCH(QString, url);
        Harness h(QStringList{});
        url.replace(QStringLiteral("{prog}"), h.system.folder);
        if (setting != u"{default}") {
            // The setting goes into the configuration file under the Runwright section, with CRLF
            // line ends, and h.create() is called only after the file is written.
            QVERIFY(test::writeAll(h.configFile(),
                                   "[Runwright]\r\nOnlineHelp = " + setting.toUtf8() + "\r\n"));
            h.create();
        }
        h.action("cmdOnlineHelp")->trigger();
        // Exactly one URL is opened, and it must equal the expected one.
        QCOMPARE(h.shell.openedUrls, QList<QUrl>{QUrl(url)});
    }

    // --- About box -------------------------------------------------------------------------

    void aboutBox_data() {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QStringList>("lines");
        // Before any load the labels hold only their prefixes, with nothing after them.
        QTest::newRow("before any load") << "" << QStringList{u"Name: "_s, u"For: "_s, u"By: "_s};
        QTest::newRow("without program and author")
            << "bare" << QStringList{u"Name: Bare"_s, u"For: Unknowen"_s, u"By: Unknowen"_s};
        QTest::newRow("with both")
            << "linked" << QStringList{u"Name: Linked"_s, u"For: Tool Maker"_s, u"By: Somebody"_s};
    }

    void aboutBox() {
        QFETCH(QString, load);
        QFETCH(QStringList, lines);
        Harness h;
        TfrmMain& main = *h.main;
        if (!load.isEmpty())
            QVERIFY(h.select(load));
        // The main window's opacity is set to a value other than the default, so the later
        // comparison shows the box copying it.
        main.setWindowOpacity(0.6);
        TfrmAbout* about = nullptr;
        QStringList shown;
        bool wasModal = false;
        qreal opacity = 0;
        // The About box runs modally, so trigger does not return until it closes; this zero timer,
        // queued before the trigger, runs inside that modal loop, reads the box, then clicks OK to
        // end the loop.
        QTimer::singleShot(0, &main, [&] {
            about = main.findChild<TfrmAbout*>();
            // If no box is found, the lambda returns early and QVERIFY(about) fails afterwards.
            if (!about)
                return;
            wasModal = about->isVisible() && about->isModal();
            opacity = about->windowOpacity();
            shown = {control<QLabel>(*about, "lblSpecName")->text(),
                     control<QLabel>(*about, "lblSpecProgram")->text(),
                     control<QLabel>(*about, "lblSpecAuthor")->text()};
            QTest::mouseClick(control<QPushButton>(*about, "cmdOK"), Qt::LeftButton);
        });
        action(main, "cmdAboutRunwright")->trigger();
        QVERIFY(about);
        QVERIFY(wasModal);
        // The box was found with findChild on main, so it is a child of main and can still be
        // inspected after it has closed.
        QVERIFY(!about->isVisible());
        QCOMPARE(shown, lines);
        QCOMPARE(opacity, main.windowOpacity());
        QCOMPARE(control<QLabel>(*about, "lblVersion")->text(),
                 QStringLiteral("Version: ") + runwrightVersion());
    }

    void aboutBoxForm() {
        // The box is built directly from the version string, with no main window and no loaded
        // spec.
        TfrmAbout about(runwrightVersion());
        QCOMPARE(about.windowTitle(), QStringLiteral("About Runwright"));
        QCOMPARE(about.size(), QSize(281, 264));
        QCOMPARE(control<QLabel>(about, "lblProgram")->text(), QStringLiteral("Runwright"));
        QVERIFY(control<QLabel>(about, "lblProgram")->font().bold());
        QCOMPARE(control<QLabel>(about, "lblVersion")->text(),
                 QStringLiteral("Version: ") + runwrightVersion());
        QVERIFY(!control<QLabel>(about, "lblPlatform")->text().isEmpty());
        QVERIFY(!control<QLabel>(about, "lblLanguage")->text().isEmpty());
        QVERIFY(!control<QLabel>(about, "lblAuthor")->text().isEmpty());
        QCOMPARE(control<QGroupBox>(about, "grpSpecificationFile")->title(),
                 QStringLiteral("Specification File:"));
        QCOMPARE(control<QLabel>(about, "lblSpecName")->text(), QStringLiteral("Name:"));
        QCOMPARE(control<QPushButton>(about, "cmdOK")->text(), QStringLiteral("OK"));
        QCOMPARE(control<QPushButton>(about, "cmdOK")->geometry(), QRect(104, 232, 75, 25));
        QVERIFY(!control<QLabel>(about, "ProgramIcon")->pixmap().isNull());
        // The About box has no minimise button.
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        // Every line shows its whole text in the platform's font.
        for (const char* name :
             {"lblProgram", "lblVersion", "lblPlatform", "lblLanguage", "lblAuthor"}) {
            const QLabel* label = control<QLabel>(about, name);
            // A label whose size hint fits inside its geometry shows its whole text; on failure,
            // QVERIFY2 prints the label's text.
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
            QVERIFY2(label->sizeHint().height() <= label->height(), qPrintable(label->text()));
        }
    }
};

// QTEST_MAIN provides main(), which runs every slot in turn; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWindowCommands)
#include "tst_window_commands.moc"

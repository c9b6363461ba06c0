// The main window as drawn: its controls, menus and tool bar.
#include "tests/window/WindowTest.h"

#include <QApplication>

// Builds the window in a harness and compares its menus, captions, shortcuts, geometry, tool bar,
// tab order and icons against fixed expected values.
class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    // --- the form as drawn -------------------------------------------------------------------

    void menuStructure_data() {
        // Each entry in "items" is compared in order with what itemNames reports for the menu.
        // Adding or moving a menu item means editing this list at the same position, with "-"
        // where a separator sits.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "mnuFile"
                              << "&File"
                              << QStringList{u"cmdNewPreset"_s,
                                             u"-"_s,
                                             u"cmdOpenPreset"_s,
                                             u"cmdImportPreset"_s,
                                             u"-"_s,
                                             u"cmdRecentPresets"_s,
                                             u"-"_s,
                                             u"cmdSavePreset"_s,
                                             u"cmdSavePresetAs"_s,
                                             u"-"_s,
                                             u"cmdOpenFile"_s,
                                             u"cmdAddFiles"_s,
                                             u"-"_s,
                                             u"cmdRecentFiles"_s,
                                             u"-"_s,
                                             u"cmdLaunchRWLV"_s,
                                             u"cmdLaunchRWLVWith"_s,
                                             u"-"_s,
                                             u"cmdSendToTray"_s,
                                             u"-"_s,
                                             u"cmdExit"_s};
        QTest::newRow("Compile") << "mnuCompile"
                                 << "&Compile"
                                 << QStringList{u"cmdRunBatchFile"_s, u"cmdRerunFailed"_s, u"-"_s,
                                                u"cmdSaveBatchAs"_s};
        QTest::newRow("Options") << "mnuOptions"
                                 << "&Options"
                                 << QStringList{u"cmdSetup"_s,
                                                u"cmdViewLogAfterCompile"_s,
                                                u"cmdCloseProgramOnRun"_s,
                                                u"-"_s,
                                                u"cmdClearEmptyFields"_s,
                                                u"-"_s,
                                                u"cmdShowDetails"_s};
        QTest::newRow("Help") << "mnuHelp"
                              << "&Help"
                              << QStringList{u"cmdOnlineHelp"_s, u"-"_s, u"cmdAboutRunwright"_s};
        // The pop-up menus never sit in the menu bar, so their titles are empty.
        QTest::newRow("tray") << "mnuTray"
                              << ""
                              << QStringList{u"cmdTrayRestore"_s,
                                             u"-"_s,
                                             u"cmdTrayCompile"_s,
                                             u"cmdTrayRun"_s,
                                             u"-"_s,
                                             u"cmdTrayLaunchRWLV"_s,
                                             u"cmdTrayLaunchRWLVWith"_s,
                                             u"-"_s,
                                             u"cmdTrayExit"_s};
        QTest::newRow("page") << "mnuTab"
                              << ""
                              << QStringList{u"cmdTabReset"_s, u"-"_s, u"cmdTabClearEmptyFields"_s};
        QTest::newRow("stages") << "mnuStages"
                                << "" << QStringList{u"cmdStagesClear"_s};
        // The tool bar's stage menu starts empty, and stages are added only once a specification
        // is loaded.
        QTest::newRow("run stages") << "mnuRunStages"
                                    << "" << QStringList{};
    }

    void menuStructure() {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        Harness h(QStringList{});
        const auto* found = h.main->findChild<QMenu*>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), title);
        // The comparison is ordered, so swapping two items or separators fails the row.
        QCOMPARE(itemNames(found), items);
    }

    void menuBarOrder() {
        Harness h(QStringList{});
        // QWidget::actions() also lists hidden actions, so Presets, Specifications and Links
        // appear here even though Presets is always hidden and Links is hidden at start.
        QCOMPARE(texts(h.main->menuBar()->actions()),
                 (QStringList{u"&File"_s, u"&Compile"_s, u"&Presets"_s, u"&Specifications"_s,
                              u"&Options"_s, u"&Links"_s, u"&Help"_s}));
    }

    void captionsAndShortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // An empty shortcut string means the action has no key sequence.
        const auto row = [](const char* name, const char* caption, const char* shortcut = "") {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption)
                                << QString::fromUtf8(shortcut);
        };
        row("cmdNewPreset", "&New Preset", "Ctrl+N");
        row("cmdOpenPreset", "&Open Preset", "Ctrl+O");
        row("cmdImportPreset", "&Import Preset", "Ctrl+I");
        row("cmdSavePreset", "&Save Preset", "Ctrl+S");
        row("cmdSavePresetAs", "Save Preset &As...", "Ctrl+A");
        row("cmdOpenFile", "Open &File", "Ctrl+F");
        row("cmdAddFiles", "A&dd Files...", "Ctrl+Shift+F");
        row("cmdLaunchRWLV", "Launch &RWLV");
        // Before any file is chosen, the main menu's view item reads "Untitled.log" and has no
        // access key, while the tray's counterpart already carries "&View".
        row("cmdLaunchRWLVWith", "View Untitled.log", "Ctrl+L");
        row("cmdSendToTray", "Send To &Tray");
        row("cmdExit", "E&xit");
        row("cmdRunBatchFile", "&Run Batch File", "Ctrl+C");
        row("cmdRerunFailed", "Rerun &Failed");
        row("cmdSaveBatchAs", "Save &Batch As...");
        row("cmdSetup", "&Setup");
        row("cmdViewLogAfterCompile", "View &Log After Compile");
        row("cmdCloseProgramOnRun", "&Close Program On 'Run'");
        row("cmdClearEmptyFields", "&Clear Empty Fields");
        row("cmdShowDetails", "Show &Details");
        row("cmdOnlineHelp", "&Online Help");
        row("cmdAboutRunwright", "&About Runwright");
        row("cmdTrayRestore", "&Restore");
        row("cmdTrayCompile", "&Compile");
        row("cmdTrayLaunchRWLV", "Launch &RWLV");
        row("cmdTrayLaunchRWLVWith", "&View Untitled.log");
        row("cmdTrayExit", "E&xit");
        row("cmdTabReset", "&Reset");
        row("cmdTabClearEmptyFields", "&Clear Empty Fields");
        row("cmdStagesClear", "&Clear");
    }

    void captionsAndShortcuts() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        Harness h(QStringList{});
        const auto* action = h.main->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // PortableText renders the sequence as "Ctrl+..." on every platform, so the expected
        // strings do not change with the host system.
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    void submenuCaptions() {
        Harness h(QStringList{});
        QCOMPARE(h.menu("cmdRecentPresets")->title(), QStringLiteral("Recent &Presets"));
        QCOMPARE(h.menu("cmdRecentFiles")->title(), QStringLiteral("Recent &Files"));
        QCOMPARE(h.menu("cmdTrayRun")->title(), QStringLiteral("&Run"));
    }

    // The window's place and client size are checked before showing; the icon and the overall
    // height are checked only after the window is exposed.
    void window() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        QCOMPARE(main.windowTitle(), QStringLiteral("Runwright"));
        QVERIFY(main.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(main.windowFlags() & Qt::WindowMinimizeButtonHint);
        // The client area is 704 by 528, and the geometries in controls are relative to that
        // widget.
        QCOMPARE(main.pos(), QPoint(282, 90));
        QCOMPARE(control<QWidget>(main, "client")->size(), QSize(704, 528));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The program's icon, on the window and in the tray, comes once the window is on screen.
        QTRY_VERIFY(!main.windowIcon().isNull());
        // Equal cacheKey values mean the tray icon and the window icon share the same QIcon data.
        QCOMPARE(test::trayIcon(main).icon().cacheKey(), main.windowIcon().cacheKey());
        // The window is the menu bar over the client area; that size is also its least.
        QCOMPARE(main.height(), main.menuBar()->height() + 528);
        // The minimum size equals the starting size, while the maximum exceeds it, so the window
        // can only grow.
        QCOMPARE(main.minimumSize(), main.size());
        QVERIFY(main.maximumWidth() > main.width() && main.maximumHeight() > main.height());
    }

    // A larger window gives its extra width to the pages, the file box and the details box (the
    // stage list and the buttons on the right move along) and its extra height to the details
    // box; the run panel keeps the details box's place.
    void largerWindowGrowsPagesAndDetails() {
        // Controls are measured after the window is exposed so their geometries come from a real
        // layout pass.
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto place = [&main](const char* name) {
            return control<QWidget>(main, name)->geometry();
        };
        const QRect tabs = place("tabMain"), stages = place("lstStages"), file = place("txtFile"),
                    run = place("cmdCompile"), details = place("txtDetails");
        // 100 pixels wider and 60 taller makes the client 704+100 by 528+60, that is 804 by 588.
        main.resize(main.width() + 100, main.height() + 60);
        // QTRY_COMPARE polls because the layout can settle after the resize call returns.
        QTRY_COMPARE(control<QWidget>(main, "client")->size(), QSize(804, 588));
        QCOMPARE(place("tabMain"), tabs.adjusted(0, 0, 100, 0));
        QCOMPARE(place("lstStages"), stages.translated(100, 0));
        QCOMPARE(place("txtFile"), file.adjusted(0, 0, 100, 0));
        QCOMPARE(place("cmdCompile"), run.translated(100, 0));
        QCOMPARE(place("txtDetails"), details.adjusted(0, 0, 100, 60));
        // The run panel must occupy exactly the details box's grown rectangle.
        QCOMPARE(place("runPanel"), place("txtDetails"));
    }

    // On a screen smaller than the window's usual size (a large scale), the window starts within
    // the work area and the client area scrolls.
    void windowStartsWithinASmallWorkArea() {
        // The first window is destroyed, and the smaller area is set before create, so the new
        // window is built with it.
        Harness h(QStringList{});
        h.main.reset();
        // 600 by 450 is smaller than the 704 by 528 client, so the frame can fit only if the
        // client area scrolls.
        h.system.area = QRect(10, 20, 600, 450);
        TfrmMain& main = h.create();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY(h.system.area.contains(main.frameGeometry()));
        // The client keeps its full drawn size inside the scrolling area instead of shrinking.
        QCOMPARE(control<QWidget>(main, "client")->size(), QSize(704, 528));
    }

    // geometry() is relative to each widget's parent. The tabs start at y 26, right under the
    // 26-pixel tool bar, and end at x 585 (8+577), left of the stage list at 592.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, QRect geometry, const char* caption = "") {
            QTest::newRow(name) << QString::fromUtf8(name) << geometry
                                << QString::fromUtf8(caption);
        };
        row("cmdCompile", {623, 375, 75, 25}, "&Run");
        row("cmdBrowse", {591, 375, 25, 25}, "...");
        row("tabMain", {8, 26, 577, 345});
        row("barMain", {0, 0, 704, 26});
        row("lstStages", {592, 40, 105, 329});
        row("txtDetails", {8, 408, 689, 113});
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        Harness h(QStringList{});
        const auto* widget = h.main->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        // Only push buttons have their caption compared, so rows for other widgets leave it empty.
        if (const auto* button = qobject_cast<const QPushButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    // Texts in the platform's font may need more room than drawn: those controls grow to the
    // right only, and the file box keeps its right edge beside the browse button.
    void fileRowAndStagesLabel() {
        // Checks the file row and the stage label on a fresh window; texts may measure wider in
        // the platform font, so widths are lower bounds rather than exact values.
        Harness h(QStringList{});
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->text(), QStringLiteral("Remember File"));
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->pos(), QPoint(8, 376));
        QVERIFY(h.control<QCheckBox>("chkRememberFile")->width() >= 89);
        QVERIFY(h.control<QCheckBox>("chkRememberFile")->width() >=
                h.control<QCheckBox>("chkRememberFile")->sizeHint().width());
        QVERIFY(h.control<QLineEdit>("txtFile")->x() >
                h.control<QCheckBox>("chkRememberFile")->geometry().right());
        QCOMPARE(h.control<QLineEdit>("txtFile")->y(), 376);
        // geometry().right() is left+width-1, so adding 1 gives the exclusive right edge, 583.
        // This is the drawn left 104 plus width 479 and stays clear of the browse button at x 591.
        QCOMPARE(h.control<QLineEdit>("txtFile")->geometry().right() + 1, 104 + 479);
        QCOMPARE(h.control<QLineEdit>("txtFile")->height(), 21);
        QVERIFY(h.control<QLineEdit>("txtFile")->isReadOnly());
        QCOMPARE(h.control<QLabel>("lblStages")->text(), QStringLiteral("Stages:"));
        QCOMPARE(h.control<QLabel>("lblStages")->pos(), QPoint(592, 24));
        QVERIFY(h.control<QLabel>("lblStages")->width() >=
                h.control<QLabel>("lblStages")->sizeHint().width());
        // The label's bottom must stay above the list's top, so a taller font cannot make the two
        // overlap.
        QVERIFY(h.control<QLabel>("lblStages")->geometry().bottom() <
                h.control<QListWidget>("lstStages")->y());
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->isReadOnly());
    }

    // Each tool bar entry becomes "-" or "name tooltip width". The button's object name is used
    // when it has one, else the action's, which is why cmdToolRun with an empty tooltip reads
    // "cmdToolRun  36" with two blanks.
    void toolBar() {
        Harness h(QStringList{});
        QStringList shape;
        const QList<QAction*> actions = h.control<QToolBar>("barMain")->actions();
        for (QAction* action : actions) {
            QWidget* button = h.control<QToolBar>("barMain")->widgetForAction(action);
            // The separator test comes first, so the widget for a separator is never used.
            if (action->isSeparator())
                shape.append(QStringLiteral("-"));
            else
                shape.append(QStringLiteral("%1 %2 %3")
                                 .arg(button->objectName().isEmpty() ? action->objectName()
                                                                     : button->objectName(),
                                      button->toolTip())
                                 .arg(button->width()));
        }
        // The list opens with a separator, and the tooltip "ShowDetails" has no blank; both are
        // pinned exactly.
        QCOMPARE(shape,
                 (QStringList{u"-"_s, u"cmdToolNewPreset New Preset 23"_s,
                              u"cmdToolOpenPreset Open Preset 23"_s,
                              u"cmdToolSavePreset Save Preset 23"_s, u"-"_s, u"cmdToolRun  36"_s,
                              u"-"_s, u"cmdToolShowDetails ShowDetails 23"_s}));
        QCOMPARE(h.control<QToolButton>("cmdToolRun")->menu(), h.menu("mnuRunStages"));
        // The run button's menu is the stage menu and opens in MenuButtonPopup mode.
        QCOMPARE(h.control<QToolButton>("cmdToolRun")->popupMode(), QToolButton::MenuButtonPopup);
        for (const QAction* action :
             {h.action("cmdToolNewPreset"), h.action("cmdToolOpenPreset"),
              h.action("cmdToolSavePreset"), h.action("cmdToolShowDetails")})
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        QVERIFY(!h.control<QToolButton>("cmdToolRun")->icon().isNull());
    }

    // Tab goes from the page tabs into the showing page's fields, in their order, and then to
    // Remember File and the stage list; also on a page whose fields are made when it first
    // shows. A field's value box is passed over while the field is unticked.
    void tabOrderRunsThroughTheShowingPage_data() {
        // Each row lists the expected focus stops in order. Unnamed checkboxes are shown by their
        // text and unnamed line edits as "edit " plus their text, as the name lambda below builds
        // them.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first page")
            << 0 << L({"Level", "edit x", "Verbose", "chkRememberFile", "lstStages"});
        QTest::newRow("page made on demand") << 1 << L({"Title", "chkRememberFile", "lstStages"});
    }
    void tabOrderRunsThroughTheShowingPage() {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        Harness h;
        QVERIFY(h.select(QStringLiteral("linked")));
        // An input file is set because chkRememberFile is enabled only while one is set, and a
        // disabled widget never takes Tab focus.
        h.main->SetInputFile(h.path(QStringLiteral("input.txt")));
        QVERIFY(h.setField(QStringLiteral("build"), QStringLiteral("Level"), QStringLiteral("x")));
        h.main->show();
        // Keyboard focus and Tab handling work only in the active window, so the test waits for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(h.main.get()));
        auto* tabs = h.control<PageTabs>("tabMain");
        tabs->setCurrentIndex(page);
        tabs->setFocus(Qt::TabFocusReason);
        QVERIFY(tabs->hasFocus());
        const auto name = [](const QWidget* widget) {
            if (const auto* check = qobject_cast<const QCheckBox*>(widget);
                check && check->objectName().isEmpty())
                return check->text();
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget);
                edit && edit->objectName().isEmpty())
                return QStringLiteral("edit ") + edit->text();
            return widget ? widget->objectName() : QString();
        };
        QStringList visited;
        // Tab is pressed once per expected stop, so stops past the end of the list are not
        // checked.
        for (qsizetype k = 0; k < order.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(name(QApplication::focusWidget()));
        }
        QCOMPARE(visited, order);
    }

    // A page tab's access key chooses its page with one press, also where a menu the window hides
    // (Links, Presets) has the same key; a menu in sight keeps its own.
    void pageAccessKeysPassHiddenMenus_data() {
        // Each key is stored as an int and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("key of the hidden Links menu") << int(Qt::Key_L) << 1;
        QTest::newRow("key of the hidden Presets menu") << int(Qt::Key_P) << 2;
        QTest::newRow("key of no menu") << int(Qt::Key_K) << 0;
    }
    void pageAccessKeysPassHiddenMenus() {
        QFETCH(int, key);
        QFETCH(int, page);
        Harness h({QStringLiteral("keys.rws")});
        // Opened as the desktop opens a preset: the menu bar takes its keys after the pages.
        const QString preset = h.path(QStringLiteral("keys.rwp"));
        // A minimal preset that names keys.rws as its specification, opened as a start argument.
        QVERIFY(writeAll(preset, "RWP200\r\n\r\n[Header]\r\nSpecFile = keys.rws\r\n"));
        h.create({preset});
        h.main->show();
        // QTRY waits until the specification's three groups have loaded, since the load finishes
        // after the window shows.
        QTRY_COMPARE(h.ws().Groups.size(), std::size_t(3));
        QVERIFY(QTest::qWaitForWindowActive(h.main.get()));
        QVERIFY(!h.menu("cmdLinks")->menuAction()->isVisible());
        QVERIFY(!h.menu("cmdPresetsMenu")->menuAction()->isVisible());
        auto* tabs = h.control<PageTabs>("tabMain");
        // The test starts on a different page from the expected one, so a passing compare proves
        // the key changed the page.
        tabs->setCurrentIndex(page == 0 ? 2 : 0);
        QTest::keyClick(h.main.get(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), page);
        // No pop-up is open afterwards, so no hidden menu grabbed the key.
        QVERIFY(!QApplication::activePopupWidget());
    }

    // A long input file shows its start, as a user reads it, however it was chosen.
    void inputFileShowsItsStart_data() {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("file dialog") << true;
        QTest::newRow("command of the program") << false;
    }
    // Both ways of choosing the file must end with the whole path in the box and the cursor at 0.
    void inputFileShowsItsStart() {
        QFETCH(bool, fromDialog);
        Harness h;
        QVERIFY(h.select(QStringLiteral("linked")));
        const QString path = h.path(QStringLiteral("a folder with a rather long name/and another "
                                                   "one below it/and a long file name.txt"));
        if (fromDialog) {
            // The path is queued in the harness's dialogs before the click, so the browse button
            // receives it as the chosen file.
            h.dialogs.files.push_back(path);
            h.control<QPushButton>("cmdBrowse")->click();
        } else {
            h.main->SetInputFile(path);
        }
        auto* box = h.control<QLineEdit>("txtFile");
        QCOMPARE(box->text(), path);
        // QLineEdit scrolls to keep its cursor in view, so cursor 0 shows the start of a long
        // path.
        QCOMPARE(box->cursorPosition(), 0);
    }

    // Run's picture stands out on a light and on a dark tool bar alike: most of its drawn pixels
    // differ clearly in lightness from either background (its dark rim may not).
    void runIconShowsOnLightAndDark_data() {
        QTest::addColumn<QColor>("background");
        QTest::newRow("light") << QColor(Qt::white);
        QTest::newRow("dark") << QColor(30, 30, 30);
    }
    // The icon is rendered at 24 by 24 and each opaque pixel is compared with the background's HSL
    // lightness, on a 0 to 255 scale.
    void runIconShowsOnLightAndDark() {
        QFETCH(QColor, background);
        Harness h(QStringList{});
        const QImage picture =
            h.control<QToolButton>("cmdToolRun")->icon().pixmap(24, 24).toImage();
        int drawn = 0;
        int distinct = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Pixels with alpha below 200 count as background and are ignored.
                if (pixel.alpha() < 200)
                    continue;
                ++drawn;
                // White has lightness 255 and (30,30,30) has 30. A pixel of lightness 120 differs
                // by 135 and by 90, so it counts against both backgrounds.
                if (std::abs(pixel.lightness() - background.lightness()) > 60)
                    ++distinct;
            }
        }
        QVERIFY(drawn > 0);
        // Doubling avoids integer division: 40 distinct of 80 drawn passes and 39 fails.
        QVERIFY2(distinct * 2 >= drawn,
                 qPrintable(QStringLiteral("%1 of %2").arg(distinct).arg(drawn)));
    }
};

// QTEST_MAIN supplies main() with a QApplication, which these widget tests need.
QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"

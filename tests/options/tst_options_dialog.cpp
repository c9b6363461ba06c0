// The Options dialog: its form, what it shows, and what OK and Cancel do.
#include "tests/options/OptionsTest.h"

// Each private slot is a Qt Test case. A slot named X_data supplies the rows for slot X, matched
// by name and not by place. Every case builds its own Harness, so no dialog, workspace or
// fake-dialog queue carries over from one case to the next.
class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void form_data();
    void form();
    void formSettings();
    void opening();
    void openingThroughMenu();
    void reopeningRefills();
    void trackBar_data();
    void trackBar();
    void recentCountUpDown();
    void recentCountFromSettingsShownUnchanged();
    void toolRow();
    void browseTool_data();
    void browseTool();
    void folderPickers();
    void longPathsShowTheirStart_data();
    void largerDialogShowsMore();
    void fitsTheScreen_data();
    void fitsTheScreen();
    void longPathsShowTheirStart();
    void addAndRemovePresets();
    void okWithSpecification();
    void stagesOfOneName();
    void cancelDropsEverything();
    void okWithoutSpecification();
    void toolPathsFileFailureStopsOk();
    void unreadableToolPathsFileIsKept();
    void associationThroughDialog();
};

// Runs once before every other case. QStandardPaths test mode moves the writable standard
// locations into test-only folders. Clearing these variables leaves the desktop-detection code
// with no session hint and no XDG home override.
void TestOptionsDialog::initTestCase() {
    // Nothing here may touch the real user's associations; the desktop tools take the generic
    // way, which the folders handed to them decide.
    QStandardPaths::setTestModeEnabled(true);
    for (const char* name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "DESKTOP_SESSION", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(name);
}

// Gives one row per control: the control's object name, the object name of the page that must be
// its parent, its expected position and size, and the text it must show.
void TestOptionsDialog::form_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QRect>("geometry"); // width and height 0: a label that takes its text's size
    QTest::addColumn<QString>("text");

    // The row tag doubles as the object name that form() looks up, so each tag must be a control's
    // exact object name.
    const auto row = [](const char* name, const char* page, QRect geometry, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(page) << geometry
                            << QString::fromLatin1(text);
    };
    // Only tabMain, cmdOK and cmdCancel sit directly on optionsClient. Every other control belongs
    // to one of the three tab pages.
    row("tabMain", "optionsClient", {8, 8, 289, 305}, "");
    row("lblTrancparency", "tabGeneral", {8, 8, 0, 0}, "Transparency:");
    row("sldTrancparency", "tabGeneral", {8, 24, 265, 25}, "");
    row("lblSolid", "tabGeneral", {16, 48, 0, 0}, "Solid");
    row("lblTransparent", "tabGeneral", {208, 48, 0, 0}, "Transparent");
    row("lblRecentFiles", "tabGeneral", {8, 72, 0, 0}, "Recent Files:");
    // With nothing restarted, the fresh harness gives a recent count of 4. The edit shows it as
    // text beside the numRecentFiles up-down.
    row("txtRecentFiles", "tabGeneral", {16, 88, 57, 21}, "4");
    row("numRecentFiles", "tabGeneral", {72, 86, 17, 25}, "");
    row("lblAssociateWith", "tabGeneral", {8, 120, 0, 0}, "Associate With:");
    row("cmdRWPFiles", "tabGeneral", {16, 136, 75, 25}, ".RWP Files");
    row("lstToolPaths", "tabPaths", {8, 8, 265, 137}, "");
    row("lblBrowseTool", "tabPaths", {8, 152, 0, 0}, "Tool Path:");
    // The three path edits expect empty text because this case loads no tool paths file.
    row("txtToolPath", "tabPaths", {8, 168, 241, 21}, "");
    row("cmdBrowseTool", "tabPaths", {256, 168, 21, 21}, "...");
    row("lblBrowseGame", "tabPaths", {8, 192, 0, 0}, "Base Path:");
    row("txtBase", "tabPaths", {8, 208, 241, 21}, "");
    row("cmdBrowseBase", "tabPaths", {256, 208, 21, 21}, "...");
    row("lblBrowseMap", "tabPaths", {8, 232, 0, 0}, "File Destination Path:");
    row("txtFile", "tabPaths", {8, 248, 241, 21}, "");
    row("cmdBrowseFile", "tabPaths", {256, 248, 21, 21}, "...");
    row("lstPresets", "tabPresets", {8, 8, 265, 225}, "");
    row("cmdAddPreset", "tabPresets", {120, 244, 75, 25}, "&Add");
    row("cmdRemovePreset", "tabPresets", {200, 244, 75, 25}, "&Remove");
    row("cmdOK", "optionsClient", {144, 320, 75, 25}, "&OK");
    row("cmdCancel", "optionsClient", {224, 320, 75, 25}, "&Cancel");
}

// Every row checks the parent page's name and the top-left position. Size is checked only for rows
// that give a width. Text is checked for labels, push buttons and line edits only, so the empty
// text of sliders, lists and trees is never compared.
void TestOptionsDialog::form() {
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    Harness h;
    TfrmOptions& dialog = h.open();
    const auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->parentWidget()->objectName(), page);
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (geometry.width() > 0)
        QCOMPARE(widget->size(), geometry.size());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (const auto* button = qobject_cast<const QPushButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
        QVERIFY(edit->isReadOnly());
    }
}

// Checks fixed window facts. The dialog is modal, opens at 304 by 350, and keeps a close button
// but neither a minimise nor a maximise button.
void TestOptionsDialog::formSettings() {
    Harness h;
    TfrmOptions& dialog = h.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Runwright Options"));
    QCOMPARE(dialog.size(), QSize(304, 350));
    QVERIFY(dialog.isModal());
    // WindowMinMaxButtonsHint covers both buttons. The negated mask fails if either bit is set.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    QCOMPARE(dialog.tabMain->count(), 3);
    QCOMPARE(dialog.tabMain->tabText(0), QStringLiteral("General"));
    QCOMPARE(dialog.tabMain->tabText(1), QStringLiteral("Paths"));
    QCOMPARE(dialog.tabMain->tabText(2), QStringLiteral("Presets"));
    // A fresh dialog opens on the General page. reopeningRefills shows that a later opening keeps
    // whichever page was shown last.
    QCOMPARE(dialog.tabMain->currentIndex(), 0);

    // The slider runs from 0 to 150. Its tooltip reports alpha as 255 minus the position, so
    // position 0 reads Alpha = 255, as trackBar's rows confirm.
    QCOMPARE(dialog.sldTrancparency->minimum(), 0);
    QCOMPARE(dialog.sldTrancparency->maximum(), 150);
    QCOMPARE(dialog.sldTrancparency->tickInterval(), 10);
    QCOMPARE(dialog.sldTrancparency->toolTip(), QStringLiteral("Alpha = 255"));
    // The up-down covers 1 to 12. recentCountFromSettingsShownUnchanged shows how a stored count
    // above 12 is shown.
    QCOMPARE(dialog.numRecentFiles->minimum(), 1);
    QCOMPARE(dialog.numRecentFiles->maximum(), 12);

    const QTreeWidget* tools = dialog.lstToolPaths;
    QCOMPARE(tools->headerItem()->text(0), QStringLiteral("Tool"));
    QCOMPARE(tools->headerItem()->text(1), QStringLiteral("Path"));
    // The two fixed columns take 65 + 196 = 261 pixels, which stays within the list's width of
    // 265.
    QCOMPARE(tools->columnWidth(0), 65);
    QCOMPARE(tools->columnWidth(1), 196);
    QCOMPARE(tools->header()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(tools->header()->sectionResizeMode(1), QHeaderView::Fixed);
    QCOMPARE(tools->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tools->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The tool browse button stays disabled until a tool row is selected, as toolRow shows.
    QVERIFY(!dialog.cmdBrowseTool->isEnabled());
}

void TestOptionsDialog::opening() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    const QString ld = h.file(QStringLiteral("bin/ld"));
    // The second argument lists the favourite presets. addAndRemovePresets shows the same list
    // reaching lstPresets.
    h.restart(7, {h.path(QStringLiteral("p/a.rwp")), h.path(QStringLiteral("q/b.rwp"))});
    h.load({QStringLiteral("BasePath = /data/base"), QStringLiteral("FileDest = /data/dest"),
            QStringLiteral("Compiler = ") + cc, QStringLiteral("Linker = ") + ld});
    // An opacity of 200/255 must come back as slider position 255 - 200 = 55 with tooltip Alpha =
    // 200. The options dialog itself must take alpha 200 too.
    h.main->setWindowOpacity(200 / 255.0);

    TfrmOptions& dialog = h.open();
    QCOMPARE(dialog.sldTrancparency->value(), 55);
    QCOMPARE(dialog.sldTrancparency->toolTip(), QStringLiteral("Alpha = 200"));
    QCOMPARE(alphaOf(&dialog), 200);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("7"));
    QCOMPARE(dialog.numRecentFiles->value(), 7);
    QCOMPARE(dialog.txtBase->text(), QStringLiteral("/data/base"));
    QCOMPARE(dialog.txtFile->text(), QStringLiteral("/data/dest"));
    // Once a specification is loaded, this label reads "Game Engine Path:" instead of the form's
    // default "Base Path:".
    QCOMPARE(dialog.lblBrowseGame->text(), QStringLiteral("Game Engine Path:"));
    // Stages only, in the order of the groups: "Notes" requires no tool.
    QCOMPARE(rowsOf(dialog.lstToolPaths),
             QStringList({QStringLiteral("Compiler|") + cc, QStringLiteral("Linker|") + ld}));
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Tool Path:"));
    // No tool row is selected on opening. The tool box is therefore empty, the label keeps its
    // generic text, and browsing is disabled.
    QVERIFY(dialog.txtToolPath->text().isEmpty());
    QVERIFY(!dialog.cmdBrowseTool->isEnabled());
    QCOMPARE(itemsOf(dialog.lstPresets), h.ws().Presets);
    // Opening changes nothing.
    QVERIFY(h.dialogs.messages.isEmpty());
    QCOMPARE(h.ws().RecentCount, 7);
}

// Opens the dialog the way a user does, through the cmdSetup action, instead of through the
// harness.
void TestOptionsDialog::openingThroughMenu() {
    Harness h;
    h.load();
    bool checked = false;
    // The dialog runs its own modal loop: work it from inside that loop.
    QTimer::singleShot(0, h.main.get(), [&] {
        TfrmOptions* dialog = &optionsDialog(*h.main);
        checked = dialog->isVisible() && QApplication::activeModalWidget() == dialog &&
                  rowsOf(dialog->lstToolPaths).size() == 2;
        // Position 100 must give alpha 255 - 100 = 155 once OK is pressed.
        dialog->sldTrancparency->setValue(100);
        dialog->cmdOK->click();
    });
    // trigger() blocks inside the dialog's modal loop. The zero-delay timer queued above fires
    // there, inspects the dialog and presses OK, and only then does trigger() return.
    h.action("cmdSetup")->trigger();
    // checked is true only if the timer saw a visible dialog that was the active modal widget and
    // held two tool rows from the loaded specification.
    QVERIFY(checked);
    QVERIFY(!optionsDialog(*h.main).isVisible());
    QCOMPARE(optionsDialog(*h.main).result(), int(QDialog::Accepted));
    QCOMPARE(alphaOf(h.main.get()), 155);
}

// The same TfrmOptions instance is reused across openings. That is why `dialog` stays valid after
// the second h.open().
void TestOptionsDialog::reopeningRefills() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    h.load({QStringLiteral("Compiler = ") + cc});
    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);
    clickRow(dialog.lstToolPaths, 0);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Compiler Path:"));
    // This change is dropped by Cancel. At the next opening the slider must therefore read the
    // workspace's unchanged alpha of 255 again, which is position 0.
    dialog.sldTrancparency->setValue(80);
    dialog.cmdCancel->click();

    h.open();
    // The page shown last time stays; everything else comes from the workspace again.
    QCOMPARE(dialog.tabMain->currentIndex(), 1);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Tool Path:"));
    QVERIFY(dialog.txtToolPath->text().isEmpty());
    QVERIFY(!dialog.cmdBrowseTool->isEnabled());
    QCOMPARE(dialog.sldTrancparency->value(), 0);
    QCOMPARE(dialog.sldTrancparency->toolTip(), QStringLiteral("Alpha = 255"));
}

// Each row gives a slider position, the tooltip it must produce and the alpha applied on OK. Alpha
// is 255 minus the position: 73 gives 182, and 150 gives 105.
void TestOptionsDialog::trackBar_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("alpha");
    QTest::newRow("solid") << 0 << QStringLiteral("Alpha = 255") << 255;
    QTest::newRow("one step") << 1 << QStringLiteral("Alpha = 254") << 254;
    QTest::newRow("middle") << 73 << QStringLiteral("Alpha = 182") << 182;
    QTest::newRow("most transparent") << 150 << QStringLiteral("Alpha = 105") << 105;
}

void TestOptionsDialog::trackBar() {
    QFETCH(int, position);
    QFETCH(QString, hint);
    QFETCH(int, alpha);

    Harness h;
    // Start from a transparency none of the rows chooses, also for an About box shown before.
    h.main->setWindowOpacity(245 / 255.0);
    TfrmAbout* about = nullptr;
    // The About box runs its own modal loop. This zero-delay timer finds the box from inside that
    // loop and closes it. If no TfrmAbout exists, `about` stays null and the QVERIFY below fails.
    QTimer::singleShot(0, h.main.get(), [&] {
        about = h.main->findChild<TfrmAbout*>();
        if (about)
            about->cmdOKClick();
    });
    h.action("cmdAboutRunwright")->trigger();
    QVERIFY(about);
    // The About box took the main window's alpha when it was shown. This makes it a third window
    // to check once OK applies a new value.
    QCOMPARE(alphaOf(about), 245);
    TfrmOptions& dialog = h.open();
    dialog.sldTrancparency->setValue(position);
    QCOMPARE(dialog.sldTrancparency->toolTip(), hint);
    QCOMPARE(alphaOf(h.main.get()), 245); // nothing before OK
    dialog.cmdOK->click();

    // OK applies the new alpha to the main window, the options dialog and the About box alike.
    QCOMPARE(alphaOf(h.main.get()), alpha);
    QCOMPARE(alphaOf(&dialog), alpha);
    QCOMPARE(alphaOf(about), alpha);
    // The next opening finds the track bar where it was left.
    h.open();
    QCOMPARE(dialog.sldTrancparency->value(), position);
    QCOMPARE(dialog.sldTrancparency->toolTip(), hint);
}

void TestOptionsDialog::recentCountUpDown() {
    Harness h;
    QStringList files;
    QStringList presets;
    for (int i = 1; i <= 4; ++i) {
        files.append(h.path(QStringLiteral("in/file%1.c").arg(i)));
        presets.append(h.path(QStringLiteral("presets/p%1.rwp").arg(i)));
    }
    // Starts with a recent count of 4, no favourites, four recent files and four recent presets.
    h.restart(4, {}, files, presets);
    TfrmOptions& dialog = h.open();
    // Each Down key on the up-down lowers it by one, and the edit follows: 4 becomes 3, then 2.
    // The workspace count and file list stay untouched until OK.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("3"));
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("2"));
    QCOMPARE(h.ws().RecentCount, 4);
    QCOMPARE(h.ws().RecentFiles.size(), 4);

    // OK trims both recent lists to their first two entries and rebuilds both menus from them.
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 2);
    QCOMPARE(h.ws().RecentFiles, files.mid(0, 2));
    QCOMPARE(h.ws().RecentPresets, presets.mid(0, 2));
    QCOMPARE(captionsOf(h.menu("cmdRecentFiles")), h.ws().RecentFiles);
    QCOMPARE(captionsOf(h.menu("cmdRecentPresets")), h.ws().RecentPresets);

    // The up-down stops at its ends: the edit keeps the last count it gave.
    h.open();
    // Ten Up presses from 2 land exactly on the maximum of 12. The single Up at 286 then checks
    // that 12 does not move.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 12);
    h.open();
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("12"));
    // Eleven Down presses from 12 reach the minimum of 1. The Down at 293 then checks that 1
    // holds.
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 1);
    h.open();
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("1"));
}

void TestOptionsDialog::recentCountFromSettingsShownUnchanged() {
    // A count from the settings file beyond the up-down's range is kept by OK unless the user
    // clicks the up-down.
    Harness h;
    // Restarts with a stored count of 20, which is above the up-down's maximum of 12.
    h.restart(20);
    TfrmOptions& dialog = h.open();
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("20"));
    // The up-down clamps to 12, but the edit still shows the stored 20, and OK keeps 20 because
    // the up-down was never clicked.
    QCOMPARE(dialog.numRecentFiles->value(), 12);
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 20);

    h.open();
    // Down steps the up-down from its clamped 12 to 11. The edit takes the up-down's value, so it
    // jumps from 20 to 11 rather than to 19.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("11"));
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 11);
}

void TestOptionsDialog::toolRow() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    h.load({QStringLiteral("Compiler = ") + cc});
    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);

    // Selecting a row names the tool in the label, shows its path, and enables browsing.
    clickRow(dialog.lstToolPaths, 0);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Compiler Path:"));
    QCOMPARE(dialog.txtToolPath->text(), cc);
    QVERIFY(dialog.cmdBrowseTool->isEnabled());

    // Only the Compiler line was loaded, so the Linker row's path is empty, yet browsing is still
    // enabled for it.
    clickRow(dialog.lstToolPaths, 1);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Linker Path:"));
    QVERIFY(dialog.txtToolPath->text().isEmpty());
    QVERIFY(dialog.cmdBrowseTool->isEnabled());

    // A click below the rows selects none: nothing changes.
    QTest::mouseClick(dialog.lstToolPaths->viewport(), Qt::LeftButton, {},
                      QPoint(20, dialog.lstToolPaths->viewport()->height() - 5));
    // Even with the selection cleared, the label and the button keep the state set by the last
    // selected row.
    dialog.lstToolPaths->clearSelection();
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Linker Path:"));
    QVERIFY(dialog.cmdBrowseTool->isEnabled());

    // Browsing with no row selected does nothing at all.
    dialog.cmdBrowseTool->click();
    // Browsing with no selected row records no file request at all.
    QVERIFY(h.dialogs.fileRequests.isEmpty());
}

// Filters use the "description|pattern" form. Row 1, the Linker, has no filter of its own, so the
// generic executables filter is expected for it.
void TestOptionsDialog::browseTool_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("toolExists");
    QTest::addColumn<QString>("filter");
    QTest::newRow("own filter, tool present")
        << 0 << true << QStringLiteral("Compilers (*.cc)|*.cc");
    QTest::newRow("own filter, tool gone") << 0 << false << QStringLiteral("Compilers (*.cc)|*.cc");
    QTest::newRow("no exefilter") << 1 << true << QStringLiteral("All Executables (*.exe)|*.exe");
}

void TestOptionsDialog::browseTool() {
    QFETCH(int, row);
    QFETCH(bool, toolExists);
    QFETCH(QString, filter);

    Harness h;
    const QString cc = h.file(QStringLiteral("old/cc"));
    const QString ld = h.file(QStringLiteral("old/ld"));
    h.load({QStringLiteral("Compiler = ") + cc, QStringLiteral("Linker = ") + ld});
    const QString name = row == 0 ? QStringLiteral("Compiler") : QStringLiteral("Linker");
    const QString old = row == 0 ? cc : ld;
    // Deleting the current tool makes the picker's initial folder empty instead of the tool's
    // folder.
    if (!toolExists)
        QFile::remove(old);

    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);
    clickRow(dialog.lstToolPaths, row);

    // Cancelled: nothing changes.
    dialog.cmdBrowseTool->click();
    // Nothing is queued in h.dialogs.files, so this click makes exactly one open request, not a
    // save request, and that request counts as cancelled.
    QCOMPARE(h.dialogs.fileRequests.size(), 1);
    const platform::FileDialogOptions asked = h.dialogs.fileRequests.constFirst().options;
    QVERIFY(!h.dialogs.fileRequests.constFirst().save);
    QCOMPARE(asked.filter, filter);
    // When the current tool exists, the picker starts in that tool's folder, here "old".
    QCOMPARE(asked.initialFolder, toolExists ? h.path(QStringLiteral("old")) : QString());
    QCOMPARE(dialog.txtToolPath->text(), old);

    // The queued answer is what the next file picker returns.
    const QString chosen = h.file(QStringLiteral("new/") + name);
    h.dialogs.files.push_back(chosen);
    dialog.cmdBrowseTool->click();
    QCOMPARE(dialog.txtToolPath->text(), chosen);
    // Only the selected row's path column changes. The other row keeps its loaded path.
    QCOMPARE(dialog.lstToolPaths->topLevelItem(row)->text(1), chosen);
    QCOMPARE(dialog.lstToolPaths->topLevelItem(1 - row)->text(1), row == 0 ? ld : cc);
    // The tool stays where it was until OK.
    QCOMPARE(h.group(name).Model().ToolPath, old);

    // OK is what copies the row's new path into the group's model.
    dialog.cmdOK->click();
    QCOMPARE(h.group(name).Model().ToolPath, chosen);
}

void TestOptionsDialog::folderPickers() {
    Harness h;
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("FileDest = /old/dest")});
    TfrmOptions& dialog = h.open();

    // Each browse click takes one queued folder. With the queue empty, the picker counts as
    // cancelled.
    h.dialogs.folders.push_back(QStringLiteral("/new/base"));
    dialog.cmdBrowseBase->click();
    QCOMPARE(dialog.txtBase->text(), QStringLiteral("/new/base"));
    h.dialogs.folders.push_back(QStringLiteral("/new/dest"));
    dialog.cmdBrowseFile->click();
    QCOMPARE(dialog.txtFile->text(), QStringLiteral("/new/dest"));
    // Each click counts as one folder request, whether it was answered or cancelled.
    QCOMPARE(h.dialogs.folderRequests, 2);

    // Cancelled pickers change nothing.
    dialog.cmdBrowseBase->click();
    dialog.cmdBrowseFile->click();
    // The two cancelled clicks raise the count to 4 and leave both edits as they were.
    QCOMPARE(h.dialogs.folderRequests, 4);
    QCOMPARE(dialog.txtBase->text(), QStringLiteral("/new/base"));
    QCOMPARE(dialog.txtFile->text(), QStringLiteral("/new/dest"));
    // Without OK, the workspace still holds the loaded paths.
    QCOMPARE(h.ws().BasePath, QStringLiteral("/old/base"));
    QCOMPARE(h.ws().FileDest, QStringLiteral("/old/dest"));
}

// A long path shows its start, as a user reads it, whether it came from the tool paths file
// or from a dialog.
void TestOptionsDialog::longPathsShowTheirStart_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("fromDialog");
    QTest::newRow("base path, from the file") << "txtBase" << false;
    QTest::newRow("base path, from the picker") << "txtBase" << true;
    QTest::newRow("destination, from the file") << "txtFile" << false;
    QTest::newRow("destination, from the picker") << "txtFile" << true;
    QTest::newRow("tool, from its row") << "txtToolPath" << false;
    QTest::newRow("tool, from the dialog") << "txtToolPath" << true;
}

// In the "from the file" cases, the expected text is whatever the edit showed after loading. For
// txtToolPath that text comes from selecting row 0.
void TestOptionsDialog::longPathsShowTheirStart() {
    QFETCH(QString, box);
    QFETCH(bool, fromDialog);
    Harness h;
    const QString deep = QStringLiteral("/a folder with a rather long name/and another one below it"
                                        "/and yet another/");
    // h.file creates the tool on disk, so the Compiler row holds an existing path.
    const QString tool = h.file(QStringLiteral("a tools folder with a long name/below it/cc"));
    h.load({QStringLiteral("BasePath = ") + deep + QStringLiteral("base"),
            QStringLiteral("FileDest = ") + deep + QStringLiteral("dest"),
            QStringLiteral("Compiler = ") + tool});
    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);
    clickRow(dialog.lstToolPaths, 0);
    auto* edit = dialog.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QString expected = edit->text();
    if (fromDialog) {
        expected = deep + QStringLiteral("chosen");
        // Tool paths come from the file picker, while base and destination come from the folder
        // picker.
        if (box == u"txtToolPath") {
            expected = h.file(QStringLiteral("another folder with a long name/below it/chosen"));
            h.dialogs.files.push_back(expected);
            dialog.cmdBrowseTool->click();
        } else {
            h.dialogs.folders.push_back(expected);
            (box == u"txtBase" ? dialog.cmdBrowseBase : dialog.cmdBrowseFile)->click();
        }
    }
    // This makes sure the case really concerns a long path and not a short one that fits anyway.
    QVERIFY(edit->text().size() > 40);
    QCOMPARE(edit->text(), expected);
    // A cursor at position 0 makes the line edit scroll to show the path's beginning rather than
    // its end.
    QCOMPARE(edit->cursorPosition(), 0);
}

// The usual size is the least; a larger dialog gives its extra width to the pages, the lists and
// the path boxes (long paths show whole), and its extra height to the lists.
void TestOptionsDialog::largerDialogShowsMore() {
    Harness h;
    // A 1280 by 1024 area leaves plenty of room, so the dialog opens at its usual size and can
    // grow.
    h.system.area = QRect(0, 0, 1280, 1024);
    TfrmOptions& dialog = h.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The usual size of 304 by 350 is also the minimum size. Only the maximum exceeds it.
    QCOMPARE(dialog.size(), QSize(304, 350));
    QCOMPARE(dialog.minimumSize(), QSize(304, 350));
    QVERIFY(dialog.maximumWidth() > 304 && dialog.maximumHeight() > 350);
    // The resize adds 200 pixels of width and 100 pixels of height.
    dialog.resize(504, 450);
    const auto place = [&dialog](const char* name) {
        return dialog.findChild<QWidget*>(QLatin1String(name))->geometry();
    };
    // tabMain grows from 289 by 305 to 489 by 405. QTRY_COMPARE lets the layout settle through
    // pending events before the comparison.
    QTRY_COMPARE(place("tabMain"), QRect(8, 8, 489, 405));
    // Widths grow by 200 and both lists grow by 100 in height. The path rows below the tool list
    // move down by 100 (168 becomes 268), and every right-hand button moves right by 200.
    const QList<std::pair<const char*, QRect>> expected = {
        {"sldTrancparency", {8, 24, 465, 25}},   {"lstToolPaths", {8, 8, 465, 237}},
        {"txtToolPath", {8, 268, 441, 21}},      {"cmdBrowseTool", {456, 268, 21, 21}},
        {"txtBase", {8, 308, 441, 21}},          {"cmdBrowseBase", {456, 308, 21, 21}},
        {"txtFile", {8, 348, 441, 21}},          {"cmdBrowseFile", {456, 348, 21, 21}},
        {"lstPresets", {8, 8, 465, 325}},        {"cmdAddPreset", {320, 344, 75, 25}},
        {"cmdRemovePreset", {400, 344, 75, 25}}, {"cmdOK", {344, 420, 75, 25}},
        {"cmdCancel", {424, 420, 75, 25}}};
    for (const auto& [name, rect] : expected)
        QCOMPARE(place(name), rect);
    // The destination label moves down with its row, from 232 to 332.
    QCOMPARE(place("lblBrowseMap").topLeft(), QPoint(8, 332));
    // "Transparent" keeps to the slider's right end, moving from 208 to 408.
    QCOMPARE(place("lblTransparent").topLeft(), QPoint(408, 48));
    dialog.tabMain->setCurrentIndex(1);
    // The Path column absorbs the extra 200 pixels (196 becomes 396) once the Paths page is shown.
    QTRY_COMPARE(dialog.lstToolPaths->columnWidth(1), 396);
}

// At any scale the whole dialog is on the screen, every control within reach: on a screen with
// room, at its usual size; on a smaller one, as large as the screen allows, scrolling.
void TestOptionsDialog::fitsTheScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("scrolls");
    // A 640 by 488 area still holds the usual 304 by 350 dialog with its frame, so nothing
    // scrolls.
    QTest::newRow("twice the scale on 1280 x 1024") << QRect(0, 0, 640, 488) << false;
    // This area, offset to 20,10, is smaller than 304 by 350. The dialog must shrink to fit and
    // scroll its contents.
    QTest::newRow("a screen smaller than the dialog") << QRect(20, 10, 280, 300) << true;
}

void TestOptionsDialog::fitsTheScreen() {
    QFETCH(QRect, area);
    QFETCH(bool, scrolls);
    Harness h;
    h.system.area = area;
    TfrmOptions& dialog = h.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The whole frame, title bar included, must lie in the area. On failure, the message gives the
    // frame's position and size.
    QTRY_VERIFY2(area.contains(dialog.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(dialog.frameGeometry().x())
                                .arg(dialog.frameGeometry().y())
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())));
    // The dialog differs from its usual size exactly when its contents must scroll.
    QCOMPARE(dialog.size() != QSize(304, 350), scrolls);
    auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("optionsScroll"));
    QVERIFY(scroll);
    // Cancel sits at the bottom right and the tab bar at the top. Each is scrolled into view,
    // mapped into dialog coordinates and checked to lie inside the dialog.
    for (QWidget* control :
         std::initializer_list<QWidget*>{dialog.cmdCancel, dialog.tabMain->tabBar()}) {
        scroll->ensureWidgetVisible(control);
        const QRect shown(control->mapTo(&dialog, QPoint()), control->size());
        QVERIFY2(dialog.rect().contains(shown), control->objectName().toLatin1());
    }
}

void TestOptionsDialog::addAndRemovePresets() {
    Harness h;
    const QString one = h.file(QStringLiteral("a/One.rwp"));
    const QString two = h.file(QStringLiteral("b/two.rwp"));
    h.restart(4, {one, two});
    TfrmOptions& dialog = h.open();

    // The same file name in another folder, in other letters: nothing is added, nothing said.
    h.dialogs.files.push_back(h.file(QStringLiteral("c/ONE.rwp")));
    dialog.cmdAddPreset->click();
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({one, two}));
    QVERIFY(h.dialogs.messages.isEmpty());
    // The first request asks to open a preset. It starts in the folder of the list's last entry,
    // "b" for two.rwp.
    const platform::FileDialogOptions asked = h.dialogs.fileRequests.constFirst().options;
    QCOMPARE(asked.title, QStringLiteral("Open Preset File"));
    QCOMPARE(asked.filter, QStringLiteral("Preset Files (*.rwp)|*.rwp"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("rwp"));
    QCOMPARE(asked.initialFolder, h.path(QStringLiteral("b")));

    const QString three = h.file(QStringLiteral("c/three.rwp"));
    h.dialogs.files.push_back(three);
    dialog.cmdAddPreset->click();
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({one, two, three}));
    // No answer is queued, so this request is cancelled. Its initial folder still follows the new
    // last entry, three.rwp in "c".
    dialog.cmdAddPreset->click(); // cancelled
    QCOMPARE(h.dialogs.fileRequests.constLast().options.initialFolder, h.path(QStringLiteral("c")));
    QCOMPARE(dialog.lstPresets->count(), 3);

    // Remove works on the selected entry only.
    dialog.lstPresets->clearSelection();
    dialog.cmdRemovePreset->click();
    QCOMPARE(dialog.lstPresets->count(), 3);
    // Only the selected first entry, one, is removed.
    dialog.lstPresets->item(0)->setSelected(true);
    dialog.cmdRemovePreset->click();
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({two, three}));
    // Until OK, the workspace keeps its favourites.
    QCOMPARE(h.ws().Presets, QStringList({one, two}));

    // Emptied, the open dialog starts wherever it likes.
    dialog.lstPresets->clear();
    dialog.cmdAddPreset->click();
    QVERIFY(h.dialogs.fileRequests.constLast().options.initialFolder.isEmpty());
}

void TestOptionsDialog::okWithSpecification() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    const QString ld = h.file(QStringLiteral("bin/ld"));
    const QString one = h.file(QStringLiteral("p/one.rwp"));
    const QString two = h.file(QStringLiteral("p/two.rwp"));
    QStringList files;
    for (int i = 1; i <= 4; ++i)
        files.append(h.path(QStringLiteral("in/f%1").arg(i)));
    // Sets favourites one and two and four recent files, with a count of 4.
    h.restart(4, {one, two}, files);
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("FileDest = /old/dest"),
            QStringLiteral("Compiler = ") + cc, QStringLiteral("Linker = ") + ld});

    TfrmOptions& dialog = h.open();
    // changeEverything's edits are verified below. After OK they show as alpha 225, a recent count
    // of 6, one removed, and the Changes preset (three.rwp) added.
    const Changes changes = changeEverything(h, dialog);
    dialog.cmdOK->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(h.dialogs.messages.isEmpty());
    QCOMPARE(alphaOf(h.main.get()), 225);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, changes.cc);
    QCOMPARE(h.group(QStringLiteral("Linker")).Model().ToolPath, ld);
    QCOMPARE(h.ws().Presets, QStringList({two, changes.preset}));
    // The presets menu shows file names only, in list order.
    QCOMPARE(captionsOf(h.menu("cmdPresetsMenu")),
             QStringList({QStringLiteral("two.rwp"), QStringLiteral("three.rwp")}));
    QVERIFY(h.menu("cmdPresetsMenu")->menuAction()->isVisible());
    QCOMPARE(h.ws().BasePath, changes.base);
    QCOMPARE(h.ws().FileDest, changes.dest);
    // Raising the count to 6 with only four recent files leaves the list itself unchanged.
    QCOMPARE(h.ws().RecentCount, 6);
    QCOMPARE(h.ws().RecentFiles, files);
    // The file is written with CRLF endings: BasePath, then FileDest, then one line per tool row
    // in row order. The unchanged Linker line is written too.
    QCOMPARE(readAll(h.toolPathsFile()),
             (QStringLiteral("BasePath = /new/base\r\nFileDest = /new/dest\r\nCompiler = ") +
              changes.cc + QStringLiteral("\r\nLinker = ") + ld + QStringLiteral("\r\n"))
                 .toUtf8());

    // What was written is what the next load of the specification reads.
    h.main->LoadSpecification(QStringLiteral(RW_TESTDATA "/options.rws"));
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, changes.cc);
    QCOMPARE(h.ws().BasePath, changes.base);
}

// Two stages of one name are two rows, each its own stage's: OK without a change leaves the tool
// paths file as it was, byte for byte, and a change reaches its own stage only.
void TestOptionsDialog::stagesOfOneName() {
    Harness h;
    const QString echo = h.file(QStringLiteral("bin/echo"));
    const QString cat = h.file(QStringLiteral("bin/cat"));
    const QString spec = h.path(QStringLiteral("twins.rws"));
    // The specification declares two groups that are both named d and both require a tool. Only
    // their label boxes tell them apart.
    writeAll(spec, "setup = Twins\r\n{\r\nlayout:\r\n$ClassEXE=d\r\n}\r\n"
                   "group = d\r\n{\r\nrequireexe = true\r\nlabelbox = One\r\n}\r\n"
                   "group = d\r\n{\r\nrequireexe = true\r\nlabelbox = Two\r\n}\r\n");
    const QString toolPaths = h.prog() + QStringLiteral("/Config/twins.path");
    // The hand-written file uses a bare LF and has a line for only one d. This is what makes a
    // byte-for-byte comparison meaningful after OK.
    const QByteArray handWritten = "d = " + echo.toUtf8() + "\n";
    writeAll(toolPaths, handWritten);
    h.main->LoadSpecification(spec);
    const auto tools = [&h] {
        return QStringList{h.ws().Groups[0]->ToolPath, h.ws().Groups[1]->ToolPath};
    };
    // The single d line goes to the first stage. The second stage gets no path.
    QCOMPARE(tools(), QStringList({echo, QString()}));

    TfrmOptions& dialog = h.open();
    QCOMPARE(rowsOf(dialog.lstToolPaths),
             QStringList({QStringLiteral("d|") + echo, QStringLiteral("d|")}));
    dialog.cmdOK->click();
    QVERIFY(h.dialogs.messages.isEmpty());
    QCOMPARE(tools(), QStringList({echo, QString()}));
    // OK with no change leaves the file untouched: still LF and still one line.
    QCOMPARE(readAll(toolPaths), handWritten);

    h.open();
    dialog.tabMain->setCurrentIndex(1);
    // Row 1 is the second d. Choosing a tool for it must reach only the second stage.
    clickRow(dialog.lstToolPaths, 1);
    h.dialogs.files.push_back(cat);
    dialog.cmdBrowseTool->click();
    dialog.cmdOK->click();
    QCOMPARE(tools(), QStringList({echo, cat}));
    // A changed file is rewritten in full with CRLF. Empty BasePath and FileDest lines come first,
    // then one d line per stage in stage order.
    QCOMPARE(readAll(toolPaths), "BasePath = \r\nFileDest = \r\nd = " + echo.toUtf8() +
                                     "\r\nd = " + cat.toUtf8() + "\r\n");
    // The next load gives each stage its own line back.
    h.main->LoadSpecification(spec);
    QCOMPARE(tools(), QStringList({echo, cat}));
}

void TestOptionsDialog::cancelDropsEverything() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    const QString one = h.file(QStringLiteral("p/one.rwp"));
    h.restart(4, {one});
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("Compiler = ") + cc});
    // These bytes are the snapshot that every later comparison is made against.
    const QByteArray file = readAll(h.toolPathsFile());

    TfrmOptions& dialog = h.open();
    // The returned Changes are ignored here, because Cancel must drop them all.
    changeEverything(h, dialog);
    dialog.cmdCancel->click();

    QVERIFY(!dialog.isVisible());
    // No opacity was set, so the main window is still fully opaque at alpha 255.
    QCOMPARE(alphaOf(h.main.get()), 255);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, cc);
    QCOMPARE(h.ws().Presets, QStringList({one}));
    QCOMPARE(captionsOf(h.menu("cmdPresetsMenu")), QStringList({QStringLiteral("one.rwp")}));
    QCOMPARE(h.ws().BasePath, QStringLiteral("/old/base"));
    // No FileDest was loaded, so it stays empty.
    QVERIFY(h.ws().FileDest.isEmpty());
    QCOMPARE(h.ws().RecentCount, 4);
    QCOMPARE(readAll(h.toolPathsFile()), file);

    // Escape and the close box cancel as well.
    h.open();
    changeEverything(h, dialog);
    // Escape closes the modal dialog like Cancel.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    h.open();
    changeEverything(h, dialog);
    // close() acts like the window's close box. The checks after it cover all three cancelling
    // routes.
    dialog.close();
    QCOMPARE(alphaOf(h.main.get()), 255);
    QCOMPARE(h.ws().Presets, QStringList({one}));
    QCOMPARE(h.ws().RecentCount, 4);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, cc);
    QCOMPARE(readAll(h.toolPathsFile()), file);
}

void TestOptionsDialog::okWithoutSpecification() {
    Harness h;
    const QString one = h.file(QStringLiteral("p/one.rwp"));
    h.restart(4, {one});
    // A specification without groups is no specification to the dialog; its paths stay.
    const QString bare = h.path(QStringLiteral("bare.rws"));
    // This specification holds only a comment line, so it defines no groups.
    QVERIFY(writeAll(bare, "// no groups\r\n"));
    // This paths file gives only a base path. The load must keep it.
    QVERIFY(writeAll(h.prog() + QStringLiteral("/Config/bare.path"), "BasePath = /kept/base\r\n"));
    h.main->LoadSpecification(bare);
    QCOMPARE(h.ws().BasePath, QStringLiteral("/kept/base"));
    QVERIFY(!h.ws().HasGroups());

    TfrmOptions& dialog = h.open();
    // With no groups there are no tool rows.
    QCOMPARE(dialog.lstToolPaths->topLevelItemCount(), 0);
    const Changes changes = changeEverything(h, dialog);
    // Inside the dialog the favourites do change, to only the added preset. The assertions after
    // OK show that this change is not applied.
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({changes.preset}));
    dialog.cmdOK->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Transparency and the recent count apply; paths and favourites are dropped.
    QCOMPARE(alphaOf(h.main.get()), 225);
    QCOMPARE(h.ws().RecentCount, 6);
    QCOMPARE(h.ws().Presets, QStringList({one}));
    QCOMPARE(h.ws().BasePath, QStringLiteral("/kept/base"));
    QVERIFY(h.ws().FileDest.isEmpty());
    // OK must not create any other .path file in the Config folder.
    QCOMPARE(QDir(h.system.folder + QStringLiteral("/Config"))
                 .entryList({QStringLiteral("*.path")}, QDir::Files),
             QStringList{QStringLiteral("bare.path")});
    // bare.path keeps its original bytes, so OK wrote nothing to it.
    QCOMPARE(readAll(h.prog() + QStringLiteral("/Config/bare.path")),
             QByteArray("BasePath = /kept/base\r\n"));
    QVERIFY(h.dialogs.messages.isEmpty());
}

void TestOptionsDialog::toolPathsFileFailureStopsOk() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    QStringList files;
    for (int i = 1; i <= 6; ++i)
        files.append(h.path(QStringLiteral("in/f%1").arg(i)));
    // Starts with six recent files and a count of 6. Lowering the count would trim them if it were
    // applied.
    h.restart(6, {h.file(QStringLiteral("p/one.rwp"))}, files);
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("Compiler = ") + cc});
    // A folder where the file must go: it cannot be written.
    QFile::remove(h.toolPathsFile());
    QVERIFY(QDir().mkpath(h.toolPathsFile()));

    TfrmOptions& dialog = h.open();
    const Changes changes = changeEverything(h, dialog);
    // Three Down clicks lower the count in the dialog. The assertions below show that neither the
    // count nor the file list changes.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    dialog.cmdOK->click();

    QVERIFY(!dialog.isVisible());
    // A failed write closes the dialog as rejected instead of accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Exactly one error is shown and it names the file's path. No information message appears.
    const QStringList errors = h.dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().contains(h.toolPathsFile()), qPrintable(errors.constFirst()));
    QVERIFY(h.dialogs.texts(FakeDialogs::Kind::Information).isEmpty());
    // What comes before the file is applied, what comes after it is not.
    QCOMPARE(alphaOf(h.main.get()), 225);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, changes.cc);
    QCOMPARE(h.ws().Presets, QStringList({changes.preset}));
    QCOMPARE(h.ws().BasePath, QStringLiteral("/old/base"));
    QVERIFY(h.ws().FileDest.isEmpty());
    QCOMPARE(h.ws().RecentCount, 6);
    QCOMPARE(h.ws().RecentFiles.size(), 6);
}

void TestOptionsDialog::unreadableToolPathsFileIsKept() {
    Harness h;
    // A file that opens but fails every read, whatever the user's rights.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // If that file is missing, as it is on systems without /proc, the case is skipped.
    if (!QFileInfo(unreadable).isFile())
        QSKIP("no unreadable file on this system");
    QVERIFY(QDir().mkpath(QFileInfo(h.toolPathsFile()).path()));
    // The tool paths file becomes a symbolic link to the unreadable file.
    QVERIFY(QFile::link(unreadable, h.toolPathsFile()));
    // Loading reports the read failure once, naming the link's path.
    h.load();
    QStringList errors = h.dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().contains(h.toolPathsFile()), qPrintable(errors.constFirst()));

    // OK without a change writes nothing; with one, it does not replace the file by the empty
    // paths the dialog shows, and says so.
    TfrmOptions& dialog = h.open();
    dialog.cmdOK->click();
    // OK without a change adds no error, because nothing is written.
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error).size(), 1);
    h.open();
    h.dialogs.folders.push_back(QStringLiteral("/new/base"));
    // A changed base path makes OK try to write the file.
    dialog.cmdBrowseBase->click();
    dialog.cmdOK->click();
    errors = h.dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.constLast().contains(h.toolPathsFile()), qPrintable(errors.constLast()));
    // The link still points at the same target, so the file was not replaced.
    QCOMPARE(QFileInfo(h.toolPathsFile()).symLinkTarget(), unreadable);

    // A readable file at the next load is written again.
    QFile::remove(h.toolPathsFile());
    // After the link is removed, the loaded content is readable, so a later OK may write the file
    // again.
    h.load({QStringLiteral("BasePath = /b")});
    h.open();
    h.dialogs.folders.push_back(QStringLiteral("/d"));
    dialog.cmdBrowseFile->click();
    dialog.cmdOK->click();
    // The successful write adds no error.
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error).size(), 2);
    // startsWith is used because tool lines follow these two lines.
    QVERIFY(readAll(h.toolPathsFile()).startsWith("BasePath = /b\r\nFileDest = /d\r\n"));
}

void TestOptionsDialog::associationThroughDialog() {
    Harness h;
    TfrmOptions& dialog = h.open();
    // Clicking registers the application's own executable path with the fake system and reports
    // success as an information message.
    dialog.cmdRWPFiles->click();
    QCOMPARE(h.system.associations, QStringList({QCoreApplication::applicationFilePath()}));
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Information),
             QStringList({QStringLiteral("Association complete.")}));
    QVERIFY(h.dialogs.texts(FakeDialogs::Kind::Error).isEmpty());

    h.dialogs.messages.clear();
    // Here the fake association fails, and its error text must be shown as given, with no
    // information message.
    h.system.associationSucceeds = false;
    h.system.associationError = QStringLiteral("The data folder is read-only.");
    dialog.cmdRWPFiles->click();
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error),
             QStringList({QStringLiteral("The data folder is read-only.")}));
    QVERIFY(h.dialogs.texts(FakeDialogs::Kind::Information).isEmpty());
    // The association is no part of OK or Cancel: the dialog stays open.
    QVERIFY(dialog.isVisible());
}

// QTEST_MAIN supplies main(), creating the application object and running the cases. The moc
// include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOptionsDialog)
#include "tst_options_dialog.moc"

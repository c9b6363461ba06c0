/*
 * Tests the options dialog of the main window and the desktop file association behind its ".RWP
 * Files" button. Most tests build a Harness (a main window on fake dialogs, shell and system),
 * load the options.rws fixture with an optional tool paths file, and open the dialog through Fill
 * and show. They then work its controls, queueing answers in the fake dialogs, and check the
 * dialog, the workspace and the written file after OK or Cancel. The association tests at the end
 * run the real QtSystem inside a temporary home set up by UserFolders, and use the desktop's own
 * tools where installed.
 */
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/window/About.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <optional>

using namespace rw;
using namespace rw::test;
using platform::FakeDialogs;

namespace {

// Converts the window's opacity, 0.0 to 1.0, to the 0 to 255 alpha the dialog shows; for example
// an opacity of 200/255.0 gives 200 after rounding.
int alphaOf(const QWidget* window) {
    return qRound(window->windowOpacity() * 255.0);
}

// A main window on fakes; its program folder, stand-in tools and presets live in one temporary
// folder.
struct Harness : test::MainHarness {
    Harness() { create(); }

    // A file that exists, standing in for a tool or a preset.
    QString file(const QString& relative) const {
        // The contents only need to make the file exist and be non-empty; tests that need a
        // missing tool remove the file afterwards.
        const QString at = path(relative);
        writeAll(at, "x\n");
        return at;
    }
    // The paths file sits in the program's Config folder and is named after the specification:
    // options.rws pairs with options.path, as bare.rws pairs with bare.path below.
    QString toolPathsFile() const { return system.folder + QStringLiteral("/Config/options.path"); }

    // Loads the fixture, with a tool paths file of these lines when there are any.
    void load(const QStringList& toolPaths = {}) {
        // With no lines, the file is neither written nor removed, so whatever a test put there
        // beforehand is what the load reads. Lines are joined with CRLF and end with one, the same
        // layout okWithSpecification expects OK to write back.
        if (!toolPaths.isEmpty())
            writeAll(toolPathsFile(), toolPaths.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        main->LoadSpecification(QStringLiteral(RW_TESTDATA "/options.rws"));
    }

    TRWGroup& group(const QString& name) const {
        // qFatal ends the whole run rather than letting a test dereference a missing group.
        TRWGroup* found = MainHarness::group(name);
        if (!found)
            qFatal("no group %s", qPrintable(name));
        return *found;
    }

    // Opens the dialog as Options > Setup does, without its modal loop, so that the test can
    // work its controls.
    TfrmOptions& open() {
        // Fill runs before show, so each opening reloads the controls from the workspace;
        // reopeningRefills depends on this.
        TfrmOptions& dialog = optionsDialog(*main);
        dialog.Fill();
        dialog.show();
        return dialog;
    }
};

// Each row as "Tool|Path", the texts of its first and second column, so that a whole list can be
// compared in one QCOMPARE.
QStringList rowsOf(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1));
    return rows;
}

QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

void clickRow(QTreeWidget* list, int row) {
    // The click lands in the middle of the row's rectangle in viewport coordinates, so selection
    // goes through the normal mouse handling and the dialog's selection handlers fire as they
    // would for a user.
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The user's home, data and configuration folders inside a temporary folder for the duration
// of one test; QStandardPaths' test mode puts the writable locations below this home.
struct UserFolders {
    QTemporaryDir home;
    // Members are initialised in declaration order, so HOME and PATH are read here before the
    // constructor body points HOME at the temporary folder.
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldPath = qgetenv("PATH");

    UserFolders() { qputenv("HOME", QFile::encodeName(home.path())); }
    // PATH is restored too because several tests replace it; restoring in the destructor puts it
    // back even when a failing check leaves the test early.
    ~UserFolders() {
        qputenv("HOME", oldHome);
        qputenv("PATH", oldPath);
    }
    // Copying is deleted: a copy would restore the environment a second time and share the
    // temporary folder with the original.
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    static QString data() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    static QString config() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    // What the desktop's own tools need to look where the association was written.
    QProcessEnvironment environment() const {
        // Starts from the current environment and overrides only what decides where the tools
        // look. PATH is taken from the saved value because a test may have narrowed the current
        // one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(oldPath));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        return environment;
    }
    // A program that writes how many arguments it got, and each of them, into args.txt.
    QString recordingProgram() const {
        // The space in the path checks that the desktop entry quotes the program properly.
        const QString program = home.filePath(QStringLiteral("my bin/run wright"));
        // printf repeats its format for every argument, so the file gets the count on the first
        // line and then one argument per line; "1\n" followed by a path means exactly one argument
        // arrived.
        writeAll(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                              QFile::encodeName(home.filePath(QStringLiteral("args.txt"))) +
                              "\"\n");
        // Without the owner's execute bit the desktop could not launch the script.
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        return program;
    }
    // Runs a tool found on the original PATH; its standard output, or nothing when it failed.
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const {
        // The tool is looked up on the saved PATH, so a test that narrowed PATH can still run the
        // real tools.
        const QString program =
            QStandardPaths::findExecutable(tool, QString::fromLocal8Bit(oldPath).split(u':'));
        if (program.isEmpty())
            return std::nullopt;
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        // A sixty-second limit; a timeout, a crash or a non-zero exit code all count as failure,
        // and the tool's error output goes to the test log to explain it.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning("%s: %s", qPrintable(tool), process.readAllStandardError().constData());
            return std::nullopt;
        }
        // Trimmed, so the trailing line end of a one-line answer does not disturb comparisons.
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    static bool installed(const QString& tool) {
        // Searches the current PATH, so a test that replaced PATH must restore it before asking.
        return !QStandardPaths::findExecutable(tool).isEmpty();
    }
};

} // namespace

// QtTest runs each private slot as a test, feeding those with a matching _data slot once per row;
// initTestCase runs once before all of them. The first group covers the dialog and the second the
// association code.
class TestOptions : public QObject {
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
    void recentCountText_data();
    void recentCountText();
    void recentCountUpDown();
    void recentCountFromSettingsShownUnchanged();
    void toolRow();
    void browseTool_data();
    void browseTool();
    void folderPickers();
    void presetNames_data();
    void presetNames();
    void addAndRemovePresets();
    void okWithSpecification();
    void cancelDropsEverything();
    void okWithoutSpecification();
    void toolPathsFileFailureStopsOk();
    void unreadableToolPathsFileIsKept();
    void associationThroughDialog();

    void desktopEntryAndMimePackageAsInstalled();
    void desktopExec_data();
    void desktopExec();
    void mimeappsList_data();
    void mimeappsList();
    void association();
    void associationOpensPreset();
    void associationWithoutTools();
    void associationFailure_data();
    void associationFailure();
};

void TestOptions::initTestCase() {
    // Nothing here may touch the real user's associations; the desktop tools take the generic
    // way, which the folders handed to them decide.
    QStandardPaths::setTestModeEnabled(true);
    // With these unset no desktop session is recognised and no data or config folder is forced, so
    // the tools use the folders under HOME.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "DESKTOP_SESSION", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(name);
}

void TestOptions::form_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QRect>("geometry"); // width and height 0: a label that takes its text's size
    QTest::addColumn<QString>("text");

    // Adds one row under the widget's object name, which QTest also uses as the row's tag.
    const auto row = [](const char* name, const char* page, QRect geometry, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(page) << geometry
                            << QString::fromLatin1(text);
    };
    // Each row gives the widget's object name, the object name of its parent page, its position
    // and its text; the text is checked only for labels, buttons and line edits.
    row("tabMain", "frmOptions", {8, 8, 289, 305}, "");
    row("lblTrancparency", "tabGeneral", {8, 8, 0, 0}, "Transparency:");
    row("sldTrancparency", "tabGeneral", {8, 24, 265, 25}, "");
    row("lblSolid", "tabGeneral", {16, 48, 0, 0}, "Solid");
    row("lblTransparent", "tabGeneral", {208, 48, 0, 0}, "Transparent");
    row("lblRecentFiles", "tabGeneral", {8, 72, 0, 0}, "Recent Files:");
    row("txtRecentFiles", "tabGeneral", {16, 88, 57, 21}, "4");
    row("numRecentFiles", "tabGeneral", {72, 86, 17, 25}, "");
    row("lblAssociateWith", "tabGeneral", {8, 120, 0, 0}, "Associate With:");
    row("cmdRWPFiles", "tabGeneral", {16, 136, 75, 25}, ".RWP Files");
    row("lstToolPaths", "tabPaths", {8, 8, 265, 137}, "");
    row("lblBrowseTool", "tabPaths", {8, 152, 0, 0}, "Tool Path:");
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
    row("cmdOK", "frmOptions", {144, 320, 75, 25}, "&OK");
    row("cmdCancel", "frmOptions", {224, 320, 75, 25}, "&Cancel");
}

void TestOptions::form() {
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    Harness h;
    TfrmOptions& dialog = h.open();
    // Looked up by object name among all the dialog's descendants, so a renamed or missing widget
    // fails with that name in the message.
    const auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // The parent must be the named page itself, so a widget nested in an extra container also
    // fails.
    QCOMPARE(widget->parentWidget()->objectName(), page);
    QCOMPARE(widget->pos(), geometry.topLeft());
    // A zero width in the data means a label sized to its text; only its position is compared.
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

void TestOptions::formSettings() {
    Harness h;
    TfrmOptions& dialog = h.open();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Runwright Options"));
    QCOMPARE(dialog.size(), QSize(304, 350));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    QCOMPARE(dialog.tabMain->count(), 3);
    QCOMPARE(dialog.tabMain->tabText(0), QStringLiteral("General"));
    QCOMPARE(dialog.tabMain->tabText(1), QStringLiteral("Paths"));
    QCOMPARE(dialog.tabMain->tabText(2), QStringLiteral("Presets"));
    QCOMPARE(dialog.tabMain->currentIndex(), 0);

    QCOMPARE(dialog.sldTrancparency->minimum(), 0);
    // The slider runs from 0 to 150; as trackBar shows, alpha is 255 minus the position, so the
    // window never gets more transparent than alpha 105.
    QCOMPARE(dialog.sldTrancparency->maximum(), 150);
    QCOMPARE(dialog.sldTrancparency->tickInterval(), 10);
    QCOMPARE(dialog.sldTrancparency->toolTip(), QStringLiteral("Alpha = 255"));
    QCOMPARE(dialog.numRecentFiles->minimum(), 1);
    QCOMPARE(dialog.numRecentFiles->maximum(), 12);

    const QTreeWidget* tools = dialog.lstToolPaths;
    QCOMPARE(tools->headerItem()->text(0), QStringLiteral("Tool"));
    QCOMPARE(tools->headerItem()->text(1), QStringLiteral("Path"));
    QCOMPARE(tools->columnWidth(0), 65);
    QCOMPARE(tools->columnWidth(1), 196);
    QCOMPARE(tools->header()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(tools->header()->sectionResizeMode(1), QHeaderView::Fixed);
    QCOMPARE(tools->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tools->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Browsing for a tool is disabled until a tool row is selected.
    QVERIFY(!dialog.cmdBrowseTool->isEnabled());
}

void TestOptions::opening() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    const QString ld = h.file(QStringLiteral("bin/ld"));
    // Recent count 7 and two presets; the preset paths need not exist for the dialog to list them.
    h.restart(7, {h.path(QStringLiteral("p/a.rwp")), h.path(QStringLiteral("q/b.rwp"))});
    h.load({QStringLiteral("BasePath = /data/base"), QStringLiteral("FileDest = /data/dest"),
            QStringLiteral("Compiler = ") + cc, QStringLiteral("Linker = ") + ld});
    // Opacity 200/255 gives alpha 200, so the slider is expected at 255 - 200 = 55.
    h.main->setWindowOpacity(200 / 255.0);

    TfrmOptions& dialog = h.open();
    QCOMPARE(dialog.sldTrancparency->value(), 55);
    QCOMPARE(dialog.sldTrancparency->toolTip(), QStringLiteral("Alpha = 200"));
    // The dialog takes the main window's transparency as it opens.
    QCOMPARE(alphaOf(&dialog), 200);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("7"));
    QCOMPARE(dialog.numRecentFiles->value(), 7);
    QCOMPARE(dialog.txtBase->text(), QStringLiteral("/data/base"));
    QCOMPARE(dialog.txtFile->text(), QStringLiteral("/data/dest"));
    // Without a loaded specification this label reads "Base Path:", as the form test shows;
    // loading the fixture changes it.
    QCOMPARE(dialog.lblBrowseGame->text(), QStringLiteral("Game Engine Path:"));
    // Stages only, in the order of the groups: "Notes" requires no tool.
    QCOMPARE(rowsOf(dialog.lstToolPaths),
             QStringList({QStringLiteral("Compiler|") + cc, QStringLiteral("Linker|") + ld}));
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Tool Path:"));
    QVERIFY(dialog.txtToolPath->text().isEmpty());
    QVERIFY(!dialog.cmdBrowseTool->isEnabled());
    QCOMPARE(itemsOf(dialog.lstPresets), h.ws().Presets);
    // Opening changes nothing.
    QVERIFY(h.dialogs.messages.isEmpty());
    QCOMPARE(h.ws().RecentCount, 7);
}

void TestOptions::openingThroughMenu() {
    Harness h;
    h.load();
    bool checked = false;
    // The dialog runs its own modal loop: work it from inside that loop.
    QTimer::singleShot(0, h.main.get(), [&] {
        TfrmOptions* dialog = &optionsDialog(*h.main);
        checked = dialog->isVisible() && QApplication::activeModalWidget() == dialog &&
                  rowsOf(dialog->lstToolPaths).size() == 2;
        dialog->sldTrancparency->setValue(100);
        dialog->cmdOK->click();
    });
    // The Setup menu action must open the same dialog that optionsDialog returns.
    h.action("cmdSetup")->trigger();
    QVERIFY(checked);
    QVERIFY(!optionsDialog(*h.main).isVisible());
    QCOMPARE(optionsDialog(*h.main).result(), int(QDialog::Accepted));
    // Slider 100 gives alpha 255 - 100 = 155.
    QCOMPARE(alphaOf(h.main.get()), 155);
}

void TestOptions::reopeningRefills() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    h.load({QStringLiteral("Compiler = ") + cc});
    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);
    clickRow(dialog.lstToolPaths, 0);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Compiler Path:"));
    // Cancelled below, so this position must not survive to the next opening.
    dialog.sldTrancparency->setValue(80);
    dialog.cmdCancel->click();

    // The same dialog object is reused; open only fills and shows it again.
    h.open();
    // The page shown last time stays; everything else comes from the workspace again.
    QCOMPARE(dialog.tabMain->currentIndex(), 1);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Tool Path:"));
    QVERIFY(dialog.txtToolPath->text().isEmpty());
    QVERIFY(!dialog.cmdBrowseTool->isEnabled());
    // The main window was never changed, so alpha is still 255 and the slider returns to 0.
    QCOMPARE(dialog.sldTrancparency->value(), 0);
    QCOMPARE(dialog.sldTrancparency->toolTip(), QStringLiteral("Alpha = 255"));
}

void TestOptions::trackBar_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("alpha");
    // Alpha is 255 minus the position: 73 gives 182 and the end stop 150 gives 105.
    QTest::newRow("solid") << 0 << QStringLiteral("Alpha = 255") << 255;
    QTest::newRow("one step") << 1 << QStringLiteral("Alpha = 254") << 254;
    QTest::newRow("middle") << 73 << QStringLiteral("Alpha = 182") << 182;
    QTest::newRow("most transparent") << 150 << QStringLiteral("Alpha = 105") << 105;
}

void TestOptions::trackBar() {
    QFETCH(int, position);
    QFETCH(QString, hint);
    QFETCH(int, alpha);

    Harness h;
    // Start from a transparency none of the rows chooses, also for the About box.
    h.main->setWindowOpacity(245 / 255.0);
    // The About box is a child of the main window; OK must give it the same transparency.
    TfrmAbout* about = h.main->findChild<TfrmAbout*>();
    QVERIFY(about);
    about->setWindowOpacity(245 / 255.0);
    TfrmOptions& dialog = h.open();
    dialog.sldTrancparency->setValue(position);
    QCOMPARE(dialog.sldTrancparency->toolTip(), hint);
    // Moving the slider only updates the hint, not the window.
    QCOMPARE(alphaOf(h.main.get()), 245); // nothing before OK
    dialog.cmdOK->click();

    QCOMPARE(alphaOf(h.main.get()), alpha);
    QCOMPARE(alphaOf(&dialog), alpha);
    QCOMPARE(alphaOf(about), alpha);
    // The next opening finds the track bar where it was left.
    h.open();
    QCOMPARE(dialog.sldTrancparency->value(), position);
    QCOMPARE(dialog.sldTrancparency->toolTip(), hint);
}

void TestOptions::recentCountText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("digit") << QStringLiteral("7") << 7;
    // Values outside the up-down's 1 to 12 range are accepted from text, negative ones included.
    QTest::newRow("beyond the up-down") << QStringLiteral("20") << 20;
    QTest::newRow("negative") << QStringLiteral("-2") << -2;
    // Empty text, letters and a number followed by text all give 4; only text that is a whole
    // integer is read as a count.
    QTest::newRow("empty") << QString() << 4;
    QTest::newRow("letters") << QStringLiteral("x") << 4;
    QTest::newRow("number and text") << QStringLiteral("5 files") << 4;
}

void TestOptions::recentCountText() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(RecentCountFromText(text), count);
}

void TestOptions::recentCountUpDown() {
    Harness h;
    QStringList files;
    QStringList presets;
    for (int i = 1; i <= 4; ++i) {
        files.append(h.path(QStringLiteral("in/file%1.c").arg(i)));
        presets.append(h.path(QStringLiteral("presets/p%1.rwp").arg(i)));
    }
    // Four recent files and four recent presets, with the count at 4, so lowering the count must
    // drop entries.
    h.restart(4, {}, files, presets);
    TfrmOptions& dialog = h.open();
    // Key presses go to the up-down, which writes its value into the read-only edit; 4 becomes 3,
    // then 2.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("3"));
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("2"));
    // Nothing reaches the workspace before OK.
    QCOMPARE(h.ws().RecentCount, 4);
    QCOMPARE(h.ws().RecentFiles.size(), 4);

    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 2);
    // A count of 2 keeps the first two entries of both lists, and both menus are rebuilt from
    // them.
    QCOMPARE(h.ws().RecentFiles, files.mid(0, 2));
    QCOMPARE(h.ws().RecentPresets, presets.mid(0, 2));
    QCOMPARE(captionsOf(h.menu("cmdRecentFiles")), h.ws().RecentFiles);
    QCOMPARE(captionsOf(h.menu("cmdRecentPresets")), h.ws().RecentPresets);

    // The up-down stops at its ends: the edit keeps the last count it gave.
    h.open();
    // Ten presses from 2 would pass 12; the up-down stops there.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 12);
    h.open();
    // At 12 a further Up leaves the edit unchanged.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("12"));
    // Eleven presses from 12 reach the lower end, 1, and one more Down below leaves it there.
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 1);
    h.open();
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("1"));
}

void TestOptions::recentCountFromSettingsShownUnchanged() {
    // A count from the settings file beyond the up-down's range is kept by OK unless the user
    // clicks the up-down.
    Harness h;
    // 20 is outside the up-down's range of 1 to 12.
    h.restart(20);
    TfrmOptions& dialog = h.open();
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("20"));
    // The up-down shows its maximum, 12, while the edit keeps 20 and OK saves the edit's value.
    QCOMPARE(dialog.numRecentFiles->value(), 12);
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 20);

    h.open();
    // The first click starts from the up-down's 12, not from 20, so Down gives 11.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QCOMPARE(dialog.txtRecentFiles->text(), QStringLiteral("11"));
    dialog.cmdOK->click();
    QCOMPARE(h.ws().RecentCount, 11);
}

void TestOptions::toolRow() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    h.load({QStringLiteral("Compiler = ") + cc});
    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);

    clickRow(dialog.lstToolPaths, 0);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Compiler Path:"));
    // The label names the selected tool and the edit shows its current path.
    QCOMPARE(dialog.txtToolPath->text(), cc);
    QVERIFY(dialog.cmdBrowseTool->isEnabled());

    clickRow(dialog.lstToolPaths, 1);
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Linker Path:"));
    // The Linker row has no path yet, but browsing is still offered for it.
    QVERIFY(dialog.txtToolPath->text().isEmpty());
    QVERIFY(dialog.cmdBrowseTool->isEnabled());

    // A click below the rows selects none: nothing changes.
    QTest::mouseClick(dialog.lstToolPaths->viewport(), Qt::LeftButton, {},
                      QPoint(20, dialog.lstToolPaths->viewport()->height() - 5));
    dialog.lstToolPaths->clearSelection();
    // Losing the selection leaves the label and the browse button as the last selected row set
    // them.
    QCOMPARE(dialog.lblBrowseTool->text(), QStringLiteral("Linker Path:"));
    QVERIFY(dialog.cmdBrowseTool->isEnabled());

    // Browsing with no row selected does nothing at all.
    dialog.cmdBrowseTool->click();
    // Browsing with nothing selected never asks the fake dialogs for a file.
    QVERIFY(h.dialogs.fileRequests.isEmpty());
}

void TestOptions::browseTool_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("toolExists");
    QTest::addColumn<QString>("filter");
    // Filters are written as "description|pattern". A tool with its own filter uses it; the Linker
    // has none, so the general executables filter is offered.
    QTest::newRow("own filter, tool present")
        << 0 << true << QStringLiteral("Compilers (*.cc)|*.cc");
    QTest::newRow("own filter, tool gone") << 0 << false << QStringLiteral("Compilers (*.cc)|*.cc");
    QTest::newRow("no exefilter") << 1 << true << QStringLiteral("All Executables (*.exe)|*.exe");
}

void TestOptions::browseTool() {
    QFETCH(int, row);
    QFETCH(bool, toolExists);
    QFETCH(QString, filter);

    Harness h;
    const QString cc = h.file(QStringLiteral("old/cc"));
    const QString ld = h.file(QStringLiteral("old/ld"));
    h.load({QStringLiteral("Compiler = ") + cc, QStringLiteral("Linker = ") + ld});
    const QString name = row == 0 ? QStringLiteral("Compiler") : QStringLiteral("Linker");
    const QString old = row == 0 ? cc : ld;
    // A removed tool makes the picker start in no particular folder instead of the tool's old one.
    if (!toolExists)
        QFile::remove(old);

    TfrmOptions& dialog = h.open();
    dialog.tabMain->setCurrentIndex(1);
    clickRow(dialog.lstToolPaths, row);

    // Cancelled: nothing changes.
    dialog.cmdBrowseTool->click();
    QCOMPARE(h.dialogs.fileRequests.size(), 1);
    const platform::FileDialogOptions asked = h.dialogs.fileRequests.constFirst().options;
    QVERIFY(!h.dialogs.fileRequests.constFirst().save);
    QCOMPARE(asked.filter, filter);
    // The picker starts in the folder of the tool's current path when that file still exists,
    // otherwise in none.
    QCOMPARE(asked.initialFolder, toolExists ? h.path(QStringLiteral("old")) : QString());
    QCOMPARE(dialog.txtToolPath->text(), old);

    const QString chosen = h.file(QStringLiteral("new/") + name);
    h.dialogs.files.push_back(chosen);
    dialog.cmdBrowseTool->click();
    QCOMPARE(dialog.txtToolPath->text(), chosen);
    // Only the selected row takes the new path; the other row keeps its own.
    QCOMPARE(dialog.lstToolPaths->topLevelItem(row)->text(1), chosen);
    QCOMPARE(dialog.lstToolPaths->topLevelItem(1 - row)->text(1), row == 0 ? ld : cc);
    // The tool stays where it was until OK.
    QCOMPARE(h.group(name).Model().ToolPath, old);

    dialog.cmdOK->click();
    // OK gives the group the path that was chosen.
    QCOMPARE(h.group(name).Model().ToolPath, chosen);
}

void TestOptions::folderPickers() {
    Harness h;
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("FileDest = /old/dest")});
    TfrmOptions& dialog = h.open();

    // Each queued folder answers the next folder request; with none queued the request counts as
    // cancelled.
    h.dialogs.folders.push_back(QStringLiteral("/new/base"));
    dialog.cmdBrowseBase->click();
    QCOMPARE(dialog.txtBase->text(), QStringLiteral("/new/base"));
    h.dialogs.folders.push_back(QStringLiteral("/new/dest"));
    dialog.cmdBrowseFile->click();
    QCOMPARE(dialog.txtFile->text(), QStringLiteral("/new/dest"));
    // Every request is counted, answered or cancelled: two here, four after the two cancelled ones
    // below.
    QCOMPARE(h.dialogs.folderRequests, 2);

    // Cancelled pickers change nothing.
    dialog.cmdBrowseBase->click();
    dialog.cmdBrowseFile->click();
    QCOMPARE(h.dialogs.folderRequests, 4);
    QCOMPARE(dialog.txtBase->text(), QStringLiteral("/new/base"));
    QCOMPARE(dialog.txtFile->text(), QStringLiteral("/new/dest"));
    // The workspace keeps the old folders until OK.
    QCOMPARE(h.ws().BasePath, QStringLiteral("/old/base"));
    QCOMPARE(h.ws().FileDest, QStringLiteral("/old/dest"));
}

void TestOptions::presetNames_data() {
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("present");
    // Presets match by file name alone, ignoring the folder and letter case.
    const QStringList two = {QStringLiteral("/a/One.rwp"), QStringLiteral("/b/two.rwp")};
    QTest::newRow("same name, other folder") << two << QStringLiteral("/c/One.rwp") << true;
    QTest::newRow("other letter case") << two << QStringLiteral("/c/ONE.RWP") << true;
    QTest::newRow("the very entry") << two << QStringLiteral("/b/two.rwp") << true;
    // A folder named like a preset does not count; only the last path component is compared.
    QTest::newRow("name of a folder") << two << QStringLiteral("/One.rwp/three.rwp") << false;
    QTest::newRow("longer name") << two << QStringLiteral("/a/One.rwp.old") << false;
    QTest::newRow("other name") << two << QStringLiteral("/a/three.rwp") << false;
    // An empty list holds no name, so nothing is present.
    QTest::newRow("empty list") << QStringList() << QStringLiteral("/a/One.rwp") << false;
}

void TestOptions::presetNames() {
    QFETCH(QStringList, presets);
    QFETCH(QString, path);
    QFETCH(bool, present);
    QCOMPARE(HasPresetNamed(presets, path), present);
}

void TestOptions::addAndRemovePresets() {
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
    const platform::FileDialogOptions asked = h.dialogs.fileRequests.constFirst().options;
    QCOMPARE(asked.title, QStringLiteral("Open Preset File"));
    QCOMPARE(asked.filter, QStringLiteral("Preset Files (*.rwp)|*.rwp"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("rwp"));
    // The open dialog starts in the folder of the last entry in the list, here "b".
    QCOMPARE(asked.initialFolder, h.path(QStringLiteral("b")));

    const QString three = h.file(QStringLiteral("c/three.rwp"));
    h.dialogs.files.push_back(three);
    dialog.cmdAddPreset->click();
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({one, two, three}));
    dialog.cmdAddPreset->click(); // cancelled
    // After "three.rwp" from "c" was added, the next request starts in "c".
    QCOMPARE(h.dialogs.fileRequests.constLast().options.initialFolder, h.path(QStringLiteral("c")));
    QCOMPARE(dialog.lstPresets->count(), 3);

    // Remove works on the selected entry only.
    dialog.lstPresets->clearSelection();
    dialog.cmdRemovePreset->click();
    QCOMPARE(dialog.lstPresets->count(), 3);
    dialog.lstPresets->item(0)->setSelected(true);
    dialog.cmdRemovePreset->click();
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({two, three}));
    // Removal stays in the dialog; the workspace keeps both presets until OK.
    QCOMPARE(h.ws().Presets, QStringList({one, two}));

    // Emptied, the open dialog starts wherever it likes.
    dialog.lstPresets->clear();
    dialog.cmdAddPreset->click();
    QVERIFY(h.dialogs.fileRequests.constLast().options.initialFolder.isEmpty());
}

namespace {

// Changes every kind of value through the dialog's controls and the fakes; the values chosen.
struct Changes {
    // Stays empty when the dialog shows no tool rows, as with a specification without groups.
    QString cc;
    QString base = QStringLiteral("/new/base");
    QString dest = QStringLiteral("/new/dest");
    QString preset;
};

Changes changeEverything(Harness& h, TfrmOptions& dialog) {
    Changes changes;
    // Position 30 gives alpha 255 - 30 = 225.
    dialog.sldTrancparency->setValue(30);
    // Two Up presses raise the recent count by 2, for example from 4 to 6.
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    dialog.tabMain->setCurrentIndex(1);
    // Only the first tool row is changed, and only if there is one.
    if (dialog.lstToolPaths->topLevelItemCount() > 0) {
        clickRow(dialog.lstToolPaths, 0);
        changes.cc = h.file(QStringLiteral("new/cc"));
        h.dialogs.files.push_back(changes.cc);
        dialog.cmdBrowseTool->click();
    }
    h.dialogs.folders.push_back(changes.base);
    dialog.cmdBrowseBase->click();
    h.dialogs.folders.push_back(changes.dest);
    dialog.cmdBrowseFile->click();
    // The presets page: the new preset is appended and then the first entry is removed, so the
    // first preset is replaced by the new one at the end.
    dialog.tabMain->setCurrentIndex(2);
    changes.preset = h.file(QStringLiteral("new/three.rwp"));
    h.dialogs.files.push_back(changes.preset);
    dialog.cmdAddPreset->click();
    dialog.lstPresets->item(0)->setSelected(true);
    dialog.cmdRemovePreset->click();
    return changes;
}

} // namespace

void TestOptions::okWithSpecification() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    const QString ld = h.file(QStringLiteral("bin/ld"));
    const QString one = h.file(QStringLiteral("p/one.rwp"));
    const QString two = h.file(QStringLiteral("p/two.rwp"));
    QStringList files;
    for (int i = 1; i <= 4; ++i)
        files.append(h.path(QStringLiteral("in/f%1").arg(i)));
    // Four recent files and a count of 4; after the count rises to 6, all four must remain.
    h.restart(4, {one, two}, files);
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("FileDest = /old/dest"),
            QStringLiteral("Compiler = ") + cc, QStringLiteral("Linker = ") + ld});

    TfrmOptions& dialog = h.open();
    const Changes changes = changeEverything(h, dialog);
    dialog.cmdOK->click();

    // OK closes the dialog with Accepted and shows no message.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(h.dialogs.messages.isEmpty());
    // Each change made by changeEverything arrives: alpha 225, the compiler path, presets {two,
    // three}, both folders and a count of 6.
    QCOMPARE(alphaOf(h.main.get()), 225);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, changes.cc);
    QCOMPARE(h.group(QStringLiteral("Linker")).Model().ToolPath, ld);
    QCOMPARE(h.ws().Presets, QStringList({two, changes.preset}));
    QCOMPARE(captionsOf(h.menu("cmdPresetsMenu")),
             QStringList({QStringLiteral("two.rwp"), QStringLiteral("three.rwp")}));
    // The presets menu stays visible while it has entries, and its captions are file names only.
    QVERIFY(h.menu("cmdPresetsMenu")->menuAction()->isVisible());
    QCOMPARE(h.ws().BasePath, changes.base);
    QCOMPARE(h.ws().FileDest, changes.dest);
    QCOMPARE(h.ws().RecentCount, 6);
    QCOMPARE(h.ws().RecentFiles, files);
    // The paths file is rewritten in a fixed order, base path, destination, then one line per tool
    // in group order, each ending in CRLF; the unchanged Linker is written as well.
    QCOMPARE(readAll(h.toolPathsFile()),
             (QStringLiteral("BasePath = /new/base\r\nFileDest = /new/dest\r\nCompiler = ") +
              changes.cc + QStringLiteral("\r\nLinker = ") + ld + QStringLiteral("\r\n"))
                 .toUtf8());

    // What was written is what the next load of the specification reads.
    h.main->LoadSpecification(QStringLiteral(RW_TESTDATA "/options.rws"));
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, changes.cc);
    QCOMPARE(h.ws().BasePath, changes.base);
}

void TestOptions::cancelDropsEverything() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    const QString one = h.file(QStringLiteral("p/one.rwp"));
    h.restart(4, {one});
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("Compiler = ") + cc});
    // The file's bytes before the dialog opens, to show that Cancel leaves them untouched.
    const QByteArray file = readAll(h.toolPathsFile());

    TfrmOptions& dialog = h.open();
    changeEverything(h, dialog);
    dialog.cmdCancel->click();

    QVERIFY(!dialog.isVisible());
    // The main window's transparency was never changed by the dialog, so alpha is still 255.
    QCOMPARE(alphaOf(h.main.get()), 255);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, cc);
    QCOMPARE(h.ws().Presets, QStringList({one}));
    QCOMPARE(captionsOf(h.menu("cmdPresetsMenu")), QStringList({QStringLiteral("one.rwp")}));
    QCOMPARE(h.ws().BasePath, QStringLiteral("/old/base"));
    // No FileDest line was loaded, so the destination stays empty.
    QVERIFY(h.ws().FileDest.isEmpty());
    QCOMPARE(h.ws().RecentCount, 4);
    QCOMPARE(readAll(h.toolPathsFile()), file);

    // Escape and the close box cancel as well.
    h.open();
    changeEverything(h, dialog);
    // Escape on the dialog, then the window's close below, must both leave everything as Cancel
    // does.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    h.open();
    changeEverything(h, dialog);
    dialog.close();
    QCOMPARE(alphaOf(h.main.get()), 255);
    QCOMPARE(h.ws().Presets, QStringList({one}));
    QCOMPARE(h.ws().RecentCount, 4);
    QCOMPARE(h.group(QStringLiteral("Compiler")).Model().ToolPath, cc);
    QCOMPARE(readAll(h.toolPathsFile()), file);
}

void TestOptions::okWithoutSpecification() {
    Harness h;
    const QString one = h.file(QStringLiteral("p/one.rwp"));
    h.restart(4, {one});
    // A specification without groups is no specification to the dialog; its paths stay.
    const QString bare = h.path(QStringLiteral("bare.rws"));
    // The file only has to load; its single comment line declares no groups.
    QVERIFY(writeAll(bare, "// no groups\r\n"));
    // A paths file of its own, named after bare.rws, supplies a base path that the load reads.
    QVERIFY(writeAll(h.prog() + QStringLiteral("/Config/bare.path"), "BasePath = /kept/base\r\n"));
    h.main->LoadSpecification(bare);
    QCOMPARE(h.ws().BasePath, QStringLiteral("/kept/base"));
    QVERIFY(!h.ws().HasGroups());

    TfrmOptions& dialog = h.open();
    // With no groups the Paths page has no tool rows, so changeEverything skips the tool.
    QCOMPARE(dialog.lstToolPaths->topLevelItemCount(), 0);
    const Changes changes = changeEverything(h, dialog);
    // "one" was removed and the new preset added, leaving only the new one in the list.
    QCOMPARE(itemsOf(dialog.lstPresets), QStringList({changes.preset}));
    dialog.cmdOK->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Transparency and the recent count apply; paths and favourites are dropped.
    QCOMPARE(alphaOf(h.main.get()), 225);
    QCOMPARE(h.ws().RecentCount, 6);
    // Presets and both folders keep their values from before the dialog although OK was pressed.
    QCOMPARE(h.ws().Presets, QStringList({one}));
    QCOMPARE(h.ws().BasePath, QStringLiteral("/kept/base"));
    QVERIFY(h.ws().FileDest.isEmpty());
    // No options.path or other new paths file appears, and bare.path keeps its exact bytes.
    QCOMPARE(QDir(h.system.folder + QStringLiteral("/Config"))
                 .entryList({QStringLiteral("*.path")}, QDir::Files),
             QStringList{QStringLiteral("bare.path")});
    QCOMPARE(readAll(h.prog() + QStringLiteral("/Config/bare.path")),
             QByteArray("BasePath = /kept/base\r\n"));
    QVERIFY(h.dialogs.messages.isEmpty());
}

void TestOptions::toolPathsFileFailureStopsOk() {
    Harness h;
    const QString cc = h.file(QStringLiteral("bin/cc"));
    QStringList files;
    for (int i = 1; i <= 6; ++i)
        files.append(h.path(QStringLiteral("in/f%1").arg(i)));
    h.restart(6, {h.file(QStringLiteral("p/one.rwp"))}, files);
    h.load({QStringLiteral("BasePath = /old/base"), QStringLiteral("Compiler = ") + cc});
    // A folder where the file must go: it cannot be written.
    QFile::remove(h.toolPathsFile());
    QVERIFY(QDir().mkpath(h.toolPathsFile()));

    TfrmOptions& dialog = h.open();
    // changeEverything raises the count from 6 to 8 and three Downs bring it to 5; the check below
    // shows the count stays at 6 because the failure stops OK first.
    const Changes changes = changeEverything(h, dialog);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Down);
    dialog.cmdOK->click();

    QVERIFY(!dialog.isVisible());
    // The failure closes the dialog as rejected, with exactly one error naming the file and no
    // information message.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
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

void TestOptions::unreadableToolPathsFileIsKept() {
    Harness h;
    // A file that opens but fails every read, whatever the user's rights.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(unreadable).isFile())
        QSKIP("no unreadable file on this system");
    QVERIFY(QDir().mkpath(QFileInfo(h.toolPathsFile()).path()));
    // A link, not a copy, so the check further down can show that the file was left as it was.
    QVERIFY(QFile::link(unreadable, h.toolPathsFile()));
    h.load();
    // Loading reports the unreadable file once.
    QStringList errors = h.dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().contains(h.toolPathsFile()), qPrintable(errors.constFirst()));

    // OK does not replace the file by the empty paths the dialog shows.
    TfrmOptions& dialog = h.open();
    dialog.cmdOK->click();
    errors = h.dialogs.texts(FakeDialogs::Kind::Error);
    // OK reports it a second time and does not write over the link.
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.constLast().contains(h.toolPathsFile()), qPrintable(errors.constLast()));
    QCOMPARE(QFileInfo(h.toolPathsFile()).symLinkTarget(), unreadable);

    // A readable file at the next load is written again.
    QFile::remove(h.toolPathsFile());
    h.load({QStringLiteral("BasePath = /b")});
    h.open().cmdOK->click();
    // No new error: the readable file is loaded and OK rewrites it starting with the loaded base
    // path.
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error).size(), 2);
    QVERIFY(readAll(h.toolPathsFile()).startsWith("BasePath = /b\r\n"));
}

void TestOptions::associationThroughDialog() {
    Harness h;
    TfrmOptions& dialog = h.open();
    dialog.cmdRWPFiles->click();
    // The fake system records the program path it was asked to associate; the dialog passes the
    // running executable.
    QCOMPARE(h.system.associations, QStringList({QCoreApplication::applicationFilePath()}));
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Information),
             QStringList({QStringLiteral("Association complete.")}));
    QVERIFY(h.dialogs.texts(FakeDialogs::Kind::Error).isEmpty());

    h.dialogs.messages.clear();
    // The fake now fails with this text, which the dialog must show unchanged as its error.
    h.system.associationSucceeds = false;
    h.system.associationError = QStringLiteral("The data folder is read-only.");
    dialog.cmdRWPFiles->click();
    QCOMPARE(h.dialogs.texts(FakeDialogs::Kind::Error),
             QStringList({QStringLiteral("The data folder is read-only.")}));
    QVERIFY(h.dialogs.texts(FakeDialogs::Kind::Information).isEmpty());
    // The association is no part of OK or Cancel: the dialog stays open.
    QVERIFY(dialog.isVisible());
}

void TestOptions::desktopEntryAndMimePackageAsInstalled() {
    // The association replaces an entry copied from the install: it must keep every field of it.
    const auto fields = [](const QString& text) {
        // Parses "key=value" lines into a map. Lines without '=' (the section header) or starting
        // with it are skipped, and a repeated key keeps its last value.
        QMap<QString, QString> map;
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0)
                map.insert(line.left(equals), line.mid(equals + 1));
        }
        return map;
    };
    // The entry template as installed, read from the source tree.
    const QMap<QString, QString> installed = fields(QString::fromUtf8(
        readAll(QStringLiteral(RW_SOURCE_DIR "/resources/runwright.desktop.in"))));
    const QMap<QString, QString> written =
        fields(platform::desktopEntry(runwrightFacts(), QStringLiteral("/opt/rw/Runwright"),
                                      QStringLiteral("/opt/rw/icons/runwright.svg")));
    QCOMPARE(written.value(QStringLiteral("Exec")), QStringLiteral("\"/opt/rw/Runwright\" %f"));
    QCOMPARE(written.value(QStringLiteral("Icon")), QStringLiteral("/opt/rw/icons/runwright.svg"));
    // Both must have the same set of keys; the loop then compares each value except the two that
    // depend on where the program lives.
    QCOMPARE(written.keys(), installed.keys());
    for (auto it = installed.cbegin(); it != installed.cend(); ++it) {
        if (it.key() != u"Exec" && it.key() != u"Icon")
            QCOMPARE(written.value(it.key()), it.value());
    }
    // The package the install lays out declares the type as the program does.
    QCOMPARE(
        QString::fromUtf8(readAll(QStringLiteral(RW_SOURCE_DIR "/resources/runwright-preset.xml"))),
        platform::mimePackage(runwrightFacts().document, QString()));
}

void TestOptions::desktopExec_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    // The path is always put in double quotes and followed by %f, so a space needs nothing more.
    QTest::newRow("plain") << QStringLiteral("/opt/rw/Runwright")
                           << QStringLiteral("\"/opt/rw/Runwright\" %f");
    QTest::newRow("blank") << QStringLiteral("/opt/my tools/Runwright")
                           << QStringLiteral("\"/opt/my tools/Runwright\" %f");
    // Quoting puts a backslash before $, ` and "; the string escape then doubles every backslash.
    QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/Runwright")
                            << QStringLiteral("\"/opt/\\\\$HOME/Runwright\" %f");
    QTest::newRow("quote") << QStringLiteral("/opt/a\"b/Runwright")
                           << QStringLiteral("\"/opt/a\\\\\"b/Runwright\" %f");
    QTest::newRow("backtick") << QStringLiteral("/opt/a`b/R")
                              << QStringLiteral("\"/opt/a\\\\`b/R\" %f");
    // A lone backslash is quoted to two and then doubled again, giving four in the entry and eight
    // in the C++ literal.
    QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/R")
                               << QStringLiteral("\"/opt/a\\\\\\\\b/R\" %f");
    // A literal percent sign is doubled so that it cannot be read as a field code such as %f.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/R")
                             << QStringLiteral("\"/opt/100%%/R\" %f");
    // A single quote and a semicolon need no escaping inside the double quotes.
    QTest::newRow("single quote and semicolon")
        << QStringLiteral("/opt/it's;here/R") << QStringLiteral("\"/opt/it's;here/R\" %f");
}

void TestOptions::desktopExec() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(platform::desktopEntryExec(program), exec);
}

void TestOptions::mimeappsList_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The line expected in [Default Applications] after every call below.
    const QString entry = QStringLiteral("application/x-runwright-preset=runwright.desktop");
    // With no file, the section is created holding just the entry.
    QTest::newRow("no file") << QString()
                             << QStringLiteral("[Default Applications]\n") + entry + u'\n';
    // A new section goes at the end, after a blank line.
    QTest::newRow("other section only")
        << QStringLiteral("[Added Associations]\ntext/plain=a.desktop;\n")
        << QStringLiteral(
               "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n") +
               entry + u'\n';
    // The entry is added at the end of the existing section, before the blank line that precedes
    // the next one.
    QTest::newRow("added to the section, before the next")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n\n[Added "
                          "Associations]\nx/y=b.desktop;\n")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n") + entry +
               QStringLiteral("\n\n[Added Associations]\nx/y=b.desktop;\n");
    // An existing entry for the type is replaced where it stands, keeping the lines after it.
    QTest::newRow("replaces the type's entry in place")
        << QStringLiteral(
               "[Default "
               "Applications]\napplication/x-runwright-preset=old.desktop\ntext/plain=a.desktop\n")
        << QStringLiteral("[Default Applications]\n") + entry +
               QStringLiteral("\ntext/plain=a.desktop\n");
    // Only [Default Applications] is edited: the type listed under another section stays, and the
    // new section is appended.
    QTest::newRow("the type in another section stays")
        << QStringLiteral("[Added Associations]\napplication/x-runwright-preset=old.desktop;\n")
        << QStringLiteral("[Added Associations]\napplication/x-runwright-preset=old.desktop;\n\n"
                          "[Default Applications]\n") +
               entry + u'\n';
    // A last line without a line end gets one before the entry is added.
    QTest::newRow("no line end at the end")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop")
        << QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n") + entry + u'\n';
    // The key must match the whole type; a longer type that begins the same way is kept and the
    // entry is added beside it.
    QTest::newRow("a type that only begins alike")
        << QStringLiteral("[Default Applications]\napplication/x-runwright-preset-old=o.desktop\n")
        << QStringLiteral(
               "[Default Applications]\napplication/x-runwright-preset-old=o.desktop\n") +
               entry + u'\n';
}

void TestOptions::mimeappsList() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(platform::withDefaultApplication(before,
                                              QStringLiteral("application/x-runwright-preset"),
                                              QStringLiteral("runwright.desktop")),
             after);
}

void TestOptions::association() {
    // Every path below lies inside this temporary home; the environment is restored when it goes
    // out of scope.
    UserFolders user;
    const QString program = user.recordingProgram();
    platform::QtSystem system(runwrightFacts());
    QString error;
    // The real registration, pointed at the recording script rather than at the test executable.
    QVERIFY2(system.registerDocumentType(program, &error), qPrintable(error));

    const QString data = UserFolders::data();
    // Proves that test mode put the data folder under the temporary home, so no real user folder
    // is touched.
    QVERIFY2(data.startsWith(user.home.path()), qPrintable(data));
    const QByteArray package =
        readAll(data + QStringLiteral("/mime/packages/runwright-preset.xml"));
    QVERIFY(package.contains("<mime-type type=\"application/x-runwright-preset\">"));
    QVERIFY(package.contains("<glob pattern=\"*.rwp\"/>"));
    QVERIFY(package.contains("<comment>Runwright Preset File</comment>"));
    const QStringList entry =
        QString::fromUtf8(readAll(data + QStringLiteral("/applications/runwright.desktop")))
            .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(entry.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(entry.contains(QStringLiteral("Type=Application")));
    QVERIFY(entry.contains(QStringLiteral("Name=Runwright")));
    QVERIFY(entry.contains(QStringLiteral("Exec=\"") + program + QStringLiteral("\" %f")));
    QVERIFY(entry.contains(QStringLiteral("MimeType=application/x-runwright-preset;")));
    // Exactly one Icon line, and the file it names must exist.
    const QStringList icons = entry.filter(QRegularExpression(QStringLiteral("^Icon=")));
    QCOMPARE(icons.size(), 1);
    QVERIFY2(QFileInfo(icons.constFirst().mid(5)).isFile(), qPrintable(icons.constFirst()));

    // Each desktop tool is optional: if present it must accept the entry or have built its index
    // from the written files.
    if (UserFolders::installed(QStringLiteral("desktop-file-validate")))
        QVERIFY2(user.run(QStringLiteral("desktop-file-validate"),
                          {data + QStringLiteral("/applications/runwright.desktop")}),
                 "desktop-file-validate refused the desktop entry");
    if (UserFolders::installed(QStringLiteral("update-mime-database"))) {
        QVERIFY(
            QFileInfo(data + QStringLiteral("/mime/application/x-runwright-preset.xml")).isFile());
        QVERIFY(readAll(data + QStringLiteral("/mime/globs2"))
                    .contains("application/x-runwright-preset:*.rwp"));
    }
    if (UserFolders::installed(QStringLiteral("update-desktop-database")))
        QVERIFY(readAll(data + QStringLiteral("/applications/mimeinfo.cache"))
                    .contains("application/x-runwright-preset=runwright.desktop;"));

    // Skipping at this point still keeps all the checks above.
    if (!UserFolders::installed(QStringLiteral("xdg-mime")))
        QSKIP("xdg-mime (xdg-utils) is not installed: the default application cannot be asked");
    // The default application as the desktop reports it, asked with the same folders the
    // registration used.
    QCOMPARE(
        user.run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("application/x-runwright-preset")}),
        std::optional<QString>(QStringLiteral("runwright.desktop")));
}

void TestOptions::associationOpensPreset() {
    // Both tools are needed: gio to detect the type and open the file, update-mime-database for
    // the type to be known.
    if (!UserFolders::installed(QStringLiteral("gio")) ||
        !UserFolders::installed(QStringLiteral("update-mime-database")))
        QSKIP("gio (libglib2.0-bin) and update-mime-database (shared-mime-info) are needed to open "
              "a file the way the desktop does");
    UserFolders user;
    const QString program = user.recordingProgram();
    platform::QtSystem system(runwrightFacts());
    QString error;
    QVERIFY2(system.registerDocumentType(program, &error), qPrintable(error));

    // A space and a dollar sign in the preset's path check that the desktop hands it over as one
    // argument, unchanged.
    const QString preset = user.home.filePath(QStringLiteral("my presets/Fast $build.rwp"));
    QVERIFY(writeAll(preset, "RWP200\r\n"));
    // gio prints the attribute on the last line of its output; the file's type must be recognised
    // from the *.rwp pattern.
    QCOMPARE(user.run(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                              QStringLiteral("standard::content-type"), preset})
                 .value_or(QString())
                 .section(u'\n', -1)
                 .trimmed(),
             QStringLiteral("standard::content-type: application/x-runwright-preset"));
    QVERIFY(user.run(QStringLiteral("gio"), {QStringLiteral("open"), preset}));
    const QString args = user.home.filePath(QStringLiteral("args.txt"));
    // gio open returns while the launched script may still be running, so the test waits up to
    // twenty seconds for output and then five more for the exact content: one argument, the preset
    // path.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(args).size() > 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(args), QByteArray("1\n") + preset.toUtf8() + "\n", 5000);
}

void TestOptions::associationWithoutTools() {
    UserFolders user;
    const QString program = user.recordingProgram();
    const QString config = UserFolders::config();
    // An existing file with another section, which the registration must keep.
    QVERIFY(writeAll(config + QStringLiteral("/mimeapps.list"),
                     "[Added Associations]\ntext/plain=a.desktop;\n"));
    // None of the desktop's tools can be found: the default goes into mimeapps.list directly.
    const QTemporaryDir emptyBin;
    // An empty folder as PATH hides every desktop tool from the registration.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    platform::QtSystem system(runwrightFacts());
    QString error;
    const bool registered = system.registerDocumentType(program, &error);
    // Restored before the check so that installed() below searches the real PATH even when the
    // registration failed.
    qputenv("PATH", user.oldPath);
    QVERIFY2(registered, qPrintable(error));

    QVERIFY(QFileInfo(UserFolders::data() + QStringLiteral("/applications/runwright.desktop"))
                .isFile());
    // Without the tools the default is written straight into mimeapps.list, appended after the
    // existing section as withDefaultApplication does.
    QCOMPARE(readAll(config + QStringLiteral("/mimeapps.list")),
             QByteArray("[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n"
                        "application/x-runwright-preset=runwright.desktop\n"));
    if (!UserFolders::installed(QStringLiteral("xdg-mime")))
        QSKIP("xdg-mime (xdg-utils) is not installed: the default application cannot be asked");
    QCOMPARE(
        user.run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("application/x-runwright-preset")}),
        std::optional<QString>(QStringLiteral("runwright.desktop")));
}

void TestOptions::associationFailure_data() {
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("reason");
    // Each row blocks one step of the registration and names the text its error must contain.
    QTest::newRow("a file where the data folder must be")
        << QStringLiteral("data") << QStringLiteral("Not a directory");
    QTest::newRow("a file where the applications folder must be")
        << QStringLiteral("applications") << QStringLiteral("File exists");
    QTest::newRow("a failing tool")
        << QStringLiteral("tool") << QStringLiteral("update-mime-database failed: broken package");
}

void TestOptions::associationFailure() {
    QFETCH(QString, blocker);
    QFETCH(QString, reason);

    UserFolders user;
    const QTemporaryDir bin;
    if (blocker == u"data") {
        // A plain file where the data folder should be, so nothing can be created inside it.
        QVERIFY(writeAll(UserFolders::data(), "not a folder"));
    } else if (blocker == u"applications") {
        QVERIFY(writeAll(UserFolders::data() + QStringLiteral("/applications"), "not a folder"));
    } else {
        // A fake update-mime-database that prints "broken package" to its error output and exits
        // with 3; putting its folder first on PATH makes it the one found.
        QVERIFY(writeAll(bin.filePath(QStringLiteral("update-mime-database")),
                         "#!/bin/sh\necho 'broken package' >&2\nexit 3\n"));
        QFile::setPermissions(bin.filePath(QStringLiteral("update-mime-database")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + user.oldPath);
    }

    // The real system behind the dialog: the error box tells why, and nothing is complete.
    FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::QtSystem system(runwrightFacts());
    // A main window on the real system, so the dialog reports a real failure; no specification is
    // loaded.
    TfrmMain main(platform::Platform{dialogs, shell, system}, QStringList{});
    optionsDialog(main).Fill();
    optionsDialog(main).cmdRWPFiles->click();
    // PATH is restored as soon as the click returns, before any check can leave the test.
    qputenv("PATH", user.oldPath);

    const QStringList errors = dialogs.texts(FakeDialogs::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().contains(reason), qPrintable(errors.constFirst()));
    QVERIFY(dialogs.texts(FakeDialogs::Kind::Information).isEmpty());
    // No default application is written when an earlier step failed.
    QVERIFY(!QFileInfo(UserFolders::config() + QStringLiteral("/mimeapps.list")).exists());
}

// Creates the application object the widgets need and runs every test slot of TestOptions.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"

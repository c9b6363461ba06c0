#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/core/MainRules.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/specification/Catalogue.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/About.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace rw;
using namespace rw::test;
using namespace Qt::StringLiterals;

namespace {

// A main window on fakes whose program folder holds SpecFiles/ with the named fixtures.
struct Harness : test::MainHarness {
    explicit Harness(const QStringList& specifications = {QStringLiteral("linked.rws"),
                                                          QStringLiteral("bare.rws")}) {
        QDir().mkpath(specFolder());
        for (const QString& name : specifications)
            addSpecification(name, name);
        create();
    }

    QString specFolder() const { return system.folder + QStringLiteral("/SpecFiles"); }

    // Copies the fixture `fixture` into SpecFiles/ as `name`.
    void addSpecification(const QString& fixture, const QString& name) const {
        QVERIFY(QFile::copy(QStringLiteral(RW_TESTDATA "/") + fixture, specFolder() + u'/' + name));
    }

    // The Specifications menu item of a base name.
    QAction* item(const QString& baseName) const {
        const QList<QAction*> items = menu("cmdSpecificationsMenu")->actions();
        for (QAction* action : items) {
            if (action->data().toString() == baseName)
                return action;
        }
        return nullptr;
    }

    bool select(const QString& baseName) const {
        QAction* action = item(baseName);
        if (!action)
            return false;
        action->trigger();
        return true;
    }

    QStringList checkedItems() const {
        QStringList names;
        const QList<QAction*> items = menu("cmdSpecificationsMenu")->actions();
        for (const QAction* action : items) {
            if (action->isChecked())
                names.append(action->data().toString());
        }
        return names;
    }

    QStringList started() const {
        QStringList lines;
        for (const auto& start : shell.programs)
            lines.append(start.program + u'|' + start.arguments.join(u'|'));
        return lines;
    }
};

// Enabled, visible and checked of a control, whatever its kind: an action, a menu (its item in
// the parent menu), a widget.
struct ControlState {
    bool found = false;
    bool enabled = false;
    bool visible = false;
    bool checked = false;
};

ControlState stateOf(const TfrmMain& main, const QString& name) {
    if (const auto* menu = main.findChild<QMenu*>(name)) {
        const QAction* action = menu->menuAction();
        return {true, action->isEnabled(), action->isVisible(), action->isChecked()};
    }
    if (const auto* action = main.findChild<QAction*>(name))
        return {true, action->isEnabled(), action->isVisible(), action->isChecked()};
    if (const auto* button = main.findChild<QToolButton*>(name)) {
        // A tool bar shows its widgets once it is laid out; its action says whether it will.
        const auto* bar = qobject_cast<const QToolBar*>(button->parentWidget());
        bool visible = !button->isHidden();
        if (bar) {
            const QList<QAction*> actions = bar->actions();
            for (QAction* action : actions) {
                if (bar->widgetForAction(action) == button)
                    visible = action->isVisible();
            }
        }
        return {true, button->isEnabled(), visible, button->isChecked()};
    }
    if (const auto* check = main.findChild<QCheckBox*>(name))
        return {true, check->isEnabled(), !check->isHidden(), check->isChecked()};
    if (const auto* widget = main.findChild<QWidget*>(name))
        return {true, widget->isEnabled(), !widget->isHidden(), false};
    return {};
}

// The items of a menu as "name" (or caption where it has no name), "-" for a separator.
QStringList itemNames(const QMenu* menu) {
    QStringList names;
    const QList<QAction*> items = menu->actions();
    for (const QAction* item : items) {
        if (item->isSeparator())
            names.append(QStringLiteral("-"));
        else if (item->menu())
            names.append(item->menu()->objectName());
        else
            names.append(item->objectName().isEmpty() ? item->text() : item->objectName());
    }
    return names;
}

QStringList texts(const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* action : actions)
        list.append(action->text());
    return list;
}

// Ticks a field of a group without going through the screen.
TRWField* fieldNamed(const TRWGroup& group, const QString& caption) {
    for (const auto& field : group.Fields()) {
        if (field->Check()->text() == caption)
            return field.get();
    }
    return nullptr;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // --- the form as drawn -------------------------------------------------------------------

    void menuStructure_data() {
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
                                 << QStringList{u"cmdRunBatchFile"_s, u"-"_s, u"cmdSaveBatchAs"_s};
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
        QCOMPARE(itemNames(found), items);
    }

    void menuBarOrder() {
        Harness h(QStringList{});
        QCOMPARE(texts(h.main->menuBar()->actions()),
                 (QStringList{u"&File"_s, u"&Compile"_s, u"&Presets"_s, u"&Specifications"_s,
                              u"&Options"_s, u"&Links"_s, u"&Help"_s}));
    }

    void captionsAndShortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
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
        row("cmdLaunchRWLV", "Launch &RWLV");
        row("cmdLaunchRWLVWith", "View Untitled.log", "Ctrl+L");
        row("cmdSendToTray", "Send To &Tray");
        row("cmdExit", "E&xit");
        row("cmdRunBatchFile", "&Run Batch File", "Ctrl+C");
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
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    void submenuCaptions() {
        Harness h(QStringList{});
        QCOMPARE(h.menu("cmdRecentPresets")->title(), QStringLiteral("Recent &Presets"));
        QCOMPARE(h.menu("cmdRecentFiles")->title(), QStringLiteral("Recent &Files"));
        QCOMPARE(h.menu("cmdTrayRun")->title(), QStringLiteral("&Run"));
    }

    void window() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        QCOMPARE(main.windowTitle(), QStringLiteral("Runwright"));
        QVERIFY(!main.windowIcon().isNull());
        QVERIFY(!(main.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(main.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(main.pos(), QPoint(282, 90));
        QCOMPARE(control<QWidget>(main, "client")->size(), QSize(704, 528));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The window is the menu bar over the client area, and the user cannot resize it.
        QCOMPARE(main.height(), main.menuBar()->height() + 528);
        QCOMPARE(main.minimumSize(), main.maximumSize());
    }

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
        if (const auto* button = qobject_cast<const QPushButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    // Texts in the platform's font may need more room than drawn: those controls grow to the
    // right only, and the file box keeps its right edge beside the browse button.
    void fileRowAndStagesLabel() {
        Harness h(QStringList{});
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->text(), QStringLiteral("Remember File"));
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->pos(), QPoint(8, 376));
        QVERIFY(h.control<QCheckBox>("chkRememberFile")->width() >= 89);
        QVERIFY(h.control<QCheckBox>("chkRememberFile")->width() >=
                h.control<QCheckBox>("chkRememberFile")->sizeHint().width());
        QVERIFY(h.control<QLineEdit>("txtFile")->x() >
                h.control<QCheckBox>("chkRememberFile")->geometry().right());
        QCOMPARE(h.control<QLineEdit>("txtFile")->y(), 376);
        QCOMPARE(h.control<QLineEdit>("txtFile")->geometry().right() + 1, 104 + 479);
        QCOMPARE(h.control<QLineEdit>("txtFile")->height(), 21);
        QVERIFY(h.control<QLineEdit>("txtFile")->isReadOnly());
        QCOMPARE(h.control<QLabel>("lblStages")->text(), QStringLiteral("Stages:"));
        QCOMPARE(h.control<QLabel>("lblStages")->pos(), QPoint(592, 24));
        QVERIFY(h.control<QLabel>("lblStages")->width() >=
                h.control<QLabel>("lblStages")->sizeHint().width());
        QVERIFY(h.control<QLabel>("lblStages")->geometry().bottom() <
                h.control<QListWidget>("lstStages")->y());
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->isReadOnly());
    }

    void toolBar() {
        Harness h(QStringList{});
        QStringList shape;
        const QList<QAction*> actions = h.control<QToolBar>("barMain")->actions();
        for (QAction* action : actions) {
            QWidget* button = h.control<QToolBar>("barMain")->widgetForAction(action);
            if (action->isSeparator())
                shape.append(QStringLiteral("-"));
            else
                shape.append(QStringLiteral("%1 %2 %3")
                                 .arg(button->objectName().isEmpty() ? action->objectName()
                                                                     : button->objectName(),
                                      button->toolTip())
                                 .arg(button->width()));
        }
        QCOMPARE(shape,
                 (QStringList{u"-"_s, u"cmdToolNewPreset New Preset 23"_s,
                              u"cmdToolOpenPreset Open Preset 23"_s,
                              u"cmdToolSavePreset Save Preset 23"_s, u"-"_s, u"cmdToolRun  36"_s,
                              u"-"_s, u"cmdToolShowDetails ShowDetails 23"_s}));
        QCOMPARE(h.control<QToolButton>("cmdToolRun")->menu(), h.menu("mnuRunStages"));
        QCOMPARE(h.control<QToolButton>("cmdToolRun")->popupMode(), QToolButton::MenuButtonPopup);
        for (const QAction* action :
             {h.action("cmdToolNewPreset"), h.action("cmdToolOpenPreset"),
              h.action("cmdToolSavePreset"), h.action("cmdToolShowDetails")})
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        QVERIFY(!h.control<QToolButton>("cmdToolRun")->icon().isNull());
    }

    // --- states through start, load, input file and its removal -----------------------------

    // Each letter is one phase: start, after a specification load, after an input file is
    // chosen, after the input file is emptied by loading again. "+" on, "-" off.
    void commandStates_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("visible");
        const auto row = [](const char* name, const char* enabled, const char* visible = "++++") {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(enabled)
                                << QString::fromUtf8(visible);
        };
        row("cmdNewPreset", "-+++");
        row("cmdToolNewPreset", "-+++");
        row("cmdOpenPreset", "++++");
        row("cmdToolOpenPreset", "++++");
        row("cmdImportPreset", "-+++");
        row("cmdSavePreset", "----");
        row("cmdToolSavePreset", "-+++");
        row("cmdSavePresetAs", "-+++");
        row("cmdOpenFile", "-+++");
        row("cmdBrowse", "-+++");
        row("cmdClearEmptyFields", "-+++");
        row("chkRememberFile", "--+-");
        row("cmdCompile", "--+-");
        row("cmdRunBatchFile", "--+-");
        row("cmdToolRun", "+-+-");
        row("cmdTrayCompile", "--+-");
        row("cmdTrayRun", "--+-");
        row("cmdSaveBatchAs", "--+-");
        row("cmdLaunchRWLV", "++++");
        row("cmdTrayLaunchRWLV", "++++");
        row("cmdLaunchRWLVWith", "++++", "--+-");
        row("cmdTrayLaunchRWLVWith", "++++", "--+-");
        row("cmdSendToTray", "++++");
        row("cmdExit", "++++");
        row("cmdSetup", "++++");
        row("cmdOnlineHelp", "++++");
        row("cmdAboutRunwright", "++++");
        row("cmdPresetsMenu", "++++", "----");
        row("cmdSpecificationsMenu", "++++", "++++");
        row("cmdLinks", "++++", "-+++");
        row("tabMain", "++++", "++++");
    }

    void commandStates() {
        QFETCH(QString, name);
        QFETCH(QString, enabled);
        QFETCH(QString, visible);
        Harness h;
        const QString input = h.dir.filePath(QStringLiteral("level1.map"));
        const std::function<void()> phases[] = {
            [] {},
            [&] { QVERIFY(h.select(QStringLiteral("linked"))); },
            [&] { h.main->SetInputFile(input); },
            [&] { QVERIFY(h.select(QStringLiteral("linked"))); },
        };
        for (int phase = 0; phase < 4; ++phase) {
            phases[phase]();
            const ControlState state = stateOf(*h.main, name);
            QVERIFY2(state.found, qPrintable(name));
            // Qt reports a hidden item as disabled, whatever it will be once shown.
            if (visible[phase] == u'+')
                QVERIFY2(state.enabled == (enabled[phase] == u'+'),
                         qPrintable(QStringLiteral("enabled in phase %1").arg(phase)));
            QVERIFY2(state.visible == (visible[phase] == u'+'),
                     qPrintable(QStringLiteral("visible in phase %1").arg(phase)));
        }
    }

    void startChecksAndHiddenSubmenus() {
        Harness h(QStringList{});
        QVERIFY(h.action("cmdShowDetails")->isChecked());
        QVERIFY(h.action("cmdToolShowDetails")->isChecked());
        QVERIFY(h.action("cmdViewLogAfterCompile")->isCheckable());
        QVERIFY(!h.action("cmdViewLogAfterCompile")->isChecked());
        QVERIFY(h.action("cmdCloseProgramOnRun")->isCheckable());
        QVERIFY(!h.action("cmdCloseProgramOnRun")->isChecked());
        QVERIFY(!h.control<QCheckBox>("chkRememberFile")->isChecked());
        QVERIFY(!h.menu("cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!h.menu("cmdRecentFiles")->menuAction()->isVisible());
        QCOMPARE(h.control<PageTabs>("tabMain")->count(), 0);
        QCOMPARE(h.control<QListWidget>("lstStages")->count(), 0);
        QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->toPlainText().isEmpty());
        QVERIFY(!h.ws().HasGroups());
    }

    void optionToggles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("view log") << "cmdViewLogAfterCompile";
        QTest::newRow("close on run") << "cmdCloseProgramOnRun";
    }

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
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("trayCompile");
        QTest::addColumn<QString>("viewLog");
        QTest::addColumn<QString>("logFile");
        QTest::newRow("with extension") << "/work/level1.map" << true << "&Compile level1.map"
                                        << "View level1.log"
                                        << "/work/level1.log";
        QTest::newRow("without extension") << "/work/level2" << true << "&Compile level2"
                                           << "View level2.log"
                                           << "/work/level2.log";
        QTest::newRow("dots and blanks in folders")
            << "/my work/v1.2/level3.tar.gz" << true << "&Compile level3.tar.gz"
            << "View level3.tar.log"
            << "/my work/v1.2/level3.tar.log";
        QTest::newRow("ampersand shown as it is") << "/w/R&D.c" << true << "&Compile R&&D.c"
                                                  << "View R&&D.log"
                                                  << "/w/R&D.log";
        QTest::newRow("no folder") << "level4.map" << true << "&Compile level4.map"
                                   << "View level4.log"
                                   << "level4.log";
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
        QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
        QCOMPARE(h.action("cmdTrayCompile")->text(), QStringLiteral("&Compile"));
        QVERIFY(!h.action("cmdLaunchRWLVWith")->isVisible());
        QVERIFY(!h.action("cmdTrayLaunchRWLVWith")->isVisible());
        QCOMPARE(h.action("cmdLaunchRWLVWith")->text(), QStringLiteral("View level1.log"));
    }

    // --- automatic access keys of the pop-up menus -----------------------------------------

    void automaticAccessKey_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("keyed");
        QTest::addColumn<QString>("usedAfter");
        QTest::newRow("first free letter") << "View level1.log"
                                           << "RCX"
                                           << "&View level1.log"
                                           << "RCXV";
        QTest::newRow("first letter taken") << "View a.log"
                                            << "VRCX"
                                            << "V&iew a.log"
                                            << "VRCXI";
        QTest::newRow("own key kept") << "&Compile x"
                                      << ""
                                      << "&Compile x"
                                      << "";
        QTest::newRow("plain ampersand is no key") << "a&&b"
                                                   << "A"
                                                   << "a&&&b"
                                                   << "AB";
        QTest::newRow("blanks and signs skipped") << "- 1x"
                                                  << ""
                                                  << "- &1x"
                                                  << "1";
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
        QCOMPARE(WithAutomaticAccessKey(caption, used), keyed);
        QCOMPARE(used, usedAfter);
    }

    void popupMenusChooseAccessKeys() {
        Harness h;
        QVERIFY(h.select(QStringLiteral("linked")));
        h.main->SetInputFile(h.dir.filePath(QStringLiteral("level1.map")));
        emit h.menu("mnuTray")->aboutToShow();
        QCOMPARE(h.action("cmdTrayLaunchRWLVWith")->text(), QStringLiteral("&View level1.log"));
        QCOMPARE(h.action("cmdTrayCompile")->text(), QStringLiteral("&Compile level1.map"));
        emit h.menu("cmdTrayRun")->aboutToShow();
        QCOMPARE(texts(h.menu("cmdTrayRun")->actions()), QStringList{QStringLiteral("&build")});
        // The main menu and the tool bar's stage menu keep their captions.
        emit h.menu("mnuFile")->aboutToShow();
        QCOMPARE(h.action("cmdLaunchRWLVWith")->text(), QStringLiteral("View level1.log"));
        emit h.menu("mnuRunStages")->aboutToShow();
        QCOMPARE(texts(h.menu("mnuRunStages")->actions()), QStringList{QStringLiteral("build")});
    }

    // --- the catalogue ---------------------------------------------------------------------

    void fileBaseName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "/a/b.rws"
                               << "b";
        QTest::newRow("two dots") << "/a/b.c.rws"
                                  << "b.c";
        QTest::newRow("dot in folder only") << "/a.b/c"
                                            << "c";
        QTest::newRow("no folder") << "Alpha.rws"
                                   << "Alpha";
        QTest::newRow("no extension") << "/a/noext"
                                      << "noext";
        QTest::newRow("trailing dot") << "/a/b."
                                      << "b";
        QTest::newRow("only an extension") << "/a/.rws"
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fileBaseName() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QCOMPARE(FileBaseName(path), base);
    }

    void catalogueOrder() {
        QTemporaryDir dir;
        const auto touch = [&](const QString& name) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        // UTF-16 order would put U+1F600 (a surrogate pair) before U+FF21; their bytes do not.
        const QString fullwidth = QString(QChar(0xFF21)) + QStringLiteral(".rws");
        const QString emoji = QString::fromUcs4(U"\U0001F600.rws");
        for (const QString& name :
             {QStringLiteral("Beta.rws"), QStringLiteral("alpha.rws"), QStringLiteral("Alpha.rws"),
              QStringLiteral("a.b.rws"), QStringLiteral("Zeta.rws"), QStringLiteral("Beta.rws.rws"),
              QStringLiteral("\u00e9.rws"), emoji, fullwidth, QStringLiteral(".hidden.rws"),
              QStringLiteral("notes.txt"), QStringLiteral("rws"), QStringLiteral("Upper.RWS"),
              QStringLiteral("mixed.Rws")})
            touch(name);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.rws")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("AAA.rws")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("dangling.rws"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Beta.rws")),
                            dir.filePath(QStringLiteral("link.rws"))));

        // Names differ by letter case here: Upper.RWS could never be loaded as Upper.rws.
        QCOMPARE(ListSpecifications(dir.path()),
                 (QStringList{u".hidden.rws"_s, u"Alpha.rws"_s, u"Beta.rws"_s, u"Beta.rws.rws"_s,
                              u"Zeta.rws"_s, u"a.b.rws"_s, u"alpha.rws"_s, u"link.rws"_s,
                              QStringLiteral("\u00e9.rws"), fullwidth, emoji}));
        QVERIFY(ListSpecifications(dir.filePath(QStringLiteral("missing"))).isEmpty());
    }

    void specificationsMenu() {
        Harness h({QStringLiteral("linked.rws"), QStringLiteral("bare.rws")});
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("Beta.rws"));
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("a.b.rws"));
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("R&D.rws"));
        QVERIFY(QDir(h.specFolder()).mkdir(QStringLiteral("x.rws")));
        h.create();
        const QMenu* menu = h.menu("cmdSpecificationsMenu");
        QVERIFY(menu->menuAction()->isVisible());
        // A single "&" would be an access key: the caption doubles it, so it shows unchanged.
        QCOMPARE(texts(menu->actions()),
                 (QStringList{u"Beta"_s, u"R&&D"_s, u"a.b"_s, u"bare"_s, u"linked"_s}));
        QVERIFY(h.actionGroup("grpSpecifications")->isExclusive());
        for (const QAction* item : menu->actions()) {
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
            QCOMPARE(item->actionGroup(), h.actionGroup("grpSpecifications"));
        }
    }

    void noSpecificationsHidesTheMenu() {
        Harness h(QStringList{});
        QVERIFY(!h.menu("cmdSpecificationsMenu")->menuAction()->isVisible());
        QVERIFY(h.menu("cmdSpecificationsMenu")->actions().isEmpty());
    }

    void selectLoadsTheFileTheCaptionNames_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("dots") << "a.b.rws";
        QTest::newRow("ampersand") << "R&D.rws";
        QTest::newRow("blank") << "my spec.rws";
    }

    void selectLoadsTheFileTheCaptionNames() {
        QFETCH(QString, fileName);
        Harness h(QStringList{});
        h.addSpecification(QStringLiteral("linked.rws"), fileName);
        h.create();
        QVERIFY(h.select(FileBaseName(fileName)));
        QCOMPARE(h.ws().SpecFile, fileName);
        QCOMPARE(h.ws().SpecName, QStringLiteral("Linked"));
        QCOMPARE(h.checkedItems(), QStringList{FileBaseName(fileName)});
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void selectSpecification() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(h.saveAs(h.path(QStringLiteral("old.rwp"))));
        h.modify();
        h.dialogs.answers.push_back(platform::Answer::No); // do not save the changes
        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Confirm).size(), 1);
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(!control<PageTabs>(main, "tabMain")->isHidden());
        QCOMPARE(control<PageTabs>(main, "tabMain")->count(), 2);
        QVERIFY(main.workspace().HasGroups());
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("linked")});
        QVERIFY(!main.workspace().Modified);
        QVERIFY(main.workspace().PresetFile.isEmpty());
        QCOMPARE(main.workspace().SpecFile, QStringLiteral("linked.rws"));

        QVERIFY(h.select(QStringLiteral("bare")));
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("bare")});
        QCOMPARE(control<PageTabs>(main, "tabMain")->count(), 1);
        // Nothing had changed since the load before: no second question.
        QCOMPARE(h.dialogs.messages.size(), 1);
    }

    void reselectingReloads() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* verbose = fieldNamed(*main.pages().front(), QStringLiteral("Verbose"));
        QVERIFY(verbose);
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        QCOMPARE(main.windowTitle(), QStringLiteral("p.rwp - Runwright"));
        verbose->Check()->click();
        QVERIFY(main.workspace().Modified);

        h.dialogs.answers.push_back(platform::Answer::No);
        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("linked")});
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(!main.workspace().Modified);
        QVERIFY(main.workspace().PresetFile.isEmpty());
        verbose = fieldNamed(*main.pages().front(), QStringLiteral("Verbose"));
        QVERIFY(verbose && !verbose->Checked());
    }

    void missingSpecificationChangesNothing_data() {
        QTest::addColumn<bool>("loadedBefore");
        QTest::newRow("another one loaded") << true;
        QTest::newRow("none loaded") << false;
    }

    void missingSpecificationChangesNothing() {
        QFETCH(bool, loadedBefore);
        Harness h;
        TfrmMain& main = *h.main;
        // A saved preset changed since, or no specification at all.
        const QString preset = loadedBefore ? h.path(QStringLiteral("p.rwp")) : QString();
        const QString title =
            loadedBefore ? QStringLiteral("p.rwp - Runwright") : QStringLiteral("Runwright");
        if (loadedBefore) {
            QVERIFY(h.select(QStringLiteral("bare")));
            QVERIFY(h.saveAs(preset));
            h.modify();
        }
        const int pages = control<PageTabs>(main, "tabMain")->count();
        QVERIFY(QFile::remove(h.specFolder() + QStringLiteral("/linked.rws")));

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{QStringLiteral("linked.rws not found.")});
        QCOMPARE(h.checkedItems(),
                 loadedBefore ? QStringList{QStringLiteral("bare")} : QStringList{});
        QCOMPARE(main.windowTitle(), title);
        QCOMPARE(main.workspace().Modified, loadedBefore);
        QCOMPARE(main.workspace().PresetFile, preset);
        QCOMPARE(control<PageTabs>(main, "tabMain")->count(), pages);
    }

    void cancelledSaveQuestionChangesNothing() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        h.modify();
        h.dialogs.answers.push_back(platform::Answer::Cancel);

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Confirm).size(), 1);
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("bare")});
        QCOMPARE(main.workspace().SpecFile, QStringLiteral("bare.rws"));
        QCOMPARE(main.windowTitle(), QStringLiteral("p.rwp - Runwright"));
        QVERIFY(main.workspace().Modified);
        QCOMPARE(main.workspace().PresetFile, h.path(QStringLiteral("p.rwp")));
    }

    void failedLoadStillChecksTheItem() {
        Harness h({QStringLiteral("broken.rws"), QStringLiteral("bare.rws")});
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        QVERIFY(h.select(QStringLiteral("broken")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::ProgramError).size(), 1);
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("broken")});
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(main.workspace().PresetFile.isEmpty());
        QVERIFY(!control<PageTabs>(main, "tabMain")->isHidden());
    }

    void linksFollowEachLoad() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        const QMenu* links = menu(main, "cmdLinks");
        QVERIFY(links->menuAction()->isVisible());
        QCOMPARE(texts(links->actions()),
                 (QStringList{QStringLiteral("Documentation"), QStringLiteral("Second")}));
        links->actions().at(1)->trigger();
        links->actions().at(0)->trigger();
        QCOMPARE(h.shell.openedUrls,
                 (QList<QUrl>{QUrl(QStringLiteral("http://example.com/a")),
                              QUrl(QStringLiteral("http://example.org/docs"))}));

        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(!links->menuAction()->isVisible());
        QVERIFY(links->actions().isEmpty());
        QVERIFY(main.workspace().Links.isEmpty());

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(links->actions().size(), 2);
    }

    // --- starting the log viewer -----------------------------------------------------------

    void launchViewer_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("menu, plain") << "cmdLaunchRWLV"
                                     << "" << QStringList{};
        QTest::newRow("tray, plain") << "cmdTrayLaunchRWLV"
                                     << "" << QStringList{};
        QTest::newRow("menu, with log") << "cmdLaunchRWLVWith"
                                        << "{in}/level1.map" << QStringList{u"{in}/level1.log"_s};
        QTest::newRow("tray, with log, no extension")
            << "cmdTrayLaunchRWLVWith"
            << "{in}/level2" << QStringList{u"{in}/level2.log"_s};
        QTest::newRow("blanks stay in the one argument")
            << "cmdLaunchRWLVWith"
            << "{in}/my level/a b.map" << QStringList{u"{in}/my level/a b.log"_s};
    }

    void launchViewer() {
        QFETCH(QString, action);
        QFETCH(QString, input);
        QFETCH(QStringList, arguments);
        Harness h;
        const QString in = h.dir.filePath(QStringLiteral("in"));
        input.replace(QStringLiteral("{in}"), in);
        arguments.replaceInStrings(QStringLiteral("{in}"), in);
        const QString viewer = h.system.folder + QStringLiteral("/RWLV");
        QFile file(viewer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(h.select(QStringLiteral("linked")));
        if (!input.isEmpty())
            h.main->SetInputFile(input);

        h.main->findChild<QAction*>(action)->trigger();
        QCOMPARE(h.shell.programs.size(), 1);
        QCOMPARE(h.shell.programs[0].program, viewer);
        QCOMPARE(h.shell.programs[0].arguments, arguments);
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
        QVERIFY(h.shell.programs.isEmpty());
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{h.system.folder + QStringLiteral("/RWLV not found.")});
    }

    // --- Show Details ----------------------------------------------------------------------

    void detailsHeights() {
        const Harness h(QStringList{});
        const int fileRowBottom =
            qMax(h.control<QPushButton>("cmdCompile")->geometry().bottom(),
                 qMax(h.control<QLineEdit>("txtFile")->geometry().bottom(),
                      h.control<QCheckBox>("chkRememberFile")->geometry().bottom()));
        // Tall: the whole details box; short: the file row whole, nothing of the details box.
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->geometry().bottom() <
                DetailsClientHeight(true));
        QVERIFY(fileRowBottom < DetailsClientHeight(false));
        QVERIFY(h.control<QPlainTextEdit>("txtDetails")->y() >= DetailsClientHeight(false));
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
        QCOMPARE(tall, main.menuBar()->height() + 528);
        auto* command = main.findChild<QAction*>(action);

        command->trigger();
        QVERIFY(!h.action("cmdShowDetails")->isChecked());
        QVERIFY(!h.action("cmdToolShowDetails")->isChecked());
        QCOMPARE(control<QWidget>(main, "client")->height(), DetailsClientHeight(false));
        QCOMPARE(main.height(), tall - 528 + DetailsClientHeight(false));
        QCOMPARE(main.minimumHeight(), main.maximumHeight());

        command->trigger();
        QVERIFY(h.action("cmdShowDetails")->isChecked());
        QVERIFY(h.action("cmdToolShowDetails")->isChecked());
        QCOMPARE(main.height(), tall);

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
        main.setSystemTrayAvailable([] { return true; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(!trayIcon(main).isVisible());
        QCOMPARE(trayIcon(main).toolTip(), QStringLiteral("Runwright"));
        QCOMPARE(trayIcon(main).contextMenu(), menu(main, "mnuTray"));

        action(main, "cmdSendToTray")->trigger();
        QVERIFY(!main.isVisible());
        QVERIFY(trayIcon(main).isVisible());
        // Only the right button (the context menu) does anything.
        for (auto reason :
             {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick})
            emit trayIcon(main).activated(reason);
        QVERIFY(!main.isVisible());
        QVERIFY(trayIcon(main).isVisible());

        action(main, "cmdTrayRestore")->trigger();
        QVERIFY(main.isVisible());
        QVERIFY(!trayIcon(main).isVisible());

        action(main, "cmdSendToTray")->trigger();
        action(main, "cmdTrayExit")->trigger();
        QVERIFY(!main.isVisible());
    }

    void noTrayMinimises() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        main.setSystemTrayAvailable([] { return false; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        action(main, "cmdSendToTray")->trigger();
        QVERIFY(!main.isHidden());
        QVERIFY(main.isMinimized());
        QVERIFY(!trayIcon(main).isVisible());
    }

    void trayIconGoesWithTheWindow() {
        Harness h(QStringList{});
        h.main->setSystemTrayAvailable([] { return true; });
        h.main->show();
        h.action("cmdSendToTray")->trigger();
        const QPointer<QSystemTrayIcon> icon = &trayIcon(*h.main);
        QVERIFY(icon->isVisible());
        h.main.reset();
        QVERIFY(icon.isNull());
    }

    void exitCloses() {
        Harness h(QStringList{});
        h.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
        h.action("cmdExit")->trigger();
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
        QVERIFY(level && title && verbose);

        // Nothing to clear: the command itself changes nothing.
        action(main, "cmdClearEmptyFields")->trigger();
        QVERIFY(!main.workspace().Modified);

        level->SetChecked(true);
        title->SetChecked(true);
        verbose->SetChecked(true);
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        action(main, "cmdClearEmptyFields")->trigger();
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
        action(main, "cmdTabClearEmptyFields")->trigger();
        QVERIFY(!title->Checked());
        QVERIFY(level->Checked());
        QVERIFY(main.workspace().Modified);

        // Nothing left to clear on that page: not modified.
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        action(main, "cmdTabClearEmptyFields")->trigger();
        QVERIFY(!main.workspace().Modified);

        // Reset marks the preset as changed even with nothing ticked.
        action(main, "cmdTabReset")->trigger();
        QVERIFY(main.workspace().Modified);

        control<PageTabs>(main, "tabMain")->setCurrentIndex(0);
        verbose->SetChecked(true);
        main.workspace().Groups[0]->Run = true;
        action(main, "cmdTabReset")->trigger();
        QVERIFY(!level->Checked());
        QVERIFY(!verbose->Checked());
        QVERIFY(!main.workspace().Groups[0]->Run);
        // Every page of the group carries the page menu.
        QCOMPARE(main.pages()[0]->TabSheet()->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void pageMenuWithoutPages() {
        Harness h(QStringList{});
        h.action("cmdTabReset")->trigger();
        h.action("cmdTabClearEmptyFields")->trigger();
        QVERIFY(h.ws().Modified == false);
    }

    // --- Online Help -----------------------------------------------------------------------

    void onlineHelp_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("url");
        QTest::newRow("default") << "{default}"
                                 << "file://{prog}/help/runwright.html";
        QTest::newRow("emptied") << ""
                                 << "file://{prog}/help/runwright.html";
        QTest::newRow("web address") << "https://example.org/rw/help.html"
                                     << "https://example.org/rw/help.html";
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
            QVERIFY(test::writeAll(h.configFile(),
                                   "[Runwright]\r\nOnlineHelp = " + setting.toUtf8() + "\r\n"));
            h.create();
        }
        h.action("cmdOnlineHelp")->trigger();
        QCOMPARE(h.shell.openedUrls, QList<QUrl>{QUrl(url)});
    }

    // --- About box -------------------------------------------------------------------------

    void aboutBox_data() {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QStringList>("lines");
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
        main.setWindowOpacity(0.6);
        auto* about = main.findChild<TfrmAbout*>();
        QVERIFY(about);
        QStringList shown;
        bool wasModal = false;
        qreal opacity = 0;
        QTimer::singleShot(0, about, [&] {
            wasModal = about->isVisible() && about->isModal();
            opacity = about->windowOpacity();
            shown = {about->lblSpecName->text(), about->lblSpecProgram->text(),
                     about->lblSpecAuthor->text()};
            QTest::mouseClick(about->cmdOK, Qt::LeftButton);
        });
        action(main, "cmdAboutRunwright")->trigger();
        QVERIFY(wasModal);
        QVERIFY(!about->isVisible());
        QCOMPARE(shown, lines);
        QCOMPARE(opacity, main.windowOpacity());
        QCOMPARE(about->lblVersion->text(), QStringLiteral("Version: 2.0.3.1"));
    }

    void aboutBoxForm() {
        TfrmAbout about(QStringLiteral("2.0.3.1"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Runwright"));
        QCOMPARE(about.size(), QSize(281, 264));
        QCOMPARE(about.lblProgram->text(), QStringLiteral("Runwright"));
        QVERIFY(about.lblProgram->font().bold());
        QCOMPARE(about.lblVersion->text(), QStringLiteral("Version: 2.0.3.1"));
        QVERIFY(!about.lblPlatform->text().isEmpty());
        QVERIFY(!about.lblLanguage->text().isEmpty());
        QVERIFY(!about.lblAuthor->text().isEmpty());
        QCOMPARE(about.grpSpecificationFile->title(), QStringLiteral("Specification File:"));
        QCOMPARE(about.lblSpecName->text(), QStringLiteral("Name:"));
        QCOMPARE(about.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(about.cmdOK->geometry(), QRect(104, 232, 75, 25));
        QVERIFY(!about.ProgramIcon->pixmap().isNull());
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        // Every line shows its whole text in the platform's font.
        for (const QLabel* label : {about.lblProgram, about.lblVersion, about.lblPlatform,
                                    about.lblLanguage, about.lblAuthor}) {
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
            QVERIFY2(label->sizeHint().height() <= label->height(), qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"

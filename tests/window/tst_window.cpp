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
        const QList<QAction*> items = main->ui.cmdSpecificationsMenu->actions();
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
        const QList<QAction*> items = main->ui.cmdSpecificationsMenu->actions();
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
        QCOMPARE(h.main->ui.cmdRecentPresets->title(), QStringLiteral("Recent &Presets"));
        QCOMPARE(h.main->ui.cmdRecentFiles->title(), QStringLiteral("Recent &Files"));
        QCOMPARE(h.main->ui.cmdTrayRun->title(), QStringLiteral("&Run"));
    }

    void window() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        QCOMPARE(main.windowTitle(), QStringLiteral("Runwright"));
        QVERIFY(!main.windowIcon().isNull());
        QVERIFY(!(main.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(main.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(main.pos(), QPoint(282, 90));
        QCOMPARE(main.ui.client->size(), QSize(704, 528));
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
        const MainUi& ui = h.main->ui;
        QCOMPARE(ui.chkRememberFile->text(), QStringLiteral("Remember File"));
        QCOMPARE(ui.chkRememberFile->pos(), QPoint(8, 376));
        QVERIFY(ui.chkRememberFile->width() >= 89);
        QVERIFY(ui.chkRememberFile->width() >= ui.chkRememberFile->sizeHint().width());
        QVERIFY(ui.txtFile->x() > ui.chkRememberFile->geometry().right());
        QCOMPARE(ui.txtFile->y(), 376);
        QCOMPARE(ui.txtFile->geometry().right() + 1, 104 + 479);
        QCOMPARE(ui.txtFile->height(), 21);
        QVERIFY(ui.txtFile->isReadOnly());
        QCOMPARE(ui.lblStages->text(), QStringLiteral("Stages:"));
        QCOMPARE(ui.lblStages->pos(), QPoint(592, 24));
        QVERIFY(ui.lblStages->width() >= ui.lblStages->sizeHint().width());
        QVERIFY(ui.lblStages->geometry().bottom() < ui.lstStages->y());
        QVERIFY(ui.txtDetails->isReadOnly());
    }

    void toolBar() {
        Harness h(QStringList{});
        const MainUi& ui = h.main->ui;
        QStringList shape;
        const QList<QAction*> actions = ui.barMain->actions();
        for (QAction* action : actions) {
            QWidget* button = ui.barMain->widgetForAction(action);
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
        QCOMPARE(ui.cmdToolRun->menu(), ui.mnuRunStages);
        QCOMPARE(ui.cmdToolRun->popupMode(), QToolButton::MenuButtonPopup);
        for (const QAction* action : {ui.cmdToolNewPreset, ui.cmdToolOpenPreset,
                                      ui.cmdToolSavePreset, ui.cmdToolShowDetails})
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        QVERIFY(!ui.cmdToolRun->icon().isNull());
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
        const MainUi& ui = h.main->ui;
        QVERIFY(ui.cmdShowDetails->isChecked());
        QVERIFY(ui.cmdToolShowDetails->isChecked());
        QVERIFY(ui.cmdViewLogAfterCompile->isCheckable());
        QVERIFY(!ui.cmdViewLogAfterCompile->isChecked());
        QVERIFY(ui.cmdCloseProgramOnRun->isCheckable());
        QVERIFY(!ui.cmdCloseProgramOnRun->isChecked());
        QVERIFY(!ui.chkRememberFile->isChecked());
        QVERIFY(!ui.cmdRecentPresets->menuAction()->isVisible());
        QVERIFY(!ui.cmdRecentFiles->menuAction()->isVisible());
        QCOMPARE(ui.tabMain->count(), 0);
        QCOMPARE(ui.lstStages->count(), 0);
        QVERIFY(ui.txtFile->text().isEmpty());
        QVERIFY(ui.txtDetails->toPlainText().isEmpty());
        QVERIFY(!h.main->HasGroups());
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
        const MainUi& ui = h.main->ui;
        h.main->SetInputFile(h.dir.filePath(QStringLiteral("level1.map")));
        QCOMPARE(ui.cmdTrayCompile->text(), QStringLiteral("&Compile level1.map"));
        QCOMPARE(ui.cmdLaunchRWLVWith->text(), QStringLiteral("View level1.log"));
        QCOMPARE(ui.cmdTrayLaunchRWLVWith->text(), QStringLiteral("View level1.log"));
        QVERIFY(ui.cmdLaunchRWLVWith->isVisible());
        QVERIFY(ui.cmdTrayLaunchRWLVWith->isVisible());

        // Loading empties the file: the items hide, the tray item is plain again, the View
        // captions stay as they were.
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(ui.txtFile->text().isEmpty());
        QCOMPARE(ui.cmdTrayCompile->text(), QStringLiteral("&Compile"));
        QVERIFY(!ui.cmdLaunchRWLVWith->isVisible());
        QVERIFY(!ui.cmdTrayLaunchRWLVWith->isVisible());
        QCOMPARE(ui.cmdLaunchRWLVWith->text(), QStringLiteral("View level1.log"));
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
        const MainUi& ui = h.main->ui;
        emit ui.mnuTray->aboutToShow();
        QCOMPARE(ui.cmdTrayLaunchRWLVWith->text(), QStringLiteral("&View level1.log"));
        QCOMPARE(ui.cmdTrayCompile->text(), QStringLiteral("&Compile level1.map"));
        emit ui.cmdTrayRun->aboutToShow();
        QCOMPARE(texts(ui.cmdTrayRun->actions()), QStringList{QStringLiteral("&build")});
        // The main menu and the tool bar's stage menu keep their captions.
        emit ui.mnuFile->aboutToShow();
        QCOMPARE(ui.cmdLaunchRWLVWith->text(), QStringLiteral("View level1.log"));
        emit ui.mnuRunStages->aboutToShow();
        QCOMPARE(texts(ui.mnuRunStages->actions()), QStringList{QStringLiteral("build")});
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
        const QMenu* menu = h.main->ui.cmdSpecificationsMenu;
        QVERIFY(menu->menuAction()->isVisible());
        // A single "&" would be an access key: the caption doubles it, so it shows unchanged.
        QCOMPARE(texts(menu->actions()),
                 (QStringList{u"Beta"_s, u"R&&D"_s, u"a.b"_s, u"bare"_s, u"linked"_s}));
        QVERIFY(h.main->ui.grpSpecifications->isExclusive());
        for (const QAction* item : menu->actions()) {
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
            QCOMPARE(item->actionGroup(), h.main->ui.grpSpecifications);
        }
    }

    void noSpecificationsHidesTheMenu() {
        Harness h(QStringList{});
        QVERIFY(!h.main->ui.cmdSpecificationsMenu->menuAction()->isVisible());
        QVERIFY(h.main->ui.cmdSpecificationsMenu->actions().isEmpty());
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
        QCOMPARE(h.main->ws.SpecFile, fileName);
        QCOMPARE(h.main->ws.SpecName, QStringLiteral("Linked"));
        QCOMPARE(h.checkedItems(), QStringList{FileBaseName(fileName)});
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void selectSpecification() {
        Harness h;
        TfrmMain& main = *h.main;
        main.ws.Modified = true;
        main.ws.PresetFile = QStringLiteral("/old.rwp");
        h.dialogs.answers.push_back(platform::Answer::No); // do not save the changes
        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Confirm).size(), 1);
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(!main.ui.tabMain->isHidden());
        QCOMPARE(main.ui.tabMain->count(), 2);
        QVERIFY(main.HasGroups());
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("linked")});
        QVERIFY(!main.ws.Modified);
        QVERIFY(main.ws.PresetFile.isEmpty());
        QCOMPARE(main.ws.SpecFile, QStringLiteral("linked.rws"));

        QVERIFY(h.select(QStringLiteral("bare")));
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("bare")});
        QCOMPARE(main.ui.tabMain->count(), 1);
        // Nothing had changed since the first load: no second question.
        QCOMPARE(h.dialogs.messages.size(), 1);
    }

    void reselectingReloads() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* verbose = fieldNamed(*main.Pages.front(), QStringLiteral("Verbose"));
        QVERIFY(verbose);
        verbose->SetChecked(true);
        main.ws.Modified = true;
        main.ws.PresetFile = QStringLiteral("/p.rwp");
        main.SetTitle(QStringLiteral("p.rwp - Runwright"));

        h.dialogs.answers.push_back(platform::Answer::No);
        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("linked")});
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(!main.ws.Modified);
        QVERIFY(main.ws.PresetFile.isEmpty());
        verbose = fieldNamed(*main.Pages.front(), QStringLiteral("Verbose"));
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
        if (loadedBefore)
            QVERIFY(h.select(QStringLiteral("bare")));
        main.ws.Modified = true;
        main.ws.PresetFile = QStringLiteral("/p.rwp");
        main.SetTitle(QStringLiteral("p.rwp - Runwright"));
        const int pages = main.ui.tabMain->count();
        QVERIFY(QFile::remove(h.specFolder() + QStringLiteral("/linked.rws")));

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{QStringLiteral("linked.rws not found.")});
        QCOMPARE(h.checkedItems(),
                 loadedBefore ? QStringList{QStringLiteral("bare")} : QStringList{});
        QCOMPARE(main.windowTitle(), QStringLiteral("p.rwp - Runwright"));
        QVERIFY(main.ws.Modified);
        QCOMPARE(main.ws.PresetFile, QStringLiteral("/p.rwp"));
        QCOMPARE(main.ui.tabMain->count(), pages);
    }

    void cancelledSaveQuestionChangesNothing() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        main.ws.Modified = true;
        main.ws.PresetFile = QStringLiteral("/p.rwp");
        main.SetTitle(QStringLiteral("p.rwp - Runwright"));
        h.dialogs.answers.push_back(platform::Answer::Cancel);

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Confirm).size(), 1);
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("bare")});
        QCOMPARE(main.ws.SpecFile, QStringLiteral("bare.rws"));
        QCOMPARE(main.windowTitle(), QStringLiteral("p.rwp - Runwright"));
        QVERIFY(main.ws.Modified);
        QCOMPARE(main.ws.PresetFile, QStringLiteral("/p.rwp"));
    }

    void failedLoadStillChecksTheItem() {
        Harness h({QStringLiteral("broken.rws"), QStringLiteral("bare.rws")});
        TfrmMain& main = *h.main;
        main.ws.PresetFile = QStringLiteral("/p.rwp");
        QVERIFY(h.select(QStringLiteral("broken")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::ProgramError).size(), 1);
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("broken")});
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(main.ws.PresetFile.isEmpty());
        QVERIFY(!main.ui.tabMain->isHidden());
    }

    void linksFollowEachLoad() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        const QMenu* links = main.ui.cmdLinks;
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
        QVERIFY(main.ws.Links.isEmpty());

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
        const MainUi& ui = h.main->ui;
        const int fileRowBottom =
            qMax(ui.cmdCompile->geometry().bottom(),
                 qMax(ui.txtFile->geometry().bottom(), ui.chkRememberFile->geometry().bottom()));
        // Tall: the whole details box; short: the file row whole, nothing of the details box.
        QVERIFY(ui.txtDetails->geometry().bottom() < DetailsClientHeight(true));
        QVERIFY(fileRowBottom < DetailsClientHeight(false));
        QVERIFY(ui.txtDetails->y() >= DetailsClientHeight(false));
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
        QVERIFY(!main.ui.cmdShowDetails->isChecked());
        QVERIFY(!main.ui.cmdToolShowDetails->isChecked());
        QCOMPARE(main.ui.client->height(), DetailsClientHeight(false));
        QCOMPARE(main.height(), tall - 528 + DetailsClientHeight(false));
        QCOMPARE(main.minimumHeight(), main.maximumHeight());

        command->trigger();
        QVERIFY(main.ui.cmdShowDetails->isChecked());
        QVERIFY(main.ui.cmdToolShowDetails->isChecked());
        QCOMPARE(main.height(), tall);

        main.cmdShowDetailsClick();
        main.ui.cmdToolShowDetails->trigger();
        QCOMPARE(main.height(), tall);
        QVERIFY(main.ui.cmdShowDetails->isChecked());
        QVERIFY(main.ui.cmdToolShowDetails->isChecked());
    }

    // --- tray ------------------------------------------------------------------------------

    void sendToTrayAndRestore() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        main.SystemTrayAvailable = [] { return true; };
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(!main.TrayIcon->isVisible());
        QCOMPARE(main.TrayIcon->toolTip(), QStringLiteral("Runwright"));
        QCOMPARE(main.TrayIcon->contextMenu(), main.ui.mnuTray);

        main.ui.cmdSendToTray->trigger();
        QVERIFY(!main.isVisible());
        QVERIFY(main.TrayIcon->isVisible());
        // Only the right button (the context menu) does anything.
        for (auto reason :
             {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick})
            emit main.TrayIcon->activated(reason);
        QVERIFY(!main.isVisible());
        QVERIFY(main.TrayIcon->isVisible());

        main.ui.cmdTrayRestore->trigger();
        QVERIFY(main.isVisible());
        QVERIFY(!main.TrayIcon->isVisible());

        main.ui.cmdSendToTray->trigger();
        main.ui.cmdTrayExit->trigger();
        QVERIFY(!main.isVisible());
    }

    void noTrayMinimises() {
        Harness h(QStringList{});
        TfrmMain& main = *h.main;
        main.SystemTrayAvailable = [] { return false; };
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.ui.cmdSendToTray->trigger();
        QVERIFY(!main.isHidden());
        QVERIFY(main.isMinimized());
        QVERIFY(!main.TrayIcon->isVisible());
    }

    void trayIconGoesWithTheWindow() {
        Harness h(QStringList{});
        h.main->SystemTrayAvailable = [] { return true; };
        h.main->show();
        h.main->ui.cmdSendToTray->trigger();
        const QPointer<QSystemTrayIcon> icon = h.main->TrayIcon;
        QVERIFY(icon->isVisible());
        h.main.reset();
        QVERIFY(icon.isNull());
    }

    void exitCloses() {
        Harness h(QStringList{});
        h.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
        h.main->ui.cmdExit->trigger();
        QVERIFY(!h.main->isVisible());
    }

    // --- Clear Empty Fields and the page menu ----------------------------------------------

    void clearEmptyFields() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* level = fieldNamed(*main.Pages[0], QStringLiteral("Level"));
        TRWField* title = fieldNamed(*main.Pages[1], QStringLiteral("Title"));
        TRWField* verbose = fieldNamed(*main.Pages[0], QStringLiteral("Verbose"));
        QVERIFY(level && title && verbose);

        // Nothing to clear: the command itself changes nothing.
        main.ui.cmdClearEmptyFields->trigger();
        QVERIFY(!main.ws.Modified);

        level->SetChecked(true);
        title->SetChecked(true);
        verbose->SetChecked(true);
        main.ws.Modified = false;
        main.ui.cmdClearEmptyFields->trigger();
        QVERIFY(!level->Checked());
        QVERIFY(!title->Checked());
        QVERIFY(verbose->Checked()); // no text box: nothing empty
        QVERIFY(main.ws.Modified);
    }

    void pageMenu() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* level = fieldNamed(*main.Pages[0], QStringLiteral("Level"));
        TRWField* verbose = fieldNamed(*main.Pages[0], QStringLiteral("Verbose"));
        TRWField* title = fieldNamed(*main.Pages[1], QStringLiteral("Title"));
        QVERIFY(level && verbose && title);
        level->SetChecked(true);
        title->SetChecked(true);
        main.ws.Modified = false;

        // Only the group of the page that shows.
        main.ui.tabMain->setCurrentIndex(1);
        main.ui.cmdTabClearEmptyFields->trigger();
        QVERIFY(!title->Checked());
        QVERIFY(level->Checked());
        QVERIFY(main.ws.Modified);

        // Nothing left to clear on that page: not modified.
        main.ws.Modified = false;
        main.ui.cmdTabClearEmptyFields->trigger();
        QVERIFY(!main.ws.Modified);

        // Reset marks the preset as changed even with nothing ticked.
        main.ui.cmdTabReset->trigger();
        QVERIFY(main.ws.Modified);

        main.ui.tabMain->setCurrentIndex(0);
        verbose->SetChecked(true);
        main.ws.Groups[0]->Run = true;
        main.ui.cmdTabReset->trigger();
        QVERIFY(!level->Checked());
        QVERIFY(!verbose->Checked());
        QVERIFY(!main.ws.Groups[0]->Run);
        // Every page of the group carries the page menu.
        QCOMPARE(main.Pages[0]->TabSheet()->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void pageMenuWithoutPages() {
        Harness h(QStringList{});
        h.main->ui.cmdTabReset->trigger();
        h.main->ui.cmdTabClearEmptyFields->trigger();
        QVERIFY(h.main->ws.Modified == false);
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
        if (setting != u"{default}")
            h.main->OnlineHelp = setting;
        h.main->ui.cmdOnlineHelp->trigger();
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
        TfrmAbout* about = main.frmAbout;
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
        main.ui.cmdAboutRunwright->trigger();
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

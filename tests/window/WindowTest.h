/*
 * Holds the helpers shared by the window tests: a harness that fills the program's SpecFiles
 * folder from the test data before the window is made, and free functions that read the state of
 * controls and menus by object name. Harness builds on MainHarness, and its constructor calls
 * create() once the fixtures are copied. A test that adds specifications after that must call
 * create() again so that the new window lists them. The Specifications menu entries are found by
 * their data, which holds the base name, and not by their caption. stateOf, itemNames, texts and
 * fieldNamed only read the window and change nothing.
 */
#pragma once

#include "common/MenuText.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/specification/SpecificationMenu.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/About.h"
#include "runwright/gui/window/ClientSize.h"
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

namespace rw::test::window {

// A main window on fakes whose program folder holds SpecFiles/ with the named fixtures.
struct Harness : test::MainHarness {
    // By default this copies linked.rws and bare.rws under their own names; an explicit empty list
    // leaves SpecFiles empty.
    explicit Harness(const QStringList& specifications = {QStringLiteral("linked.rws"),
                                                          QStringLiteral("bare.rws")}) {
        // The folder is made even when there are no fixtures, so the window still finds it empty
        // rather than missing.
        QDir().mkpath(specFolder());
        for (const QString& name : specifications)
            addSpecification(name, name);
        // The window reads SpecFiles as it is at this moment; a later addSpecification shows up
        // only after another create().
        create();
    }

    QString specFolder() const { return system.folder + QStringLiteral("/SpecFiles"); }

    // Copies the fixture `fixture` into SpecFiles/ as `name`.
    void addSpecification(const QString& fixture, const QString& name) const {
        // QVERIFY ends only this helper when it fails; QFile::copy does not overwrite, so copying
        // to a name that already exists fails the test.
        QVERIFY(QFile::copy(QStringLiteral(RW_TESTDATA "/") + fixture, specFolder() + u'/' + name));
    }

    // The Specifications menu item of a base name.
    QAction* item(const QString& baseName) const {
        const QList<QAction*> items = menu("cmdSpecificationsMenu")->actions();
        for (QAction* action : items) {
            // The data holds the plain base name, while the caption doubles "&"; matching on data
            // lets "R&D" be found as written.
            if (action->data().toString() == baseName)
                return action;
        }
        return nullptr;
    }

    // Triggers the item as a click would; false only when no item has that base name.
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

    // Each start the fake shell recorded, as the program and its arguments joined by "|", for
    // example "compile|-o|out".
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

inline ControlState stateOf(const TfrmMain& main, const QString& name) {
    // The order matters. A menu's own enabled, visible and checked state lives in its menuAction,
    // so menus come first. Tool buttons come before check boxes and plain widgets, and a plain
    // widget is never reported as checked.
    if (const auto* menu = main.findChild<QMenu*>(name)) {
        const QAction* action = menu->menuAction();
        return {true, action->isEnabled(), action->isVisible(), action->isChecked()};
    }
    if (const auto* action = main.findChild<QAction*>(name))
        return {true, action->isEnabled(), action->isVisible(), action->isChecked()};
    if (const auto* button = main.findChild<QToolButton*>(name)) {
        // A tool bar shows its widgets once it is laid out; its action says whether it will.
        const auto* bar = qobject_cast<const QToolBar*>(button->parentWidget());
        // isHidden is used rather than isVisible, since isVisible is false for every child of a
        // window that is not shown.
        bool visible = !button->isHidden();
        if (bar) {
            const QList<QAction*> actions = bar->actions();
            for (QAction* action : actions) {
                // A widget in a tool bar is shown or hidden through the action the bar holds for
                // it, so that action's visibility wins over the button's own.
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
    // found stays false when no child has that name, and the other flags stay false too.
    return {};
}

// The items of a menu as "name" (or caption where it has no name), "-" for a separator.
inline QStringList itemNames(const QMenu* menu) {
    QStringList names;
    const QList<QAction*> items = menu->actions();
    for (const QAction* item : items) {
        // A separator gives "-", a submenu gives its menu's object name, and an unnamed item gives
        // its caption.
        if (item->isSeparator())
            names.append(QStringLiteral("-"));
        else if (item->menu())
            names.append(item->menu()->objectName());
        else
            names.append(item->objectName().isEmpty() ? item->text() : item->objectName());
    }
    return names;
}

// The captions are taken as stored, so an "&" shows as doubled here.
inline QStringList texts(const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* action : actions)
        list.append(action->text());
    return list;
}

// Ticks a field of a group without going through the screen.
inline TRWField* fieldNamed(const TRWGroup& group, const QString& caption) {
    // The first field whose check box text equals the caption exactly; null when there is none.
    for (const auto& field : group.Fields()) {
        if (field->Check()->text() == caption)
            return field.get();
    }
    return nullptr;
}

} // namespace rw::test::window

using namespace rw::test::window;

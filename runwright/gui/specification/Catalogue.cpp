/*
 * Fills a menu with one checkable item per specification file found in a folder, all in one action
 * group, and loads the file of the item chosen. Each item keeps its file's base name in its data,
 * while its caption is the menu form of that name. select checks that the file exists and asks
 * about unsaved changes before loading it, and puts the mark back on the workspace's current file
 * when either fails. check marks the item of an exactly named file; mark also falls back to a
 * match that ignores ASCII letter case.
 */
#include "runwright/gui/specification/Catalogue.h"

#include "common/KeyValue.h"
#include "common/MenuText.h"
#include "platform/Dialogs.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/specification/SpecificationLoader.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

namespace rw {

namespace {

const QString Extension = QStringLiteral(".rws");

// The base name an item stands for; its caption has every "&" doubled.
QString ItemBaseName(const QAction& item) {
    return item.data().toString();
}

} // namespace

SpecificationMenu::SpecificationMenu(Workspace& ws, QMenu* menu, QActionGroup* items,
                                     QString folder, platform::Dialogs& dialogs,
                                     SpecificationLoader& loader, SpecificationChoiceCalls window)
    : m_ws(ws)
    , m_menu(menu)
    , m_items(items)
    , m_folder(std::move(folder))
    , m_dialogs(dialogs)
    , m_loader(loader)
    , m_window(std::move(window)) {
}

void SpecificationMenu::find() {
    const QStringList names = ListSpecifications(m_folder);
    for (const QString& name : names)
        addItem(name);
    // The menu is only made visible here, when at least one file was found; an empty folder leaves
    // it as it was.
    if (!names.isEmpty())
        m_menu->menuAction()->setVisible(true);
}

QAction* SpecificationMenu::addItem(const QString& fileName) {
    const QString baseName = FileBaseName(fileName);
    QAction* item = m_menu->addAction(MenuText(baseName)); // owned by the menu
    item->setData(baseName);
    item->setCheckable(true);
    m_items->addAction(item);
    QObject::connect(item, &QAction::triggered, m_menu, [this, item] { select(*item); });
    return item;
}

void SpecificationMenu::select(QAction& item) {
    // For an item whose data is "Lint", fileName is "Lint.rws" and path is the folder plus
    // "/Lint.rws".
    const QString fileName = ItemBaseName(item) + Extension;
    const QString path = m_folder + u'/' + fileName;
    if (!QFileInfo(path).isFile()) {
        // The radio group has already moved the mark to the item: put it back.
        check(m_ws.SpecFile);
        m_dialogs.error(fileName + QStringLiteral(" not found."));
        return;
    }
    // Refusing to save or discard changes cancels the choice, so the mark goes back as well.
    if (!m_window.askSaveChanges()) {
        check(m_ws.SpecFile);
        return;
    }
    m_window.setTitle(QStringLiteral("untitled.rwp - Runwright"));
    // The load empties the input-file box.
    m_loader.loadHidden(path);
    check(fileName);
    // The freshly loaded specification counts as unchanged, and no preset file belongs to it any
    // longer.
    m_ws.Modified = false;
    m_ws.PresetFile.clear();
}

void SpecificationMenu::check(const QString& specFile) {
    // Every item is unchecked first; then only an item whose base name plus extension equals
    // specFile exactly gets the mark.
    const QList<QAction*> items = m_items->actions();
    for (QAction* item : items)
        item->setChecked(false);
    for (QAction* item : items) {
        if (ItemBaseName(*item) + Extension == specFile) {
            item->setChecked(true);
            return;
        }
    }
}

void SpecificationMenu::mark(const QString& specFile) {
    const QList<QAction*> items = m_items->actions();
    for (QAction* item : items)
        item->setChecked(false);
    // The item of that very file first: two files may differ in letter case only.
    for (QAction* item : items) {
        if (ItemBaseName(*item) + Extension == specFile) {
            item->setChecked(true);
            return;
        }
    }
    // Both sides lose their ASCII case, the extension included: "LINT.RWS" marks an item "lint"
    // only when no item matched exactly above.
    const QString wanted = lowerAscii(specFile);
    for (QAction* item : items) {
        if (lowerAscii(ItemBaseName(*item)) + Extension == wanted) {
            item->setChecked(true);
            return;
        }
    }
}

} // namespace rw

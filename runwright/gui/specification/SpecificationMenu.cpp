#include "runwright/gui/specification/SpecificationMenu.h"

#include "common/KeyValue.h"
#include "common/MenuText.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/specification/SpecificationLoader.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace rw {

namespace {

const QString Extension = QStringLiteral(".rws");

// The base name an item stands for; its caption has every "&" doubled.
QString ItemBaseName(const QAction& item) {
    return item.data().toString();
}

} // namespace

SpecificationMenu::SpecificationMenu(Workspace& ws, QMenu* menu, QActionGroup* items,
                                     QAction* openFolderItem, QStringList folders,
                                     platform::Dialogs& dialogs, platform::Shell& shell,
                                     SpecificationLoader& loader, SpecificationChoiceCalls window)
    : m_ws(ws)
    , m_menu(menu)
    , m_items(items)
    , m_openFolder(openFolderItem)
    , m_folders(std::move(folders))
    , m_dialogs(dialogs)
    , m_shell(shell)
    , m_loader(loader)
    , m_window(std::move(window)) {
    QObject::connect(m_openFolder, &QAction::triggered, m_menu, [this] { openFolder(); });
}

void SpecificationMenu::find() {
    const QStringList names = ListSpecifications(m_folders);
    for (const QString& name : names)
        addItem(name);
    // The menu shows also without a specification: its last command is where one is added.
    m_menu->menuAction()->setVisible(true);
}

void SpecificationMenu::setNames(const QStringList& names) {
    QStringList current;
    QString checked;
    const QList<QAction*> items = m_items->actions();
    for (const QAction* item : items) {
        current << ItemBaseName(*item) + Extension;
        if (item->isChecked())
            checked = current.constLast();
    }
    if (current == names)
        return;
    // Rebuilt whole: the listing's order is the menu's, and a folder changes seldom.
    for (QAction* item : items) {
        m_items->removeAction(item);
        m_menu->removeAction(item);
        delete item;
    }
    for (const QString& name : names)
        addItem(name);
    check(checked);
}

void SpecificationMenu::openFolder() {
    // The user's own folder: the one a new specification goes into.
    const QString folder = m_folders.constFirst();
    if (!QDir().mkpath(folder)) {
        m_dialogs.error(QStringLiteral("The specifications folder %1 could not be made.")
                            .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    if (!m_shell.openUrl(QUrl::fromLocalFile(folder)))
        m_dialogs.error(QStringLiteral("The specifications folder %1 could not be opened.")
                            .arg(QDir::toNativeSeparators(folder)));
}

QAction* SpecificationMenu::addItem(const QString& fileName) {
    const QString baseName = FileBaseName(fileName);
    // Before the separator that stands above the folder command; owned by the menu.
    QAction* item = new QAction(MenuText(baseName), m_menu);
    m_menu->insertAction(m_menu->actions().value(m_items->actions().size()), item);
    item->setData(baseName);
    item->setCheckable(true);
    m_items->addAction(item);
    QObject::connect(item, &QAction::triggered, m_menu, [this, item] { select(*item); });
    return item;
}

void SpecificationMenu::select(QAction& item) {
    const QString fileName = ItemBaseName(item) + Extension;
    const QString path = SpecificationPath(m_folders, fileName);
    if (path.isEmpty()) {
        // The radio group has already moved the mark to the item: put it back.
        check(m_ws.SpecFile);
        m_dialogs.error(fileName + QStringLiteral(" not found."));
        return;
    }
    if (!m_window.askSaveChanges()) {
        check(m_ws.SpecFile);
        return;
    }
    m_window.setTitle(QStringLiteral("untitled.rwp - Runwright"));
    // The load empties the input-file box.
    m_loader.loadHidden(path);
    check(fileName);
    m_ws.Modified = false;
    m_ws.PresetFile.clear();
}

void SpecificationMenu::check(const QString& specFile) {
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
    // The item of that very file first: two files may differ in letter case only.
    check(specFile);
    if (m_items->checkedAction())
        return;
    const QString wanted = lowerAscii(specFile);
    const QList<QAction*> items = m_items->actions();
    for (QAction* item : items) {
        if (lowerAscii(ItemBaseName(*item)) + Extension == wanted) {
            item->setChecked(true);
            return;
        }
    }
}

} // namespace rw

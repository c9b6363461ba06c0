/*
 * Handles the Links menu as Links.cpp does, but as an object holding the workspace, the menu and
 * the shell it was given. Each item's data is the index of its address in the workspace's Links
 * list. Clearing empties that list and the menu together.
 */
#include "runwright/gui/specification/LinksMenu.h"

#include "platform/Shell.h"
#include "runwright/core/specification/Workspace.h"

#include <QAction>
#include <QMenu>
#include <QUrl>

namespace rw {

LinksMenu::LinksMenu(Workspace& ws, QMenu* menu, platform::Shell& shell)
    : m_ws(ws)
    , m_menu(menu)
    , m_shell(shell) {
}

void LinksMenu::clear() {
    m_ws.Links.clear();
    m_menu->clear();
    m_menu->menuAction()->setVisible(false);
}

void LinksMenu::add(const QString& value) {
    const auto link = ParseLink(value);
    if (!link)
        return;
    m_ws.Links.append(link->Address);
    QAction* item = m_menu->addAction(link->Caption); // owned by the menu
    item->setData(m_ws.Links.size() - 1);
    // The menu is the connection's context, so the connection ends with the menu; the lambda uses
    // this, so the LinksMenu must outlive the menu's items.
    QObject::connect(item, &QAction::triggered, m_menu, [this, item] { open(*item); });
    m_menu->menuAction()->setVisible(true);
}

void LinksMenu::open(const QAction& item) {
    bool ok = false;
    const int index = item.data().toInt(&ok);
    if (!ok || index < 0 || index >= m_ws.Links.size())
        return;
    m_shell.openUrl(QUrl(m_ws.Links.at(index)));
}

} // namespace rw

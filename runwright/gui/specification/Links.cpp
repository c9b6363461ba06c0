/*
 * Keeps the workspace's Links list and the Links menu in step, pairing each menu item with an
 * address by position. An item's data is its address's index in the list, and OpenLink looks the
 * address up there. ClearLinks empties both together, so no item is left holding an index into a
 * list that has changed.
 */
#include "runwright/gui/specification/Links.h"

#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QMenu>
#include <QUrl>

namespace rw {

void ClearLinks(TfrmMain& main) {
    main.ws.Links.clear();
    main.ui.cmdLinks->clear();
    main.ui.cmdLinks->menuAction()->setVisible(false);
}

void AddLink(TfrmMain& main, const QString& value) {
    const auto link = ParseLink(value);
    if (!link)
        return;
    main.ws.Links.append(link->Address);
    QAction* item = main.ui.cmdLinks->addAction(link->Caption); // owned by the menu
    // The index of the address just appended, as size minus one.
    item->setData(main.ws.Links.size() - 1);
    QObject::connect(item, &QAction::triggered, &main, [&main, item] { OpenLink(main, *item); });
    main.ui.cmdLinks->menuAction()->setVisible(true);
}

void OpenLink(TfrmMain& main, const QAction& item) {
    bool ok = false;
    const int index = item.data().toInt(&ok);
    if (!ok || index < 0 || index >= main.ws.Links.size())
        return;
    main.platform().shell.openUrl(QUrl(main.ws.Links.at(index)));
}

} // namespace rw

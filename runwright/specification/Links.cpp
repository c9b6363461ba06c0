/*
 * Turns "address|caption" values into entries of the Links list and items of the Links menu. Each
 * item stores its index into the list, and OpenLink looks the address up by that index.
 */
#include "runwright/specification/Links.h"

#include "common/KeyValue.h"
#include "runwright/window/Main.h"

#include <QAction>
#include <QMenu>
#include <QUrl>

namespace rw {

std::optional<LinkEntry> ParseLink(QStringView value) {
    const qsizetype bar = value.indexOf(u'|');
    if (bar < 0)
        return std::nullopt;
    return LinkEntry{QStringLiteral("http://") + trimControl(value.left(bar)),
                     trimControl(value.mid(bar + 1))};
}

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
    // The index is taken after the append, so it is the new entry's position in the list.
    item->setData(main.ws.Links.size() - 1);
    // The window is the connection's context, so the connection ends when either the window or the
    // item goes.
    QObject::connect(item, &QAction::triggered, &main, [&main, item] { OpenLink(main, *item); });
    main.ui.cmdLinks->menuAction()->setVisible(true);
}

void OpenLink(TfrmMain& main, const QAction& item) {
    bool ok = false;
    const int index = item.data().toInt(&ok);
    // A non-numeric index, or one beyond the list, opens nothing.
    if (!ok || index < 0 || index >= main.ws.Links.size())
        return;
    main.platform().shell.openUrl(QUrl(main.ws.Links.at(index)));
}

} // namespace rw

/*
 * Keeps the most-recently-used lists of presets and input files, newest first, and mirrors each
 * list in its submenu. Every list change goes through AddRecentEntry and TrimRecentList, and the
 * menu is then rebuilt from the list, with each item's data holding its path.
 */
#include "runwright/persistence/RecentLists.h"

#include "runwright/window/Main.h"

#include <QAction>
#include <QMenu>

namespace rw {

// Paths match exactly, letter case included. A known path moves to the head instead of appearing
// twice, so with [a, b, c] and count 2, adding b gives [b, a].
void AddRecentEntry(QStringList& list, const QString& path, int count) {
    const qsizetype at = list.indexOf(path);
    if (at >= 0)
        list.move(at, 0);
    else
        list.prepend(path);
    TrimRecentList(list, count);
}

void TrimRecentList(QStringList& list, int count) {
    // A negative count keeps nothing, like 0; a list shorter than the count stays as it is.
    const qsizetype keep = qMax(count, 0);
    if (list.size() >= keep)
        list.resize(keep);
}

void RebuildRecentMenu(QMenu* menu, const QStringList& paths) {
    menu->clear();
    for (const QString& path : paths) {
        // "&" would otherwise mark an accelerator and vanish from the caption.
        QString caption = path;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* item = menu->addAction(caption);
        item->setData(path);
    }
}

QString RecentItemPath(const QAction* item) {
    return item ? item->data().toString() : QString();
}

void AddRecentFile(TfrmMain& main, const QString& path) {
    AddRecentEntry(main.ws.RecentFiles, path, main.ws.RecentCount);
    RebuildRecentMenu(main.ui.cmdRecentFiles, main.ws.RecentFiles);
    main.ui.cmdRecentFiles->menuAction()->setVisible(true);
}

void AddRecentPreset(TfrmMain& main, const QString& path) {
    AddRecentEntry(main.ws.RecentPresets, path, main.ws.RecentCount);
    RebuildRecentMenu(main.ui.cmdRecentPresets, main.ws.RecentPresets);
    main.ui.cmdRecentPresets->menuAction()->setVisible(true);
}

void TrimRecentLists(TfrmMain& main) {
    TrimRecentList(main.ws.RecentPresets, main.ws.RecentCount);
    TrimRecentList(main.ws.RecentFiles, main.ws.RecentCount);
    RebuildRecentMenu(main.ui.cmdRecentPresets, main.ws.RecentPresets);
    RebuildRecentMenu(main.ui.cmdRecentFiles, main.ws.RecentFiles);
}

} // namespace rw

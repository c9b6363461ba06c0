/*
 * Keeps the recent-files and recent-presets lists of a TfrmMain in step with their two submenus.
 * Adding an entry updates the workspace list within RecentCount, rebuilds that submenu from the
 * list and shows it; trimming cuts both lists and rebuilds both submenus without changing their
 * visibility.
 */
#include "runwright/gui/persistence/RecentLists.h"

#include "common/MenuText.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QMenu>

namespace rw {

void RebuildRecentMenu(QMenu* menu, const QStringList& paths) {
    menu->clear();
    for (const QString& path : paths) {
        // "&" would otherwise mark an accelerator and vanish from the caption.
        QAction* item = menu->addAction(MenuText(path));
        // RecentItemPath reads this raw path back, not the escaped caption.
        item->setData(path);
    }
}

QString RecentItemPath(const QAction* item) {
    // A null item gives an empty path.
    return item ? item->data().toString() : QString();
}

void AddRecentFile(TfrmMain& main, const QString& path) {
    AddRecentEntry(main.ws.RecentFiles, path, main.ws.RecentCount);
    RebuildRecentMenu(main.ui.cmdRecentFiles, main.ws.RecentFiles);
    // Shown after the rebuild, even if the submenu was hidden before.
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

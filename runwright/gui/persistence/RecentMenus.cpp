/*
 * Provides the recent-list menu helpers and the RecentMenus class, which holds the workspace and
 * the two submenus. The workspace lists are the source: every change goes to a list first, and the
 * submenu is then rebuilt from it. Visibility is only ever switched on here; an addition shows its
 * submenu, while trim and a rebuild with false flags leave it as it was.
 */
#include "runwright/gui/persistence/RecentMenus.h"

#include "common/MenuText.h"
#include "runwright/core/specification/Workspace.h"

#include <QAction>
#include <QMenu>

namespace rw {

void RebuildRecentMenu(QMenu* menu, const QStringList& paths) {
    menu->clear();
    for (const QString& path : paths) {
        // "&" would otherwise mark an accelerator and vanish from the caption.
        QAction* item = menu->addAction(MenuText(path));
        // The unescaped path rides in data(), where RecentItemPath finds it.
        item->setData(path);
    }
}

QString RecentItemPath(const QAction* item) {
    return item ? item->data().toString() : QString();
}

RecentMenus::RecentMenus(Workspace& ws, QMenu* presets, QMenu* files)
    : m_ws(ws)
    , m_presets(presets)
    , m_files(files) {
}

void RecentMenus::addFile(const QString& path) {
    AddRecentEntry(m_ws.RecentFiles, path, m_ws.RecentCount);
    RebuildRecentMenu(m_files, m_ws.RecentFiles);
    m_files->menuAction()->setVisible(true);
}

void RecentMenus::addPreset(const QString& path) {
    AddRecentEntry(m_ws.RecentPresets, path, m_ws.RecentCount);
    RebuildRecentMenu(m_presets, m_ws.RecentPresets);
    m_presets->menuAction()->setVisible(true);
}

void RecentMenus::trim() {
    TrimRecentList(m_ws.RecentPresets, m_ws.RecentCount);
    TrimRecentList(m_ws.RecentFiles, m_ws.RecentCount);
    // Both flags false: the submenus are rebuilt but their visibility is left alone.
    rebuild(false, false);
}

void RecentMenus::rebuild(bool showPresets, bool showFiles) {
    rebuildPresets();
    rebuildFiles();
    // A false flag never hides a submenu; it only skips showing it.
    if (showPresets)
        m_presets->menuAction()->setVisible(true);
    if (showFiles)
        m_files->menuAction()->setVisible(true);
}

void RecentMenus::rebuildPresets() {
    RebuildRecentMenu(m_presets, m_ws.RecentPresets);
}

void RecentMenus::rebuildFiles() {
    RebuildRecentMenu(m_files, m_ws.RecentFiles);
}

} // namespace rw

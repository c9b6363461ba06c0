#pragma once

#include "common/RecentList.h"

#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace rw {

struct Workspace;

// Replaces the items of menu by one item per path, in list order. Each item shows its path as is
// and carries it in data(), so that a path holding "&" opens as stored.
void RebuildRecentMenu(QMenu* menu, const QStringList& paths);

// The path a recent-list item stands for.
QString RecentItemPath(const QAction* item);

// The Recent Presets and Recent Files submenus over the workspace's two lists.
class RecentMenus {
public:
    RecentMenus(Workspace& ws, QMenu* presets, QMenu* files);

    // The input file at path moves to the head of the recent files; the submenu is rebuilt and
    // shown.
    void addFile(const QString& path);
    // The preset at path moves to the head of the recent presets; the submenu is rebuilt and
    // shown.
    void addPreset(const QString& path);
    // Cuts both lists to the recent count and rebuilds both submenus, leaving them shown or
    // hidden as they are.
    void trim();
    // Both submenus again from the lists; an addition shows its submenu.
    void rebuild(bool showPresets, bool showFiles);
    void rebuildPresets();
    void rebuildFiles();

private:
    Workspace& m_ws;
    QMenu* m_presets;
    QMenu* m_files;
};

} // namespace rw

#pragma once

#include "common/RecentList.h"

#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace rw {

class TfrmMain;

// Replaces the items of menu by one item per path, in list order. Each item shows its path as is
// and carries it in data(), so that a path holding "&" opens as stored.
void RebuildRecentMenu(QMenu* menu, const QStringList& paths);

// The path a recent-list item stands for.
QString RecentItemPath(const QAction* item);

// The input file at path moves to the head of the recent files; the submenu is rebuilt and shown.
void AddRecentFile(TfrmMain& main, const QString& path);

// The preset at path moves to the head of the recent presets; the submenu is rebuilt and shown.
void AddRecentPreset(TfrmMain& main, const QString& path);

// Cuts both recent lists to the recent count and rebuilds both submenus, leaving them shown or
// hidden as they are.
void TrimRecentLists(TfrmMain& main);

} // namespace rw

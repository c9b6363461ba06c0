#pragma once

#include <QIcon>
#include <QString>

namespace rw {

// The desktop theme's picture of a standard icon name, else the fallback. The theme is searched
// the first time the icon is drawn, not when it is made: a window builds all its menu and tool-bar
// icons at once, and without the theme's cache file each search walks every folder of the theme.
// Icons on menus that never open are never searched for at all.
QIcon lazyThemeIcon(const QString& name, const QIcon& fallback);

} // namespace rw

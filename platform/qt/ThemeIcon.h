#pragma once

#include <QIcon>
#include <QString>
#include <functional>

namespace rw {

// Makes the picture to show where the theme has none; an empty one means no picture at all.
using IconMaker = std::function<QIcon()>;

// The desktop theme's picture of a standard icon name, else the fallback's. Both are looked for
// the first time the icon is drawn, not when it is made: a window builds all its menu and
// tool-bar icons at once, without the theme's cache file each search walks every folder of the
// theme, and a style makes its own icons in every size. Icons on menus that never open cost
// nothing. A fallback is taken to give a picture. With an empty name the theme is not asked.
QIcon lazyThemeIcon(const QString& name, IconMaker fallback = {});

} // namespace rw

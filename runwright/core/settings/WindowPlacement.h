#pragma once

#include <QRect>

namespace rw {

// The window's frame within the work area: cut to the area's size where it is larger, then
// moved the least that puts it inside. An empty work area (none known) leaves it as it is.
QRect FittedWindow(const QRect& frame, const QRect& workArea);

} // namespace rw

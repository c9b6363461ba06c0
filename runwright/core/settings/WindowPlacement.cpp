/*
 * Fits a window frame into the screen's work area, first in size and then in position.
 */
#include "runwright/core/settings/WindowPlacement.h"

#include <algorithm>

namespace rw {

QRect FittedWindow(const QRect& frame, const QRect& workArea) {
    if (workArea.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(workArea.size());
    // Example: work area 0,0 1920x1040 and frame 400x300 at (1800,900). The size stays, x becomes
    // min(1800,1520)=1520 and y becomes min(900,740)=740.
    const int x =
        std::clamp(frame.x(), workArea.x(), workArea.x() + workArea.width() - size.width());
    const int y =
        std::clamp(frame.y(), workArea.y(), workArea.y() + workArea.height() - size.height());
    return {QPoint(x, y), size};
}

} // namespace rw

#pragma once

#include "rwlv/core/RecentFiles.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace rwlv {

// Window states as the settings file numbers them.
enum TWindowStateNumber { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// What the viewer keeps in its settings file. The defaults are the window's design values.
struct TViewerSettings {
    TRecentFiles recent;
    bool wordWrap = false;
    bool toolBar = true;
    bool statusBar = true;
    // Follow Log (on when absent). Written only once it was read or changed, so that an older
    // file keeps its usual lines.
    std::optional<bool> followLog;
    // The line-number margin. Written only when on, so that a file of a viewer that never showed
    // it keeps its usual lines.
    bool lineNumbers = false;
    QRect bounds{190, 134, 650, 500}; // the window's outer bounds, screen coordinates
    int windowState = wsNormal;
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 8; // points
    bool bold = false;
    bool italic = false;
    int charset = 0;
    // The Online Help address; empty means the help page installed beside the program. Written
    // only when set, so that a file of a viewer that never had one keeps its usual lines.
    QString onlineHelp;
    // The command that opens a source file from the problems pane (%f, %l, %c); empty opens it
    // in a viewer. Written only when set.
    QString editorCommand;
};

// Applies the lines of a settings file to settings, one key after the other in file order:
// sections only help the reader, unknown keys are ignored, unreadable values give the key's
// default. A recent file is added only when fileExists says it is there.
void applySettingsLines(const QStringList& lines, TViewerSettings& settings, const QRect& workArea,
                        const std::function<bool(const QString&)>& fileExists);

// The lines of the settings file, in their order (to be ended by CR LF each).
QStringList settingsLines(const TViewerSettings& settings);

// Keeps a window whose top (left) edge lies below (right of) the work area reachable: it moves
// up (left) so that it ends at the work area's edge, and shrinks when it would then start
// above (left of) the screen. Only the top and left edges are tested.
void correctTop(QRect& bounds, const QRect& workArea);
void correctLeft(QRect& bounds, const QRect& workArea);

} // namespace rwlv

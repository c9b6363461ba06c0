#pragma once

#include "common/MenuText.h"

#include <QRect>
#include <QString>
#include <QUrl>

namespace rw {

// The items that follow the input file: the tray's compile caption and the two View items.
struct InputFileItems {
    bool visible = false; // the View items
    QString trayCompile;  // caption of cmdTrayCompile
    QString viewLog;      // caption of both View items; empty: keep the current one
};
InputFileItems InputFileItemsFor(const QString& inputFile);

// The log a tool chain writes for inputFile: beside it, its base name with ".log".
QString LogFileFor(const QString& inputFile);

// The log viewer's executable beside the program.
QString ViewerProgram(const QString& programFolder);

// The online help's default: the page installed beside the program.
QString DefaultOnlineHelp(const QString& programFolder);
// The help setting as an address: a web address as written, anything else a local file (relative
// paths taken from the program's folder).
QUrl OnlineHelpUrl(const QString& setting, const QString& programFolder);

// Height of the window's client area (below the menu bar): with the details box whole, or cut
// off just below the input-file row (which ends at 400; the details box starts at 408).
constexpr int ClientWidth = 704;
constexpr int ClientHeightWithDetails = 528;
constexpr int ClientHeightWithoutDetails = 406;
constexpr int DetailsClientHeight(bool detailsShown) {
    return detailsShown ? ClientHeightWithDetails : ClientHeightWithoutDetails;
}

// The window's frame within the work area: cut to the area's size where it is larger, then
// moved the least that puts it inside. An empty work area (none known) leaves it as it is.
QRect FittedWindow(const QRect& frame, const QRect& workArea);

} // namespace rw

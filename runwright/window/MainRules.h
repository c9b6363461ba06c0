#pragma once

#include <QString>
#include <QUrl>

namespace rw {

// Menus and buttons take a single "&" as the access-key mark; this doubles every "&" so that a
// caption shows the text unchanged.
QString MenuText(const QString& text);

// The access key a caption sets with "&" (upper case), or a null character when it sets none.
QChar AccessKeyOf(const QString& caption);
// Automatic access keys: a caption without one gets its first letter or digit that is not yet in
// used (upper case); that key joins used. Captions with a key of their own, or with no free
// character, come back unchanged.
QString WithAutomaticAccessKey(const QString& caption, QString& used);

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

} // namespace rw

#pragma once

#include <QString>
#include <QUrl>

namespace rw {

// The log viewer's executable beside the program.
QString ViewerProgram(const QString& programFolder);

// The online help's default: the page installed beside the program.
QString DefaultOnlineHelp(const QString& programFolder);
// The help setting as an address: a web address as written, anything else a local file (relative
// paths taken from the program's folder).
QUrl OnlineHelpUrl(const QString& setting, const QString& programFolder);

} // namespace rw

#pragma once

#include <QString>
#include <QUrl>

namespace rw {

class FileLocations;

// The log viewer's executable beside the program.
QString ViewerProgram(const FileLocations& files);

// The online help's default: the page installed with the program, help/runwright.html beside a
// portable program, in the documentation folder of an installed one.
QString DefaultOnlineHelp(const FileLocations& files);
// The help setting as an address: a web address as written, anything else a local file (relative
// paths taken from the program's folder).
QUrl OnlineHelpUrl(const QString& setting, const QString& programFolder);

} // namespace rw

/*
 * Locates the log viewer and the help page through FileLocations and turns the help setting into
 * an address.
 */
#include "runwright/core/settings/InstalledFiles.h"

#include "common/FileLocations.h"

#include <QDir>

namespace rw {

QString ViewerProgram(const FileLocations& files) {
    return files.executable(QStringLiteral("RWLV"));
}

QString DefaultOnlineHelp(const FileLocations& files) {
    return files.documentFolder() + QStringLiteral("/help/runwright.html");
}

QUrl OnlineHelpUrl(const QString& setting, const QString& programFolder) {
    const QUrl url(setting, QUrl::StrictMode);
    // A one-letter scheme is a drive, so "C:/help.html" becomes a local file.
    if (url.isValid() && url.scheme().size() > 1) // "C:" is a drive, not a scheme
        return url;
    return QUrl::fromLocalFile(QDir(programFolder).absoluteFilePath(setting));
}

} // namespace rw

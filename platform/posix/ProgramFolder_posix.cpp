/*
 * Reads the running executable's link in /proc and checks whether its folder name survives a round
 * trip through the system's file name encoding. Returns a message for the user when it does not,
 * and an empty string otherwise.
 */
#include "platform/ProgramFolder.h"

#include <QFile>
#include <climits>
#include <unistd.h>

namespace rw::platform {

QString programFolderProblem(const QString& programName) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A full buffer may hold a cut-off path, so it counts as unknown too.
    if (length <= 0 || length == ssize_t(sizeof buffer))
        return {}; // not known here; the program folder Qt reports is used as it is
    QByteArray folder(buffer, qsizetype(length));
    // Drops the file name: "/opt/rw/bin/rw" becomes "/opt/rw/bin".
    folder.truncate(folder.lastIndexOf('/'));
    if (QFile::encodeName(QFile::decodeName(folder)) == folder)
        return {};
    return QStringLiteral("%1 cannot run from %2: the folder's name is not valid text in the "
                          "system's encoding. Move the program to a folder with another name.")
        .arg(programName, QString::fromLocal8Bit(folder));
}

} // namespace rw::platform

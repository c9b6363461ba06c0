#include "platform/UserRuntime.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw::platform {

namespace {

// Whether path is a folder itself (not a link to one) that belongs to this user and that no
// one else may enter; otherwise why not.
QString untrusted(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder.").arg(path);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user.").arg(path);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("%1 is open to other users.").arg(path);
    return {};
}

} // namespace

QString userRuntimeFolder(const QString& prefix, QString* error) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && untrusted(runtime).isEmpty())
        return QDir::cleanPath(runtime);

    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2").arg(prefix).arg(::getuid()));
    // Made closed from the start; when it is there already, it is checked, whoever made it.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const QString why = untrusted(own);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return {};
    }
    return own;
}

bool peerIsThisUser(qintptr socketDescriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

} // namespace rw::platform

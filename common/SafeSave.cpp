/*
 * Wraps the platform's file replacement and same-file check, and turns error numbers into the text
 * of the error box. saveFile hands the writing to platform::ReplaceFile, which gives 0 on success
 * or an error number. ensureFolder uses a fixed text when mkpath fails without setting errno.
 */
#include "common/SafeSave.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace rw {

QString fileErrorText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot access file \"%1\".\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString systemErrorText(int errorNumber) {
    return qt_error_string(errorNumber);
}

bool saveFile(const QString& path, const QByteArray& bytes, QString* error,
              std::optional<QFileDevice::Permissions> permissions) {
    // An empty path gets the text for ENOENT and never reaches ReplaceFile.
    if (path.isEmpty()) {
        if (error)
            *error = fileErrorText(path, systemErrorText(ENOENT));
        return false;
    }
    const int failure = platform::ReplaceFile(path, bytes, permissions);
    if (failure != 0 && error)
        *error = fileErrorText(path, systemErrorText(failure));
    return failure == 0;
}

bool isSameFile(const QString& first, const QString& second) {
    return platform::IsSameFile(first, second);
}

bool ensureFolder(const QString& path, QString* error) {
    if (QFileInfo(path).isDir())
        return true;
    // errno is cleared first, so a value left over from an earlier call is not reported as
    // mkpath's reason.
    errno = 0;
    if (QDir().mkpath(path))
        return true;
    const int failure = errno;
    if (error)
        *error = fileErrorText(path, failure != 0 ? systemErrorText(failure)
                                                  : QStringLiteral("The folder cannot be created"));
    return false;
}

} // namespace rw

#include "common/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace rw {

QString fileErrorText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot access file \"%1\".\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool saveFile(const QString& path, const QByteArray& bytes, QString* error,
              std::optional<QFileDevice::Permissions> permissions) {
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = fileErrorText(path, QStringLiteral("Is a directory"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = fileErrorText(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = fileErrorText(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = fileErrorText(path, file.errorString());
        return false;
    }
    if (permissions && !QFile::setPermissions(path, *permissions)) {
        if (error)
            *error = fileErrorText(path, QStringLiteral("The file mode cannot be set"));
        return false;
    }
    return true;
}

bool ensureFolder(const QString& path, QString* error) {
    if (QFileInfo(path).isDir())
        return true;
    if (QDir().mkpath(path))
        return true;
    if (error)
        *error = fileErrorText(path, QStringLiteral("The folder cannot be created"));
    return false;
}

} // namespace rw

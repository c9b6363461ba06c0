#include "common/Paths.h"

#include <QFileInfo>

namespace rw {

QString NormalizePath(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return file.canonicalFilePath();
}

} // namespace rw

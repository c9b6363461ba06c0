#include "common/Executable.h"

namespace rw {

QString executableFileName(const QString& baseName) {
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

QString executablePath(const QString& folder, const QString& baseName) {
    return folder + u'/' + executableFileName(baseName);
}

} // namespace rw

/*
 * Joins a folder and an executable's file name, which is the base name unchanged, with one slash.
 */
#include "common/Executable.h"

namespace rw {

QString executableFileName(const QString& baseName) {
    return baseName;
}

QString executablePath(const QString& folder, const QString& baseName) {
    return folder + u'/' + executableFileName(baseName);
}

} // namespace rw

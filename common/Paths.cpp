/*
 * Checks a file name given on the command line, and turns the path of an existing file into its
 * canonical form.
 */
#include "common/Paths.h"

#include "common/TextLines.h"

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

QString StartFileProblem(const QString& argument) {
    if (holdsLineBreak(argument))
        return lineBreakInNameMessage(argument);
    const QFileInfo file(argument);
    if (file.isFile())
        return QString();
    // The path exists but is not a regular file, so it is a folder or a device: "/tmp" gives "/tmp
    // is not a file."
    if (file.exists())
        return argument + QStringLiteral(" is not a file.");
    return QStringLiteral("File not found: ") + argument;
}

} // namespace rw

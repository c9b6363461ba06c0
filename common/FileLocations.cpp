#include "common/FileLocations.h"

#include "common/Executable.h"

#include <QDir>
#include <QFileInfo>

namespace rw {

namespace {

// The one folder name both programs keep their files under, in every base directory.
const QString Product = QStringLiteral("runwright");

// A base directory's value is used only when it is an absolute path; anything else, a relative
// path included, stands for the default, so that a stray value never puts files below the current
// folder.
QString absoluteOr(const QString& value, const QString& fallback) {
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return fallback;
}

QString homeFolder(const QProcessEnvironment& environment) {
    return absoluteOr(environment.value(QStringLiteral("HOME")), QDir::homePath());
}

QString baseFolder(const QProcessEnvironment& environment, const char* variable,
                   const QString& belowHome) {
    return absoluteOr(environment.value(QString::fromLatin1(variable)),
                      homeFolder(environment) + u'/' + belowHome);
}

// The system's data folders in the order of preference: the absolute entries of
// $XDG_DATA_DIRS, or its default when none is usable.
QStringList systemDataFolders(const QProcessEnvironment& environment) {
    QStringList folders;
    const QStringList entries =
        environment.value(QStringLiteral("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (QDir::isAbsolutePath(entry))
            folders << QDir::cleanPath(entry);
    }
    if (folders.isEmpty())
        folders << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return folders;
}

} // namespace

bool FileLocations::isPortableFolder(const QString& programFolder) {
    const QDir folder(programFolder);
    return QFileInfo(folder.filePath(QStringLiteral("Config"))).isDir() ||
           QFileInfo(folder.filePath(QStringLiteral("portable"))).isFile();
}

FileLocations FileLocations::portable(const QString& programFolder) {
    FileLocations files;
    files.m_portable = true;
    files.m_programFolder = programFolder;
    files.m_configFolder = programFolder + QStringLiteral("/Config");
    files.m_specificationFolders = {programFolder + QStringLiteral("/SpecFiles")};
    files.m_scriptFolder = programFolder;
    files.m_documentFolder = programFolder;
    return files;
}

FileLocations FileLocations::choose(const QString& programFolder,
                                    const QProcessEnvironment& environment) {
    if (isPortableFolder(programFolder))
        return portable(programFolder);
    FileLocations files;
    files.m_portable = false;
    files.m_programFolder = programFolder;
    files.m_configFolder =
        baseFolder(environment, "XDG_CONFIG_HOME", QStringLiteral(".config")) + u'/' + Product;
    files.m_scriptFolder =
        baseFolder(environment, "XDG_STATE_HOME", QStringLiteral(".local/state")) + u'/' + Product;
    const QString subfolder = u'/' + Product + QStringLiteral("/SpecFiles");
    files.m_specificationFolders = {
        baseFolder(environment, "XDG_DATA_HOME", QStringLiteral(".local/share")) + subfolder};
    const QString prefix = QDir::cleanPath(programFolder + QStringLiteral("/.."));
    // The install's own share/ last, so that an install under a prefix the system does not list
    // (/opt/runwright) still finds what it brought.
    const QStringList dataFolders = systemDataFolders(environment)
                                    << QDir::cleanPath(prefix + QStringLiteral("/share"));
    for (const QString& data : dataFolders) {
        const QString folder = data + subfolder;
        if (!files.m_specificationFolders.contains(folder))
            files.m_specificationFolders << folder;
    }
    files.m_documentFolder = QDir::cleanPath(prefix + QStringLiteral("/share/doc/") + Product);
    return files;
}

QString FileLocations::executable(const QString& baseName) const {
    return executablePath(m_programFolder, baseName);
}

} // namespace rw

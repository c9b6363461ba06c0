#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace rw {

// Where both programs keep and find their files, chosen once at start.
//
// Portable: the program's folder holds a folder "Config" or a file "portable". Everything lives
// beside the programs, as in a folder unpacked anywhere or the build's bin/: Config/ for the
// settings and tool paths, SpecFiles/ for the specifications, the run script, help/.
//
// Installed: any other folder, such as /usr/bin. The folder may not be written, and one install
// serves every user, so each user's files go where the XDG base directories say:
//   settings and tool paths   $XDG_CONFIG_HOME/runwright/    (~/.config/runwright)
//   the user's specifications $XDG_DATA_HOME/runwright/SpecFiles, then each entry of
//                             $XDG_DATA_DIRS with runwright/SpecFiles, then the install's own
//                             share/runwright/SpecFiles
//   the run script            $XDG_STATE_HOME/runwright/   (~/.local/state/runwright)
//   help and examples         <prefix>/share/doc/runwright, the prefix being the folder above
//                             the program's
// A variable that is unset, empty or not an absolute path takes its default, as the base
// directory rules ask. Nothing is read from, or copied out of, a portable folder.
class FileLocations {
public:
    // The layout for a program in programFolder, in the environment given (the process's own at
    // start; a test hands in one of its making).
    static FileLocations choose(const QString& programFolder,
                                const QProcessEnvironment& environment);
    // Everything beside the programs in programFolder, whatever the folder holds.
    static FileLocations portable(const QString& programFolder);

    // Whether programFolder asks for the portable layout: it holds Config/ or a file "portable".
    static bool isPortableFolder(const QString& programFolder);

    bool isPortable() const { return m_portable; }
    // Where the executables are, without a trailing separator.
    const QString& programFolder() const { return m_programFolder; }
    // config.ini, the tool paths files (<specification>.path) and rwlv.ini.
    const QString& configFolder() const { return m_configFolder; }
    // Where specifications are found, the user's own folder first; a name found in an earlier
    // folder hides the same name in a later one.
    const QStringList& specificationFolders() const { return m_specificationFolders; }
    // The folder the user writes specifications into.
    QString userSpecificationFolder() const { return m_specificationFolders.constFirst(); }
    // Where Run writes its script.
    const QString& scriptFolder() const { return m_scriptFolder; }
    // The folder that holds help/ with the help pages, and examples/.
    const QString& documentFolder() const { return m_documentFolder; }
    // One of the programs' executables ("Runwright", "RWLV"): beside this one in both layouts.
    QString executable(const QString& baseName) const;

private:
    bool m_portable = true;
    QString m_programFolder;
    QString m_configFolder;
    QStringList m_specificationFolders;
    QString m_scriptFolder;
    QString m_documentFolder;
};

} // namespace rw

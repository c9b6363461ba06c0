#pragma once

#include "common/FileLocations.h"

#include <QRect>
#include <QString>

namespace rw::platform {

class System {
public:
    virtual ~System() = default;

    // The folder of the running executable, without a trailing separator.
    virtual QString programFolder() const = 0;
    // Where the program keeps and finds its files. Here the portable layout around
    // programFolder(), which is what a stand-in system for tests wants; the real system chooses
    // once, at start, from its folder and the environment.
    virtual FileLocations fileLocations() const { return FileLocations::portable(programFolder()); }
    // The desktop without its panels: the primary screen's available geometry.
    virtual QRect workArea() const = 0;
    // "major.minor" of the operating system (the kernel's on Linux).
    virtual QString systemVersionText() const = 0;
    // Makes the desktop open the program's document type with the program at programPath.
    // False, with the system's reason in *error, when it fails.
    virtual bool registerDocumentType(const QString& programPath, QString* error) = 0;
};

} // namespace rw::platform

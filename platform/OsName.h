#pragma once

#include <QString>

namespace rw::platform {

// The operating system the program was built for, as the About boxes name it.
inline QString osName() {
#ifdef Q_OS_WIN
    return QStringLiteral("Windows");
#else
    return QStringLiteral("Linux");
#endif
}

} // namespace rw::platform

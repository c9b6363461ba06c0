#pragma once

#include <QString>

namespace rw::platform {

// The operating system the program was built for, as the About boxes name it.
inline QString osName() {
    return QStringLiteral("Linux");
}

} // namespace rw::platform

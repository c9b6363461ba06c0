#pragma once

#include <Qt>

namespace rw::platform {

// Whether the file system tells names apart by letter case: a "*.rws" pattern then matches only
// names that end in ".rws" exactly, and a file found as "Upper.RWS" cannot be opened as
// "Upper.rws".
constexpr Qt::CaseSensitivity fileNameCase() {
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

} // namespace rw::platform

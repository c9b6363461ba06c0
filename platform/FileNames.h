#pragma once

#include <Qt>

namespace rw::platform {

// Whether the file system tells names apart by letter case: a "*.rws" pattern then matches only
// names that end in ".rws" exactly, and a file found as "Upper.RWS" cannot be opened as
// "Upper.rws".
constexpr Qt::CaseSensitivity fileNameCase() {
    return Qt::CaseSensitive;
}

} // namespace rw::platform

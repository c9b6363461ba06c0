#pragma once

#include <QString>

namespace rw {

// The absolute canonical path of an existing file (links resolved, "." and ".." gone); empty
// for a missing path, a folder or an empty text.
QString NormalizePath(const QString& path);

} // namespace rw

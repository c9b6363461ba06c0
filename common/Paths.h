#pragma once

#include <QString>

namespace rw {

// The absolute canonical path of an existing file (links resolved, "." and ".." gone); empty
// for a missing path, a folder or an empty text.
QString NormalizePath(const QString& path);

// Why a file named on a program's command line cannot be opened, or empty when it can be: a
// missing one is "File not found: " and the name; a folder or a device is said to be no file,
// since "not found" would send the user looking; a name with a line break is refused, as the
// recent lists could not keep it.
QString StartFileProblem(const QString& argument);

} // namespace rw

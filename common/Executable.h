#pragma once

#include <QString>

namespace rw {

// The file name of one of the programs' executables: "RWLV" here, "RWLV.exe" on Windows.
QString executableFileName(const QString& baseName);

// Where that executable lies in folder (a folder without a trailing separator).
QString executablePath(const QString& folder, const QString& baseName);

} // namespace rw

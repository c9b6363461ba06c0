#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace rw::platform {

// The system's side of a safe save: the bytes go to a locked temporary file beside the file (or,
// for a device, a named pipe or a socket, straight into it), every write and the flush to the
// disk are checked, and only a complete file replaces the old one; a link is followed to the file
// it names. 0, or the system's error number.
int ReplaceFile(const QString& path, const QByteArray& bytes,
                std::optional<QFileDevice::Permissions> permissions);

// Both paths name one existing file (through links, too).
bool IsSameFile(const QString& first, const QString& second);

} // namespace rw::platform

#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace rw {

// Writes a whole file so that a failed or interrupted write leaves the old file as it was: the
// bytes go to a temporary file beside it, every write and the flush to the disk are checked, and
// only a complete file replaces the old one. False, with the file and the system's reason in
// *error, on failure. An existing file keeps its mode unless permissions are given.
//
// Temporary files left behind by a save that was killed are removed by the next save of the
// same file (a save still running in another process is left alone).
//
// Only a regular file is replaced. A device, a named pipe or a socket (/dev/full, /dev/stdout, a
// FIFO) is written in place with every write checked, or refused with the system's reason.
bool saveFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
              std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Both paths name one existing file (through links, too).
bool isSameFile(const QString& first, const QString& second);

// The text of the error box for a failed file operation: the file and the system's reason.
QString fileErrorText(const QString& path, const QString& reason);

// The system's text for an error number ("No space left on device").
QString systemErrorText(int errorNumber);

// Creates a folder (and its parents) when it is missing. False when it cannot be made.
bool ensureFolder(const QString& path, QString* error = nullptr);

} // namespace rw

#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace rw {

// Writes a whole file so that a failed or interrupted write leaves the old file as it was.
// False, with the file and the system's reason in *error, on failure.
bool saveFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
              std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The text of the error box for a failed file operation: the file and the system's reason.
QString fileErrorText(const QString& path, const QString& reason);

// Creates a folder (and its parents) when it is missing. False when it cannot be made.
bool ensureFolder(const QString& path, QString* error = nullptr);

} // namespace rw

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rw {

// Splits bytes into lines. CR LF, LF and a lone CR each end a line; the line ends themselves are
// not kept. A last line without a line end is kept; a final line end adds no empty line.
QList<QByteArray> splitLines(const QByteArray& bytes);

// The same, each line decoded from the locale's 8-bit encoding.
QStringList decodeLines(const QByteArray& bytes);

// Reads a whole text file into lines. False, with the file and the system's reason in *error,
// when it cannot be read.
bool readTextLines(const QString& path, QStringList& lines, QString* error = nullptr);

// Whether a file is at path. Missing: nothing is there. Unreadable: the system will not tell
// (a folder on the way that may not be searched) or something other than a file is there;
// *error then holds the file and the system's reason.
enum class FilePresence { Present, Missing, Unreadable };
FilePresence filePresence(const QString& path, QString* error = nullptr);

// Joins lines in the locale's 8-bit encoding, each followed by eol.
QByteArray joinLines(const QStringList& lines, QByteArrayView eol = "\r\n");

} // namespace rw

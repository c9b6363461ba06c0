#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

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

// Joins lines as joinLines does, or nothing when one of them holds a line break (which would
// start lines of its own in the file); *refused then holds that line.
std::optional<QByteArray> joinEntryLines(const QStringList& lines, QString* refused = nullptr,
                                         QByteArrayView eol = "\r\n");

// Whether text holds a line feed or a carriage return. Such a value cannot be written into a file
// of one entry a line: read back, it would end its entry early and start entries of its own.
bool holdsLineBreak(QStringView text);

// The first of values that holds a line break, if any.
std::optional<QString> firstWithLineBreak(const QStringList& values);

// text in double quotes, its line feeds and carriage returns shown as \n and \r.
QString showLineBreaks(const QString& text);

// Why a name given to the program is refused: it holds a line break.
QString lineBreakInNameMessage(const QString& name);

// Why file was not written: value, meant for one of its lines, holds a line break.
QString lineBreakNotWrittenMessage(const QString& file, const QString& value);

} // namespace rw

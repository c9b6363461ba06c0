/*
 * Reads and writes line-based files in the local 8-bit encoding, and keeps line breaks out of
 * values stored one to a line. splitLines and decodeLines turn bytes into lines. joinEntryLines
 * refuses any entry holding a break before joinLines writes each line followed by eol.
 * filePresence tells a missing file apart from one that cannot be reached, and only the second
 * gets an error text.
 */
#include "common/TextLines.h"

#include "common/SafeSave.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace rw {

QList<QByteArray> splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // CR LF counts as one break, and a lone CR or LF as one each: "a\r\nb\rc\n" gives "a", "b"
        // and "c", while "a\n\nb" keeps an empty line between them.
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A final break adds no empty line, but text after the last break still forms one; empty bytes
    // give no lines.
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}

QStringList decodeLines(const QByteArray& bytes) {
    QStringList lines;
    const QList<QByteArray> raw = splitLines(bytes);
    lines.reserve(raw.size());
    for (const QByteArray& line : raw)
        lines.append(QString::fromLocal8Bit(line));
    return lines;
}

bool readTextLines(const QString& path, QStringList& lines, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fileErrorText(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read failure after a successful open shows in error() and not in the bytes, and lines is
    // left untouched on either failure.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = fileErrorText(path, file.errorString());
        return false;
    }
    lines = decodeLines(bytes);
    return true;
}

FilePresence filePresence(const QString& path, QString* error) {
    struct stat status {};
    int failure = 0;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        failure = errno;
    else if (S_ISDIR(status.st_mode))
        failure = EISDIR;
    if (failure == 0)
        return FilePresence::Present;
    // ENOTDIR, a path through a file such as "a.txt/b", counts as missing, just like ENOENT; any
    // other reason, such as EACCES, fills *error.
    if (failure == ENOENT || failure == ENOTDIR)
        return FilePresence::Missing;
    if (error)
        *error = fileErrorText(path, systemErrorText(failure));
    return FilePresence::Unreadable;
}

bool holdsLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

std::optional<QString> firstWithLineBreak(const QStringList& values) {
    for (const QString& value : values) {
        if (holdsLineBreak(value))
            return value;
    }
    return std::nullopt;
}

QString showLineBreaks(const QString& text) {
    QString shown = text;
    // Each break is shown as the two visible characters \n or \r, and the whole text is quoted so
    // that blanks at its ends can be seen.
    shown.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
    return u'"' + shown + u'"';
}

QString lineBreakInNameMessage(const QString& name) {
    return showLineBreaks(name) +
           QStringLiteral(" holds a line break, which presets and settings cannot keep. Rename "
                          "it, or choose another.");
}

QString lineBreakNotWrittenMessage(const QString& file, const QString& value) {
    return file + QStringLiteral(" was not written: ") + showLineBreaks(value) +
           QStringLiteral(" holds a line break, which would start lines of its own there.");
}

std::optional<QByteArray> joinEntryLines(const QStringList& lines, QString* refused,
                                         QByteArrayView eol) {
    // The first value holding a break is reported and nothing is joined, so the caller gets no
    // bytes to write.
    if (const std::optional<QString> line = firstWithLineBreak(lines)) {
        if (refused)
            *refused = *line;
        return std::nullopt;
    }
    return joinLines(lines, eol);
}

QByteArray joinLines(const QStringList& lines, QByteArrayView eol) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // Every line, the last one included, ends with eol; an empty list gives empty bytes.
        bytes.append(line.toLocal8Bit());
        bytes.append(eol);
    }
    return bytes;
}

} // namespace rw

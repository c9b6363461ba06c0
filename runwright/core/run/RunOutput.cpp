#include "runwright/core/run/RunOutput.h"

#include <QStringList>
#include <cctype>
#include <cstring>

namespace rw::run {

namespace {

constexpr char EscapeByte = 0x1b;
constexpr char Bold = 0x20;
constexpr char ColourBits = 0x1f;
// An escape sequence longer than this is no sequence a terminal knows: it is dropped, and what
// follows it shows as text, so that a stray escape cannot hide the rest of the output.
constexpr qsizetype MaxSequence = 256;

bool isContinuation(char byte) {
    return (uchar(byte) & 0xC0) == 0x80;
}

// How many bytes the UTF-8 character starting with byte takes; 1 for a byte that starts none.
int characterLength(char byte) {
    const uchar b = uchar(byte);
    if (b < 0xC2)
        return 1;
    if (b < 0xE0)
        return 2;
    if (b < 0xF0)
        return 3;
    return b < 0xF5 ? 4 : 1;
}

// The length of the character at position in bytes, as far as its bytes are there.
qsizetype characterAt(const QByteArray& bytes, qsizetype position) {
    const int length = characterLength(bytes[position]);
    qsizetype count = 1;
    while (count < length && position + count < bytes.size() &&
           isContinuation(bytes[position + count]))
        ++count;
    return count;
}

// The start of the character before position.
qsizetype characterBefore(const QByteArray& bytes, qsizetype position) {
    qsizetype start = position - 1;
    while (start > 0 && position - start < 4 && isContinuation(bytes[start]))
        --start;
    return start;
}

// A control character as its visible symbol (U+2400 to U+241F, U+2421 for DEL), in UTF-8.
QByteArray controlPicture(uchar control) {
    const char last = control == 0x7f ? char(0xA1) : char(0x80 + control);
    return QByteArray("\xE2\x90", 2) + last;
}

qsizetype held(const QByteArray& bytes) {
    return bytes.size();
}

} // namespace

RunOutput::RunOutput()
    : RunOutput(Limits{}) {
}

RunOutput::RunOutput(Limits limits)
    : m_limits(limits) {
    m_limits.lineBytes = qMax<qsizetype>(m_limits.lineBytes, 8);
}

void RunOutput::clear() {
    m_lines.clear();
    m_first = 0;
    m_keptBytes = 0;
    m_open = Line();
    m_cursor = -1;
    m_look = 0;
    m_escape = Escape::None;
    m_sequence.clear();
    m_partial.clear();
    m_partialNeed = 0;
}

QString RunOutput::LeftOutNote(qint64 bytes) {
    return QStringLiteral(" [… %1 bytes left out …] ").arg(bytes);
}

// A tool that prints fast hands over thousands of lines at once, of which only the last ones
// stay; making and dropping each of the others would cost more than reading it. The piece's line
// feeds are counted first: the lines before the last keptLines of them are skipped, and the lines
// kept so far go too, since as many newer ones follow. Only a title or link sequence (OSC) takes
// a line feed in without ending the line; a piece that may hold one is read line by line.
void RunOutput::startSkipping(QByteArrayView bytes) {
    if (m_escape == Escape::Osc || m_escape == Escape::OscEnd ||
        (m_escape == Escape::Start && bytes.startsWith(']')))
        return;
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data();
         (at = static_cast<const char*>(std::memchr(at, EscapeByte, std::size_t(end - at))));
         ++at) {
        if (at + 1 < end && at[1] == ']')
            return;
    }
    qint64 ends = 0;
    for (const char* at = bytes.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)))); ++at)
        ++ends;
    if (ends <= m_limits.keptLines)
        return;
    m_skip = ends - m_limits.keptLines;
    m_first += qint64(m_lines.size());
    m_lines.clear();
    m_keptBytes = 0;
}

void RunOutput::append(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    startSkipping(bytes);
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = bytes[i];
        const uchar b = uchar(byte);
        switch (m_escape) {
        case Escape::None:
            if (m_skip > 0) {
                // In a skipped line only its end and the escape sequences count.
                const char* at = bytes.data() + i;
                const auto* feed = static_cast<const char*>(std::memchr(at, '\n', size - i));
                const qsizetype end = feed ? feed - bytes.data() : size;
                const auto* escape = static_cast<const char*>(std::memchr(at, EscapeByte, end - i));
                if (escape) {
                    i = escape - bytes.data();
                    m_escape = Escape::Start;
                    m_sequence.clear();
                } else if (feed) {
                    i = end;
                    endLine();
                } else {
                    i = size;
                }
                continue;
            }
            if (b >= 0x20 && b != 0x7f) {
                // A run of text goes in at once.
                qsizetype end = i + 1;
                while (end < size && uchar(bytes[end]) >= 0x20 && uchar(bytes[end]) != 0x7f)
                    ++end;
                appendText(bytes.sliced(i, end - i));
                i = end - 1;
                continue;
            }
            if (byte == '\n') {
                endLine();
            } else if (byte == '\r') {
                writeAtCursor({});
                m_cursor = m_open.head.isEmpty() && !m_open.cut ? -1 : 0;
            } else if (byte == '\b') {
                backspace();
            } else if (byte == '\t') {
                appendText("\t");
            } else if (byte == EscapeByte) {
                m_escape = Escape::Start;
                m_sequence.clear();
            } else if (byte != '\a') {
                appendText(controlPicture(b));
            }
            continue;
        case Escape::Start:
            if (byte == '[') {
                m_escape = Escape::Csi;
            } else if (byte == ']') {
                m_escape = Escape::Osc;
            } else if (b >= 0x20 && b <= 0x2f) {
                m_escape = Escape::Intermediate;
            } else {
                m_escape = Escape::None;
                // A control character ends the sequence and still does what it does.
                if (b < 0x20)
                    --i;
            }
            continue;
        case Escape::Intermediate:
            if (b >= 0x20 && b <= 0x2f && m_sequence.size() < MaxSequence) {
                m_sequence.append(byte);
                continue;
            }
            m_escape = Escape::None;
            if (b < 0x20)
                --i;
            continue;
        case Escape::Csi:
            if (b >= 0x40 && b <= 0x7e) {
                m_escape = Escape::None;
                applyCsi(byte);
            } else if (b >= 0x20 && b <= 0x3f && m_sequence.size() < MaxSequence) {
                m_sequence.append(byte);
            } else {
                m_escape = Escape::None;
                if (b < 0x20 || m_sequence.size() >= MaxSequence)
                    --i;
            }
            continue;
        case Escape::Osc:
            // A title or a link: taken out up to its end (BEL, or ESC \).
            if (byte == '\a') {
                m_escape = Escape::None;
            } else if (byte == EscapeByte) {
                m_escape = Escape::OscEnd;
            } else if (m_sequence.size() < MaxSequence) {
                m_sequence.append(byte);
            } else {
                m_escape = Escape::None;
                --i;
            }
            continue;
        case Escape::OscEnd:
            m_escape = Escape::None;
            if (byte != '\\') {
                m_escape = Escape::Start;
                m_sequence.clear();
                --i;
            }
            continue;
        }
    }
    m_skip = 0;
}

// Text (no control characters) at the cursor: over what is there, or at the end of the line.
void RunOutput::appendText(QByteArrayView text) {
    qsizetype i = 0;
    // Over existing characters, one character at a time, so that a character of several bytes is
    // replaced whole.
    while (i < text.size() && (m_cursor >= 0 || m_partialNeed > 0)) {
        const char byte = text[i];
        if (m_partialNeed > 0) {
            if (isContinuation(byte)) {
                m_partial.append(byte);
                ++i;
                if (m_partial.size() == m_partialNeed)
                    writeAtCursor({});
                continue;
            }
            writeAtCursor({}); // a character cut short stays as it is
            continue;
        }
        const int length = characterLength(byte);
        if (length == 1) {
            writeAtCursor(text.sliced(i, 1));
            ++i;
        } else {
            m_partial = QByteArray(1, byte);
            m_partialNeed = length;
            ++i;
        }
    }
    if (i < text.size())
        writeAtEnd(text.sliced(i));
}

// Writes character at the cursor, or, with none given, the character gathered so far.
void RunOutput::writeAtCursor(QByteArrayView character) {
    QByteArray gathered;
    if (character.isEmpty()) {
        if (m_partial.isEmpty())
            return;
        gathered = m_partial;
        character = gathered;
        m_partial.clear();
        m_partialNeed = 0;
    }
    if (m_cursor < 0) {
        writeAtEnd(character);
        return;
    }
    Line& line = m_open;
    // On a cut line, what goes beyond its start overwrites the part left out.
    if (m_cursor >= line.head.size())
        return;
    const qsizetype old = characterAt(line.head, m_cursor);
    line.head.replace(m_cursor, old, character.toByteArray());
    line.headLooks.replace(m_cursor, old, QByteArray(character.size(), m_look));
    line.total += character.size() - old;
    line.looks = line.looks || m_look != 0;
    m_cursor += character.size();
    if (!line.cut && m_cursor >= line.head.size())
        m_cursor = -1;
    if (!line.cut && line.head.size() > m_limits.lineBytes)
        cutOpenLine();
}

void RunOutput::writeAtEnd(QByteArrayView text) {
    Line& line = m_open;
    line.total += text.size();
    line.looks = line.looks || m_look != 0;
    if (!line.cut) {
        line.head.append(text);
        line.headLooks.append(text.size(), m_look);
        if (line.head.size() > m_limits.lineBytes)
            cutOpenLine();
        return;
    }
    const qsizetype keep = m_limits.lineBytes - m_limits.lineBytes / 2;
    if (text.size() >= keep) {
        line.tail = text.last(keep).toByteArray();
        line.tailLooks = QByteArray(keep, m_look);
        return;
    }
    line.tail.append(text);
    line.tailLooks.append(text.size(), m_look);
    // Dropped in batches, so that each byte is moved a bounded number of times.
    if (line.tail.size() > 2 * keep) {
        line.tail.remove(0, line.tail.size() - keep);
        line.tailLooks.remove(0, line.tailLooks.size() - keep);
    }
}

// The open line has grown beyond the limit: its first half stays, the rest becomes its end.
void RunOutput::cutOpenLine() {
    Line& line = m_open;
    qsizetype keep = m_limits.lineBytes / 2;
    // Not in the middle of a character.
    while (keep > 0 && isContinuation(line.head[keep]))
        --keep;
    line.tail = line.head.mid(keep);
    line.tailLooks = line.headLooks.mid(keep);
    line.head.truncate(keep);
    line.headLooks.truncate(keep);
    line.cut = true;
    writeAtEnd({});
    if (m_cursor > line.head.size())
        m_cursor = line.head.size();
}

void RunOutput::backspace() {
    writeAtCursor({});
    const Line& line = m_open;
    if (m_cursor < 0) {
        // At the end of a cut line the character before is no longer known.
        if (!line.cut && !line.head.isEmpty())
            m_cursor = characterBefore(line.head, line.head.size());
    } else if (m_cursor > 0) {
        m_cursor = characterBefore(line.head, m_cursor);
    }
}

void RunOutput::endLine() {
    if (m_skip > 0) {
        --m_skip;
        ++m_first;
        m_open = Line();
        m_cursor = -1;
        m_partial.clear();
        m_partialNeed = 0;
        return;
    }
    writeAtCursor({});
    Line line = std::move(m_open);
    m_open = Line();
    m_cursor = -1;
    // Of a cut line's end only what shows is kept, so that a line takes the same room however
    // its pieces came (and the same older lines stay within the bytes kept).
    const qsizetype shownEnd = m_limits.lineBytes - m_limits.lineBytes / 2;
    if (line.cut && line.tail.size() > shownEnd) {
        line.tail = line.tail.last(shownEnd);
        if (!line.tailLooks.isEmpty())
            line.tailLooks = line.tailLooks.last(shownEnd);
    }
    if (!line.looks) {
        line.headLooks.clear();
        line.tailLooks.clear();
    }
    m_keptBytes += held(line.head) + held(line.tail) + held(line.headLooks) + held(line.tailLooks);
    m_lines.push_back(std::move(line));
    dropOldLines();
}

void RunOutput::dropOldLines() {
    while (!m_lines.empty() &&
           (qsizetype(m_lines.size()) > m_limits.keptLines || m_keptBytes > m_limits.keptBytes)) {
        const Line& line = m_lines.front();
        m_keptBytes -=
            held(line.head) + held(line.tail) + held(line.headLooks) + held(line.tailLooks);
        m_lines.pop_front();
        ++m_first;
    }
}

void RunOutput::applyCsi(char final) {
    if (final == 'm') {
        applySgr();
        return;
    }
    if (final != 'K' || (!m_sequence.isEmpty() && m_sequence != "0" && m_sequence != "2"))
        return;
    // Erase in line: to its end, or the whole line.
    writeAtCursor({});
    Line& line = m_open;
    if (m_sequence == "2") {
        line = Line();
        m_cursor = -1;
    } else if (m_cursor >= 0) {
        line.head.truncate(m_cursor);
        line.headLooks.truncate(m_cursor);
        line.tail.clear();
        line.tailLooks.clear();
        line.total = line.head.size();
        line.cut = false;
        m_cursor = -1;
    }
}

// Select graphic rendition: the 16 colours and bold; other renditions are left out.
void RunOutput::applySgr() {
    if (!m_sequence.isEmpty() && !std::isdigit(uchar(m_sequence[0])) && m_sequence[0] != ';')
        return;
    const QList<QByteArray> fields = m_sequence.split(';');
    QList<int> codes;
    for (const QByteArray& field : fields)
        codes.append(field.contains(':') ? -1 : field.toInt());
    const auto setColour = [this](int colour) {
        m_look = char((m_look & Bold) | ((colour + 1) & ColourBits));
    };
    for (qsizetype k = 0; k < codes.size(); ++k) {
        const int code = codes[k];
        if (code == 0)
            m_look = 0;
        else if (code == 1)
            m_look = char(m_look | Bold);
        else if (code == 22)
            m_look = char(m_look & ~Bold);
        else if (code >= 30 && code <= 37)
            setColour(code - 30);
        else if (code >= 90 && code <= 97)
            setColour(code - 90 + 8);
        else if (code == 39)
            setColour(-1);
        else if ((code == 38 || code == 48) && k + 1 < codes.size()) {
            // 256 colours (5;n) and true colours (2;r;g;b): the first 16 are the usual ones.
            if (codes[k + 1] == 5) {
                if (code == 38 && k + 2 < codes.size())
                    setColour(codes[k + 2] >= 0 && codes[k + 2] < 16 ? codes[k + 2] : -1);
                k += 2;
            } else if (codes[k + 1] == 2) {
                if (code == 38)
                    setColour(-1);
                k += 4;
            }
        }
    }
}

OutputLine RunOutput::line(qint64 number) const {
    if (number < m_first || number >= lineCount())
        return {};
    return shown(m_lines[std::size_t(number - m_first)]);
}

OutputLine RunOutput::openLine() const {
    // A character still arriving shows once it is whole.
    return shown(m_open);
}

qsizetype RunOutput::keptBytes() const {
    return m_keptBytes + held(m_open.head) + held(m_open.tail) + held(m_open.headLooks) +
           held(m_open.tailLooks);
}

OutputLine RunOutput::shown(const Line& line) const {
    OutputLine out;
    const auto add = [&out](const QByteArray& bytes, const QByteArray& looks, qsizetype from) {
        qsizetype i = from;
        while (i < bytes.size()) {
            const char look = looks.isEmpty() ? char(0) : looks[i];
            qsizetype end = looks.isEmpty() ? bytes.size() : i + 1;
            while (end < bytes.size() && looks[end] == look)
                ++end;
            // Bytes that are no UTF-8 show as the replacement character; the separators that
            // would break the line in a text view as the symbol for a new line.
            QString text = QString::fromUtf8(bytes.sliced(i, end - i));
            for (QChar& c : text) {
                if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    c = QChar(0x2424);
            }
            if (look != 0)
                out.spans.append({int(out.text.size()), int(text.size()), (look & ColourBits) - 1,
                                  (look & Bold) != 0, false});
            out.text += text;
            i = end;
        }
    };
    add(line.head, line.headLooks, 0);
    if (!line.cut)
        return out;
    // The last half of the limit, from the start of a character.
    qsizetype from =
        qMax<qsizetype>(0, line.tail.size() - (m_limits.lineBytes - m_limits.lineBytes / 2));
    for (int k = 0; k < 3 && from < line.tail.size() && isContinuation(line.tail[from]); ++k)
        ++from;
    const QString note = LeftOutNote(line.total - line.head.size() - (line.tail.size() - from));
    out.spans.append({int(out.text.size()), int(note.size()), -1, false, true});
    out.text += note;
    add(line.tail, line.tailLooks, from);
    return out;
}

} // namespace rw::run

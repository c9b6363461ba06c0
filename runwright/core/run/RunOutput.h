#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <deque>

namespace rw::run {

// A stretch of a shown line with a look of its own.
struct OutputSpan {
    int start = 0;
    int length = 0;
    int colour = -1; // one of the 16 terminal colours (0 black .. 7 white, 8 to 15 bright); -1
                     // the default
    bool bold = false;
    bool note = false; // words of the program's own: where a long line was cut
    bool operator==(const OutputSpan&) const = default;
};

// One line as the run panel shows it; spans only where the look is not the default.
struct OutputLine {
    QString text;
    QList<OutputSpan> spans;
};

// What a run prints, read as a terminal would show it, kept for the run panel in bounded room.
//
// Bytes go in as they come, in pieces of any size; each byte is looked at once, so the cost grows
// with the output and no more. A carriage return takes the line back to its start and what
// follows overwrites it, as progress counters expect; a backspace steps back one character.
// The common colour codes (SGR: the 16 colours, bold, reset) give the text its colours; every
// other escape sequence is taken out. Other control characters show as visible symbols, and
// bytes that are no UTF-8 as the replacement character: nothing a tool prints reaches the view
// as a command.
//
// A line longer than the line limit keeps its start and its end, with the number of bytes left
// out between them. Of the ended lines only the last ones are kept, within a number of lines and
// of bytes; the tool's whole output goes wherever the script sends it, never through here.
class RunOutput {
public:
    struct Limits {
        qsizetype lineBytes = 4096;    // a longer line is shown cut, half its start, half its end
        qsizetype keptLines = 5000;    // ended lines kept
        qsizetype keptBytes = 1 << 20; // bytes of ended lines kept
    };

    RunOutput();
    explicit RunOutput(Limits limits);

    void clear();
    void append(QByteArrayView bytes);

    // Ended lines are numbered from 0 in the order they came: there have been lineCount(), and
    // those from firstKept() on are still here.
    qint64 lineCount() const { return m_first + qint64(m_lines.size()); }
    qint64 firstKept() const { return m_first; }
    OutputLine line(qint64 number) const;
    // The line being written, as it shows now; empty after a line feed.
    OutputLine openLine() const;
    // The bytes held for the kept lines and the open one; bounded by the limits.
    qsizetype keptBytes() const;

    // The note that stands for bytes a cut line leaves out.
    static QString LeftOutNote(qint64 bytes);

private:
    enum class Escape { None, Start, Intermediate, Csi, Osc, OscEnd };

    // A line: its start (head), and once it is too long its end (tail), with what lies between
    // them counted. Each byte has a look: bits 0-4 the colour plus one (0 the default), bit 5 bold.
    struct Line {
        QByteArray head;
        QByteArray headLooks;
        QByteArray tail;
        QByteArray tailLooks;
        qint64 total = 0; // bytes written at the line's end, cut ones included
        bool cut = false;
        bool looks = false; // some byte has a look other than the default
        qsizetype size() const { return head.size() + tail.size(); }
    };

    void appendText(QByteArrayView text);
    void writeAtCursor(QByteArrayView character);
    void writeAtEnd(QByteArrayView text);
    void cutOpenLine();
    void endLine();
    void backspace();
    void applyCsi(char final);
    void applySgr();
    void dropOldLines();
    void startSkipping(QByteArrayView bytes);
    OutputLine shown(const Line& line) const;

    Limits m_limits;
    std::deque<Line> m_lines;
    qint64 m_first = 0;
    qsizetype m_keptBytes = 0;
    // Lines still to end in the piece being read that later lines of the same piece push out:
    // they are read for what they change (the look, an escape sequence), not kept.
    qint64 m_skip = 0;

    Line m_open;
    qsizetype m_cursor = -1; // where the next character goes in the open line's head; -1 its end
    char m_look = 0;

    Escape m_escape = Escape::None;
    QByteArray m_sequence; // the parameters of the escape sequence being read
    QByteArray m_partial;  // the first bytes of a character written over another
    qsizetype m_partialNeed = 0;
};

} // namespace rw::run

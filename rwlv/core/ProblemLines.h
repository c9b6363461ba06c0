#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace rwlv {

enum class TProblem : quint8 { None, Warning, Error };

// What a line of a log reports, from the forms that compilers and tools print:
// - errors: "error:" in any letter case (so also "fatal error:", "file:1:2: error:", "Error:",
//   Python's "ValueError:"), "ERROR" as a word, a Python "Traceback", make's "*** ... Error",
//   ImageMagick's "@ error/", the linker's "undefined reference to" and "multiple definition of";
// - warnings: "warning:" in any letter case (also Python's "DeprecationWarning:"), "WARN" or
//   "WARNING" as a word, ImageMagick's "@ warning/".
// An error wins over a warning on the same line. line holds the line's bytes without its line end.
TProblem classifyLine(QByteArrayView line);

// "N errors, M warnings", with the singular for one.
QString problemCountText(qsizetype errors, qsizetype warnings);

// Told of every complete line a TProblemScanner reads, with what the line reports.
class TLineListener {
public:
    virtual void completeLine(QByteArrayView line, qsizetype number, TProblem problem) = 0;

protected:
    ~TLineListener() = default;
};

struct TProblemLine {
    qsizetype line = 0; // from 0, as the editor counts lines (CR LF, LF and a lone CR end one)
    TProblem problem = TProblem::None;
};

// Finds the problem lines of a document whose bytes arrive in pieces; a piece may end anywhere,
// also inside a CR LF. The last line counts as soon as it has bytes, and is looked at again
// when more of it arrives.
class TProblemScanner {
public:
    void feed(QByteArrayView bytes);

    // The problem lines so far, in line order (the last line included).
    std::vector<TProblemLine> lines() const;
    qsizetype errors() const;
    qsizetype warnings() const;
    // The nearest problem line after (before) line, or -1; the search does not wrap around.
    qsizetype next(qsizetype line) const;
    qsizetype previous(qsizetype line) const;

    // Each complete line is handed on to listener as well (none when null); the listener must
    // outlive the scanner or be taken away first.
    void setListener(TLineListener* listener) { m_listener = listener; }
    // The last line while it has no line end yet, and its number.
    QByteArrayView partialLine() const { return m_partial; }
    qsizetype partialLineNumber() const { return m_line; }

private:
    void endLine(QByteArrayView line);
    TProblem lastLineProblem() const;

    // Lines with their line end that report a problem: the line number times two, plus one for
    // an error; four bytes a line keep a big log full of problems small.
    std::vector<quint32> m_complete;
    qsizetype m_errors = 0;
    qsizetype m_warnings = 0;
    qsizetype m_line = 0;   // the number of the line being read
    QByteArray m_partial;   // its bytes so far
    bool m_afterCr = false; // the last byte was a CR: an LF now belongs to it
    TLineListener* m_listener = nullptr;
};

} // namespace rwlv

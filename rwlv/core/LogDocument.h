#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace rwlv {

enum class LineEnd { CrLf, Lf, Cr };

// The bytes of a line end.
QByteArrayView lineEndBytes(LineEnd lineEnd);

// What a new document uses: the system's own line end, LF.
LineEnd platformLineEnd();

// The three bytes a UTF-8 file may begin with.
QByteArrayView utf8Bom();

// How the bytes of a log are shown and how typed text joins them. The document itself holds the
// file's bytes unchanged; a byte order mark is kept aside so that it neither shows nor counts as
// a character, and is written back in front.
struct TLogFormat {
    bool utf8 = true;
    bool bom = false;
    LineEnd lineEnd = platformLineEnd();

    friend bool operator==(const TLogFormat&, const TLogFormat&) = default;
};

// Checks UTF-8 strictly (no overlong forms, no surrogates, nothing above U+10FFFF) over bytes
// that arrive in pieces; a sequence may be split between two pieces.
class TUtf8Validator {
public:
    void feed(QByteArrayView bytes);
    // True when every byte so far was valid and no sequence is left unfinished.
    bool finish() const { return m_valid && m_pending == 0; }
    // True while no byte so far was invalid; a sequence may still be unfinished.
    bool valid() const { return m_valid; }

private:
    bool m_valid = true;
    int m_pending = 0;         // continuation bytes still expected
    unsigned char m_lower = 0; // allowed range of the next continuation byte
    unsigned char m_upper = 0;
};

// Counts CR LF, lone LF and lone CR over bytes that arrive in pieces; a CR LF may be split.
class TLineEndCounter {
public:
    void feed(QByteArrayView bytes);
    qsizetype count(LineEnd lineEnd) const;
    // The most frequent line end; on a tie the fallback when it is among the most frequent,
    // otherwise the first of CR LF, LF, CR. Without any line end: the fallback.
    LineEnd mostCommon(LineEnd fallback) const;

private:
    std::array<qsizetype, 3> m_counts{};
    bool m_pendingCr = false;
};

// Receives the document's bytes piece by piece; false stops the reading.
using TByteSink = std::function<bool(QByteArrayView)>;

// Looks at a file's bytes as they are read, hands the document's part of them on and works out
// the format. A leading byte order mark is held back; it goes into the document after all only
// when the file then proves not to be UTF-8.
class TLogScanner {
public:
    // False when the sink refused a piece.
    bool feed(QByteArrayView bytes, const TByteSink& sink);
    // Hands on what is still held back and gives the format. *leading receives the bytes that
    // belong in front of everything handed on so far (a byte order mark of a file that is not
    // UTF-8), usually none.
    TLogFormat finish(const TByteSink& sink, QByteArray* leading, bool* sinkAccepted = nullptr);
    // What is known before the end: whether the file began with a byte order mark (held back,
    // not handed on), and whether every byte so far can still be UTF-8.
    bool bom() const { return m_bom; }
    bool utf8SoFar() const { return m_utf8.valid(); }

private:
    QByteArray m_head; // the first bytes, until it is known whether they are a byte order mark
    bool m_headDone = false;
    bool m_bom = false;
    TUtf8Validator m_utf8;
    TLineEndCounter m_lineEnds;

    bool pass(QByteArrayView bytes, const TByteSink& sink);
};

// A line of a text, by where it starts and its length in bytes (its line end not counted).
struct TLineSpan {
    qsizetype start = -1; // -1: no such line
    qsizetype length = 0;
};

// The first line of text longer than limit bytes; its line ends are CR LF, LF and CR, as in the
// document.
TLineSpan firstLineLongerThan(QByteArrayView text, qsizetype limit);

// A whole file's bytes split into what the document holds and its format.
struct TLogBytes {
    QByteArray text;
    TLogFormat format;
};
TLogBytes scanLog(const QByteArray& fileBytes);

// The bytes to write for a document holding text in the given format.
QByteArray fileBytes(QByteArrayView text, const TLogFormat& format);

// Reads the file at path in pieces, hands the document's bytes to sink in order and gives the
// format (*leading as with TLogScanner::finish). On a failure (the file is missing or cannot be
// read, or the sink refuses a piece) the result is empty and *error names the file and the
// reason; the sink may then have received part of the file.
std::optional<TLogFormat> readLogFile(const QString& path, const TByteSink& sink,
                                      QByteArray* leading, QString* error);

} // namespace rwlv

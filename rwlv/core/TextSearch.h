#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rwlv {

struct TSearchOptions {
    bool wholeWord = false;
    bool matchCase = false;
    // The needle is a regular expression (searched for by TRegexSearch).
    bool regularExpression = false;
};

// A match in the document's bytes: where it starts and how many bytes it covers.
struct TTextMatch {
    qsizetype position = 0;
    qsizetype length = 0;

    friend bool operator==(const TTextMatch&, const TTextMatch&) = default;
};

// Finds the first match of needle in text that starts at or after from. text holds the
// document's bytes, UTF-8 when utf8 is set and one byte per character otherwise; positions are
// byte positions in text. The bytes before from still count for the whole-word test.
// Without matchCase letters are compared by their simple case folding; with wholeWord a match
// must be neither preceded nor followed by a letter, digit or underscore. An empty needle, or
// one with characters the document cannot hold, matches nothing.
std::optional<TTextMatch> findText(QByteArrayView text, qsizetype from, const QString& needle,
                                   const TSearchOptions& options, bool utf8);

// A search text prepared once for many forward searches in documents of one kind (UTF-8 or
// one byte per character): what findText does, without preparing the needle each time.
class TTextFinder {
public:
    TTextFinder(const QString& needle, const TSearchOptions& options, bool utf8);
    ~TTextFinder();
    TTextFinder(const TTextFinder&) = delete;
    TTextFinder& operator=(const TTextFinder&) = delete;

    bool utf8() const { return m_utf8; }
    // As findText with the needle, the options and the kind of document given at the start.
    std::optional<TTextMatch> find(QByteArrayView text, qsizetype from) const;

private:
    struct TPrepared;
    std::unique_ptr<TPrepared> m_prepared; // none for a needle that matches nothing
    TSearchOptions m_options;
    bool m_utf8;
};

// The number of line ends (LF, CR LF or a CR alone; a CR LF counts once) that start in text
// from from up to to. A CR just before to counts unless an LF follows it in text; a CR at the
// end of text counts. Many bytes at a time, on the path the searches take.
qsizetype countLineEnds(QByteArrayView text, qsizetype from, qsizetype to);

// The same towards the start of the text: the last match that starts before before.
std::optional<TTextMatch> findTextBackward(QByteArrayView text, qsizetype before,
                                           const QString& needle, const TSearchOptions& options,
                                           bool utf8);

// The matches Replace All replaces: each search starts right after the text put in for the
// previous match, so a match never overlaps another, and a whole-word match looks at the
// replacement in front of it, not at the bytes it replaced. replacement holds the bytes put in.
std::vector<TTextMatch> replaceAllMatches(QByteArrayView text, const QString& needle,
                                          QByteArrayView replacement, const TSearchOptions& options,
                                          bool utf8);

// The size of text once every match is replaced.
qsizetype replacedSize(QByteArrayView text, const std::vector<TTextMatch>& matches,
                       QByteArrayView replacement);

// Hands text with every match replaced to sink, in order and in pieces; false when the sink
// refused one.
bool writeReplaced(QByteArrayView text, const std::vector<TTextMatch>& matches,
                   QByteArrayView replacement, const std::function<bool(QByteArrayView)>& sink);

// The same with each match's own replacement: replacementOf(i) is put in for matches[i].
bool writeReplacedEach(QByteArrayView text, const std::vector<TTextMatch>& matches,
                       const std::function<QByteArrayView(std::size_t)>& replacementOf,
                       const std::function<bool(QByteArrayView)>& sink);

// The position of the character after the one that starts at position.
qsizetype nextCharacter(QByteArrayView text, qsizetype position, bool utf8);

// The character that starts at position and its length in bytes; a byte that starts no valid
// UTF-8 sequence is U+FFFD of one byte.
std::pair<char32_t, qsizetype> decodeCharacter(QByteArrayView text, qsizetype position, bool utf8);

// The number of characters in text.
qsizetype characterCount(QByteArrayView text, bool utf8);

// The ways a forward search looks for where a match may start: many bytes at a time with the
// processor's vector instructions, or one byte at a time. The search takes the widest the
// processor has; tests and measurements force a narrower one to check each against the others.
enum class TScanPath { Widest, Plain, Sse2, Avx2 };

// Whether this build on this processor can run path (Widest always can).
bool scanPathAvailable(TScanPath path);

// Makes every search of the calling thread use path from now on, until TScanPath::Widest is
// set again; a path the processor lacks is not taken (false).
bool forceScanPath(TScanPath path);

} // namespace rwlv

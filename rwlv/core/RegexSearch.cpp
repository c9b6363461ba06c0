#include "rwlv/core/RegexSearch.h"

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>

namespace rwlv {

// One line of the document as the expression sees it: its characters, and for each UTF-16
// unit (and one past the last) the byte position in the document where it starts.
struct TRegexSearch::Line {
    QString text;
    // For each UTF-16 unit (and one past the last) the byte position in the document where its
    // character starts; empty when every character is one byte, as in most logs.
    std::vector<qsizetype> bytePosition;
    qsizetype start = 0; // the line's first byte in the document
    qsizetype end = 0;   // past its last byte, before the line end

    Line(QByteArrayView document, qsizetype lineStart, qsizetype lineEnd, bool utf8)
        : start(lineStart)
        , end(lineEnd) {
        const QByteArrayView bytes = document.sliced(start, end - start);
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!utf8 || ascii) {
            text = QString::fromLatin1(bytes);
            return;
        }
        text.reserve(bytes.size());
        bytePosition.reserve(std::size_t(bytes.size()) + 1);
        for (qsizetype i = start; i < end;) {
            const auto [codePoint, length] = decodeCharacter(document, i, utf8);
            if (codePoint < 0x10000) {
                text += QChar(char16_t(codePoint));
                bytePosition.push_back(i);
            } else {
                text += QChar(QChar::highSurrogate(codePoint));
                text += QChar(QChar::lowSurrogate(codePoint));
                bytePosition.push_back(i);
                bytePosition.push_back(i);
            }
            i += length;
        }
        bytePosition.push_back(end);
    }

    qsizetype byteAt(qsizetype offset) const {
        return bytePosition.empty() ? start + offset : bytePosition[std::size_t(offset)];
    }

    // The UTF-16 offset of the character at byte position (or the first one after it).
    qsizetype offsetOf(qsizetype position) const {
        if (bytePosition.empty())
            return std::clamp<qsizetype>(position - start, 0, end - start);
        const auto it = std::lower_bound(bytePosition.begin(), bytePosition.end(), position);
        return it - bytePosition.begin();
    }

    TTextMatch bytesOf(const QRegularExpressionMatch& m) const {
        const qsizetype from = byteAt(m.capturedStart());
        return {from, byteAt(m.capturedEnd()) - from};
    }
};

namespace {

QRegularExpression compile(const QString& pattern, const TSearchOptions& options) {
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    // A whole word is neither preceded nor followed by a letter, digit or underscore; the
    // group keeps the pattern's alternatives inside that test and numbers no capture.
    const QString wrapped =
        options.wholeWord ? QStringLiteral("(?<![\\w])(?:") + pattern + QStringLiteral(")(?![\\w])")
                          : pattern;
    return QRegularExpression(wrapped, flags);
}

// Lines end with LF, CR LF or a CR alone, as the editor shows them.
bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Where the line that holds position starts.
qsizetype lineStartOf(QByteArrayView text, qsizetype position) {
    for (qsizetype i = std::min(position, text.size()); i > 0; --i) {
        if (isLineEnd(text[i - 1]))
            return i;
    }
    return 0;
}

// Where the line that starts at start ends: at its line end, or at the end of the text.
qsizetype lineEndOf(QByteArrayView text, qsizetype start) {
    const auto* begin = text.data() + start;
    const auto* end = std::find_if(begin, text.data() + text.size(), isLineEnd);
    return start + (end - begin);
}

// Where the next line starts after the line end at end.
qsizetype nextLineStart(QByteArrayView text, qsizetype end) {
    return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// Where the line before the one that starts at start starts (start > 0).
qsizetype previousLineStart(QByteArrayView text, qsizetype start) {
    qsizetype end = start - 1;
    if (end > 0 && text[end] == '\n' && text[end - 1] == '\r')
        --end;
    return lineStartOf(text, end);
}

QByteArray encoded(const QString& text, bool utf8) {
    return utf8 ? text.toUtf8() : text.toLatin1();
}

} // namespace

namespace {

qint64 wallClock() {
    static const QElapsedTimer since = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return since.nsecsElapsed();
}

qint64 processorClock() {
    return qint64(double(std::clock()) * (1e9 / double(CLOCKS_PER_SEC)));
}

} // namespace

TRegexSearch::TRegexSearch(const QString& pattern, const TSearchOptions& options)
    : m_expression(compile(pattern, options))
    , m_wall(wallClock)
    , m_processor(processorClock) {
    resetExcess();
}

QString TRegexSearch::error() const {
    if (m_expression.isValid())
        return {};
    return QStringLiteral("The regular expression is not valid: %1 (at character %2).")
        .arg(m_expression.errorString())
        .arg(m_expression.patternErrorOffset() + 1);
}

QString TRegexSearch::stoppedMessage() {
    return QStringLiteral("The search was stopped: the regular expression takes too long to "
                          "match (it tries too many ways). Make its repetitions less nested.");
}

template <typename Each>
bool TRegexSearch::matchLine(const Line& line, qsizetype offset, Each each) {
    const qint64 started = m_wall();
    QRegularExpressionMatchIterator it = m_expression.globalMatch(line.text, offset);
    bool going = true;
    while (going && it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() > 0)
            going = each(m);
    }
    // An allowance of 2 ms and 20 ns a character is far beyond what a linear scan needs.
    const qint64 allowance = 2000000 + 20 * line.text.size();
    m_excessNs += std::max<qint64>(0, m_wall() - started - allowance);
    return m_excessNs < m_stopAfterNs || withinLimit();
}

void TRegexSearch::setClocks(TClock wall, TClock processor) {
    m_wall = wall;
    m_processor = processor;
    resetExcess();
}

void TRegexSearch::resetExcess() {
    m_excessNs = 0;
    m_wallMark = m_wall();
    m_processorMark = m_processor();
}

bool TRegexSearch::withinLimit() {
    const qint64 wall = m_wall();
    const qint64 processor = m_processor();
    const qint64 notRunning =
        std::max<qint64>(0, (wall - m_wallMark) - (processor - m_processorMark));
    m_excessNs = std::max<qint64>(0, m_excessNs - notRunning);
    m_wallMark = wall;
    m_processorMark = processor;
    return m_excessNs < m_stopAfterNs;
}

TRegexFind TRegexSearch::find(QByteArrayView text, qsizetype from, bool utf8) {
    resetExcess();
    return findContinuing(text, from, utf8);
}

TRegexFind TRegexSearch::findContinuing(QByteArrayView text, qsizetype from, bool utf8) {
    TRegexFind result;
    if (!isValid()) {
        result.problem = TRegexProblem::Invalid;
        return result;
    }
    from = std::max<qsizetype>(from, 0);
    for (qsizetype start = lineStartOf(text, from); start <= text.size();) {
        const qsizetype end = lineEndOf(text, start);
        const Line line(text, start, end, utf8);
        const bool going = matchLine(line, from > start ? line.offsetOf(from) : 0,
                                     [&](const QRegularExpressionMatch& m) {
                                         result.match = line.bytesOf(m);
                                         return false;
                                     });
        if (result.match)
            return result;
        if (!going) {
            result.problem = TRegexProblem::Stopped;
            return result;
        }
        if (end >= text.size())
            break;
        start = nextLineStart(text, end);
    }
    return result;
}

TRegexFind TRegexSearch::findInLine(QByteArrayView text, qsizetype lineStart, bool utf8) {
    TRegexFind result;
    if (!isValid()) {
        result.problem = TRegexProblem::Invalid;
        return result;
    }
    const Line line(text, lineStart, lineEndOf(text, lineStart), utf8);
    const bool going = matchLine(line, 0, [&](const QRegularExpressionMatch& m) {
        result.match = line.bytesOf(m);
        return false;
    });
    if (!result.match && !going)
        result.problem = TRegexProblem::Stopped;
    return result;
}

namespace {

bool isAsciiAlphanumeric(QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber());
}

// Where the group that opens at open ends (past its ")"), or -1 when it does not.
qsizetype skipGroup(const QString& pattern, qsizetype open);

// Where the class that opens at open ("[") ends (past its "]"), or -1 when it does not.
qsizetype skipClass(const QString& pattern, qsizetype open) {
    qsizetype i = open + 1;
    if (i < pattern.size() && pattern[i] == u'^')
        ++i;
    // A "]" right at the start is one of the class's characters.
    if (i < pattern.size() && pattern[i] == u']')
        ++i;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            i += 2;
        } else if (c == u'[' && i + 1 < pattern.size() && pattern[i + 1] == u':') {
            // A POSIX class such as [:alpha:] inside the class.
            const qsizetype end = pattern.indexOf(QStringLiteral(":]"), i + 2);
            if (end < 0)
                return -1;
            i = end + 2;
        } else if (c == u']') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return -1;
}

qsizetype skipGroup(const QString& pattern, qsizetype open) {
    qsizetype i = open + 1;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            i += 2;
        } else if (c == u'[') {
            i = skipClass(pattern, i);
            if (i < 0)
                return -1;
        } else if (c == u'(') {
            i = skipGroup(pattern, i);
            if (i < 0)
                return -1;
        } else if (c == u')') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return -1;
}

} // namespace

QStringList requiredLiterals(const QString& pattern) {
    // Inside a quoted run or after options set in the pattern its characters may not mean
    // what they seem to mean here; verbs at its start change what a line end is.
    if (pattern.contains(QStringLiteral("\\Q")) || pattern.contains(QStringLiteral("\\E")) ||
        pattern.contains(QStringLiteral("(*")))
        return {};
    for (qsizetype at = pattern.indexOf(QStringLiteral("(?")); at >= 0;
         at = pattern.indexOf(QStringLiteral("(?"), at + 2)) {
        // Groups that number nothing, look around or are named leave every option as it is.
        const QStringView rest = QStringView(pattern).sliced(at + 2);
        static const char* const plain[] = {":", "=", "!", "<=", "<!", "<", "P<", "'", ">", "|"};
        const bool keepsOptions =
            std::any_of(std::begin(plain), std::end(plain),
                        [&](const char* s) { return rest.startsWith(QLatin1StringView(s)); });
        if (!keepsOptions)
            return {};
    }
    QStringList runs;
    QString run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            runs.append(run);
        run.clear();
    };
    // Whether the last thing read was a plain character, the last of run.
    bool lastIsCharacter = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const bool repeat = c == u'?' || c == u'*' || c == u'+' || c == u'{';
        if (repeat) {
            // A repetition that may leave the last character out takes it from the run;
            // "+" keeps it (it comes at least once) but nothing after it follows it at once.
            if (c != u'+' && lastIsCharacter)
                run.chop(1);
            endRun();
            lastIsCharacter = false;
            if (c == u'{') {
                // A count, or (when it is none) characters of their own that are left out, as
                // newer versions of the library read more forms as counts.
                const qsizetype close = pattern.indexOf(u'}', i);
                i = close > i ? close + 1 : i + 1;
            } else {
                ++i;
            }
            // A lazy or possessive repetition: "+?", "*+" and the like.
            if (i < pattern.size() && (pattern[i] == u'?' || pattern[i] == u'+'))
                ++i;
            continue;
        }
        if (c == u'|' || c == u')')
            return {}; // alternatives at the top: no text is sure
        lastIsCharacter = false;
        if (c == u'(' || c == u'[') {
            endRun();
            i = c == u'(' ? skipGroup(pattern, i) : skipClass(pattern, i);
            if (i < 0)
                return {};
            continue;
        }
        if (c == u'\\') {
            if (i + 1 >= pattern.size())
                return {};
            const QChar escaped = pattern[i + 1];
            i += 2;
            if (isAsciiAlphanumeric(escaped)) {
                // A class (\d), an assertion (\b), a character by its code (\x41) or a
                // back reference: none is a plain character. What follows a code, a property
                // or a reference may be its argument and is left out.
                endRun();
                if (escaped == u'c') {
                    ++i;
                } else if (escaped.isDigit()) {
                    while (i < pattern.size() && pattern[i].isDigit())
                        ++i;
                } else if (QStringView(u"xoNpPgk").contains(escaped)) {
                    while (i < pattern.size() && (isAsciiAlphanumeric(pattern[i]) ||
                                                  QStringView(u"_{}<>'+-").contains(pattern[i])))
                        ++i;
                }
                continue;
            }
            if (escaped.unicode() >= 0x80 || escaped.unicode() < 0x20) {
                endRun();
                continue;
            }
            run += escaped;
            lastIsCharacter = true;
            continue;
        }
        ++i;
        if (c == u'.' || c == u'^' || c == u'$' || c.unicode() >= 0x80 || c.unicode() < 0x20) {
            endRun();
            continue;
        }
        run += c;
        lastIsCharacter = true;
    }
    endRun();
    return runs;
}

TRegexFind TRegexSearch::findBackward(QByteArrayView text, qsizetype before, bool utf8) {
    TRegexFind result;
    if (!isValid()) {
        result.problem = TRegexProblem::Invalid;
        return result;
    }
    resetExcess();
    before = std::min(before, text.size());
    if (before <= 0)
        return result;
    for (qsizetype start = lineStartOf(text, before - 1);;) {
        const Line line(text, start, lineEndOf(text, start), utf8);
        const bool going = matchLine(line, 0, [&](const QRegularExpressionMatch& m) {
            const TTextMatch match = line.bytesOf(m);
            if (match.position >= before)
                return false;
            result.match = match;
            return true;
        });
        if (result.match)
            return result;
        if (!going) {
            result.problem = TRegexProblem::Stopped;
            return result;
        }
        if (start == 0)
            break;
        start = previousLineStart(text, start);
    }
    return result;
}

TRegexProblem TRegexSearch::replaceAll(QByteArrayView text, const QString& replacement, bool utf8,
                                       std::vector<TRegexReplacement>& replacements) {
    if (!isValid())
        return TRegexProblem::Invalid;
    resetExcess();
    for (qsizetype start = 0; start <= text.size();) {
        const qsizetype end = lineEndOf(text, start);
        const Line line(text, start, end, utf8);
        const bool going = matchLine(line, 0, [&](const QRegularExpressionMatch& m) {
            replacements.push_back(
                {line.bytesOf(m), encoded(expandReplacement(replacement, m), utf8)});
            return true;
        });
        if (!going)
            return TRegexProblem::Stopped;
        if (end >= text.size())
            break;
        start = nextLineStart(text, end);
    }
    return TRegexProblem::None;
}

std::optional<QByteArray> TRegexSearch::replacementAt(QByteArrayView text, qsizetype position,
                                                      qsizetype length, const QString& replacement,
                                                      bool utf8) {
    if (!isValid() || position < 0 || position + length > text.size())
        return std::nullopt;
    const qsizetype start = lineStartOf(text, position);
    const Line line(text, start, lineEndOf(text, start), utf8);
    const QRegularExpressionMatch m =
        m_expression.match(line.text, line.offsetOf(position), QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || line.bytesOf(m) != TTextMatch{position, length})
        return std::nullopt;
    return encoded(expandReplacement(replacement, m), utf8);
}

QString expandReplacement(const QString& replacement, const QRegularExpressionMatch& match) {
    QString result;
    result.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c == u'\\' && i + 1 < replacement.size()) {
            const QChar next = replacement[i + 1];
            if (next.isDigit() && next.unicode() < 0x80) {
                result += match.captured(next.unicode() - u'0');
                ++i;
                continue;
            }
            if (next == u'\\') {
                result += u'\\';
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace rwlv

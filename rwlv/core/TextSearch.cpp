#include "rwlv/core/TextSearch.h"

#include <QChar>
#include <QList>
#include <QtAlgorithms>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace rwlv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    qsizetype length;
};

unsigned char byteAt(QByteArrayView text, qsizetype i) {
    return static_cast<unsigned char>(text[i]);
}

// The character that starts at i. Bytes that form no valid sequence count one each.
Decoded decodeAt(QByteArrayView text, qsizetype i, bool utf8) {
    const unsigned char lead = byteAt(text, i);
    if (!utf8 || lead < 0x80)
        return {lead, 1};
    qsizetype length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {kReplacement, 1};
    }
    if (i + length > text.size())
        return {kReplacement, 1};
    for (qsizetype k = 1; k < length; ++k) {
        const unsigned char c = byteAt(text, i + k);
        if ((c & 0xC0) != 0x80)
            return {kReplacement, 1};
        value = (value << 6) | (c & 0x3F);
    }
    return {value, length};
}

// The character that ends just before i.
char32_t decodeBefore(QByteArrayView text, qsizetype i, bool utf8) {
    qsizetype start = i - 1;
    if (utf8) {
        while (start > 0 && i - start < 4 && (byteAt(text, start) & 0xC0) == 0x80)
            --start;
        const Decoded d = decodeAt(text, start, utf8);
        if (start + d.length != i)
            return kReplacement;
        return d.codePoint;
    }
    return byteAt(text, start);
}

char32_t fold(char32_t c) {
    return c < 0x80 ? ((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c);
}

bool isWordCharacter(char32_t c) {
    return c == U'_' || QChar::isLetterOrNumber(c);
}

bool isWholeWord(QByteArrayView text, qsizetype position, qsizetype length, bool utf8) {
    if (position > 0 && isWordCharacter(decodeBefore(text, position, utf8)))
        return false;
    const qsizetype end = position + length;
    return end >= text.size() || !isWordCharacter(decodeAt(text, end, utf8).codePoint);
}

// The length in bytes of the text at position whose characters fold to needle, if any.
std::optional<qsizetype> foldedMatchAt(QByteArrayView text, qsizetype position,
                                       const std::vector<char32_t>& needle, bool utf8) {
    qsizetype i = position;
    for (const char32_t wanted : needle) {
        if (i >= text.size())
            return std::nullopt;
        const Decoded d = decodeAt(text, i, utf8);
        if (fold(d.codePoint) != wanted)
            return std::nullopt;
        i += d.length;
    }
    return i - position;
}

} // namespace

qsizetype nextCharacter(QByteArrayView text, qsizetype position, bool utf8) {
    qsizetype next = position + 1;
    if (utf8) {
        while (next < text.size() && (byteAt(text, next) & 0xC0) == 0x80)
            ++next;
    }
    return next;
}

std::pair<char32_t, qsizetype> decodeCharacter(QByteArrayView text, qsizetype position, bool utf8) {
    const Decoded d = decodeAt(text, position, utf8);
    return {d.codePoint, d.length};
}

qsizetype characterCount(QByteArrayView text, bool utf8) {
    if (!utf8)
        return text.size();
    qsizetype count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

namespace {

// Bytes the quick look for a match's start accepts at one place: up to two given ones, and with
// high every byte from 0x80 on.
struct TByteSet {
    std::array<unsigned char, 2> bytes{};
    int count = 0;
    bool high = false;

    bool contains(unsigned char b) const {
        return (count > 0 && b == bytes[0]) || (count > 1 && b == bytes[1]) || (high && b >= 0x80);
    }
};

// A search text prepared for one document.
struct TNeedle {
    QByteArray bytes;                  // with match case
    std::vector<char32_t> folded;      // without
    std::array<bool, 256> candidate{}; // bytes at which a match may start, without match case
    // The quick look: a match can start only where the byte is in first and, with useSecond,
    // the next byte in second (a byte first accepts only through high needs no next byte).
    bool quick = false;
    TByteSet first;
    TByteSet second;
    bool useSecond = false;
};

// The bytes whose character folds to c, as a set the quick look takes; none when there are
// more than it holds. In UTF-8 every byte from 0x80 on stands for the characters beyond ASCII,
// some of which fold to ASCII letters.
std::optional<TByteSet> foldingBytes(char32_t c, bool utf8) {
    TByteSet set;
    set.high = utf8;
    for (int b = 0; b < (utf8 ? 0x80 : 0x100); ++b) {
        if (fold(char32_t(b)) != c)
            continue;
        if (set.count == 2)
            return std::nullopt;
        set.bytes[std::size_t(set.count++)] = static_cast<unsigned char>(b);
    }
    return set;
}

std::optional<TNeedle> prepare(const QString& needle, const TSearchOptions& options, bool utf8) {
    if (needle.isEmpty())
        return std::nullopt;
    const QList<uint> codePoints = needle.toUcs4();
    if (!utf8) {
        for (const uint c : codePoints) {
            if (c > 0xFF)
                return std::nullopt; // one byte per character cannot hold it
        }
    }
    TNeedle result;
    if (options.matchCase) {
        result.bytes = utf8 ? needle.toUtf8() : needle.toLatin1();
        result.quick = true;
        result.first.bytes[0] = static_cast<unsigned char>(result.bytes[0]);
        result.first.count = 1;
        if (result.bytes.size() > 1) {
            result.useSecond = true;
            result.second.bytes[0] = static_cast<unsigned char>(result.bytes[1]);
            result.second.count = 1;
        }
        return result;
    }
    result.folded.reserve(std::size_t(codePoints.size()));
    for (const uint c : codePoints)
        result.folded.push_back(fold(char32_t(c)));
    // Bytes at which a match may start: those whose character folds to the needle's first, and
    // in UTF-8 every lead byte, since characters beyond ASCII may fold to it.
    for (int b = 0; b < 256; ++b) {
        if (utf8 && b >= 0x80)
            result.candidate[std::size_t(b)] = b >= 0xC2 && b <= 0xF4;
        else
            result.candidate[std::size_t(b)] = fold(char32_t(b)) == result.folded.front();
    }
    if (const auto first = foldingBytes(result.folded.front(), utf8)) {
        result.quick = true;
        result.first = *first;
        // After a one-byte first character the second starts at the next byte.
        if (result.folded.size() > 1 && (!utf8 || result.folded.front() < 0x80)) {
            if (const auto second = foldingBytes(result.folded[1], utf8)) {
                result.useSecond = true;
                result.second = *second;
            }
        }
    }
    return result;
}

bool candidateAt(QByteArrayView text, qsizetype i, const TNeedle& needle) {
    const unsigned char b = byteAt(text, i);
    if (needle.first.high && b >= 0x80)
        return true;
    if (!needle.first.contains(b))
        return false;
    return !needle.useSecond || i + 1 >= text.size() || needle.second.contains(byteAt(text, i + 1));
}

#if defined(__x86_64__) && defined(__GNUC__)
#define RW_AVX2_SEARCH 1
// The quick look over 32 bytes at a time, for processors that have the instructions (most
// since 2013); from position i on, while 33 bytes are left. Gives the first candidate, or the
// position where it stopped as a negative number minus one.
__attribute__((target("avx2"))) inline __m256i oneOf256(__m256i x, const TByteSet& set, bool high) {
    __m256i m = _mm256_setzero_si256();
    for (int k = 0; k < set.count; ++k)
        m = _mm256_or_si256(
            m, _mm256_cmpeq_epi8(x, _mm256_set1_epi8(char(set.bytes[std::size_t(k)]))));
    // The top bit of a byte from 0x80 on is set already: that is all the mask looks at.
    return high ? _mm256_or_si256(m, x) : m;
}

__attribute__((target("avx2"))) qsizetype candidateAvx2(const unsigned char* p, qsizetype i,
                                                        qsizetype size, const TNeedle& needle) {
    for (; i + 33 <= size; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        __m256i m = oneOf256(x, needle.first, false);
        if (needle.useSecond) {
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
            m = _mm256_and_si256(m, oneOf256(y, needle.second, needle.second.high));
        }
        if (needle.first.high)
            m = _mm256_or_si256(m, x);
        if (const auto bits = quint32(_mm256_movemask_epi8(m)))
            return i + qCountTrailingZeroBits(bits);
    }
    return -i - 1;
}
#endif

bool processorHasAvx2() {
#if defined(RW_AVX2_SEARCH)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

thread_local TScanPath forcedPath = TScanPath::Widest;

// The first position from from on where a match may start, or -1. Many bytes at a time where
// the processor has the instructions for it.
qsizetype nextCandidate(QByteArrayView text, qsizetype from, const TNeedle& needle) {
    const qsizetype size = text.size();
    qsizetype i = from;
    if (!needle.quick) {
        for (; i < size; ++i) {
            if (needle.candidate[byteAt(text, i)])
                return i;
        }
        return -1;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const TScanPath path = forcedPath;
#if defined(RW_AVX2_SEARCH)
    const bool avx2 = path == TScanPath::Avx2 || (path == TScanPath::Widest && processorHasAvx2());
    if (avx2 && size - i >= 33) {
        const qsizetype found = candidateAvx2(p, i, size, needle);
        if (found >= 0)
            return found;
        i = -found - 1;
    }
#endif
#if defined(__SSE2__)
    const auto oneOf = [](__m128i x, const TByteSet& set, bool high) {
        __m128i m = _mm_setzero_si128();
        for (int k = 0; k < set.count; ++k)
            m = _mm_or_si128(m, _mm_cmpeq_epi8(x, _mm_set1_epi8(char(set.bytes[std::size_t(k)]))));
        // The top bit of a byte from 0x80 on is set already: that is all the mask looks at.
        return high ? _mm_or_si128(m, x) : m;
    };
    // The plain loop below takes the whole text when that path is forced.
    for (; path != TScanPath::Plain && i + 17 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i m = oneOf(x, needle.first, false);
        if (needle.useSecond) {
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            m = _mm_and_si128(m, oneOf(y, needle.second, needle.second.high));
        }
        if (needle.first.high)
            m = _mm_or_si128(m, x);
        if (const int bits = _mm_movemask_epi8(m))
            return i + qCountTrailingZeroBits(quint32(bits));
    }
#endif
    for (; i < size; ++i) {
        if (candidateAt(text, i, needle))
            return i;
    }
    return -1;
}

// The match that starts at i, if one does.
std::optional<TTextMatch> matchAt(QByteArrayView text, qsizetype i, const TNeedle& needle,
                                  const TSearchOptions& options, bool utf8) {
    qsizetype length = 0;
    if (options.matchCase) {
        if (!text.sliced(i).startsWith(needle.bytes))
            return std::nullopt;
        length = needle.bytes.size();
    } else {
        if (!needle.candidate[byteAt(text, i)])
            return std::nullopt;
        const auto folded = foldedMatchAt(text, i, needle.folded, utf8);
        if (!folded)
            return std::nullopt;
        length = *folded;
    }
    if (options.wholeWord && !isWholeWord(text, i, length, utf8))
        return std::nullopt;
    return TTextMatch{i, length};
}

// The first match from from on, the whole-word test left to the caller when options says so.
std::optional<TTextMatch> firstMatch(QByteArrayView text, qsizetype from, const TNeedle& needle,
                                     const TSearchOptions& options, bool utf8) {
    for (qsizetype i = std::max<qsizetype>(from, 0); (i = nextCandidate(text, i, needle)) >= 0;
         i = options.matchCase ? nextCharacter(text, i, utf8) : i + 1) {
        if (auto match = matchAt(text, i, needle, options, utf8))
            return match;
    }
    return std::nullopt;
}

} // namespace

std::optional<TTextMatch> findText(QByteArrayView text, qsizetype from, const QString& needle,
                                   const TSearchOptions& options, bool utf8) {
    const auto prepared = prepare(needle, options, utf8);
    if (!prepared)
        return std::nullopt;
    return firstMatch(text, from, *prepared, options, utf8);
}

struct TTextFinder::TPrepared {
    TNeedle needle;
};

TTextFinder::TTextFinder(const QString& needle, const TSearchOptions& options, bool utf8)
    : m_options(options)
    , m_utf8(utf8) {
    if (auto prepared = prepare(needle, options, utf8))
        m_prepared = std::make_unique<TPrepared>(TPrepared{std::move(*prepared)});
}

TTextFinder::~TTextFinder() = default;

std::optional<TTextMatch> TTextFinder::find(QByteArrayView text, qsizetype from) const {
    if (!m_prepared)
        return std::nullopt;
    return firstMatch(text, from, m_prepared->needle, m_options, m_utf8);
}

namespace {

#if defined(RW_AVX2_SEARCH)
// Line ends 32 bytes at a time from i on, while a byte after the 32 is left to tell a CR LF
// from a CR alone; adds them to count and gives where it stopped.
__attribute__((target("avx2,popcnt"))) qsizetype
lineEndsAvx2(const unsigned char* p, qsizetype i, qsizetype to, qsizetype size, qsizetype& count) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    for (; i + 32 <= to && i + 33 <= size; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
        const auto lfs = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, lf)));
        const auto crs = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, cr)));
        const auto lfNext = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(next, lf)));
        count += qPopulationCount(lfs) + qPopulationCount(crs & ~lfNext);
    }
    return i;
}
#endif

} // namespace

qsizetype countLineEnds(QByteArrayView text, qsizetype from, qsizetype to) {
    const qsizetype size = text.size();
    to = std::min(to, size);
    qsizetype i = std::max<qsizetype>(from, 0);
    qsizetype count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const TScanPath path = forcedPath;
#if defined(RW_AVX2_SEARCH)
    if (path == TScanPath::Avx2 || (path == TScanPath::Widest && processorHasAvx2()))
        i = lineEndsAvx2(p, i, to, size, count);
#endif
#if defined(__SSE2__)
    if (path != TScanPath::Plain) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (; i + 16 <= to && i + 17 <= size; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const auto lfs = quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)));
            const auto crs = quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(x, cr)));
            const auto lfNext = quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(next, lf)));
            count += qPopulationCount(lfs) + qPopulationCount(crs & ~lfNext);
        }
    }
#endif
    for (; i < to; ++i) {
        const unsigned char c = p[i];
        count += c == '\n' || (c == '\r' && (i + 1 >= size || p[i + 1] != '\n'));
    }
    return count;
}

std::optional<TTextMatch> findTextBackward(QByteArrayView text, qsizetype before,
                                           const QString& needle, const TSearchOptions& options,
                                           bool utf8) {
    const auto prepared = prepare(needle, options, utf8);
    if (!prepared)
        return std::nullopt;
    before = std::min(before, text.size());
    if (options.matchCase) {
        qsizetype position = before - 1;
        while (position >= 0) {
            const qsizetype found = text.lastIndexOf(prepared->bytes, position);
            if (found < 0)
                return std::nullopt;
            if (auto match = matchAt(text, found, *prepared, options, utf8))
                return match;
            position = found - 1;
        }
        return std::nullopt;
    }
    for (qsizetype i = before - 1; i >= 0; --i) {
        // Only where a character starts.
        if (utf8 && (byteAt(text, i) & 0xC0) == 0x80)
            continue;
        if (auto match = matchAt(text, i, *prepared, options, utf8))
            return match;
    }
    return std::nullopt;
}

std::vector<TTextMatch> replaceAllMatches(QByteArrayView text, const QString& needle,
                                          QByteArrayView replacement, const TSearchOptions& options,
                                          bool utf8) {
    std::vector<TTextMatch> matches;
    const auto prepared = prepare(needle, options, utf8);
    if (!prepared)
        return matches;
    // Matches are looked for in the original bytes; only the whole-word test differs where a
    // match follows the previous one directly, since the character before it is then the last
    // one put in (or, for an empty replacement, the one before the previous match).
    TSearchOptions plain = options;
    plain.wholeWord = false;
    const bool wordBeforeReplacement =
        !replacement.isEmpty() &&
        isWordCharacter(decodeBefore(replacement, replacement.size(), utf8));
    bool wordBeforeEnd = false; // the character before the end of the previous match, as replaced
    qsizetype end = 0;          // where the previous match ended
    const qsizetype size = text.size();
    qsizetype position = 0;
    while (position < size) {
        const std::optional<TTextMatch> match = firstMatch(text, position, *prepared, plain, utf8);
        if (!match)
            break;
        const qsizetype at = match->position;
        bool wordBefore = false;
        if (!matches.empty() && at == end)
            wordBefore = wordBeforeEnd;
        else if (at > 0)
            wordBefore = isWordCharacter(decodeBefore(text, at, utf8));
        if (options.wholeWord) {
            const qsizetype after = at + match->length;
            const bool wordAfter =
                after < size && isWordCharacter(decodeAt(text, after, utf8).codePoint);
            if (wordBefore || wordAfter) {
                position = nextCharacter(text, at, utf8);
                continue;
            }
        }
        wordBeforeEnd = replacement.isEmpty() ? wordBefore : wordBeforeReplacement;
        end = at + match->length;
        matches.push_back(*match);
        position = end;
    }
    return matches;
}

qsizetype replacedSize(QByteArrayView text, const std::vector<TTextMatch>& matches,
                       QByteArrayView replacement) {
    qsizetype size = text.size();
    for (const TTextMatch& match : matches)
        size += replacement.size() - match.length;
    return size;
}

bool writeReplaced(QByteArrayView text, const std::vector<TTextMatch>& matches,
                   QByteArrayView replacement, const std::function<bool(QByteArrayView)>& sink) {
    return writeReplacedEach(
        text, matches, [replacement](std::size_t) { return replacement; }, sink);
}

bool writeReplacedEach(QByteArrayView text, const std::vector<TTextMatch>& matches,
                       const std::function<QByteArrayView(std::size_t)>& replacementOf,
                       const std::function<bool(QByteArrayView)>& sink) {
    qsizetype from = 0;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const TTextMatch& match = matches[i];
        if (match.position > from && !sink(text.sliced(from, match.position - from)))
            return false;
        const QByteArrayView replacement = replacementOf(i);
        if (!replacement.isEmpty() && !sink(replacement))
            return false;
        from = match.position + match.length;
    }
    return from >= text.size() || sink(text.sliced(from));
}

bool scanPathAvailable(TScanPath path) {
    switch (path) {
    case TScanPath::Widest:
    case TScanPath::Plain:
        return true;
    case TScanPath::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case TScanPath::Avx2:
        return processorHasAvx2();
    }
    return false;
}

bool forceScanPath(TScanPath path) {
    if (!scanPathAvailable(path))
        return false;
    forcedPath = path;
    return true;
}

} // namespace rwlv

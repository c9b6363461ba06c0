#include "rwlv/core/TextSearch.h"

#include <QChar>
#include <QList>
#include <array>
#include <vector>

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

qsizetype characterCount(QByteArrayView text, bool utf8) {
    if (!utf8)
        return text.size();
    qsizetype count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

namespace {

// A search text prepared for one document.
struct TNeedle {
    QByteArray bytes;                  // with match case
    std::vector<char32_t> folded;      // without
    std::array<bool, 256> candidate{}; // bytes at which a match may start, without match case
};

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
    return result;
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

} // namespace

std::optional<TTextMatch> findText(QByteArrayView text, qsizetype from, const QString& needle,
                                   const TSearchOptions& options, bool utf8) {
    const auto prepared = prepare(needle, options, utf8);
    if (!prepared)
        return std::nullopt;
    from = std::max<qsizetype>(from, 0);
    if (options.matchCase) {
        qsizetype position = from;
        while (position <= text.size()) {
            const qsizetype found = text.indexOf(prepared->bytes, position);
            if (found < 0)
                return std::nullopt;
            if (auto match = matchAt(text, found, *prepared, options, utf8))
                return match;
            position = nextCharacter(text, found, utf8);
        }
        return std::nullopt;
    }
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        if (auto match = matchAt(text, i, *prepared, options, utf8))
            return match;
    }
    return std::nullopt;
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
        std::optional<TTextMatch> match;
        if (options.matchCase) {
            const qsizetype found = text.indexOf(prepared->bytes, position);
            if (found < 0)
                break;
            match = TTextMatch{found, prepared->bytes.size()};
        } else {
            for (qsizetype i = position; i < size && !match; ++i)
                match = matchAt(text, i, *prepared, plain, utf8);
            if (!match)
                break;
        }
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
    qsizetype from = 0;
    for (const TTextMatch& match : matches) {
        if (match.position > from && !sink(text.sliced(from, match.position - from)))
            return false;
        if (!replacement.isEmpty() && !sink(replacement))
            return false;
        from = match.position + match.length;
    }
    return from >= text.size() || sink(text.sliced(from));
}

} // namespace rwlv

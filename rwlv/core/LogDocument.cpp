#include "rwlv/core/LogDocument.h"

#include "common/SafeSave.h"

#include <QFile>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace rwlv {

QByteArrayView lineEndBytes(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    }
    return "\n";
}

LineEnd platformLineEnd() {
    return LineEnd::Lf;
}

QByteArrayView utf8Bom() {
    return "\xEF\xBB\xBF";
}

void TUtf8Validator::feed(QByteArrayView bytes) {
    if (!m_valid)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (m_pending == 0) {
            // Logs are mostly ASCII: skip eight plain bytes at a time.
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const unsigned char c = *p++;
            if (c < 0x80)
                continue;
            m_lower = 0x80;
            m_upper = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                m_pending = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                m_pending = 2;
                if (c == 0xE0)
                    m_lower = 0xA0; // overlong
                else if (c == 0xED)
                    m_upper = 0x9F; // surrogates
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_pending = 3;
                if (c == 0xF0)
                    m_lower = 0x90; // overlong
                else if (c == 0xF4)
                    m_upper = 0x8F; // above U+10FFFF
            } else {
                m_valid = false;
                return;
            }
        } else {
            const unsigned char c = *p++;
            if (c < m_lower || c > m_upper) {
                m_valid = false;
                return;
            }
            --m_pending;
            m_lower = 0x80;
            m_upper = 0xBF;
        }
    }
}

namespace {

constexpr quint64 kEveryByte = 0x0101010101010101ULL;
constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// The top bit of each byte of word that equals c, and no other bit.
quint64 bytesEqual(quint64 word, unsigned char c) {
    const quint64 x = word ^ (kEveryByte * c);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The number of bytes whose top bit is set in a mask made by bytesEqual.
qsizetype markedBytes(quint64 mask) {
    return qsizetype(((mask >> 7) * kEveryByte) >> 56);
}

} // namespace

void TLineEndCounter::feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end)
        return;
    auto& crlf = m_counts[std::size_t(LineEnd::CrLf)];
    auto& lf = m_counts[std::size_t(LineEnd::Lf)];
    auto& cr = m_counts[std::size_t(LineEnd::Cr)];
    // Every CR and every LF counted, and every LF right after a CR; a lone CR or LF is what
    // is left. Eight bytes at a time; a CR at the end of one word pairs with an LF at the
    // start of the next (or of the next piece).
    qsizetype crs = 0;
    qsizetype lfs = 0;
    qsizetype pairs = 0;
    quint64 carry = m_pendingCr ? 1 : 0; // the previous byte was a CR
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            word = qbswap(word);
        const quint64 crMask = bytesEqual(word, '\r');
        const quint64 lfMask = bytesEqual(word, '\n');
        crs += markedBytes(crMask);
        lfs += markedBytes(lfMask);
        pairs += markedBytes(((crMask << 8) | (carry << 7)) & lfMask);
        carry = crMask >> 63;
    }
    for (; p < end; ++p) {
        const bool isLf = *p == '\n';
        lfs += isLf;
        pairs += isLf && carry;
        carry = *p == '\r';
        crs += carry;
    }
    // A CR pending from the last piece was counted there as neither kind yet.
    if (m_pendingCr)
        ++crs;
    m_pendingCr = carry != 0;
    if (m_pendingCr)
        --crs; // decided by the next byte
    crlf += pairs;
    lf += lfs - pairs;
    cr += crs - pairs;
}

qsizetype TLineEndCounter::count(LineEnd lineEnd) const {
    return m_counts[std::size_t(lineEnd)] + (lineEnd == LineEnd::Cr && m_pendingCr ? 1 : 0);
}

LineEnd TLineEndCounter::mostCommon(LineEnd fallback) const {
    const qsizetype best = std::max({count(LineEnd::CrLf), count(LineEnd::Lf), count(LineEnd::Cr)});
    if (best == 0 || count(fallback) == best)
        return fallback;
    for (const LineEnd candidate : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        if (count(candidate) == best)
            return candidate;
    }
    return fallback;
}

bool TLogScanner::pass(QByteArrayView bytes, const TByteSink& sink) {
    if (bytes.isEmpty())
        return true;
    m_utf8.feed(bytes);
    m_lineEnds.feed(bytes);
    return sink(bytes);
}

bool TLogScanner::feed(QByteArrayView bytes, const TByteSink& sink) {
    if (m_headDone)
        return pass(bytes, sink);
    const qsizetype take = std::min<qsizetype>(3 - m_head.size(), bytes.size());
    m_head.append(bytes.first(take));
    bytes = bytes.sliced(take);
    if (m_head.size() < 3)
        return true;
    m_headDone = true;
    if (QByteArrayView(m_head) == utf8Bom())
        m_bom = true;
    else if (!pass(m_head, sink))
        return false;
    return pass(bytes, sink);
}

TLogFormat TLogScanner::finish(const TByteSink& sink, QByteArray* leading, bool* sinkAccepted) {
    bool accepted = true;
    if (!m_headDone) {
        // A file shorter than a byte order mark.
        m_headDone = true;
        accepted = pass(m_head, sink);
    }
    if (sinkAccepted)
        *sinkAccepted = accepted;
    TLogFormat format;
    format.utf8 = m_utf8.finish();
    format.bom = m_bom && format.utf8;
    format.lineEnd = m_lineEnds.mostCommon(platformLineEnd());
    if (leading) {
        leading->clear();
        // A mark in front of bytes that are not UTF-8 is no mark but part of the text.
        if (m_bom && !format.utf8)
            *leading = utf8Bom().toByteArray();
    }
    return format;
}

TLineSpan firstLineLongerThan(QByteArrayView text, qsizetype limit) {
    const char* const end = text.data() + text.size();
    const auto find = [end](const char* from, char c, qsizetype within) {
        return static_cast<const char*>(
            std::memchr(from, c, std::size_t(std::min<qsizetype>(within, end - from))));
    };
    const char* line = text.data();
    limit = std::max<qsizetype>(limit, 0);
    // A line longer than limit has no line end among its first limit + 1 bytes; most lines
    // end long before, so each look costs about the line's length.
    while (end - line > limit) {
        const char* next = find(line, '\n', limit + 1);
        if (!next)
            next = find(line, '\r', limit + 1); // a lone CR ends a line too
        if (!next) {
            const char* const lf = find(line, '\n', end - line);
            const char* const cr = find(line, '\r', end - line);
            const char* const lineEnd = std::min(lf ? lf : end, cr ? cr : end);
            return {line - text.data(), lineEnd - line};
        }
        line = next + 1;
    }
    return {};
}

TLogBytes scanLog(const QByteArray& fileBytes) {
    TLogBytes result;
    const TByteSink collect = [&result](QByteArrayView piece) {
        result.text.append(piece);
        return true;
    };
    TLogScanner scanner;
    scanner.feed(fileBytes, collect);
    QByteArray leading;
    result.format = scanner.finish(collect, &leading);
    result.text.prepend(leading);
    return result;
}

QByteArray fileBytes(QByteArrayView text, const TLogFormat& format) {
    if (!format.bom)
        return text.toByteArray();
    QByteArray bytes;
    bytes.reserve(utf8Bom().size() + text.size());
    bytes.append(utf8Bom());
    bytes.append(text);
    return bytes;
}

std::optional<TLogFormat> readLogFile(const QString& path, const TByteSink& sink,
                                      QByteArray* leading, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = rw::fileErrorText(path, reason);
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    TLogScanner scanner;
    // Large pieces keep the number of calls low; the piece is the only copy held besides the
    // document.
    QByteArray piece(qsizetype(4) << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            return fail(file.errorString());
        if (got == 0)
            break;
        if (!scanner.feed(QByteArrayView(piece.constData(), got), sink))
            return fail(QStringLiteral("Not enough memory for the whole file"));
    }
    bool accepted = true;
    const TLogFormat format = scanner.finish(sink, leading, &accepted);
    if (!accepted)
        return fail(QStringLiteral("Not enough memory for the whole file"));
    return format;
}

} // namespace rwlv

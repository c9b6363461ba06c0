#include "rwlv/core/LineFilter.h"

#include <utility>

namespace rwlv {

namespace {

// Just past the first line end at or after from; the end of the text when there is none. A CR
// that ends the text is no line end yet: an LF may follow it.
qsizetype lineEndAfter(QByteArrayView text, qsizetype from) {
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        const char c = text[i];
        if (c == '\n')
            return i + 1;
        if (c == '\r') {
            if (i + 1 == size)
                return size;
            return i + (text[i + 1] == '\n' ? 2 : 1);
        }
    }
    return size;
}

// Where the line that holds position starts, from from (a line's start) on.
qsizetype lineStartAfter(QByteArrayView text, qsizetype from, qsizetype position) {
    qsizetype i = position;
    while (i > from && text[i - 1] != '\n' && text[i - 1] != '\r')
        --i;
    return i;
}

// Where the last line starts that has no line end yet, within from to the end of text.
qsizetype tailStart(QByteArrayView text, qsizetype from) {
    qsizetype i = text.size();
    // A CR that ends the text belongs to the last line until its LF comes.
    if (i > from && text[i - 1] == '\r')
        --i;
    while (i > from && text[i - 1] != '\n' && text[i - 1] != '\r')
        --i;
    return i;
}

QString grouped(qint64 number) {
    QString digits = QString::number(number);
    for (qsizetype i = digits.size() - 3; i > 0 && digits[i - 1] != u'-'; i -= 3)
        digits.insert(i, u',');
    return digits;
}

} // namespace

TLineFilter::TLineFilter(const QString& needle, const TSearchOptions& options)
    : m_needle(needle)
    , m_options(options) {
    if (options.regularExpression) {
        m_regex = std::make_unique<TRegexSearch>(needle, options);
        m_literals = requiredLiterals(needle);
    }
}

void TLineFilter::prepareFinder(QByteArrayView text, bool utf8) {
    if (m_finderChosen && (!m_finder || m_finder->utf8() == utf8))
        return;
    m_finderChosen = true;
    m_finder.reset();
    if (!m_regex) {
        m_finder = std::make_unique<TTextFinder>(m_needle, m_options, utf8);
        return;
    }
    // Of the texts every match holds, the one found least often in the text's first part:
    // the expression then runs on the fewest lines. A longer one wins a tie.
    TSearchOptions literal;
    literal.matchCase = m_options.matchCase;
    const QByteArrayView sample = text.first(std::min<qsizetype>(text.size(), 1 << 20));
    qsizetype fewest = -1;
    for (const QString& candidate : std::as_const(m_literals)) {
        auto finder = std::make_unique<TTextFinder>(candidate, literal, utf8);
        qsizetype count = 0;
        for (auto match = finder->find(sample, 0); match;
             match = finder->find(sample, match->position + 1))
            ++count;
        if (fewest < 0 || count < fewest ||
            (count == fewest && candidate.size() > m_finderLiteralSize)) {
            fewest = count;
            m_finderLiteralSize = candidate.size();
            m_finder = std::move(finder);
        }
    }
}

QString TLineFilter::error() const {
    return m_regex ? m_regex->error() : QString();
}

void TLineFilter::restart() {
    m_lines.clear();
    m_position = 0;
    m_line = 0;
    m_tailMatched = false;
}

void TLineFilter::addLine(QByteArrayView text, qsizetype at) {
    m_countedLine += quint32(countLineEnds(text, m_counted, at));
    m_counted = at;
    m_lines.push_back(m_countedLine);
}

bool TLineFilter::scanRange(QByteArrayView text, qsizetype end, bool utf8) {
    const QByteArrayView range = text.first(end);
    prepareFinder(text, utf8);
    for (qsizetype at = m_position; at < end;) {
        qsizetype found = -1;
        if (m_regex && m_finder) {
            // Only a line that holds the text every match holds can match.
            const auto candidate = m_finder->find(range, at);
            if (!candidate)
                break;
            const qsizetype start = lineStartAfter(range, at, candidate->position);
            const TRegexFind result = m_regex->findInLine(range, start, utf8);
            if (result.problem != TRegexProblem::None)
                return false;
            if (!result.match) {
                at = lineEndAfter(range, start);
                continue;
            }
            found = result.match->position;
        } else if (m_regex) {
            const TRegexFind result = m_regex->findContinuing(range, at, utf8);
            if (result.problem != TRegexProblem::None)
                return false;
            if (result.match)
                found = result.match->position;
        } else if (const auto match = m_finder->find(range, at)) {
            found = match->position;
        }
        if (found < 0)
            break;
        addLine(text, found);
        // One entry a line, however many matches it holds.
        at = lineEndAfter(range, found);
    }
    return true;
}

TFilterStep TLineFilter::scan(QByteArrayView text, qsizetype budget, bool utf8) {
    if (m_regex && !m_regex->isValid())
        return TFilterStep::Invalid;
    if (m_needle.isEmpty())
        return TFilterStep::Done;
    // The last line is scanned again now that it may have grown.
    if (m_tailMatched) {
        m_lines.pop_back();
        m_tailMatched = false;
    }
    const qsizetype size = text.size();
    const qsizetype limit = m_position + std::max<qsizetype>(budget, 1);
    const qsizetype end = limit >= size ? size : lineEndAfter(text, limit);
    m_counted = m_position;
    m_countedLine = m_line;
    const std::size_t before = m_lines.size();
    if (!scanRange(text, end, utf8)) {
        m_lines.resize(before);
        return TFilterStep::Stopped;
    }
    // A last line without its line end is not scanned for good: the next step starts there.
    const qsizetype next = end == size ? tailStart(text, m_position) : end;
    m_countedLine += quint32(countLineEnds(text, m_counted, next));
    m_counted = next;
    m_position = next;
    m_line = m_countedLine;
    m_tailMatched = next < size && !m_lines.empty() && m_lines.back() == m_line;
    return end == size ? TFilterStep::Done : TFilterStep::More;
}

QString filterCountText(qint64 matching, qint64 lines) {
    return QStringLiteral("%1 of %2 %3")
        .arg(grouped(matching), grouped(lines),
             lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
}

} // namespace rwlv

#include "rwlv/core/SearchSession.h"

#include "rwlv/core/RegexSearch.h"

namespace rwlv {

namespace {

std::optional<TTextMatch> regexOutcome(const TRegexSearch& search, const TRegexFind& found,
                                       QString* problem) {
    if (problem && found.problem == TRegexProblem::Invalid)
        *problem = search.error();
    else if (problem && found.problem == TRegexProblem::Stopped)
        *problem = TRegexSearch::stoppedMessage();
    return found.match;
}

} // namespace

std::optional<TTextMatch> findIn(const TDocumentBytes& document, qsizetype from,
                                 const QString& needle, const TSearchOptions& options,
                                 QString* problem) {
    const qsizetype size = document.byteCount();
    if (from > size)
        return std::nullopt;
    if (options.regularExpression) {
        TRegexSearch search(needle, options);
        return regexOutcome(search, search.find(document.range(0, size), from, document.utf8()),
                            problem);
    }
    // A few bytes before the start tell whether a match there begins a word.
    const qsizetype start = std::max<qsizetype>(0, from - 4);
    auto match = findText(document.range(start, size - start), from - start, needle, options,
                          document.utf8());
    if (match)
        match->position += start;
    return match;
}

std::optional<TTextMatch> findBackwardIn(const TDocumentBytes& document, qsizetype before,
                                         const QString& needle, const TSearchOptions& options,
                                         QString* problem) {
    if (options.regularExpression) {
        TRegexSearch search(needle, options);
        const qsizetype size = document.byteCount();
        return regexOutcome(
            search, search.findBackward(document.range(0, size), before, document.utf8()), problem);
    }
    // A few bytes after the end tell whether a match there ends a word.
    const qsizetype end = std::min(document.byteCount(), before + needle.size() * 4 + 4);
    return findTextBackward(document.range(0, end), before, needle, options, document.utf8());
}

qsizetype nextCharacterIn(const TDocumentBytes& document, qsizetype position) {
    const qsizetype size = document.byteCount();
    if (position >= size)
        return position + 1;
    const qsizetype span = std::min<qsizetype>(4, size - position);
    return position + nextCharacter(document.range(position, span), 0, document.utf8());
}

std::optional<TTextMatch>
TSearchSession::search(const TDocumentBytes& document, const QString& needle,
                       const TSearchOptions& options, TSearchDirection direction,
                       std::optional<qsizetype> selectionStart, bool wrapAround) {
    std::optional<TTextMatch> match;
    m_problem.clear();
    m_wrapped = false;
    if (direction == TSearchDirection::Up) {
        // Towards the start: matches that begin before the search position, and before the
        // match selected last; after a failed search from the end of the text.
        qsizetype before = m_position < 0 ? document.byteCount() : m_position;
        if (m_position >= 0 && selectionStart)
            before = std::min(before, *selectionStart);
        match = findBackwardIn(document, before, needle, options, &m_problem);
    } else {
        // After a failed search the next one starts again from the beginning of the text.
        match = findIn(document, std::max<qsizetype>(m_position, 0), needle, options, &m_problem);
    }
    if (!m_problem.isEmpty())
        return std::nullopt;
    if (!match && wrapAround) {
        // The whole text once more from the other end; what lies beyond the search position
        // was searched already, but searching it again costs little and finds the same.
        match = direction == TSearchDirection::Up
                    ? findBackwardIn(document, document.byteCount(), needle, options, &m_problem)
                    : findIn(document, 0, needle, options, &m_problem);
        m_wrapped = match.has_value();
        if (!m_problem.isEmpty())
            return std::nullopt;
    }
    // The next search starts one character after the start of this match.
    m_position = match ? nextCharacterIn(document, match->position) : -1;
    return match;
}

void TSearchSession::replacedAll(qsizetype replacements, qsizetype lastEnd,
                                 qsizetype documentSize) {
    m_position = replacements > 0 ? lastEnd : documentSize + 1;
}

} // namespace rwlv

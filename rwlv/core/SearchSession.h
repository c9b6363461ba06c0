#pragma once

#include "rwlv/core/DocumentBytes.h"
#include "rwlv/core/TextSearch.h"

#include <QString>
#include <optional>

namespace rwlv {

enum class TSearchDirection { Down, Up };

// The first match of needle that starts at or after from in document; none from beyond its end.
// A regular expression that does not compile, or whose search was stopped, finds nothing and
// puts what to tell the user in problem, when given.
std::optional<TTextMatch> findIn(const TDocumentBytes& document, qsizetype from,
                                 const QString& needle, const TSearchOptions& options,
                                 QString* problem = nullptr);
// The last match that starts before before.
std::optional<TTextMatch> findBackwardIn(const TDocumentBytes& document, qsizetype before,
                                         const QString& needle, const TSearchOptions& options,
                                         QString* problem = nullptr);
// The position of the character after the one at position; one past a position at the end.
qsizetype nextCharacterIn(const TDocumentBytes& document, qsizetype position);

// A run of searches with the find or the replace dialog: where the next one starts, how a
// replacement moves that on and how Replace All ends the run. A search that finds nothing ends
// the run; the next one starts again from the beginning of the text (Down) or from its end (Up).
// With wrap around a search that reaches the end (or the start) goes on from the other end at
// once, so the run never ends while the text holds a match.
class TSearchSession {
public:
    // Where the next search starts: a byte position, or -1 after a search that found nothing.
    qsizetype position() const { return m_position; }
    // A new run of searches from position: the selection's start when a dialog opens, the
    // start of the text for a new document.
    void startAt(qsizetype position) { m_position = position; }

    // The next match of needle in direction. Up finds matches that begin before the search
    // position and before selectionStart (the selection's start, when there is a selection).
    // A match moves the search position one character past its start.
    std::optional<TTextMatch> search(const TDocumentBytes& document, const QString& needle,
                                     const TSearchOptions& options, TSearchDirection direction,
                                     std::optional<qsizetype> selectionStart,
                                     bool wrapAround = false);
    // Whether the last search went on from the other end of the text to find its match.
    bool wrapped() const { return m_wrapped; }
    // Why the last search found nothing when it was not for want of a match (a regular
    // expression that does not compile or that was stopped); empty otherwise. Such a search
    // leaves the run where it was.
    const QString& problem() const { return m_problem; }
    // The selection from start was replaced by length bytes: the next search starts after them.
    void replaced(qsizetype start, qsizetype length) { m_position = start + length; }
    // Replace All made replacements, the last of them ending at lastEnd. The run ends with one
    // more search: from after the last text put in, or, when nothing was replaced, from beyond
    // the end of the text, where nothing is found.
    void replacedAll(qsizetype replacements, qsizetype lastEnd, qsizetype documentSize);

private:
    qsizetype m_position = 0;
    QString m_problem;
    bool m_wrapped = false;
};

} // namespace rwlv

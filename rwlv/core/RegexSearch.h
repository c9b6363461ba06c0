#pragma once

#include "rwlv/core/TextSearch.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rwlv {

// Why a regular-expression search gave no answer: the pattern does not compile, or matching it
// took so long that it was stopped.
enum class TRegexProblem { None, Invalid, Stopped };

// A match found by a regular expression, or the reason there is none to be had.
struct TRegexFind {
    std::optional<TTextMatch> match;
    TRegexProblem problem = TRegexProblem::None;
};

// A match and the bytes Replace All puts in its place.
struct TRegexReplacement {
    TTextMatch match;
    QByteArray bytes;
};

// A regular expression searched for in a document's bytes, one line at a time: a match never
// crosses a line end (LF, CR LF or CR alone), and ^ and $ stand for a line's start and end. Matches
// of no characters are skipped, as there is nothing to select or replace. Positions are byte
// positions; text is UTF-8 when utf8 is set, one byte per character otherwise, and a byte that
// starts no valid UTF-8 character counts as U+FFFD.
//
// A pattern can take time exponential in the line's length (nested repetitions that fail, for
// example). The matching library bounds each line's work by a step count of its own but says
// nothing when it reaches it, and many lines each near that bound still add up to a hang. So
// every line's matching time is weighed against an allowance linear in its length, and the
// search stops, with TRegexProblem::Stopped, once the time beyond the allowances adds up to
// stopAfter (half a second unless set). Time is measured on the wall clock, which is cheap to
// read for every line; but a busy machine may take the processor away from the viewer in the
// middle of a line, and that is no fault of the pattern. So before the search stops, the time
// the program did not run since the last such check (wall time beyond processor time) is taken
// off what was counted.
class TRegexSearch {
public:
    TRegexSearch(const QString& pattern, const TSearchOptions& options);

    bool isValid() const { return m_expression.isValid(); }
    // Why the pattern does not compile, for the user to read; empty when it does.
    QString error() const;
    // What to tell the user after a search was stopped.
    static QString stoppedMessage();

    void setStopAfter(qint64 milliseconds) { m_stopAfterNs = milliseconds * 1000000; }
    // The clocks, in nanoseconds: the wall clock and the processor time the program used (for
    // tests, which play a busy machine).
    using TClock = qint64 (*)();
    void setClocks(TClock wall, TClock processor);

    // The first match that starts at or after from.
    TRegexFind find(QByteArrayView text, qsizetype from, bool utf8);
    // The same as one step of a longer search: the time beyond the allowances adds to that of
    // the steps before, since the last find, findBackward or replaceAll.
    TRegexFind findContinuing(QByteArrayView text, qsizetype from, bool utf8);
    // The first match in the line that starts at lineStart, as a step of a longer search (see
    // findContinuing); the lines after it are not looked at.
    TRegexFind findInLine(QByteArrayView text, qsizetype lineStart, bool utf8);
    // The last match that starts before before.
    TRegexFind findBackward(QByteArrayView text, qsizetype before, bool utf8);
    // Every match in text, each with replacement expanded for it (\0 to \9 stand for the
    // match and its groups, \\ for a backslash). Stopped leaves replacements incomplete.
    TRegexProblem replaceAll(QByteArrayView text, const QString& replacement, bool utf8,
                             std::vector<TRegexReplacement>& replacements);
    // What replacement expands to for the match of length bytes at position, found again in
    // its line; none when no match of the pattern lies exactly there.
    std::optional<QByteArray> replacementAt(QByteArrayView text, qsizetype position,
                                            qsizetype length, const QString& replacement,
                                            bool utf8);

private:
    struct Line;
    // Matches in the line from the UTF-16 offset on, non-empty ones only, handed to each until
    // it returns false; false when the search was stopped.
    template <typename Each> bool matchLine(const Line& line, qsizetype offset, Each each);

    QRegularExpression m_expression;
    qint64 m_stopAfterNs = 500LL * 1000000;
    // Starts the count of time beyond the allowances afresh.
    void resetExcess();
    // Whether the time beyond the allowances, less the time the program did not run, is below
    // stopAfter.
    bool withinLimit();

    qint64 m_excessNs = 0;
    TClock m_wall;
    TClock m_processor;
    qint64 m_wallMark = 0;      // the clocks when the time the program did not run was last
    qint64 m_processorMark = 0; // taken off
};

// Texts of ASCII characters that every match of pattern holds, as the pattern spells them
// (compared in the pattern's letter case, or in any case when it is matched without): the
// runs of plain characters outside groups, classes and repetitions that may be left out. A
// search can look for one of them first and try the expression only on the lines that hold
// it. Empty when the pattern has none, or when it uses what could change how its characters
// match (options set inside it, alternatives at its top, quoted runs) and so none is sure.
QStringList requiredLiterals(const QString& pattern);

// replacement with \0 to \9 put in from match, \\ as one backslash; any other backslash stays.
QString expandReplacement(const QString& replacement, const QRegularExpressionMatch& match);

} // namespace rwlv

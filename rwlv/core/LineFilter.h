#pragma once

#include "rwlv/core/RegexSearch.h"
#include "rwlv/core/TextSearch.h"

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

namespace rwlv {

// What one step of a filter did.
enum class TFilterStep {
    More,    // it stopped at its budget: call again
    Done,    // the text is scanned to its end: call again when it grows
    Invalid, // the regular expression does not compile
    Stopped, // the regular expression took too long (see TRegexSearch)
};

// The lines of a log that hold a text or match a regular expression, found a piece at a time so
// that a big log is filtered while the window stays responsive and a growing one is followed by
// scanning only what was added. Only the numbers of the matching lines are kept (four bytes
// each, counted from 0), never their text. Lines end with LF, CR LF or a CR alone, as the editor
// counts them; the last line, without a line end yet, is scanned each time it grows.
class TLineFilter {
public:
    TLineFilter(const QString& needle, const TSearchOptions& options);

    // Why the regular expression does not compile; empty when it does or for plain text.
    QString error() const;

    // Scans text, the whole document so far, on from where the last step ended, about budget
    // bytes (whole lines: a longer line is scanned whole). text may have grown since the last
    // step, but what was scanned must be unchanged; after any other change call restart().
    TFilterStep scan(QByteArrayView text, qsizetype budget, bool utf8);
    // Forgets what was found, for a text that changed other than by growing.
    void restart();

    const std::vector<quint32>& lines() const { return m_lines; }
    // How far the scan has come, in bytes of the text.
    qsizetype scanned() const { return m_position; }

private:
    // The matching lines from m_position up to end (a line end or the end of the text).
    bool scanRange(QByteArrayView text, qsizetype end, bool utf8);
    // Prepares what the lines are looked for with, for the document's kind.
    void prepareFinder(QByteArrayView text, bool utf8);
    void addLine(QByteArrayView text, qsizetype at);

    QString m_needle;
    TSearchOptions m_options;
    std::unique_ptr<TRegexSearch> m_regex;
    // The plain text, or for a regular expression a text every match holds (the rarest in the
    // text's start), prepared for the document's kind; none when the expression holds none.
    std::unique_ptr<TTextFinder> m_finder;
    QStringList m_literals; // what the regular expression's matches all hold
    bool m_finderChosen = false;
    qsizetype m_finderLiteralSize = 0;
    std::vector<quint32> m_lines;
    qsizetype m_position = 0;   // the start of the first line not scanned for good
    quint32 m_line = 0;         // its number
    bool m_tailMatched = false; // the last line found has no line end yet
    qsizetype m_counted = 0;    // how far line ends were counted, from m_position on
    quint32 m_countedLine = 0;  // the line number there
};

// The filter pane's count: "756 of 1,350,174 lines".
QString filterCountText(qint64 matching, qint64 lines);

} // namespace rwlv

#pragma once

#include <QString>

namespace rwlv {

// The caret panel's text for a line and a column, both counted from 0.
QString caretText(qsizetype line, qsizetype column);

// The problem panel's text while a load runs ("Loading... 40% (Esc stops)") or after one
// stopped part way ("Partial: 40% loaded, read-only"): the share of the file read.
QString loadingText(qint64 read, qint64 total);
QString partialText(qint64 read, qint64 total);

// The status text when word wrap is on but the document is shown unwrapped, because line (from
// 0) is bytes long, more than limit.
QString wrapLimitedText(qsizetype line, qint64 bytes, qint64 limit);

// The widest line number of a text of lineCount lines, in nines: what the line-number margin
// is measured by, so that it holds the last line's number ("99" for 10 to 99 lines).
QString widestLineNumber(qint64 lineCount);

// The status bar's room for the path panel: three quarters of the bar at most, less what the
// caret panel and the problem count need (slack is the bar's margins, spacing and size grip).
int pathPanelWidth(int barWidth, int caretWidth, int countWidth, int slack);

} // namespace rwlv

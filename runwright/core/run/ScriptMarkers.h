#pragma once

#include <QByteArray>
#include <QList>

namespace rw::run {

// Where a script may be interrupted by a command of our own without changing what it does: before
// line k when every line above it forms complete commands (no open quote, substitution, here
// document, compound command, continued line or trailing "&&", "||" or "|"). Entry k of the
// result is for the start of line k; the last entry, one past the last line, is for the end of the
// script. The scan is deliberately cautious: anything it does not fully follow ends the places
// it offers, so a marker can be missing but never misplaced.
QList<bool> MarkerPlaces(const QByteArray& script);

// The number of lines of a script as MarkerPlaces counts them: a last line without a line end
// counts, the empty rest after a final line end does not.
qsizetype ScriptLineCount(const QByteArray& script);

// What a marked run of a script needs to know about the marks it wove in.
struct MarkedScript {
    QByteArray text;        // the script with the marker calls between its lines
    QList<qsizetype> marks; // line index before which each marker stands, in order
};

// Weaves a call of a shell function in front of each line that MarkerPlaces allows, on that line
// (and after the last line when it allows that), so that every line keeps its number. The
// function, defined in front of the first line, writes "<mark> <status of what ran before>" and a
// line feed to the file at markerPath and hands that status on as its own, so the script's
// commands see the same "$?". A call never ends the script, under -e or a "set -e" of the
// script's own either: the marked script stops exactly where the script itself would.
MarkedScript MarkScript(const QByteArray& script, const QByteArray& functionName,
                        const QByteArray& markerPath);

} // namespace rw::run

#pragma once

#include "rwlv/core/ProblemLines.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace rwlv {

enum class TSeverity : quint8 { Error, Warning, Note };

// One entry of the problems pane: what a problem line of the log says, and where.
struct TDiagnostic {
    TSeverity severity = TSeverity::Error;
    // The source as the tool named it; empty when the line names no place.
    QString file;
    int line = 0;   // from 1; 0 when the line names none
    int column = 0; // from 1; 0 when the line names none
    QString message;
    qsizetype logLine = 0; // the log's line (from 0) that says it
    // The folder make had entered when the line was written; empty outside of any.
    QString folder;
    // A note (or a traceback's outer frame): the index of the entry it belongs to; -1 otherwise.
    int parent = -1;

    bool operator==(const TDiagnostic&) const = default;
};

// Reads the diagnostics of a log from its lines, in the forms real tools write them:
// - compilers: "file:line:col: error: ...", "file:line: warning: ...", "fatal error:", and
//   the "note:" lines that follow an error or warning, listed under it;
// - Python: a traceback's frames ('File "x.py", line N, in f') up to its exception line, listed
//   as one error at the innermost frame with the outer frames under it; a warning
//   ("x.py:3: DeprecationWarning: ...");
// - the linker: "file:(.text+0x5): undefined reference to ..." (a file, no line);
// - make: "make[1]: *** [Makefile:4: x.o] Error 1" (the makefile's line), and "Entering
//   directory" and "Leaving directory", which set the folder that relative names are in;
// - any other problem line, listed without a place.
// Lines arrive one at a time with what the problem marking found on them, so the list costs
// little more than the marking: only problem lines and the few forms above are parsed.
class TDiagnosticList final : public TLineListener {
public:
    // How the log's bytes become text: UTF-8, or one byte per character.
    explicit TDiagnosticList(bool utf8 = true)
        : m_utf8(utf8) {}

    void completeLine(QByteArrayView line, qsizetype number, TProblem problem) override;

    // The entries of the complete lines, in the order of the log.
    // A deque: a big list grows without moving what it holds.
    const std::deque<TDiagnostic>& entries() const { return m_entries; }
    // The entries a last line without its line end would add (it may still grow).
    std::vector<TDiagnostic> lastLineEntries(QByteArrayView line, qsizetype number) const;

private:
    struct TFrame {
        QString file;
        int line = 0;
        QString function;
        qsizetype logLine = 0;
    };
    // What earlier lines leave for later ones.
    struct TState {
        QStringList folders;        // make's entered folders, innermost last
        std::vector<TFrame> frames; // the frames of a traceback being read
        bool inTraceback = false;   // after "Traceback" or a frame, before its exception line
        int lastProblem = -1;       // the entry a note belongs to
        // The last file named, as bytes and as text: a compiler names one file many times in a
        // row, and the entries share its text.
        QByteArray lastFileBytes;
        QString lastFile;
    };

    // Reads one line into entries, whose first one is entry number base of the list; false
    // when the line adds nothing.
    template <typename Entries>
    bool read(QByteArrayView line, qsizetype number, TProblem problem, TState& state,
              Entries& entries, int base) const;
    QString text(QByteArrayView bytes) const;

    bool m_utf8;
    TState m_state;
    std::deque<TDiagnostic> m_entries;
};

// The file an entry names, as a path: absolute as it is; a relative one in the folder make had
// entered, or else in the log's folder. Empty when the entry names no file.
QString diagnosticSourcePath(const TDiagnostic& entry, const QString& logFolder);

// The program and arguments that open file at line and column with the user's editor command:
// the command is split into arguments as a shell would split words (quotes and backslashes),
// but no shell runs it, and %f, %l and %c are put in each argument afterwards (%% is a "%"), so
// a file's name is always one argument and never shell syntax. Empty when the command holds
// no program.
QStringList editorCommandLine(const QString& command, const QString& file, int line, int column);

// The command-line argument that asks a viewer to put its caret at line and column of the file
// it opens ("--goto=12:5"), and reading it back (line and column from 1; 0 when not the form).
QString placeArgument(int line, int column);
struct TPlace {
    int line = 0;
    int column = 0;
};
std::optional<TPlace> readPlaceArgument(const QString& argument);

// The viewer's command line: a place argument counts only in front of exactly one more
// argument, the file; everything else is left as it is (so "--goto=3" alone is a file's name).
struct TStartArguments {
    QStringList arguments; // what the start-up reads as before: one file, or too many
    std::optional<TPlace> place;
};
TStartArguments readStartArguments(const QStringList& arguments);

} // namespace rwlv

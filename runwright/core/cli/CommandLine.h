#pragma once

#include <QStringList>

namespace rw {

// True when the command line is not one for the window, and the program must answer it without
// one: every option but the window system's own (-platform, -style, ...), known or not, used
// well or not, is answered on the terminal, so that a mistyped option never opens a window, nor
// needs a display to be refused. The window takes nothing but preset paths: none, one (the
// preset to open) or several; "--" ends the options, for a path that begins with "-".
bool IsCommandLineRun(int argc, const char* const* argv);

// The arguments the window takes, from what the window system left of the command line: the
// paths, without the "--" that may stand before them.
QStringList WindowArguments(QStringList arguments);

// Runs a preset from the command line, on the QCoreApplication that exists:
//
//   Runwright --script PRESET.rwp [--output FILE]   the script Run would write, to FILE or to
//                                                   standard output
//   Runwright --run PRESET.rwp [--stop-on-error]    writes the script beside the program as Run
//                                                   does and runs it with /bin/sh
//   Runwright --script PRESET.rwp --input FILE      the script Run would write for that input
//   Runwright --run PRESET.rwp --input FILE...      runs the preset over each input instead of
//       [--inputs-from LIST|-] [--jobs N]           its own, N at once, each with a script of
//       [--stop-on-error]                           its own in a private run folder; a line per
//                                                   input as it ends, then a summary; 1 when
//                                                   any input did not end done
//   Runwright --check FILE.rws...                   reads each specification file and prints
//                                                   each problem as FILE:LINE: message; 1 when
//                                                   there was one
//
// Errors go to standard error in the words of the window's message boxes; the result is the
// exit status. A wrong command line (an unknown option, an option without its value or without
// the option it goes with, a path where none belongs) prints the error and the usage to standard
// error and gives 2.
int RunCommandLine();

} // namespace rw

#pragma once

namespace rw {

// True when the command line asks for the program without its window: --script, --run, --help
// or --version (in any of their spellings). Anything else opens the window.
bool IsCommandLineRun(int argc, const char* const* argv);

// Runs a preset from the command line, on the QCoreApplication that exists:
//
//   Runwright --script PRESET.rwp [--output FILE]   the script Run would write, to FILE or to
//                                                   standard output
//   Runwright --run PRESET.rwp [--stop-on-error]    writes the script beside the program as Run
//                                                   does and runs it with /bin/sh
//
// Errors go to standard error in the words of the window's message boxes; the result is the
// exit status.
int RunCommandLine();

} // namespace rw

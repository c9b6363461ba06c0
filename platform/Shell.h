#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace rw::platform {

// How a generated script is run.
struct ScriptOptions {
    // The first command that fails ends the script (sh -e).
    bool stopAtFirstFailure = false;

    friend bool operator==(const ScriptOptions&, const ScriptOptions&) = default;
};

// The one way a generated script is handed to the shell, wherever it runs (the window's run
// panel, the command line, a terminal, detached): the program, then its arguments, as
// "sh compile.sh" or "sh -e compile.sh" would run it. With a command text the shell runs that text
// instead of reading the file, and the script's path stays its $0, so that the script still names
// itself in messages.
QStringList ScriptShellCommand(const QString& scriptPath, const ScriptOptions& options,
                               const QString& commandText = QString());

// Starting things outside the program. Nothing here waits for what it started.
class Shell {
public:
    virtual ~Shell() = default;

    // A web address or a document, in the desktop's default program.
    virtual bool openUrl(const QUrl& url) = 0;
    // A program with an argument list; never through a shell command line.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // A generated script, detached, in the current working folder; inside a terminal window when
    // the desktop has one.
    virtual bool startScript(const QString& scriptPath, const ScriptOptions& options) = 0;
};

} // namespace rw::platform

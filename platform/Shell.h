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

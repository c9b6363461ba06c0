#pragma once

#include "platform/Shell.h"

namespace rw::platform {

class QtShell final : public Shell {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool startScript(const QString& scriptPath, const ScriptOptions& options) override;

    // The program and arguments that start a script: /bin/sh inside the desktop's terminal when
    // there is one (x-terminal-emulator, else xterm), kept open after the script until Enter;
    // plain /bin/sh otherwise.
    static QStringList scriptCommand(const QString& scriptPath, const ScriptOptions& options);
};

} // namespace rw::platform

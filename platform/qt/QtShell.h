#pragma once

#include "platform/Shell.h"

#include <QByteArray>
#include <QFileDevice>

namespace rw::platform {

class QtShell final : public Shell {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool startScript(const QString& scriptPath) override;

    // The program and arguments that start a script: /bin/sh inside the desktop's terminal when
    // there is one (x-terminal-emulator, else xterm), plain /bin/sh otherwise.
    static QStringList scriptCommand(const QString& scriptPath);
};

// What a generated script looks like on this system, so that the code writing it stays the same
// everywhere.
struct ScriptFormat {
    QString fileName;                     // the run script beside the program
    QByteArray lineEnd;                   // ends every line, also those inside one template line
    QString saveFilter;                   // Save Batch As: dialog filter
    QString defaultSuffix;                // Save Batch As: added when the typed name has none
    QFileDevice::Permissions permissions; // the mode the written script gets
};
const ScriptFormat& scriptFormat();

// The file name of one of our executables: "RWLV" here, "RWLV.exe" on Windows.
QString executableFileName(const QString& baseName);

} // namespace rw::platform

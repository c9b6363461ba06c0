/*
 * Opens URLs and starts programs and scripts through Qt. Programs and scripts start detached in
 * the current working folder, so the calls report only whether the start worked, not how the
 * process ends. scriptCommand builds the command line that startScript splits into a program and
 * its arguments.
 */
#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace rw::platform {

bool QtShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool QtShell::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

QStringList QtShell::scriptCommand(const QString& scriptPath, const ScriptOptions& options) {
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(terminal));
            // The window stays open after the script until Enter, so that its output can be
            // read. The terminal's shell runs the script's command with the path as its "$1".
            if (!found.isEmpty()) {
                const QString shell = QStringLiteral("/bin/sh");
                // With xterm found and the path /s/run.sh, the list is: xterm -e /bin/sh -c
                // "<command using "$1">; printf ...; read -r answer" /bin/sh /s/run.sh. The second
                // /bin/sh becomes "$0" and the path becomes "$1", so the path never enters the
                // command text.
                return {found,
                        QStringLiteral("-e"),
                        shell,
                        QStringLiteral("-c"),
                        ScriptShellCommand(QStringLiteral("\"$1\""), options).join(u' ') +
                            QStringLiteral("; printf '\\n%s' 'Press Enter to close this "
                                           "window. '; read -r answer"),
                        shell,
                        scriptPath};
            }
        }
    }
    return ScriptShellCommand(scriptPath, options);
}

bool QtShell::startScript(const QString& scriptPath, const ScriptOptions& options) {
    QStringList command = scriptCommand(scriptPath, options);
    // The first element is the program to start; the rest are its arguments.
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command, QDir::currentPath());
}

} // namespace rw::platform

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
#ifdef Q_OS_WIN
    Q_UNUSED(options);
    return {QStringLiteral("cmd.exe"), QStringLiteral("/c"), QDir::toNativeSeparators(scriptPath)};
#else
    const QString shell = QStringLiteral("/bin/sh");
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(terminal));
            // The window stays open after the script until Enter, so that its output can be read.
            if (!found.isEmpty())
                return {found,
                        QStringLiteral("-e"),
                        shell,
                        QStringLiteral("-c"),
                        (options.stopAtFirstFailure ? QStringLiteral("/bin/sh -e \"$1\"")
                                                    : QStringLiteral("/bin/sh \"$1\"")) +
                            QStringLiteral("; printf '\\n%s' 'Press Enter to close this "
                                           "window. '; read -r answer"),
                        shell,
                        scriptPath};
        }
    }
    if (options.stopAtFirstFailure)
        return {shell, QStringLiteral("-e"), scriptPath};
    return {shell, scriptPath};
#endif
}

bool QtShell::startScript(const QString& scriptPath, const ScriptOptions& options) {
    QStringList command = scriptCommand(scriptPath, options);
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command, QDir::currentPath());
}

} // namespace rw::platform

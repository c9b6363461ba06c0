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

QStringList QtShell::scriptCommand(const QString& scriptPath) {
#ifdef Q_OS_WIN
    return {QStringLiteral("cmd.exe"), QStringLiteral("/c"), QDir::toNativeSeparators(scriptPath)};
#else
    const QString shell = QStringLiteral("/bin/sh");
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(terminal));
            if (!found.isEmpty())
                return {found, QStringLiteral("-e"), shell, scriptPath};
        }
    }
    return {shell, scriptPath};
#endif
}

bool QtShell::startScript(const QString& scriptPath) {
    QStringList command = scriptCommand(scriptPath);
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command, QDir::currentPath());
}

const ScriptFormat& scriptFormat() {
    static const ScriptFormat format = [] {
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
#ifdef Q_OS_WIN
        return ScriptFormat{QStringLiteral("compile.bat"), QByteArray("\r\n"),
                            QStringLiteral("Batch Files (*.bat)|*.bat"), QStringLiteral("bat"),
                            readable};
#else
        // sh cannot run CR LF lines; the mode is 0755.
        return ScriptFormat{QStringLiteral("compile.sh"), QByteArray("\n"),
                            QStringLiteral("Shell Scripts (*.sh)|*.sh"), QStringLiteral("sh"),
                            readable | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                QFileDevice::ExeGroup | QFileDevice::ExeOther};
#endif
    }();
    return format;
}

QString executableFileName(const QString& baseName) {
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

} // namespace rw::platform

/*
 * Records each URL opened, program started and script started in FakeShell's public lists and
 * answers with succeed. With runScripts set, a script also runs through ScriptShellCommand, and
 * the call blocks until it ends.
 */
#include "platform/fake/FakeShell.h"

#include <QProcess>

namespace rw::platform {

bool FakeShell::openUrl(const QUrl& url) {
    openedUrls.append(url);
    return succeed;
}

bool FakeShell::startProgram(const QString& program, const QStringList& arguments) {
    programs.append({program, arguments});
    return succeed;
}

bool FakeShell::startScript(const QString& scriptPath, const ScriptOptions& options) {
    scripts.append(scriptPath);
    scriptOptions.append(options);
    if (runScripts) {
        QStringList arguments = ScriptShellCommand(scriptPath, options);
        // The command's first element is the shell to start; the rest are its arguments.
        const QString shell = arguments.takeFirst();
        QProcess process;
        process.start(shell, arguments);
        process.waitForFinished(-1);
        // A crashed script records -1 instead of an exit code.
        lastScriptExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return succeed;
}

} // namespace rw::platform

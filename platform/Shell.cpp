/*
 * Builds the argument list that runs a generated script through /bin/sh.
 */
#include "platform/Shell.h"

namespace rw::platform {

QStringList ScriptShellCommand(const QString& scriptPath, const ScriptOptions& options,
                               const QString& commandText) {
    QStringList command{QStringLiteral("/bin/sh")};
    if (options.stopAtFirstFailure)
        command << QStringLiteral("-e");
    // Only a null text leaves out -c. An empty text that is not null still adds it.
    if (!commandText.isNull())
        command << QStringLiteral("-c") << commandText;
    command << scriptPath;
    return command;
}

} // namespace rw::platform

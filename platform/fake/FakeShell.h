#pragma once

#include "platform/Shell.h"

#include <QList>

namespace rw::platform {

// Records what would have been started. With runScripts set, a started script really runs under
// /bin/sh and startScript returns once it has finished, so a test can look at what it made.
class FakeShell final : public Shell {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    QList<QUrl> openedUrls;
    QList<Started> programs;
    QStringList scripts;
    QList<ScriptOptions> scriptOptions; // one per started script
    bool runScripts = false;
    int lastScriptExitCode = -1;
    bool succeed = true;

    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool startScript(const QString& scriptPath, const ScriptOptions& options) override;
};

} // namespace rw::platform

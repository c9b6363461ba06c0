#include "runwright/gui/window/Main.h"

#include "common/Version.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/core/cli/CommandLine.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    // A preset run from a terminal, a cron job or CI needs no display, and neither does a
    // command line that is wrong: no window system is touched on that way.
    if (rw::IsCommandLineRun(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Runwright"));
        QCoreApplication::setApplicationVersion(rw::runwrightVersion());
        return rw::RunCommandLine();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Runwright"));
    QApplication::setApplicationVersion(rw::runwrightVersion());

    const rw::platform::ProgramFacts facts = rw::runwrightFacts();
    rw::platform::QtDialogs dialogs(facts);
    rw::platform::QtShell shell;
    rw::platform::QtSystem system(facts);
    rw::TfrmMain window({dialogs, shell, system},
                        rw::WindowArguments(QApplication::arguments().mid(1)));
    window.show();
    return QApplication::exec();
}

#include "runwright/gui/window/Main.h"

#include "common/Version.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "runwright/core/OneLineNames.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/core/cli/CommandLine.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Nothing is read or written from a folder that cannot be named exactly.
    const QString folderProblem = rw::platform::programFolderProblem(QStringLiteral("Runwright"));
    if (!folderProblem.isEmpty())
        std::fputs(qPrintable(folderProblem + u'\n'), stderr);

    // A preset run from a terminal, a cron job or CI needs no display, and neither does a
    // command line that is wrong: no window system is touched on that way.
    if (rw::IsCommandLineRun(argc, argv)) {
        if (!folderProblem.isEmpty())
            return 1;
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
    if (!folderProblem.isEmpty()) {
        dialogs.error(folderProblem);
        return 1;
    }
    // Ended by a signal, the window still stops a run and gives back its slot and run folder.
    rw::platform::quitOnTerminationSignals();
    rw::platform::QtShell shell;
    rw::platform::QtSystem system(facts);
    rw::OneLineNameDialogs windowDialogs(dialogs);
    rw::TfrmMain window({windowDialogs, shell, system},
                        rw::WindowArguments(QApplication::arguments().mid(1)));
    window.show();
    return QApplication::exec();
}

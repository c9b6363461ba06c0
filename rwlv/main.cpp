#include "rwlv/gui/Main.h"

#include "common/Version.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "rwlv/core/ProgramFacts.h"
#include "rwlv/gui/Handover.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <optional>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RWLV"));
    QApplication::setApplicationVersion(rw::rwlvVersion());
    // Outside a full desktop the icon theme may be bare; Adwaita has the usual pictures.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == u"hicolor")
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    const rw::platform::ProgramFacts facts = rwlv::rwlvFacts();
    if (const QString problem = rw::platform::programFolderProblem(QStringLiteral("RWLV"));
        !problem.isEmpty()) {
        std::fputs(qPrintable(problem + u'\n'), stderr);
        rw::platform::QtDialogs(facts).error(problem);
        return 1;
    }
    rw::platform::quitOnTerminationSignals();
    // A log another viewer already shows comes to the front there instead.
    // A place in front of the file ("--goto=12:5 main.c") is where that viewer goes.
    const QStringList arguments = QApplication::arguments().mid(1);
    const rwlv::TStartArguments start = rwlv::readStartArguments(arguments);
    const QString log =
        start.arguments.size() == 1 && QFileInfo(start.arguments.constFirst()).isFile()
            ? start.arguments.constFirst()
            : QString();
    std::optional<rwlv::Handover::Claim> claim;
    if (!log.isEmpty()) {
        claim.emplace(log);
        if (rwlv::Handover::handOver(log, start.place))
            return 0;
    }

    rw::platform::QtDialogs dialogs(facts);
    rw::platform::QtShell shell;
    rw::platform::QtSystem system(facts);
    rwlv::TfrmMain window({dialogs, shell, system}, arguments);
    rwlv::Handover handover([&window] { return window.documentPath(); },
                            [&window](std::optional<rwlv::TPlace> place) {
                                window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
                                window.show();
                                window.raise();
                                window.activateWindow();
                                if (place)
                                    window.goToPlace(*place);
                            });
    if (!log.isEmpty())
        handover.listen(log);
    claim.reset(); // a viewer started on the log from now on asks this one
    window.show();
    return QApplication::exec();
}

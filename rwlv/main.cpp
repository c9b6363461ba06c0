#include "rwlv/gui/Main.h"

#include "common/Version.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RWLV"));
    QApplication::setApplicationVersion(rw::rwlvVersion());
    // Outside a full desktop the icon theme may be bare; Adwaita has the usual pictures.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == u"hicolor")
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    // The viewer opens no document type of its own and has no error box of its own.
    const rw::platform::ProgramFacts facts{.name = QStringLiteral("RWLV"),
                                           .desktopId = QStringLiteral("rwlv.desktop"),
                                           .errorCaption = {},
                                           .iconResource = QStringLiteral(":/rwlv/rwlv.svg"),
                                           .iconName = QStringLiteral("rwlv"),
                                           .document = {},
                                           .genericName = {},
                                           .comment = {},
                                           .categories = {}};
    rw::platform::QtDialogs dialogs(facts);
    rw::platform::QtShell shell;
    rw::platform::QtSystem system(facts);
    rwlv::TfrmMain window({dialogs, shell, system}, QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}

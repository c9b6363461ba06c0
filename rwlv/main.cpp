#include "rwlv/gui/Main.h"

#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RWLV"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.1.0"));
    // Outside a full desktop the icon theme may be bare; Adwaita has the usual pictures.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == u"hicolor")
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    rw::platform::QtDialogs dialogs;
    rw::platform::QtShell shell;
    rw::platform::QtSystem system;
    rwlv::TfrmMain window({dialogs, shell, system}, QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}

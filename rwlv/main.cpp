#include "rwlv/Main.h"

#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RWLV"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.1.0"));

    rw::platform::QtDialogs dialogs;
    rw::platform::QtShell shell;
    rw::platform::QtSystem system;
    rwlv::TfrmMain window({dialogs, shell, system}, QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}

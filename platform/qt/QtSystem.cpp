#include "platform/qt/QtSystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QScreen>
#include <QSysInfo>

namespace rw::platform {

QString QtSystem::programFolder() const {
    return QCoreApplication::applicationDirPath();
}

QRect QtSystem::workArea() const {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {};
}

QString QtSystem::systemVersionText() const {
#ifdef Q_OS_WIN
    const auto version = QOperatingSystemVersion::current();
    return QStringLiteral("%1.%2").arg(version.majorVersion()).arg(version.minorVersion());
#else
    // The kernel's "6.1.0-18-amd64" gives "6.1".
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    if (parts.size() < 2)
        return QStringLiteral("0.0");
    QString minor;
    for (const QChar c : parts[1]) {
        if (!c.isDigit())
            break;
        minor.append(c);
    }
    return parts[0] + u'.' + (minor.isEmpty() ? QStringLiteral("0") : minor);
#endif
}

bool QtSystem::registerPresetFileType(const QString& programPath, QString* error) {
    Q_UNUSED(programPath);
    if (error)
        *error = QStringLiteral("The preset file association is not available yet.");
    return false;
}

} // namespace rw::platform

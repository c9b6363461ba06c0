#include "runwright/core/settings/Instances.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <algorithm>

namespace rw {

namespace {

// Enough windows for anyone; beyond them a window shares the last number.
constexpr int MostInstances = 16;
// About a title bar's height: the title of every window below stays in sight.
constexpr int CascadeStep = 30;

} // namespace

InstanceSlot::InstanceSlot(const QString& settingsFolder) {
    // Beside the settings the locks would be in the way of the user's files; the temporary
    // folder is there for them.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Md5)
            .toHex());
    for (int index = 0; index < MostInstances; ++index) {
        auto lock = std::make_unique<QLockFile>(
            QDir::temp().filePath(QStringLiteral("runwright-%1-%2.lock").arg(key).arg(index)));
        // Held as long as the program runs, however long that is; only a lock whose program
        // has ended counts as stale.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_index = index;
            return;
        }
    }
    m_index = MostInstances - 1;
}

InstanceSlot::~InstanceSlot() = default;

QPoint CascadedPosition(QPoint topLeft, QSize size, const QRect& workArea, int index) {
    QPoint at = topLeft + QPoint(index * CascadeStep, index * CascadeStep);
    if (index <= 0 || !workArea.isValid())
        return at;
    if (at.x() + size.width() > workArea.x() + workArea.width())
        at.setX(std::max(workArea.x() + workArea.width() - size.width(), workArea.x()));
    if (at.y() + size.height() > workArea.y() + workArea.height())
        at.setY(std::max(workArea.y() + workArea.height() - size.height(), workArea.y()));
    return at;
}

} // namespace rw

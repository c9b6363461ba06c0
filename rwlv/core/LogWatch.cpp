#include "rwlv/core/LogWatch.h"

#include "common/SafeSave.h"

#include <QFile>
#include <QFileInfo>

namespace rwlv {

namespace {

// The bytes of path from offset, at most length of them; empty when they cannot be read.
std::optional<QByteArray> readRange(QFile& file, qint64 offset, qint64 length) {
    if (!file.seek(offset))
        return std::nullopt;
    QByteArray bytes = file.read(length);
    if (bytes.size() != length)
        return std::nullopt;
    return bytes;
}

} // namespace

TDiskStamp diskStamp(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified()};
}

TLogWatch::TLogWatch(QObject* parent)
    : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // A file that was replaced is no longer watched under its name: watch it again.
        rearm();
        Q_EMIT changed();
    });
    // A file deleted and made anew shows in its folder first.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        rearm();
        Q_EMIT changed();
    });
    m_poll.setInterval(1000);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (diskStamp(m_path) != m_stamp)
            Q_EMIT changed();
    });
}

void TLogWatch::watch(const QString& path, qint64 size, QByteArray head, QByteArray tail, bool utf8,
                      const TDiskStamp& stamp) {
    stop();
    m_path = path;
    m_size = size;
    m_head = std::move(head);
    m_tail = std::move(tail);
    m_utf8 = utf8;
    m_validator = TUtf8Validator();
    m_stamp = stamp;
    rearm();
    if (m_poll.interval() > 0)
        m_poll.start();
}

void TLogWatch::stop() {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_poll.stop();
    m_path.clear();
}

void TLogWatch::rearm() {
    if (m_path.isEmpty())
        return;
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
}

void TLogWatch::setPollInterval(int milliseconds) {
    if (milliseconds <= 0) {
        m_poll.stop();
        m_poll.setInterval(0);
        return;
    }
    m_poll.setInterval(milliseconds);
    if (!m_path.isEmpty())
        m_poll.start();
}

TDiskChange TLogWatch::check() {
    if (m_path.isEmpty())
        return TDiskChange::None;
    const TDiskStamp now = diskStamp(m_path);
    if (!now.exists)
        return TDiskChange::Deleted;
    if (now.size < m_size)
        return TDiskChange::Rewritten;
    if (now == m_stamp)
        return TDiskChange::None;
    // The bytes the document holds must still be there, at both ends of them.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return TDiskChange::None; // looked at again at the next report
    const auto head = readRange(file, 0, m_head.size());
    const auto tail = readRange(file, m_size - m_tail.size(), m_tail.size());
    if (!head || !tail)
        return TDiskChange::None;
    if (*head != m_head || *tail != m_tail)
        return TDiskChange::Rewritten;
    if (now.size > m_size)
        return TDiskChange::Grown;
    m_stamp = now;
    return TDiskChange::None;
}

bool TLogWatch::changedOnDisk() const {
    if (m_path.isEmpty())
        return false;
    const TDiskStamp now = diskStamp(m_path);
    return now.exists != m_stamp.exists || now.size != m_stamp.size ||
           now.modified != m_stamp.modified;
}

std::optional<TAppended> TLogWatch::readAppended(QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = rw::fileErrorText(m_path, reason);
        return std::nullopt;
    };
    // Stamped before the read: bytes that arrive during it only make the next look find more.
    const TDiskStamp before = diskStamp(m_path);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (!file.seek(m_size))
        return fail(file.errorString());
    TAppended result;
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    m_size += result.bytes.size();
    m_tail = (m_tail + result.bytes).right(kSampleSize);
    if (m_head.size() < kSampleSize)
        m_head = (m_head + result.bytes).left(kSampleSize);
    // When nothing more came during the read, the file's stamp is that of the bytes now known;
    // otherwise the older stamp makes the next look read the rest.
    const TDiskStamp after = diskStamp(m_path);
    m_stamp = after.size == m_size ? after : before;
    if (m_utf8) {
        m_validator.feed(result.bytes);
        // A sequence cut at the end may still be completed by the next bytes.
        if (!m_validator.valid()) {
            m_utf8 = false;
            result.leavesUtf8 = true;
        }
    }
    return result;
}

} // namespace rwlv

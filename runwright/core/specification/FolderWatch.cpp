#include "runwright/core/specification/FolderWatch.h"

#include "runwright/core/specification/Catalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rw {

namespace {

// Long enough to gather the notices of one save or one copy into a single look, short enough that
// the menu seems to follow at once.
constexpr int SettleMilliseconds = 150;

// What the file holds, in a form cheap to keep; empty when it cannot be read (gone, a folder).
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

} // namespace

SpecificationWatch::SpecificationWatch(QStringList folders, QObject* parent)
    : QObject(parent)
    , m_folders(std::move(folders))
    , m_names(ListSpecifications(m_folders)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &SpecificationWatch::rescan);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    watchPaths();
}

void SpecificationWatch::follow(const QString& path) {
    m_file = path;
    m_fileDigest = digestOf(path);
    watchPaths();
}

void SpecificationWatch::rescan() {
    m_settle.stop();
    // A file replaced by a rename is watched by its old node, and a folder made after start is not
    // watched yet: watch what is there now before looking, so that no change falls in between.
    if (!m_file.isEmpty())
        m_watcher.removePath(m_file);
    watchPaths();
    const QStringList names = ListSpecifications(m_folders);
    if (names != m_names) {
        m_names = names;
        emit namesChanged(m_names);
    }
    if (m_file.isEmpty())
        return;
    const QByteArray digest = digestOf(m_file);
    // A file that went away is the catalogue's news; if it comes back different, that is an edit.
    if (digest.isEmpty() || digest == m_fileDigest)
        return;
    m_fileDigest = digest;
    emit fileChanged(m_file);
}

void SpecificationWatch::watchPaths() {
    QStringList wanted;
    // Without a folder, the nearest folder above it that exists tells when it is made (the user's
    // own folder of an installed program may lack a few levels).
    for (const QString& folder : m_folders) {
        QString path = folder;
        for (int up = 0; up < 4 && !QFileInfo(path).isDir(); ++up)
            path = QFileInfo(path).absolutePath();
        if (!wanted.contains(path))
            wanted << path;
    }
    if (!m_file.isEmpty() && QFileInfo(m_file).isFile())
        wanted << m_file;
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList gone;
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            added << path;
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

} // namespace rw

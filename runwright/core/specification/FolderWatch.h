#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace rw {

// Follows the specifications folders and the loaded specification file while the program runs,
// so that a specification written into one shows up, and an edit to the loaded one takes effect,
// without a restart.
//
// The watch works on what the files hold, not on the system's notices: an editor that saves by
// writing a new file and renaming it over the old one, a file touched without a change, or a
// burst of notices from a copy of many files gives one signal for each real change, after the
// notices have settled.
class SpecificationWatch : public QObject {
    Q_OBJECT

public:
    // folders in order of preference, as ListSpecifications takes them.
    explicit SpecificationWatch(QStringList folders, QObject* parent = nullptr);

    const QStringList& folders() const { return m_folders; }
    // The specification files of the folders as last listed (ListSpecifications' order).
    const QStringList& names() const { return m_names; }

    // The file whose changes fileChanged reports: the specification just loaded, as it is on disk
    // now. An empty path follows nothing.
    void follow(const QString& path);
    const QString& followed() const { return m_file; }

    // Looks at the folders and the followed file at once instead of after the notices settle.
    void rescan();

signals:
    // The folders' specification files are not those of the last listing.
    void namesChanged(const QStringList& names);
    // The followed file holds something else than when it was followed or last reported.
    void fileChanged(const QString& path);

private:
    void watchPaths();

    QStringList m_folders;
    QStringList m_names;
    QString m_file;
    QByteArray m_fileDigest;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace rw

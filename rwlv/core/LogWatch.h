#pragma once

#include "rwlv/core/LogDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace rwlv {

// What the file system says about a file: enough to tell that it changed.
struct TDiskStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    friend bool operator==(const TDiskStamp&, const TDiskStamp&) = default;
};
TDiskStamp diskStamp(const QString& path);

enum class TDiskChange {
    None,      // the file still holds what the document was made of
    Grown,     // the same bytes, and more after them
    Rewritten, // shorter, or different bytes where the known ones were
    Deleted,   // no file there any more
};

// New bytes at the end of a watched file.
struct TAppended {
    QByteArray bytes;
    // The document was UTF-8 and these bytes are not: from now on one byte per character.
    bool leavesUtf8 = false;
};

// Keeps an eye on the file a document was read from or written to: which bytes of it the
// document holds, whether the file changed since, and what was appended to it. It reports
// possible changes through changed(), from the file system watcher and, because watchers miss
// changes on some file systems, from polling as well.
class TLogWatch final : public QObject {
    Q_OBJECT

public:
    explicit TLogWatch(QObject* parent = nullptr);

    // Starts watching path, of which the document holds the first size bytes (what was read or
    // written, byte order mark included); head and tail are the first and last bytes of those
    // (a few KiB each), to recognise the same file later. utf8 tells whether the document is
    // shown as UTF-8. stamp is the file's stamp taken before it was read or right after it was
    // written.
    void watch(const QString& path, qint64 size, QByteArray head, QByteArray tail, bool utf8,
               const TDiskStamp& stamp);
    void stop();
    QString path() const { return m_path; }
    qint64 knownSize() const { return m_size; }

    // How the file on disk now stands to what the document holds. A file that was only touched
    // (same size, same known bytes) counts as unchanged from then on.
    TDiskChange check();
    // True when the file's size or time differs from what was last read or written: the test
    // before a save.
    bool changedOnDisk() const;
    // Reads the bytes appended after the known ones and counts them as known from now on. On a
    // failure the result is empty and *error names the file and the reason.
    std::optional<TAppended> readAppended(QString* error);

    // How often the file is looked at besides the watcher's reports (ms); 0 stops polling.
    void setPollInterval(int milliseconds);

    // How many bytes of the start and end of a file are kept to recognise it.
    static constexpr qint64 kSampleSize = 4096;

Q_SIGNALS:
    // The file may have changed; check() tells how.
    void changed();

private:
    void rearm();

    QFileSystemWatcher m_watcher;
    QTimer m_poll;
    QString m_path;
    qint64 m_size = 0;
    QByteArray m_head;
    QByteArray m_tail;
    TDiskStamp m_stamp;
    bool m_utf8 = false;
    TUtf8Validator m_validator;
};

} // namespace rwlv

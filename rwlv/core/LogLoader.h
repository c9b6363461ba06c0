#pragma once

#include "rwlv/core/LogDocument.h"

#include <QObject>
#include <memory>

class QTimer;

namespace rwlv {

// Where the reading thread puts the whole file: a document being built away from the screen.
// Only the reading thread uses it until the load ends and it is handed back to the sink.
class TLoadTarget {
public:
    virtual ~TLoadTarget() = default;
    // Room for bytes in all, asked for once before any byte is added. False: no memory for it.
    virtual bool reserve(qint64 bytes) = 0;
    // The document's next bytes. False: no memory for them.
    virtual bool add(QByteArrayView bytes) = 0;
};

// Where a background load puts what it reads: the document on show. Every call comes on the
// thread that started the load.
class TLoadSink {
public:
    // The first piece of the file was read: the document on show makes way for an empty one in
    // the format of a new document, read-only until the load ends whole.
    virtual void loadBegins() = 0;
    // The first piece's bytes, shown while the rest is read.
    virtual void loadBytes(QByteArrayView bytes) = 0;
    // What the first piece tells of the format: whether the file began with a byte order mark
    // (held back) and whether every byte so far can still be UTF-8.
    virtual void loadFormat(bool bom, bool utf8SoFar) = 0;
    // Where the reading thread is to build the whole document; null when the sink has none
    // (what loadBytes was given then stays as a partial view).
    virtual std::unique_ptr<TLoadTarget> loadTarget() = 0;
    // The load ended, whole or not (the target then holds the first part of the file, and the
    // format is what was known of it). leading goes in front of everything the target holds: a
    // byte order mark of a file that is not UTF-8. target is the one loadTarget gave, or null.
    virtual void loadEnds(bool whole, const TLogFormat& format, const QByteArray& leading,
                          std::unique_ptr<TLoadTarget> target) = 0;

protected:
    ~TLoadSink() = default;
};

// Reads a file into a sink: the first piece at once, for the window to show, then the whole file
// on a thread of its own into a target the sink gives, which the sink takes over at the end. The
// window stays free meanwhile, however long the file's lines are. A load can be stopped; what was
// read then stays as a partial view of the file.
class TLogLoader final : public QObject {
    Q_OBJECT

public:
    explicit TLogLoader(TLoadSink& sink, QObject* parent = nullptr);
    ~TLogLoader() override;

    // Opens path and reads its first piece; only then does a load already running end and the
    // sink begin anew. On a failure nothing changes and *error names the file and the reason.
    bool start(const QString& path, QString* error);
    // Ends the load, keeping what was read as a partial view.
    void cancel();
    // Another document is on show: the load ends without a word and nothing is partial.
    void forget();
    // What is on show is no partial view any more (another document was put there).
    void clearPartial() { m_partial = false; }

    bool loading() const { return m_load != nullptr; }
    // The sink holds only the first part of its file (a load was stopped or failed).
    bool partial() const { return m_partial; }
    // The bytes the load running read so far (none without one), and the size of its file (or
    // what was read, if it grew); after a load the size of the file a partial view is left of.
    qint64 readBytes() const;
    qint64 totalBytes() const;

    // How much is read at a time, and how long the reading thread pauses after each piece (as
    // a slow disk would make it wait; for tests and measurements).
    void setPiece(qint64 bytes, int pauseMilliseconds);

Q_SIGNALS:
    // More of the file was read.
    void progress();
    // The load ended: whole, or not (stopped, or a read failed: error).
    void finished(bool whole, const QString& error);

private:
    struct TLoad;
    void poll();
    void end();
    void stopReading();

    TLoadSink& m_sink;
    std::unique_ptr<TLoad> m_load;
    QTimer* m_timer = nullptr; // owned by the loader: follows the reading thread
    bool m_partial = false;
    qint64 m_partialTotal = 0; // the size of the file a partial view is the start of
    qint64 m_piece = qint64(1) << 20;
    int m_pause = 0;
    quint64 m_serial = 0; // of the last load that started a thread
};

} // namespace rwlv

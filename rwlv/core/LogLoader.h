#pragma once

#include "rwlv/core/LogDocument.h"

#include <QObject>
#include <memory>

class QTimer;

namespace rwlv {

// Where a background load puts what it reads: the document on show.
class TLoadSink {
public:
    // The first piece of the file was read: the document on show makes way for an empty one in
    // the format of a new document, read-only until the load ends whole.
    virtual void loadBegins() = 0;
    // Room for bytes in all, asked for once before the rest of the file is read.
    virtual void loadReserve(qint64 bytes) = 0;
    // The document's next bytes.
    virtual void loadBytes(QByteArrayView bytes) = 0;
    // What is known of the format after each piece: whether the file began with a byte order
    // mark (held back) and whether every byte so far can still be UTF-8.
    virtual void loadFormat(bool bom, bool utf8SoFar) = 0;
    // The load ended, whole (format is the file's) or not (the document stays a partial view).
    virtual void loadEnds(bool whole, const TLogFormat& format) = 0;

protected:
    ~TLoadSink() = default;
};

// Reads a file into a sink in the background: the first piece at once, the rest a slice of time
// at a time whenever the event loop has nothing else to do. A load can be stopped; what was read
// then stays as a partial view of the file.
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

    // How much is read at a time, and for how long at most before the event loop runs again.
    void setPiece(qint64 bytes, int milliseconds);

Q_SIGNALS:
    // More of the file was read.
    void progress();
    // The load ended: whole, or not (stopped, or a read failed: error).
    void finished(bool whole, const QString& error);

private:
    struct TLoad;
    void loadSome();
    void followFormat();
    void end(bool whole, const QString& error, const TLogFormat& format = {});

    TLoadSink& m_sink;
    std::unique_ptr<TLoad> m_load;
    QTimer* m_timer = nullptr; // owned by the loader
    bool m_partial = false;
    qint64 m_partialTotal = 0; // the size of the file a partial view is the start of
    qint64 m_piece = qint64(1) << 20;
    int m_milliseconds = 20;
};

} // namespace rwlv

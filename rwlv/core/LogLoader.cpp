#include "rwlv/core/LogLoader.h"

#include "common/SafeSave.h"

#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace rwlv {

namespace {

// How often the window looks at how far the reading thread is (ms).
constexpr int kPollInterval = 50;

// The most the first piece shows while the rest is read: more than a screen of lines, and
// little enough that a single line of many megabytes is not laid out twice in full.
constexpr qint64 kFirstPiece = qint64(64) << 10;

QString noMemoryReason() {
    return QStringLiteral("Not enough memory for the whole file");
}

} // namespace

// A file being read. While the reading thread runs, it alone uses the target and what follows
// `thread`; the loader looks at them only after waiting for it to end.
struct TLogLoader::TLoad {
    QString path;
    qint64 total = 0;
    qint64 piece = 0;
    int pause = 0;
    quint64 serial = 0; // which load this is
    std::unique_ptr<TLoadTarget> target;
    std::atomic<qint64> read{0};
    std::atomic<bool> stop{false};
    std::unique_ptr<QThread> thread;

    bool whole = false;
    QString error;
    TLogFormat format;
    QByteArray leading;

    // Reads the whole file from its start into the target.
    void readAll();
};

void TLogLoader::TLoad::readAll() {
    QFile file(path);
    TLogScanner scanner;
    const TByteSink add = [this](QByteArrayView bytes) { return target->add(bytes); };
    const auto fail = [this](const QString& reason) { error = rw::fileErrorText(path, reason); };
    if (!file.open(QIODevice::ReadOnly)) {
        fail(file.errorString());
        // Room for the whole file and the first edits at once, so that the text is never copied
        // to grow.
    } else if (!target->reserve(total + total / 64 + (qint64(1) << 20))) {
        fail(noMemoryReason());
    } else {
        QByteArray buffer(qsizetype(std::max<qint64>(piece, 1)), Qt::Uninitialized);
        while (!stop.load(std::memory_order_relaxed)) {
            const qint64 got = file.read(buffer.data(), buffer.size());
            if (got < 0) {
                fail(file.errorString());
                break;
            }
            if (got == 0) {
                // The end, also of a file that grew meanwhile. A byte order mark in front of
                // bytes that are not UTF-8 goes back in front (leading).
                bool accepted = true;
                format = scanner.finish(add, &leading, &accepted);
                whole = accepted;
                if (!accepted)
                    fail(noMemoryReason());
                return;
            }
            if (!scanner.feed(QByteArrayView(buffer.constData(), got), add)) {
                fail(noMemoryReason());
                break;
            }
            read.fetch_add(got, std::memory_order_relaxed);
            if (pause > 0)
                QThread::msleep(static_cast<unsigned long>(pause));
        }
    }
    // Stopped or failed: what was read is a partial view, in the format known so far. The first
    // bytes are handed on even if it is not yet known whether they are a byte order mark.
    QByteArray ignored;
    scanner.finish(add, &ignored);
    format = TLogFormat{};
    format.utf8 = scanner.utf8SoFar();
    format.bom = scanner.bom() && format.utf8;
    if (scanner.bom() && !format.utf8)
        leading = utf8Bom().toByteArray();
}

TLogLoader::TLogLoader(TLoadSink& sink, QObject* parent)
    : QObject(parent)
    , m_sink(sink) {
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollInterval);
    connect(m_timer, &QTimer::timeout, this, &TLogLoader::poll);
}

TLogLoader::~TLogLoader() {
    forget();
}

bool TLogLoader::start(const QString& path, QString* error) {
    auto load = std::make_unique<TLoad>();
    load->path = path;
    load->piece = m_piece;
    load->pause = m_pause;
    QFile file(path);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = rw::fileErrorText(path, reason);
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    load->total = std::max<qint64>(file.size(), 0);
    // The first piece is read before anything of the current document goes.
    QByteArray first(qsizetype(std::clamp<qint64>(m_piece, 1, kFirstPiece)), Qt::Uninitialized);
    const qint64 got = file.read(first.data(), first.size());
    if (got < 0)
        return fail(file.errorString());
    file.close();
    cancel();
    m_partial = false;
    // The first piece is shown at once, UTF-8 until a byte says otherwise.
    m_sink.loadBegins();
    TLogScanner preview;
    preview.feed(QByteArrayView(first.constData(), got), [this](QByteArrayView bytes) {
        m_sink.loadBytes(bytes);
        return true;
    });
    m_sink.loadFormat(preview.bom(), preview.utf8SoFar());
    load->target = m_sink.loadTarget();
    m_load = std::move(load);
    if (!m_load->target) {
        // Nowhere to build the whole document: the first piece stays, as a partial view.
        m_load->read = got;
        m_load->format.utf8 = preview.utf8SoFar();
        end();
        return true;
    }
    if (got < first.size()) {
        // Small enough to be read whole at once (unless it grew meanwhile: then it is all read
        // here as well).
        m_load->readAll();
        end();
        return true;
    }
    // The rest on a thread of its own: the window shows the first screen and stays free. The
    // thread says when it is done; the timer shows how far it is meanwhile.
    TLoad* const running = m_load.get();
    const quint64 serial = ++m_serial;
    running->serial = serial;
    running->thread.reset(QThread::create([this, running, serial] {
        running->readAll();
        // The loader joins the thread before the load goes, so it is there to be called; the
        // call is dropped if the loader is destroyed before it arrives, and does nothing if
        // that load ended (or another began) meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (m_load && m_load->serial == serial)
                    end();
            },
            Qt::QueuedConnection);
    }));
    // Named, so that the system's tools (and a benchmark looking from outside) see the reading
    // thread for what it is while it runs.
    running->thread->setObjectName(QStringLiteral("log reader"));
    running->thread->start();
    m_timer->start();
    return true;
}

void TLogLoader::setPiece(qint64 bytes, int pauseMilliseconds) {
    m_piece = std::max<qint64>(bytes, 1);
    m_pause = pauseMilliseconds;
}

qint64 TLogLoader::readBytes() const {
    return m_load ? m_load->read.load(std::memory_order_relaxed) : 0;
}

qint64 TLogLoader::totalBytes() const {
    return m_load ? std::max(m_load->total, readBytes()) : m_partialTotal;
}

void TLogLoader::poll() {
    if (m_load)
        Q_EMIT progress();
}

void TLogLoader::stopReading() {
    if (!m_load)
        return;
    m_load->stop = true;
    if (m_load->thread)
        m_load->thread->wait();
}

void TLogLoader::cancel() {
    if (!m_load)
        return;
    stopReading();
    end();
}

void TLogLoader::forget() {
    m_timer->stop();
    stopReading();
    m_load.reset();
    m_partial = false;
}

void TLogLoader::end() {
    m_timer->stop();
    stopReading();
    const std::unique_ptr<TLoad> load = std::move(m_load);
    m_partialTotal = std::max(load->total, load->read.load());
    m_sink.loadEnds(load->whole, load->format, load->leading, std::move(load->target));
    // After the sink: putting the document on show clears what was partial.
    m_partial = !load->whole;
    Q_EMIT finished(load->whole, load->error);
}

} // namespace rwlv

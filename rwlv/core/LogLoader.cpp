#include "rwlv/core/LogLoader.h"

#include "common/SafeSave.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace rwlv {

namespace {

// How long a load waits before it reads on in the background (ms): the window shows the first
// screen meanwhile.
constexpr int kFirstSliceDelay = 50;

} // namespace

// A file being read into the sink.
struct TLogLoader::TLoad {
    QString path;
    QFile file;
    qint64 total = 0;
    qint64 read = 0;
    TLogScanner scanner;
    QByteArray piece;
    bool allocated = false;
};

TLogLoader::TLogLoader(TLoadSink& sink, QObject* parent)
    : QObject(parent)
    , m_sink(sink) {
    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TLogLoader::loadSome);
}

TLogLoader::~TLogLoader() = default;

bool TLogLoader::start(const QString& path, QString* error) {
    auto load = std::make_unique<TLoad>();
    load->path = path;
    load->file.setFileName(path);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = rw::fileErrorText(path, reason);
        return false;
    };
    if (!load->file.open(QIODevice::ReadOnly))
        return fail(load->file.errorString());
    load->total = std::max<qint64>(load->file.size(), 0);
    load->piece.resize(qsizetype(std::max<qint64>(m_piece, 1)));
    // The first piece is read before anything of the current document goes.
    const qint64 got = load->file.read(load->piece.data(), load->piece.size());
    if (got < 0)
        return fail(load->file.errorString());
    cancel();
    m_partial = false;
    // UTF-8 until a byte says otherwise; the line end once all are counted.
    m_sink.loadBegins();
    m_load = std::move(load);
    m_load->read = got;
    m_load->scanner.feed(QByteArrayView(m_load->piece.constData(), got), [this](QByteArrayView b) {
        m_sink.loadBytes(b);
        return true;
    });
    followFormat();
    if (got == 0 || m_load->read >= m_load->total) {
        // Small enough to be whole at once, unless it grew meanwhile.
        loadSome();
        if (!m_load)
            return true;
    }
    // The background begins a moment later, once the window had the time to show the first
    // screen; from then on it runs whenever the window has nothing else to do.
    m_timer->start(kFirstSliceDelay);
    return true;
}

void TLogLoader::setPiece(qint64 bytes, int milliseconds) {
    m_piece = std::max<qint64>(bytes, 1);
    m_milliseconds = milliseconds;
}

qint64 TLogLoader::readBytes() const {
    return m_load ? m_load->read : 0;
}

qint64 TLogLoader::totalBytes() const {
    return m_load ? std::max(m_load->total, m_load->read) : m_partialTotal;
}

void TLogLoader::loadSome() {
    if (!m_load)
        return;
    m_timer->setInterval(0);
    QElapsedTimer slice;
    slice.start();
    if (!m_load->allocated) {
        // Room for the whole file and the first edits at once, so that the text is never
        // copied to grow; asked for once the first screen is shown, since the memory is cleared.
        m_load->allocated = true;
        m_sink.loadReserve(m_load->total + m_load->total / 64 + (qint64(1) << 20));
    }
    const TByteSink sink = [this](QByteArrayView bytes) {
        m_sink.loadBytes(bytes);
        return true;
    };
    do {
        const qint64 got = m_load->file.read(m_load->piece.data(), m_load->piece.size());
        if (got < 0) {
            end(false, rw::fileErrorText(m_load->path, m_load->file.errorString()));
            return;
        }
        if (got == 0) {
            // A byte order mark in front of bytes that are not UTF-8 goes back into the text:
            // the sink knows of it (loadFormat) and puts it back when the format it is told at
            // the end is not UTF-8.
            QByteArray leading;
            end(true, {}, m_load->scanner.finish(sink, &leading));
            return;
        }
        m_load->read += got;
        m_load->scanner.feed(QByteArrayView(m_load->piece.constData(), got), sink);
        followFormat();
    } while (slice.elapsed() < m_milliseconds);
    Q_EMIT progress();
}

void TLogLoader::followFormat() {
    m_sink.loadFormat(m_load->scanner.bom(), m_load->scanner.utf8SoFar());
}

void TLogLoader::cancel() {
    if (!m_load)
        return;
    end(false, {});
}

void TLogLoader::forget() {
    m_load.reset();
    m_timer->stop();
    m_partial = false;
}

void TLogLoader::end(bool whole, const QString& error, const TLogFormat& format) {
    m_timer->stop();
    m_partialTotal = std::max(m_load->total, m_load->read);
    m_load.reset();
    m_partial = !whole;
    m_sink.loadEnds(whole, format);
    Q_EMIT finished(whole, error);
}

} // namespace rwlv

/*
 * Lets a viewer started on a log hand it to another viewer of the same user that already shows it,
 * over a local socket named after a hash of the log's canonical path. The later viewer connects,
 * writes one line "line column path" and waits for "shown" or "other". The listening viewer
 * answers each line by comparing the asked path with what it shows now, and on a match calls the
 * show callback. A Claim held while asking and listening keeps viewers that start together from
 * both missing each other.
 */
#include "rwlv/gui/Handover.h"

#include "platform/UserRuntime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace rwlv {

namespace {

// How long a viewer waits at each step of talking to another one: connecting, writing, and each
// wait for the reply.
constexpr int AnswerWithinMs = 2000;
// How long a viewer waits for another one starting on the same log to be ready.
constexpr int ClaimWithinMs = 10000;

// Links and dots are resolved so every spelling of one file gives the same text; a file that does
// not exist has no canonical path, so its absolute path is used.
QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

} // namespace

Handover::Handover(std::function<QString()> documentPath,
                   std::function<void(std::optional<TPlace>)> show, QObject* parent)
    : QObject(parent)
    , m_documentPath(std::move(documentPath))
    , m_show(std::move(show))
    , m_server(new QLocalServer(this)) { // owned by this object
    // Only processes of this user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &Handover::answer);
}

Handover::~Handover() = default;

QString Handover::socketPath(const QString& log) {
    const QString folder = rw::platform::userRuntimeFolder(QStringLiteral("rwlv"));
    if (folder.isEmpty())
        return {};
    // A hex hash keeps the name of fixed length and free of path separators: "rwlv-" and 40 hex
    // digits.
    const QByteArray hash =
        QCryptographicHash::hash(canonical(log).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QStringLiteral("rwlv-%1").arg(QString::fromLatin1(hash)));
}

Handover::Claim::Claim(const QString& log) {
    const QString socket = socketPath(log);
    if (socket.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(socket + QStringLiteral(".lock"));
    // A lock left by a viewer that ended without removing it is taken over; one that is still
    // held after the wait is not waited for any longer, and this viewer opens its own window.
    if (!m_lock->tryLock(ClaimWithinMs))
        m_lock.reset();
}

Handover::Claim::~Claim() = default;

bool Handover::handOver(const QString& log, std::optional<TPlace> place) {
    const QString path = socketPath(log);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(AnswerWithinMs) ||
        !rw::platform::peerIsThisUser(socket.socketDescriptor()))
        return false;
    // "line column path": line 0 when no place is asked for.
    const QByteArray where =
        place ? QByteArray::number(place->line) + ' ' + QByteArray::number(place->column)
              : QByteArray("0 0");
    socket.write(where + ' ' + canonical(log).toUtf8() + '\n');
    if (!socket.waitForBytesWritten(AnswerWithinMs))
        return false;
    // A reply may arrive in pieces; each wait for more lasts up to AnswerWithinMs.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(AnswerWithinMs))
            return false;
    }
    // "other" or anything else means the listener shows another file, so this viewer opens its own
    // window.
    return socket.readLine() == "shown\n";
}

bool Handover::listen(const QString& log) {
    const QString name = socketPath(log);
    if (name.isEmpty())
        return false;
    if (m_server->listen(name))
        return true;
    // A socket left behind by a viewer that did not end cleanly: nobody answered on it.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalSocket probe;
    probe.connectToServer(name);
    // Something answered: a live viewer owns the socket, which is left alone.
    if (probe.waitForConnected(AnswerWithinMs))
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void Handover::answer() {
    // All pending connections are taken in one go, as one signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!rw::platform::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine().chopped(1);
            const qsizetype lineEnd = request.indexOf(' ');
            const qsizetype columnEnd = request.indexOf(' ', lineEnd + 1);
            const int line = request.left(lineEnd).toInt();
            const int column = request.mid(lineEnd + 1, columnEnd - lineEnd - 1).toInt();
            const QString asked = QString::fromUtf8(request.mid(columnEnd + 1));
            const QString shown = m_documentPath();
            const bool same =
                lineEnd > 0 && columnEnd > 0 && !shown.isEmpty() && canonical(shown) == asked;
            if (same)
                m_show(line > 0 ? std::optional<TPlace>(TPlace{line, std::max(column, 1)})
                                : std::nullopt);
            socket->write(same ? "shown\n" : "other\n");
            socket->flush();
        });
    }
}

} // namespace rwlv

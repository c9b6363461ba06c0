#include "rwlv/gui/Handover.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace rwlv {

namespace {

constexpr int AnswerWithinMs = 2000;

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

} // namespace

Handover::Handover(std::function<QString()> documentPath, std::function<void()> show,
                   QObject* parent)
    : QObject(parent)
    , m_documentPath(std::move(documentPath))
    , m_show(std::move(show))
    , m_server(new QLocalServer(this)) { // owned by this object
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &Handover::answer);
}

Handover::~Handover() = default;

QString Handover::socketName(const QString& log) {
    const QByteArray hash =
        QCryptographicHash::hash(canonical(log).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("rwlv-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool Handover::handOver(const QString& log) {
    QLocalSocket socket;
    socket.connectToServer(socketName(log));
    if (!socket.waitForConnected(AnswerWithinMs))
        return false;
    socket.write(canonical(log).toUtf8() + '\n');
    if (!socket.waitForBytesWritten(AnswerWithinMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(AnswerWithinMs))
            return false;
    }
    return socket.readLine() == "shown\n";
}

bool Handover::listen(const QString& log) {
    const QString name = socketName(log);
    if (m_server->listen(name))
        return true;
    // A socket left behind by a viewer that did not end cleanly: nobody answered on it.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(AnswerWithinMs))
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void Handover::answer() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QString asked = QString::fromUtf8(socket->readLine()).chopped(1);
            const QString shown = m_documentPath();
            const bool same = !shown.isEmpty() && canonical(shown) == asked;
            if (same)
                m_show();
            socket->write(same ? "shown\n" : "other\n");
            socket->flush();
        });
    }
}

} // namespace rwlv

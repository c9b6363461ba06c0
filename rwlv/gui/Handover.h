#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace rwlv {

// One viewer per log. A viewer started on a log listens on a local socket of the user's own,
// named after that log; a viewer started later on the same log asks it first, and when the log
// is still what that viewer shows, it comes to the front (it follows the file's changes itself)
// and the later one ends without a window of its own.
class Handover final : public QObject {
    Q_OBJECT

public:
    // documentPath: what the viewer shows now; show: brings it to the front.
    Handover(std::function<QString()> documentPath, std::function<void()> show,
             QObject* parent = nullptr);
    ~Handover() override;

    // True when a running viewer showing the log took it over; this program may end.
    static bool handOver(const QString& log);
    // Listens for later viewers on the log; false when another viewer already does.
    bool listen(const QString& log);

    // The socket's name for a log: the same for every spelling of its path.
    static QString socketName(const QString& log);

private:
    void answer();

    std::function<QString()> m_documentPath;
    std::function<void()> m_show;
    QLocalServer* m_server; // owned by this object
};

} // namespace rwlv

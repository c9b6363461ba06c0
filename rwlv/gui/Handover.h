#pragma once

#include "rwlv/core/Diagnostics.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace rwlv {

// One viewer per log. A viewer started on a log listens on a local socket named after that log,
// in a folder only the user can enter; a viewer started later on the same log asks it first,
// and when the log is still what that viewer shows, it comes to the front (it follows the file's
// changes itself) and the later one ends without a window of its own. Only an answer from a
// viewer of the same user counts; without one the later viewer opens its window. A place asked
// for with the log (a problem's line and column) is where the viewer that shows it goes.
class Handover final : public QObject {
    Q_OBJECT

public:
    // documentPath: what the viewer shows now; show: brings it to the front, at the place when
    // one was asked for.
    Handover(std::function<QString()> documentPath, std::function<void(std::optional<TPlace>)> show,
             QObject* parent = nullptr);
    ~Handover() override;

    // Viewers started on one log at the same moment take turns: one asks, opens its window and
    // listens while the other waits, then asks the first. The claim lasts while the object
    // lives, and for at most a few seconds.
    class Claim {
    public:
        explicit Claim(const QString& log);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        std::unique_ptr<QLockFile> m_lock;
    };

    // True when a running viewer showing the log took it over; this program may end.
    static bool handOver(const QString& log, std::optional<TPlace> place = std::nullopt);
    // Listens for later viewers on the log; false when another viewer already does.
    bool listen(const QString& log);

    // The socket's path for a log: the same for every spelling of its path; empty when the user
    // has no private folder for it.
    static QString socketPath(const QString& log);

private:
    void answer();

    std::function<QString()> m_documentPath;
    std::function<void(std::optional<TPlace>)> m_show;
    QLocalServer* m_server; // owned by this object
};

} // namespace rwlv

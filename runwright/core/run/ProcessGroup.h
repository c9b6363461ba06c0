#pragma once

#include <QList>

namespace rw::run {

// A process group: signals for every member, and who in it is still alive. A zombie (a member
// that ended but whose parent has not yet collected it) counts as gone.
class ProcessGroup {
public:
    explicit ProcessGroup(qint64 id = 0)
        : groupId(id) {}

    qint64 id() const { return groupId; }
    bool valid() const { return groupId > 0; }

    // Sends the signal to every member; false when there is no such group (any more).
    bool signal(int signalNumber) const;

    // The members that still run.
    QList<qint64> liveMembers() const;
    bool empty() const { return liveMembers().isEmpty(); }

private:
    qint64 groupId = 0;
};

// Lets the child being started lead a session and process group of its own (to be called in the
// child between fork and exec, so only async-signal-safe calls).
void BecomeGroupLeader();

} // namespace rw::run

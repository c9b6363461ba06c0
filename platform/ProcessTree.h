#pragma once

#include <QList>
#include <QString>

namespace rw::platform {

// A started program and everything that descends from it: the members of its process group and,
// where the system lets the leader adopt the orphans below it (a child subreaper on Linux), every
// process started below it, also one that left the group with setsid or setpgid, or whose parent
// ended (a double fork). A process that runs the spared program, and what it started, is left
// out: it was started on purpose to outlive the tree. A zombie (a process that ended but whose
// parent has not yet collected it) counts as gone.
class ProcessTree {
public:
    explicit ProcessTree(qint64 leader = 0, const QString& sparedProgram = {});

    qint64 leader() const { return leaderId; }
    bool valid() const { return leaderId > 0; }

    // The members that still run, the leader first when it does.
    QList<qint64> liveMembers() const;
    bool empty() const { return liveMembers().isEmpty(); }

    // Sends the signal to one member; false when it is not there (any more).
    static bool signal(qint64 process, int signalNumber);
    // Whether a process of that id exists (of any user).
    static bool exists(qint64 process);

private:
    qint64 leaderId = 0;
    QString spared; // canonical path; empty: none
};

// Makes the child being started lead a session and process group of its own and, where the
// system has it, adopt the orphans of its descendants, so that they stay in its tree while it
// runs. To be called in the child between fork and exec, so only async-signal-safe calls.
void BecomeTreeLeader();

} // namespace rw::platform

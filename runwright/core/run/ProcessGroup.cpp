#include "runwright/core/run/ProcessGroup.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace rw::run {

namespace {

// From /proc/<pid>/stat: the state letter and the process group, which follow the command name
// in parentheses (the name itself may hold blanks and parentheses).
bool readStat(const QString& pid, char* state, qint64* group) {
    QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // state, ppid, pgrp
    if (fields.size() < 3 || fields[0].isEmpty())
        return false;
    *state = fields[0][0];
    bool ok = false;
    *group = fields[2].toLongLong(&ok);
    return ok;
}

} // namespace

bool ProcessGroup::signal(int signalNumber) const {
    if (!valid())
        return false;
    return ::kill(-static_cast<pid_t>(groupId), signalNumber) == 0;
}

QList<qint64> ProcessGroup::liveMembers() const {
    QList<qint64> members;
    if (!valid())
        return members;
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists()) {
        // Without /proc the system can only tell whether the group still exists.
        if (::kill(-static_cast<pid_t>(groupId), 0) == 0 || errno == EPERM)
            members.append(groupId);
        return members;
    }
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        char state = 0;
        qint64 group = 0;
        if (numeric && readStat(entry, &state, &group) && group == groupId && state != 'Z' &&
            state != 'X')
            members.append(pid);
    }
    return members;
}

void BecomeGroupLeader() {
    ::setsid();
}

} // namespace rw::run

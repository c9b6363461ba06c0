#include "platform/ProcessTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace rw::platform {

namespace {

struct Stat {
    char state = 0;
    qint64 parent = 0;
    qint64 group = 0;
};

// From /proc/<pid>/stat: the state letter, the parent and the process group, which follow the
// command name in parentheses (the name itself may hold blanks and parentheses).
bool readStat(const QString& pid, Stat* stat) {
    QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 3 || fields[0].isEmpty())
        return false;
    bool parentOk = false;
    bool groupOk = false;
    stat->state = fields[0][0];
    stat->parent = fields[1].toLongLong(&parentOk);
    stat->group = fields[2].toLongLong(&groupOk);
    return parentOk && groupOk;
}

} // namespace

ProcessTree::ProcessTree(qint64 leader, const QString& sparedProgram)
    : leaderId(leader)
    , spared(sparedProgram.isEmpty() ? QString() : QFileInfo(sparedProgram).canonicalFilePath()) {
}

QList<qint64> ProcessTree::liveMembers() const {
    QList<qint64> members;
    if (!valid())
        return members;
    QHash<qint64, Stat> processes;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        Stat stat;
        if (numeric && readStat(entry, &stat))
            processes.insert(pid, stat);
    }
    QHash<qint64, QList<qint64>> children;
    for (auto it = processes.cbegin(); it != processes.cend(); ++it)
        children[it.value().parent].append(it.key());

    // The spared program is told by the file it runs, which a tool cannot take on by accident.
    QSet<qint64> left;
    if (!spared.isEmpty()) {
        QList<qint64> pending;
        for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(it.key()));
            if (it.key() != leaderId && exe == spared)
                pending.append(it.key());
        }
        while (!pending.isEmpty()) {
            const qint64 pid = pending.takeLast();
            if (!left.contains(pid)) {
                left.insert(pid);
                pending += children.value(pid);
            }
        }
    }

    // The leader's descendants, then the group's members that are not among them.
    QSet<qint64> seen;
    QList<qint64> tree;
    QList<qint64> pending{leaderId};
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeFirst();
        if (seen.contains(pid) || left.contains(pid) || !processes.contains(pid))
            continue;
        seen.insert(pid);
        tree.append(pid);
        pending += children.value(pid);
    }
    for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
        if (it.value().group == leaderId && !seen.contains(it.key()) && !left.contains(it.key()))
            tree.append(it.key());
    }
    for (const qint64 pid : tree) {
        const char state = processes.value(pid).state;
        if (state != 'Z' && state != 'X')
            members.append(pid);
    }
    return members;
}

bool ProcessTree::signal(qint64 process, int signalNumber) {
    return process > 0 && ::kill(static_cast<pid_t>(process), signalNumber) == 0;
}

bool ProcessTree::exists(qint64 process) {
    return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

void BecomeTreeLeader() {
    ::setsid();
    // Kept across exec: orphans below the leader come to it instead of to init while it runs.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

} // namespace rw::platform

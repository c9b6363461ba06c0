#include "runwright/core/run/LogFollower.h"

#include <QFile>

namespace rw::run {

LogFollower::LogFollower(const QString& path)
    : filePath(path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        offset = file.size();
        head = file.read(headSize);
    }
}

QByteArray LogFollower::readNew() {
    if (filePath.isEmpty())
        return {};
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const QByteArray currentHead = file.read(qMin<qint64>(headSize, size));
    // A shorter file, or one whose beginning differs from what was seen, was written anew
    // ("> log" at the start of a run): all of it is new.
    const qsizetype common = qMin(head.size(), currentHead.size());
    if (size < offset || head.left(common) != currentHead.left(common))
        offset = 0;
    head = currentHead;
    if (size <= offset)
        return {};
    file.seek(offset);
    const QByteArray added = file.read(size - offset);
    offset += added.size();
    return added;
}

} // namespace rw::run

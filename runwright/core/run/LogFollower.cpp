#include "runwright/core/run/LogFollower.h"

#include <QFile>

namespace rw::run {

LogFollower::LogFollower(const QString& path, qint64 readLimit)
    : filePath(path)
    , limit(qMax<qint64>(readLimit, 1)) {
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
    qint64 leftOut = 0;
    if (size - offset > limit) {
        leftOut = size - limit - offset;
        offset = size - limit;
    }
    file.seek(offset);
    QByteArray added = file.read(size - offset);
    offset += added.size();
    if (leftOut > 0) {
        // What is shown starts with a whole line where there is one.
        const qsizetype lineEnd = added.indexOf('\n');
        if (lineEnd >= 0 && lineEnd + 1 < added.size()) {
            leftOut += lineEnd + 1;
            added.remove(0, lineEnd + 1);
        }
        added.prepend(LeftOutLine(leftOut));
        if (!lineEnded)
            added.prepend('\n');
    }
    if (!added.isEmpty())
        lineEnded = added.endsWith('\n');
    return added;
}

QByteArray LogFollower::LeftOutLine(qint64 bytes) {
    return "[\xe2\x80\xa6 " + QByteArray::number(bytes) +
           " bytes of the log left out \xe2\x80\xa6]\n";
}

} // namespace rw::run

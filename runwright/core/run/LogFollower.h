#pragma once

#include <QByteArray>
#include <QString>

namespace rw::run {

// Follows a file that tools append to: each read gives what was added since the last one, starting
// from the size the file had when following began. A file that is started afresh (it shrank, or
// its first bytes changed) is read again from its beginning. A missing file reads as nothing
// until it appears.
//
// One read gives at most the read limit: when a tool added more since the last one, the older
// part is left out, and a line saying how many bytes were left out stands in its place, so that a
// log growing by hundreds of megabytes costs the run panel no more than its last part.
class LogFollower {
public:
    static constexpr qint64 DefaultReadLimit = 1 << 20;

    LogFollower() = default;
    explicit LogFollower(const QString& path, qint64 readLimit = DefaultReadLimit);

    const QString& path() const { return filePath; }
    QByteArray readNew();

    // The line that stands for bytes of the log left out.
    static QByteArray LeftOutLine(qint64 bytes);

private:
    static constexpr qsizetype headSize = 256;

    QString filePath;
    qint64 offset = 0;
    QByteArray head; // the first bytes as last seen, to notice a file written anew
    qint64 limit = DefaultReadLimit;
    bool lineEnded = true; // the last read ended with a line feed, or there was none
};

} // namespace rw::run

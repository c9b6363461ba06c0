#pragma once

#include <QByteArray>
#include <QString>

namespace rw::run {

// Follows a file that tools append to: each read gives what was added since the last one, starting
// from the size the file had when following began. A file that is started afresh (it shrank, or
// its first bytes changed) is read again from its beginning. A missing file reads as nothing
// until it appears.
class LogFollower {
public:
    LogFollower() = default;
    explicit LogFollower(const QString& path);

    const QString& path() const { return filePath; }
    QByteArray readNew();

private:
    static constexpr qsizetype headSize = 256;

    QString filePath;
    qint64 offset = 0;
    QByteArray head; // the first bytes as last seen, to notice a file written anew
};

} // namespace rw::run

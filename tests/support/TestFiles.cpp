#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace rw::test {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    // QFile does not make missing folders, so the folder is made first; if that fails, the open
    // below fails and the result is false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure, as does a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int mostAtOnce(const QByteArray& times) {
    QList<std::pair<qint64, int>> events;
    for (const QByteArray& line : times.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Lines without exactly three fields are skipped, such as the empty piece after the last
        // newline; any first word other than "start" counts as an end.
        if (fields.size() == 3)
            events.append({fields[2].toLongLong(), fields[0] == "start" ? 1 : -1});
    }
    // The pairs sort by time and then by step, so at equal times -1 comes before +1 and a run that
    // starts when another ends is not an overlap. For example, "start a 1", "end a 5" and "start b
    // 5" give (1,+1),(5,-1),(5,+1), so the most is 1.
    std::sort(events.begin(), events.end());
    int now = 0;
    int most = 0;
    for (const auto& event : events)
        most = std::max(most, now += event.second);
    return most;
}

QStringList L(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QStringList writeStandInTools(const QString& folder) {
    static const QByteArray script = "#!/bin/sh\n"
                                     "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                     "previous=\n"
                                     "for argument in \"$@\"; do\n"
                                     "    [ \"$previous\" = -o ] && output=$argument\n"
                                     "    previous=$argument\n"
                                     "done\n"
                                     "case ${0##*/} in\n"
                                     "compile) echo 'the program' > \"$output\" ;;\n"
                                     "pack) echo 'packed' > \"$previous.gz\" ;;\n"
                                     "esac\n"
                                     "echo \"${0##*/} ran\"\n";
    QStringList lines;
    for (const QString& tool :
         {QStringLiteral("compile"), QStringLiteral("strip"), QStringLiteral("pack")}) {
        const QString path = folder + u'/' + tool;
        // If any one tool cannot be written or made executable, the whole result is empty, even
        // when earlier tools were written.
        if (!writeAll(path, script) ||
            !QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner))
            return {};
        lines.append(tool + QStringLiteral(" = ") + path);
    }
    return lines;
}

QStringList standInArguments(const QString& folder, const QString& tool) {
    QString text = QString::fromLocal8Bit(readAll(folder + u'/' + tool + QStringLiteral(".args")));
    if (text.isEmpty())
        return {};
    // The script's printf ends each argument with a newline; dropping the last one keeps split
    // from adding an empty final item, so "a\nb\n" gives ["a","b"].
    text.chop(1);
    return text.split(u'\n');
}

} // namespace rw::test

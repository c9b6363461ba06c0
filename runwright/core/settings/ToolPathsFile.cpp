/*
 * Names the tool paths file of a specification and builds the text written to it; reading it back
 * is done by ApplyToolPathsLines in the header.
 */
#include "runwright/core/settings/ToolPathsFile.h"

#include "common/TextLines.h"

namespace rw {

QString ToolPathsFileName(const QString& specFile, const QString& configFolder) {
    // Only the first ".rws", matched with case: Tools.rws gives Tools.path.
    QString name = specFile;
    const qsizetype at = name.indexOf(QStringLiteral(".rws"));
    if (at >= 0)
        name.replace(at, 4, QStringLiteral(".path"));
    return configFolder + u'/' + name;
}

std::optional<QByteArray> ToolPathsText(const QString& basePath, const QString& fileDest,
                                        const QList<QPair<QString, QString>>& rows,
                                        QString* refused) {
    QStringList lines;
    lines.reserve(rows.size() + 2);
    lines.append(QStringLiteral("BasePath = ") + basePath);
    lines.append(QStringLiteral("FileDest = ") + fileDest);
    // Rows are written in the order given. A group name that repeats gives repeated lines, which
    // the reader hands to the stages of that name in the same order.
    for (const QPair<QString, QString>& row : rows)
        lines.append(row.first + QStringLiteral(" = ") + row.second);
    return joinEntryLines(lines, refused);
}

} // namespace rw

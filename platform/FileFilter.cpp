/*
 * Converts a filter written as "description|patterns|description|patterns" into Qt's ";;"-joined
 * form: toQtFilter walks the parts in pairs, and patternsFor normalises each pattern list.
 */
#include "platform/FileFilter.h"

#include <QStringList>

namespace rw::platform {

namespace {

QString patternsFor(const QString& patterns) {
    QStringList result;
    const QStringList parts = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        // Both "*.*" and "*.exe" (in any case) become "*", and repeats are dropped, so "*.exe;*.*"
        // yields a single "*".
        if (part == u"*.*" || part.compare(u"*.exe", Qt::CaseInsensitive) == 0)
            part = QStringLiteral("*");
        if (!part.isEmpty() && !result.contains(part))
            result.append(part);
    }
    return result.join(u' ');
}

} // namespace

QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // A trailing description with no pattern part after it is dropped: "Text|*.txt|Extra" gives
    // one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = patternsFor(parts[i + 1]);
        // Qt reads the patterns from the last parentheses of an entry.
        const qsizetype open = description.lastIndexOf(u'(');
        // A description that already ends in "(…)" loses that part, so the entry has exactly one
        // pair of parentheses.
        if (open >= 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        entries.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace rw::platform

/*
 * Turns an open dialog's filter and a list of dropped or chosen paths into the ordered file list a
 * queue receives. InputFilterPatterns takes the wildcard patterns from the filter's second "|"
 * field. ExpandInputPaths compiles those patterns once as case-insensitive expressions, keeps
 * every non-folder path as given, and replaces each folder with its matching files sorted by
 * nameLess, where runs of digits compare by value.
 */
#include "runwright/core/run/QueueInputs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace rw::run {

namespace {

// Names in the order a person lists them, whatever the locale: letter case aside, and a run of
// digits by its value, so that "a2" comes before "a10".
bool nameLess(const QString& a, const QString& b) {
    // The two names get separate indices because equal numbers may be written with different digit
    // counts ("a007" against "a7").
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Leading zeros aside, the longer number is the larger one.
            const QStringView numberA = QStringView(a).mid(i, endA - i);
            const QStringView numberB = QStringView(b).mid(j, endB - j);
            qsizetype zerosA = 0;
            qsizetype zerosB = 0;
            // Leading zeros are stripped, but at least one digit always remains, so "000" still
            // compares as "0".
            while (zerosA + 1 < numberA.size() && numberA[zerosA] == u'0')
                ++zerosA;
            while (zerosB + 1 < numberB.size() && numberB[zerosB] == u'0')
                ++zerosB;
            const QStringView digitsA = numberA.mid(zerosA);
            const QStringView digitsB = numberB.mid(zerosB);
            // For "a10" against "a9", the digits "10" and "9" differ in length, so a9 comes first;
            // numbers of equal length fall through to a digit-by-digit compare.
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size();
            if (const int order = digitsA.compare(digitsB); order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // When the names match up to here, the one with fewer characters left comes first.
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b; // names that differ in letter case or zeros alone keep one order
}

} // namespace

QStringList InputFilterPatterns(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    // With no "|" there is no pattern field, so every file matches.
    if (parts.size() < 2)
        return {QStringLiteral("*")};
    QStringList patterns;
    // For "Pictures (*.png;*.jpg)|*.png;*.jpg|All Files (*.*)|*.*" this reads "*.png;*.jpg" and
    // yields {"*.png", "*.jpg"}, with blanks and duplicates dropped.
    for (QString pattern : parts[1].split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
        if (!pattern.isEmpty() && !patterns.contains(pattern))
            patterns.append(pattern);
    }
    return patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
}

QStringList ExpandInputPaths(const QStringList& paths, const QStringList& patterns) {
    QList<QRegularExpression> matchers;
    for (const QString& pattern : patterns)
        matchers.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption));

    QStringList result;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            result.append(path);
            continue;
        }
        // The names are sorted before matching, so each folder's files join the result in name
        // order.
        QStringList names = QDir(path).entryList(QDir::Files);
        std::sort(names.begin(), names.end(), nameLess);
        const QDir folder(path);
        for (const QString& name : std::as_const(names)) {
            const bool matches = std::any_of(matchers.cbegin(), matchers.cend(),
                                             [&name](const QRegularExpression& matcher) {
                                                 return matcher.match(name).hasMatch();
                                             });
            if (matches)
                result.append(folder.filePath(name));
        }
    }
    return result;
}

} // namespace rw::run

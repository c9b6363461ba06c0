#include "rwlv/core/StatusText.h"

#include <algorithm>

namespace rwlv {

namespace {

QString percent(qint64 read, qint64 total) {
    return QString::number(read * 100 / std::max<qint64>(total, 1)) + u'%';
}

// A size for people: KB below a megabyte, MB with one decimal from there.
QString sizeText(qint64 bytes) {
    if (bytes < (qint64(1) << 20))
        return QString::number((bytes + 1023) / 1024) + QStringLiteral(" KB");
    return QString::number(double(bytes) / double(qint64(1) << 20), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

QString wrapLimitedText(qsizetype line, qint64 bytes, qint64 limit) {
    return QStringLiteral("Word wrap is off for this log: line %1 is %2 long, and lines over %3 "
                          "take too long to wrap.")
        .arg(line + 1)
        .arg(sizeText(bytes), sizeText(limit));
}

QString caretText(qsizetype line, qsizetype column) {
    return QStringLiteral("Ln %1, Col %2").arg(line + 1).arg(column + 1);
}

QString loadingText(qint64 read, qint64 total) {
    return QStringLiteral("Loading... ") + percent(read, total) + QStringLiteral(" (Esc stops)");
}

QString partialText(qint64 read, qint64 total) {
    return QStringLiteral("Partial: ") + percent(read, total) +
           QStringLiteral(" loaded, read-only");
}

int pathPanelWidth(int barWidth, int caretWidth, int countWidth, int slack) {
    // Neither the problem count nor the caret position is cut off: where they do not fit beside
    // three quarters for the path, the path panel gives them the room.
    return std::clamp(barWidth - caretWidth - countWidth - slack, 0, barWidth / 4 * 3);
}

QString widestLineNumber(qint64 lineCount) {
    return QString(QString::number(std::max<qint64>(lineCount, 1)).size(), u'9');
}

} // namespace rwlv

#include "runwright/core/settings/OptionsRules.h"

#include "common/KeyValue.h"

#include <QFileInfo>

namespace rw {

int TransparencyFromOpacity(double opacity) {
    const int alpha = qRound(opacity * 255.0);
    return qBound(0, 255 - alpha, MaxTransparency);
}

double OpacityFromTransparency(int position) {
    return (255 - qBound(0, position, MaxTransparency)) / 255.0;
}

QString AlphaHint(int position) {
    return QStringLiteral("Alpha = ") + QString::number(255 - position);
}

int RecentCountFromText(const QString& text) {
    return parseInteger(text).value_or(4);
}

bool HasPresetNamed(const QStringList& presets, const QString& path) {
    const QString name = QFileInfo(path).fileName().toLower();
    for (const QString& entry : presets) {
        if (QFileInfo(entry).fileName().toLower() == name)
            return true;
    }
    return false;
}

} // namespace rw

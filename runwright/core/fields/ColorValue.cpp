/*
 * Converts a packed 24-bit colour to and from the text of three fractions, red first. Reading
 * scales each fraction by 255 and rounds exact halves to even. The three components are then
 * summed with carries and masked, so any input gives a value within 24 bits.
 */
#include "runwright/core/fields/ColorValue.h"

#include "common/KeyValue.h"
#include "runwright/core/fields/NumberForm.h"

#include <cmath>

namespace rw {

namespace {

constexpr qint64 colorMask = 0xFFFFFF;
constexpr double colorRange = 16777216.0; // 2^24

// One component read from a fraction, reduced to the 24 bits that can matter so that even a
// huge number converts to an integer safely.
qint64 componentFromFraction(QStringView part) {
    // An unreadable part counts as 0. Example: "0.5" becomes 127.5, which rounds to 128.
    const double number = parseNumber(part).value_or(0.0);
    const double scaled = roundHalfEven(number * 255.0);
    if (!std::isfinite(scaled))
        return 0;
    // fmod keeps the value below 2^24 in magnitude, so the cast cannot overflow. The sign is kept,
    // and the final mask folds a negative value into range.
    return static_cast<qint64>(std::fmod(scaled, colorRange));
}

} // namespace

int maskColorValue(qint64 value) {
    return static_cast<int>(value & colorMask);
}

QString colorFractions(int colorValue) {
    const auto fraction = [colorValue](int shift) {
        return formatGeneral(((colorValue >> shift) & 0xFF) / 255.0);
    };
    return fraction(0) + u' ' + fraction(8) + u' ' + fraction(16);
}

int colorFromFractions(QStringView text) {
    QStringView parts[3];
    QStringView rest = text;
    // Only the first two blanks split the text. Any further blanks stay inside the third part, and
    // a missing part is an empty view.
    for (int i = 0; i < 2; ++i) {
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0) {
            parts[i] = rest;
            rest = {};
            break;
        }
        parts[i] = rest.left(blank);
        rest = rest.mid(blank + 1);
    }
    parts[2] = rest;
    const qint64 red = componentFromFraction(parts[0]);
    const qint64 green = componentFromFraction(parts[1]);
    const qint64 blue = componentFromFraction(parts[2]);
    // A component of 256 or more carries into the next byte. Example: "1 1 1" gives 255 + 255*256
    // + 255*65536 = 0xFFFFFF.
    return maskColorValue(red + green * 256 + blue * 65536);
}

} // namespace rw

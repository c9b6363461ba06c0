#pragma once

#include <QString>
#include <QStringView>

namespace rw {

// A colour value holds red in bits 0 to 7, green in bits 8 to 15 and blue in bits 16 to 23.
// Values from components outside 0 to 255 keep only their lowest 24 bits, so a larger component
// carries into the next one and nothing outside the 24 bits survives.
int maskColorValue(qint64 value);

// "red green blue", each component / 255 in the general number form.
QString colorFractions(int colorValue);

// Reads "red green blue" fractions back: split at the first and the second blank, each part a
// number ("." separator, anything else counts as 0), times 255 rounded to the nearest integer.
int colorFromFractions(QStringView text);

} // namespace rw

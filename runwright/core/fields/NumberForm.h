#pragma once

#include "runwright/core/fields/Value.h"

#include <QString>

namespace rw {

// The general number form every field writes numbers in: at most 15 significant digits, no
// trailing zeros, "." as separator; fixed notation for 0.0001 <= |v| < 1E15, otherwise one digit,
// the fraction if any, "E", and the exponent without "+" or leading zeros (1E-5, 1.7E308).
QString formatGeneral(double v);

// Rounds to the nearest integer, halves to the even neighbour.
double roundHalfEven(double v);

// The text a number box shows after the user leaves it: an unreadable number gives Default, a
// number is raised to Min, then lowered to Max, rounded to 10^RoundTo and written in the general
// form. Rounding is defined only while the quotient fits a signed 64-bit integer; beyond that,
// and for results that are no finite number, the typed text stays as it is.
QString numberBoxExitText(const QString& text, const TValue& value);

} // namespace rw

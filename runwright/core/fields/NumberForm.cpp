/*
 * Turns doubles into text with 15 significant digits and no trailing zeros, choosing between fixed
 * and exponent form after rounding. It also rounds exact halves to even. numberBoxExitText uses
 * both: it clamps, rounds and formats the text a number box holds when the user leaves it, falling
 * back to the default for unreadable text.
 */
#include "runwright/core/fields/NumberForm.h"

#include "common/KeyValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace rw {

namespace {

constexpr int significantDigits = 15;
// 2^63: the first quotient that no longer fits a signed 64-bit integer.
constexpr double int64Limit = 9223372036854775808.0;

} // namespace

QString formatGeneral(double v) {
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (v == 0.0)
        return QStringLiteral("0");

    // Scientific form with 15 significant digits gives the rounded digits and the exponent that
    // decides between fixed and exponent notation after rounding.
    std::array<char, 64> buffer{};
    // A precision of 14 after the point gives 15 significant digits, and rounding happens here,
    // before the form is chosen.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const bool negative = text.front() == '-';
    const size_t ePos = text.find('e');
    std::string digits;
    // Keeps only the digits: the sign and the decimal point are dropped, and the exponent is
    // parsed separately.
    for (const char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
        if (c != '.')
            digits.push_back(c);
    }
    int exponent = 0;
    const std::string_view expText = text.substr(ePos + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0),
                    expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // Fixed form for exponents from -4 to 14. Examples: 0.000123 gives "0.000123", 123.5 gives
    // "123.5" and 1200 gives "1200", while 1e15 gives "1E15".
    if (exponent >= -4 && exponent < significantDigits) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        // The exponent has no plus sign and no padding. Example: 1.5e-7 gives "1.5E-7".
        out += std::to_string(exponent);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double roundHalfEven(double v) {
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

QString numberBoxExitText(const QString& text, const TValue& value) {
    const std::optional<double> number = parseNumber(text);
    if (!number)
        return value.Default;
    double v = *number;
    // The negated test also catches NaN, which becomes Min. Min is applied first, so if Min
    // exceeds Max the result is Max.
    if (!(v >= value.Min))
        v = value.Min;
    if (v > value.Max)
        v = value.Max;
    // Example: 1234.5 with RoundTo 1 gives roundHalfEven(123.45), which is 123, so 1230. With
    // RoundTo 0 it gives 1234.
    const double factor = std::pow(10.0, value.RoundTo);
    const double quotient = roundHalfEven(v / factor);
    // If the quotient does not fit a signed 64-bit integer, the text stays as typed.
    if (!(std::fabs(quotient) < int64Limit))
        return text;
    // The quotient is already a whole number, so the cast drops nothing.
    const double rounded = static_cast<double>(static_cast<qint64>(quotient)) * factor;
    if (!std::isfinite(rounded))
        return text;
    return formatGeneral(rounded);
}

} // namespace rw

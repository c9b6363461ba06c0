#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace rw {

// Removes blanks, tabs and every other character with a code up to 32 from both ends.
QString trimControl(QStringView text);

// Lower-cases the letters A to Z only; every other character stays as it is.
QString lowerAscii(QStringView text);

struct KeyValue {
    QString key;   // trimmed and lower-cased (A to Z only)
    QString value; // trimmed, case kept
};

// Splits "key = value" at the first "="; a later "=" belongs to the value. Empty keys and values
// are accepted. No "=" gives nothing.
std::optional<KeyValue> splitKeyValue(QStringView line);

// "True" in any letter case or a non-zero number reads as true; everything else as false.
bool readBool(QStringView text);

// A setting's Boolean: a number (zero is false) or "True" or "False" in any letter case; any
// other text gives fallback.
bool readBoolOr(QStringView text, bool fallback);

// How both programs write a Boolean: "True" or "False".
QString boolText(bool value);

// A decimal integer with an optional sign and nothing else; no blanks.
std::optional<int> parseInteger(QStringView text);

// A decimal number with "." as separator, an optional sign and exponent; blanks around it are
// accepted. Independent of the user's locale. A number too small for a double reads as 0; one too
// large is no number.
std::optional<double> parseNumber(QStringView text);

} // namespace rw

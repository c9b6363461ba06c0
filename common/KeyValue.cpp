/*
 * Reads the small text pieces of settings lines: trimming blanks, splitting at the first "=", and
 * reading Booleans, integers and numbers the same way whatever the user's locale. splitKeyValue
 * trims both sides and lower-cases the key, so callers can compare keys exactly. readBool and
 * readBoolOr both use parseNumber for numeric text.
 */
#include "common/KeyValue.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace rw {

QString trimControl(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Any code up to 32 counts as blank, so "\t key \r" trims to "key"; a non-ASCII blank such as
    // U+00A0 stays.
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin).toString();
}

QString lowerAscii(QStringView text) {
    QString result = text.toString();
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

std::optional<KeyValue> splitKeyValue(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return KeyValue{lowerAscii(trimControl(line.left(eq))), trimControl(line.mid(eq + 1))};
}

bool readBool(QStringView text) {
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (const auto number = parseNumber(text))
        return *number != 0.0;
    return false;
}

bool readBoolOr(QStringView text, bool fallback) {
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Only recognised text goes on to readBool, so "2.5" gives true, "0" false, and "yes" gives
    // fallback.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || parseNumber(text))
        return readBool(text);
    return fallback;
}

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<int> parseInteger(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-')
        ++i;
    if (i == text.size())
        return std::nullopt;
    // Only digits may follow the optional sign, so "+" alone, "1.0" and " 5" are refused; toInt
    // then refuses a value beyond int's range, such as "3000000000".
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only digits, sign, "." and an exponent: no thousands separators, no "inf" or "nan".
    for (const QChar c : trimmed) {
        if (!(c.isDigit() || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E'))
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (ok && std::isfinite(value))
        return value;
    // A well-formed number too small for a double ("1e-400") is refused as 0 by the conversion;
    // it is a number all the same, and 0 is its nearest value.
    static const QRegularExpression wellFormed(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (value == 0.0 && wellFormed.match(trimmed).hasMatch())
        return 0.0;
    return std::nullopt;
}

} // namespace rw

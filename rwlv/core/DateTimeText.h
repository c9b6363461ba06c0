#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace rwlv {

// The text Date/Time inserts: the date in the locale's short format, a blank and the time in its
// long format; at exactly midnight the date alone.
QString dateTimeText(const QDateTime& moment, const QLocale& locale);

} // namespace rwlv

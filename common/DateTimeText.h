#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace rw {

// The current date and time as both programs write it for the user (a script's $DateTime, the
// log viewer's Date/Time): the date in the locale's short format, a blank and the time in its
// long format without the time zone; at exactly midnight the date alone.
QString dateTimeText(const QDateTime& moment, const QLocale& locale);

} // namespace rw

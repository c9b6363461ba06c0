#pragma once

#include <QChar>
#include <QString>

namespace rw {

// Menu captions: a single "&" marks the next character as the access key, "&&" shows one "&".

// text shown as it is: every "&" doubled.
QString MenuText(const QString& text);

// The access key a caption marks, upper-cased; null when it marks none.
QChar AccessKeyOf(const QString& caption);

// The caption with an access key: unchanged when it marks one already, else the first letter or
// digit not in used gets the mark and joins used (upper-cased); unchanged when none is free.
QString WithAutomaticAccessKey(const QString& caption, QString& used);

} // namespace rw

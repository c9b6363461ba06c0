#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace rw::test {

// The whole file, or nothing when it cannot be read.
QByteArray readAll(const QString& path);

// Writes the file, making its folder first. False when it cannot be written.
bool writeAll(const QString& path, const QByteArray& bytes);

// A list of texts from plain literals.
QStringList L(std::initializer_list<const char*> items);

} // namespace rw::test

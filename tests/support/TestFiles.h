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

// Stand-ins for the C example's tools, in folder: "compile", "strip" and "pack", shell scripts
// that write the arguments they got, one a line, to "<tool>.args" beside them, say that they ran,
// and leave what the real tool would: the file after -o (compile) and "<last argument>.gz"
// (pack). The lines of a tool paths file that names them.
QStringList writeStandInTools(const QString& folder);

// The arguments a stand-in tool got, one an item; empty when it did not run.
QStringList standInArguments(const QString& folder, const QString& tool);

// The most runs that overlapped, from the notes the queue tests' tools write: a line
// "start NAME NANOSECONDS" as each begins and "end NAME NANOSECONDS" as it ends.
int mostAtOnce(const QByteArray& times);

// A list of texts from plain literals.
QStringList L(std::initializer_list<const char*> items);

} // namespace rw::test

#pragma once

#include <QString>
#include <QStringList>

namespace rw {

// The file name without its folder and without its extension, the extension being the text from
// the last "." of the file name: "/a/b.c.d" gives "b.c", "/a/.rc" gives "".
QString FileBaseName(const QString& path);

// The specification files of folder (*.rws; folders and dangling links are not files), sorted by
// plain byte comparison of the names as the file system spells them: capitals first, a name
// before the longer names that begin with it.
QStringList ListSpecifications(const QString& folder);

// The folder the catalogue is read from: SpecFiles beside the program.
QString SpecificationFolder(const QString& programFolder);

} // namespace rw

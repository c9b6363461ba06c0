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

// The specification files of several folders, each name once, in the order above. The folders
// come in order of preference: where two hold a file of one name, the earlier one's is meant.
QStringList ListSpecifications(const QStringList& folders);

// The path of the file named fileName in the first of folders that holds it as a file; empty when
// none does.
QString SpecificationPath(const QStringList& folders, const QString& fileName);

} // namespace rw

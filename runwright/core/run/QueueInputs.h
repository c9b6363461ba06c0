#pragma once

#include <QString>
#include <QStringList>

namespace rw::run {

// The patterns of a specification's input filter ("Pictures (*.png;*.jpg)|*.png;*.jpg|All
// Files (*.*)|*.*") that a dropped or added folder's files must match: those of its first entry,
// the one the open dialog shows first. "*.*" matches every file, as on Linux a file needs no
// extension. No filter matches every file.
QStringList InputFilterPatterns(const QString& filter);

// What a list of dropped or chosen paths gives the queue: a file as it is (the filter does not
// apply to a file the user named), a folder as its own files (not those of its subfolders) that
// match the patterns, ignoring letter case, in name order (numbers by value), hidden ones left
// out as the open dialog leaves them out. Paths that name nothing are kept, to
// fail alone with "not found" when their turn comes.
QStringList ExpandInputPaths(const QStringList& paths, const QStringList& patterns);

} // namespace rw::run

#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace rw::run {

// The folder below which every run keeps its private files: the pipe its stages are told
// through, and a queued input's script. It is the system's temporary folder, which every user
// can write to, also where the program's own folder cannot be written (a system install, a
// cluster node).
QString RunFolderBase();

// A new folder of one run's own below RunFolderBase(), readable by this user alone, named for
// this program's process so that a later run removes it when the process died without doing so;
// the folders that such processes left are removed first. Null, with the folder and the system's
// reason in *error, when none could be made.
std::unique_ptr<QTemporaryDir> MakeRunFolder(QString* error);

} // namespace rw::run

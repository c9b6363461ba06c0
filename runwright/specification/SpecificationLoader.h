#pragma once

#include <QString>

namespace rw {

class TfrmMain;

// Reads the specification at path into the main window's workspace: discards the previous
// groups, resets the commands, builds one page per group and, after a clean read, reads the
// tool paths file. Errors are shown in the "Runwright Error" box and end the load.
void LoadSpecification(TfrmMain& main, const QString& path);

} // namespace rw

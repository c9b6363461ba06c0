#pragma once

#include <QString>

namespace rw::platform {

// Why the program cannot work from the folder it was started from, or empty when it can. A
// folder whose name is not valid text in the system's encoding reads back as another folder, or
// none, so the program's settings and specifications would be looked for, and written, in the
// wrong place. programName names the program in the message.
QString programFolderProblem(const QString& programName);

} // namespace rw::platform

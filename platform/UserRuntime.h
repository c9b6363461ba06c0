#pragma once

#include <QString>
#include <QtGlobal>

namespace rw::platform {

// A folder that only this user can enter, for sockets and lock files that other users must not
// create, replace or read: $XDG_RUNTIME_DIR when it is this user's own and closed to others,
// else "<temporary folder>/<prefix>-<user id>", made on first use. Such a folder found open to
// others, owned by someone else or replaced by a link is not used: the result is empty and
// *error says why, and the caller does without what the folder was for.
QString userRuntimeFolder(const QString& prefix, QString* error = nullptr);

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace rw::platform

#include "runwright/specification/Workspace.h"

#include "runwright/fields/Group.h"

namespace rw {

// Defined here, where the group type from Group.h is complete.
Workspace::Workspace() = default;
Workspace::~Workspace() = default;

} // namespace rw

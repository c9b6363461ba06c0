/*
 * Constructor and destructor live here, where TRWGroup is complete for Groups.
 */
#include "runwright/gui/specification/Workspace.h"

#include "runwright/gui/fields/Group.h"

namespace rw {

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

} // namespace rw

#pragma once

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace rw::platform {

// What a window needs of the operating system, handed down as one value.
struct Platform {
    Dialogs& dialogs;
    Shell& shell;
    System& system;
};

} // namespace rw::platform

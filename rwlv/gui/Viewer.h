#pragma once

#include "platform/Platform.h"
#include "rwlv/gui/MainUi.h"

class QMainWindow;

namespace rwlv {

class TDocumentCommands;
class TEditCommands;
class TFilterCommands;
class TFindCommands;
class TFollowCommands;
class TProblemsCommands;
class TSettingsCommands;

// What the window's commands share: the window and its controls, the platform, and each other.
// The window owns it and every command; a command reaches another through here.
struct TViewer {
    QMainWindow& window;
    rw::platform::Platform platform;
    TMainUi ui;

    TDocumentCommands* documents = nullptr;
    TEditCommands* edits = nullptr;
    TFindCommands* finds = nullptr;
    TFilterCommands* filter = nullptr;
    TFollowCommands* follow = nullptr;
    TProblemsCommands* problems = nullptr;
    TSettingsCommands* settings = nullptr;
};

} // namespace rwlv

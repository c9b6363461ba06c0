#pragma once

#include "platform/Platform.h"
#include "runwright/core/settings/SettingsFile.h"

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace rw {

class PresetCommands;
class RecentMenus;
struct Workspace;

struct SettingsControls {
    QWidget* window = nullptr; // its place and opacity are kept
    QAction* viewLogAfterCompile = nullptr;
    QAction* closeProgramOnRun = nullptr;
    QAction* showDetails = nullptr;
    // Show Details on or off, with everything that follows it.
    std::function<void(bool)> setDetailsShown;
    // The height of the window's menu bar, which the window's height takes on top of its client.
    std::function<int()> menuBarHeight;
    // The client area's size with the details box shown, and the window taking one (0: usual).
    std::function<QSize()> clientSize;
    std::function<void(QSize)> setClientSize;
};

// The settings file as the window reads and writes it: its place, its options and the lists it
// shares with other windows of the program.
class WindowSettings {
public:
    WindowSettings(Workspace& ws, const SettingsControls& controls, platform::Platform platform,
                   RecentMenus& recent, PresetCommands& presets);

    // The window's settings now, and the window taking them.
    SettingsValues current() const;
    void apply(const SettingsValues& values, SettingsShown shown);

    // Reads the settings file at path into the window when there is one, then rebuilds the
    // Presets menu. An unreadable file is reported and changes nothing.
    void read(const QString& path);

    // Writes the window's settings at path through a safe save; the shared lists are merged with
    // what another window wrote there meanwhile, and the window takes the merged lists. False,
    // with the file and the system's reason in *error, when it cannot be written.
    bool write(const QString& path, QString* error);

    // Writes the settings file in the program folder, its folder made when it is missing; a
    // file that cannot be written is reported once per run. Done at every close request, and
    // when View Log After Compile changes, which the command line reads from the file.
    void save();

    // The close request of the window: the save-changes question, then the settings file,
    // written whatever the answer, its folder made when it is missing. True when the window may
    // close. A settings file that cannot be written is reported once per run and never keeps
    // the window open.
    bool close();

private:
    Workspace& m_ws;
    SettingsControls m_controls;
    platform::Platform m_platform;
    RecentMenus& m_recent;
    PresetCommands& m_presets;
    // The shared lists as this window last read or wrote them in the settings file.
    SharedLists m_sharedListsRead;
    bool m_writeFailureShown = false;
};

} // namespace rw

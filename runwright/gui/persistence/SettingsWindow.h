#pragma once

#include "runwright/core/settings/SettingsFile.h"

#include <QString>

namespace rw {

class TfrmMain;

// The window's settings now, and the window taking them.
SettingsValues CurrentSettings(const TfrmMain& main);
void ApplySettings(TfrmMain& main, const SettingsValues& values, SettingsShown shown);

// Reads the settings file at path into the window when there is one, then rebuilds the Presets
// menu. An unreadable file is reported and changes nothing.
void ReadSettings(TfrmMain& main, const QString& path);

// Writes the window's settings at path through a safe save, making its folder when it is
// missing; the shared lists are merged with what another window wrote there meanwhile, and the
// window takes the merged lists. False, with the file and the system's reason in *error, when it
// cannot be written.
bool WriteSettings(TfrmMain& main, const QString& path, QString* error);

// The close request of the main window: the save-changes question, then the settings file,
// written whatever the answer. True when the window may close. A settings file that cannot be
// written is reported once per run and never keeps the window open.
bool FormClose(TfrmMain& main);

} // namespace rw

#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

namespace rw {

// The window's title for a preset: "untitled.rwp - Runwright" while it has no file, else the
// file's name (without folder) + " - Runwright".
QString PresetTitle(const QString& presetFile);

// The save-changes question for the preset at presetFile (empty: untitled).
QString SaveChangesQuestion(const QString& presetFile);

// The open and save dialogs of presets; both start in the folder of the most recent preset.
platform::FileDialogOptions OpenPresetDialogOptions(const QStringList& recentPresets);
platform::FileDialogOptions SavePresetDialogOptions(const QStringList& recentPresets);

// The favourite that a Presets menu item captioned with fileName stands for: the first entry
// whose file name is the same, ignoring letter case. Empty when none fits.
QString FindFavouritePreset(const QStringList& presets, const QString& fileName);

// How a save ended: written, given up by the user at the save dialog, or failed to write (the
// user has seen the error box).
enum class SaveResult { Saved, Cancelled, Failed };

} // namespace rw

#pragma once

#include "common/Paths.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

class QAction;

namespace rw {

class TfrmMain;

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

// The one save-changes question: true when the caller may go on, that is when there was
// nothing to save, the user chose not to save, or the changes were saved.
bool AskSaveChanges(TfrmMain& main);

void cmdNewPresetClick(TfrmMain& main);
void cmdOpenPresetClick(TfrmMain& main);
void cmdImportPresetClick(TfrmMain& main);
SaveResult cmdSavePresetClick(TfrmMain& main);
SaveResult cmdSavePresetAsClick(TfrmMain& main);
void chkRememberFileClick(TfrmMain& main);

// The common end of every way of opening a preset. False when nothing was opened.
bool OpenPreset(TfrmMain& main, const QString& path, bool importMode);

// Replaces the Presets menu's items by one per favourite; the menu shows only when there is one.
void RebuildPresetsMenu(TfrmMain& main);
void PresetsMenuClick(TfrmMain& main, const QAction* item);
void RecentPresetClick(TfrmMain& main, const QAction* item);

// Connects the preset commands' menu items, tool-bar buttons, the Remember File box and the
// Presets and Recent Presets menus to the window's handlers.
void ConnectPresetControls(TfrmMain& main);

} // namespace rw

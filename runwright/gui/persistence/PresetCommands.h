#pragma once

#include "common/Paths.h"
#include "runwright/core/presets/PresetRules.h"

#include <QString>
#include <QStringList>

class QAction;

namespace rw {

class TfrmMain;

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

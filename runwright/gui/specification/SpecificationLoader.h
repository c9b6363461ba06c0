#pragma once

#include <QString>

namespace rw {

class TfrmMain;
struct MainUi;

// Reads the specification at path into the main window's workspace: discards the previous
// groups, resets the commands, builds one page per group and, after a clean read, reads the
// tool paths file. Errors are shown in the "Runwright Error" box and end the load.
void LoadSpecification(TfrmMain& main, const QString& path);

// Destroys every group with its page and controls, in a time that grows with their number only.
void DestroyGroups(TfrmMain& main);

// One run-stage item for the stage group at index in Groups, in the tool-bar Run button's
// drop-down and in the tray's Run submenu. The item's data is the index.
void AddStageMenuItems(MainUi& ui, const QString& name, int index);

} // namespace rw

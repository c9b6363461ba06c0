#pragma once

#include "runwright/core/script/InputFile.h"

#include <QString>

class QAction;

namespace rw {

struct MainUi;
class TfrmMain;

// The six run controls, enabled or disabled together.
void EnableRunControls(MainUi& ui, bool enabled);

// Makes path the input file: the edit box, the run controls, the workspace's parts, Modified when
// Remember File is ticked, and the head of the recent files. Does not test that the file exists.
// A name that cannot be carried exactly is refused with a message, and nothing changes.
void SetInputFile(TfrmMain& main, const QString& path);

// Lets the user pick the input file, starting in the folder of the most recent one.
void cmdBrowseClick(TfrmMain& main);

// The input file becomes the path the recent-files item stands for, whether or not it exists.
void RecentFileClick(TfrmMain& main, const QAction* item);

} // namespace rw

#pragma once

#include <QString>

class QAction;

namespace rw {

struct MainUi;
class TfrmMain;

// An input file taken apart: its folder without a trailing separator, its name without the
// extension, and the extension without its dot.
struct InputFileParts {
    QString FilePath;
    QString FileName;
    QString FileExt;

    bool operator==(const InputFileParts&) const = default;
};

// Splits at the last folder separator ("/" here; "\" and ":" on Windows) and at the last "." of
// the file name. Does not look at the file system.
InputFileParts SplitInputFile(const QString& path);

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

/*
 * Sets the main window's input file from a typed path, the open dialog or a recent-files item, and
 * all three routes end in SetInputFile. SetInputFile refuses a name that would not be carried
 * exactly. Otherwise it shows the path in the box, enables the run controls, splits the path into
 * the workspace's parts and puts it at the head of the recent files.
 */
#include "runwright/gui/batch/InputFile.h"

#include "runwright/core/script/Variables.h"
#include "runwright/gui/persistence/RecentLists.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace rw {

void EnableRunControls(MainUi& ui, bool enabled) {
    ui.cmdCompile->setEnabled(enabled);
    ui.cmdRunBatchFile->setEnabled(enabled);
    ui.cmdToolRun->setEnabled(enabled);
    ui.cmdTrayCompile->setEnabled(enabled);
    // The tray's run submenu is switched through its menu action, since a QMenu itself is not the
    // item in the tray menu.
    ui.cmdTrayRun->menuAction()->setEnabled(enabled);
    ui.cmdSaveBatchAs->setEnabled(enabled);
}

void SetInputFile(TfrmMain& main, const QString& path) {
    // Better no input file than a tool handed another name than the file's.
    if (!CarriedExactly(path)) {
        main.platform().dialogs.error(NotCarriedExactlyMessage(path));
        return;
    }
    main.ui.txtFile->setText(path);
    EnableRunControls(main.ui, true);
    main.ui.chkRememberFile->setEnabled(true);
    // Only FilePath, FileName and FileExt are taken from the split; FileDest is left as it was.
    const InputFileParts parts = SplitInputFile(path);
    main.ws.FilePath = parts.FilePath;
    main.ws.FileName = parts.FileName;
    main.ws.FileExt = parts.FileExt;
    // Here the check box, not the workspace's RememberFile flag, decides whether the preset counts
    // as changed.
    if (main.ui.chkRememberFile->isChecked())
        main.ws.Modified = true; // the preset records the input file
    main.AddRecentFile(path);
}

void cmdBrowseClick(TfrmMain& main) {
    platform::FileDialogOptions options;
    options.filter = main.ws.InputFileFilter;
    if (!main.ws.RecentFiles.isEmpty())
        options.initialFolder = QFileInfo(main.ws.RecentFiles.constFirst()).absolutePath();
    const QString chosen = main.platform().dialogs.openFile(&main, options);
    if (!chosen.isEmpty())
        main.SetInputFile(chosen);
}

void RecentFileClick(TfrmMain& main, const QAction* item) {
    // A null item does nothing.
    if (item)
        main.SetInputFile(RecentItemPath(item));
}

} // namespace rw

/*
 * Takes a path apart into folder, name and extension for the workspace and makes it the input
 * file. The Browse button and the recent-files menu both end in main.SetInputFile, so a path from
 * either passes the same check.
 */
#include "runwright/batch/InputFile.h"

#include "runwright/batch/Variables.h"
#include "runwright/persistence/RecentLists.h"
#include "runwright/window/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace rw {

namespace {

qsizetype lastSeparator(const QString& path) {
#ifdef Q_OS_WIN
    // The later of a backslash and a colon wins, so "C:name.txt" splits after the drive's colon;
    // with neither, -1 leaves the folder empty.
    return qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
#else
    return path.lastIndexOf(u'/');
#endif
}

bool isSeparatorToDrop(QChar c) {
#ifdef Q_OS_WIN
    return c == u'\\'; // "C:" keeps its colon
#else
    return c == u'/';
#endif
}

} // namespace

InputFileParts SplitInputFile(const QString& path) {
    InputFileParts parts;
    const qsizetype separator = lastSeparator(path);
    // "/home/a/b.tar.gz" gives "/home/a", "b.tar" and "gz"; only the last dot counts, and
    // ".profile" gives an empty name with extension "profile".
    parts.FilePath = path.left(separator + 1);
    if (!parts.FilePath.isEmpty() && isSeparatorToDrop(parts.FilePath.back()))
        parts.FilePath.chop(1);
    const QString fileName = path.mid(separator + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    parts.FileName = dot >= 0 ? fileName.left(dot) : fileName;
    parts.FileExt = dot >= 0 ? fileName.mid(dot + 1) : QString();
    return parts;
}

void EnableRunControls(MainUi& ui, bool enabled) {
    ui.cmdCompile->setEnabled(enabled);
    ui.cmdRunBatchFile->setEnabled(enabled);
    ui.cmdToolRun->setEnabled(enabled);
    ui.cmdTrayCompile->setEnabled(enabled);
    // The tray's Run entry is a submenu; disabling its menu action disables the whole submenu.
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
    const InputFileParts parts = SplitInputFile(path);
    main.ws.FilePath = parts.FilePath;
    main.ws.FileName = parts.FileName;
    main.ws.FileExt = parts.FileExt;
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
    // A cancelled dialog returns an empty path, and the input file stays as it was.
    if (!chosen.isEmpty())
        main.SetInputFile(chosen);
}

void RecentFileClick(TfrmMain& main, const QAction* item) {
    if (item)
        main.SetInputFile(RecentItemPath(item));
}

} // namespace rw

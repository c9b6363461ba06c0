#include "runwright/gui/persistence/SettingsWindow.h"

#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/core/MainRules.h"
#include "runwright/gui/persistence/RecentLists.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace rw {

namespace {

constexpr int Opaque = 255;

} // namespace

SettingsValues CurrentSettings(const TfrmMain& main) {
    SettingsValues values;
    values.RecentCount = main.ws.RecentCount;
    values.Opacity = std::clamp(qRound(main.windowOpacity() * Opaque), 0, Opaque);
    values.ViewLogAfterCompile = main.ui.cmdViewLogAfterCompile->isChecked();
    values.CloseProgramOnRun = main.ui.cmdCloseProgramOnRun->isChecked();
    values.ShowDetails = main.ui.cmdShowDetails->isChecked();
    values.StopAtFirstFailure = main.StopAtFirstFailure;
    values.RunInTerminal = main.RunInTerminal;
    values.Top = main.y();
    values.Left = main.x();
    values.RecentPresets = main.ws.RecentPresets;
    values.RecentFiles = main.ws.RecentFiles;
    values.Presets = main.ws.Presets;
    if (main.OnlineHelp != DefaultOnlineHelp(main.platform().system.programFolder()))
        values.OnlineHelp = main.OnlineHelp;
    return values;
}

void ApplySettings(TfrmMain& main, const SettingsValues& values, SettingsShown shown) {
    Workspace& ws = main.ws;
    MainUi& ui = main.ui;
    ws.RecentCount = values.RecentCount;
    // Opaque leaves the window as it is; anything else switches translucency on.
    if (values.Opacity < Opaque)
        main.setWindowOpacity(values.Opacity / double(Opaque));
    ui.cmdViewLogAfterCompile->setChecked(values.ViewLogAfterCompile);
    ui.cmdCloseProgramOnRun->setChecked(values.CloseProgramOnRun);
    main.SetDetailsShown(values.ShowDetails);
    main.StopAtFirstFailure = values.StopAtFirstFailure;
    main.RunInTerminal = values.RunInTerminal;
    main.move(values.Left, values.Top);
    ws.RecentPresets = values.RecentPresets;
    ws.RecentFiles = values.RecentFiles;
    ws.Presets = values.Presets;
    if (!values.OnlineHelp.isEmpty())
        main.OnlineHelp = values.OnlineHelp;
    RebuildRecentMenu(ui.cmdRecentPresets, ws.RecentPresets);
    RebuildRecentMenu(ui.cmdRecentFiles, ws.RecentFiles);
    // An addition shows its submenu, also when the count cut the entry away at once.
    if (shown.recentPresets)
        ui.cmdRecentPresets->menuAction()->setVisible(true);
    if (shown.recentFiles)
        ui.cmdRecentFiles->menuAction()->setVisible(true);
}

void ReadSettings(TfrmMain& main, const QString& path) {
    // No file keeps the defaults without a word; a file or folder that cannot be read is told.
    QString error;
    const FilePresence presence = filePresence(path, &error);
    if (presence == FilePresence::Missing)
        return;
    QStringList lines;
    if (presence == FilePresence::Unreadable || !readTextLines(path, lines, &error)) {
        main.platform().dialogs.error(error);
        return;
    }
    SettingsValues values = CurrentSettings(main);
    SettingsPlacement placement;
    placement.workArea = main.platform().system.workArea();
    placement.windowWidth = ClientWidth;
    placement.windowHeight = [&main](bool showDetails) {
        return main.menuBar()->sizeHint().height() + DetailsClientHeight(showDetails);
    };
    const SettingsShown shown = ApplySettingsLines(lines, values, placement);
    ApplySettings(main, values, shown);
    main.SharedListsRead = {values.RecentPresets, values.RecentFiles, values.Presets};
    main.RebuildPresetsMenu();
}

bool WriteSettings(TfrmMain& main, const QString& path, QString* error) {
    SettingsValues values = CurrentSettings(main);
    // Another window of the program may have written the file since this one read it.
    const SharedLists merged =
        MergeSharedLists({values.RecentPresets, values.RecentFiles, values.Presets},
                         main.SharedListsRead, SharedListsOnDisk(path), values.RecentCount);
    values.RecentPresets = merged.RecentPresets;
    values.RecentFiles = merged.RecentFiles;
    values.Presets = merged.Presets;
    if (!saveFile(path, SettingsFileText(values), error))
        return false;
    Workspace& ws = main.ws;
    if (ws.RecentPresets != merged.RecentPresets) {
        ws.RecentPresets = merged.RecentPresets;
        RebuildRecentMenu(main.ui.cmdRecentPresets, ws.RecentPresets);
    }
    if (ws.RecentFiles != merged.RecentFiles) {
        ws.RecentFiles = merged.RecentFiles;
        RebuildRecentMenu(main.ui.cmdRecentFiles, ws.RecentFiles);
    }
    if (ws.Presets != merged.Presets) {
        ws.Presets = merged.Presets;
        main.RebuildPresetsMenu();
    }
    main.SharedListsRead = merged;
    return true;
}

bool FormClose(TfrmMain& main) {
    const bool mayClose = main.AskSaveChanges();
    // Written also when the user stays: the window's place and the lists are worth keeping.
    const QString programFolder = main.platform().system.programFolder();
    QString error;
    const bool written = ensureFolder(SettingsFolder(programFolder), &error) &&
                         main.WriteSettings(SettingsPath(programFolder), &error);
    // One report is enough: every later close request would fail the same way, and the window
    // must still close when the user's answer allows it.
    if (!written && !main.SettingsWriteFailureShown) {
        main.SettingsWriteFailureShown = true;
        main.platform().dialogs.error(error);
    }
    return mayClose;
}

} // namespace rw

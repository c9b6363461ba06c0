/*
 * Handles the main window's start, first show and end. FormCreate sets the workspace's starting
 * values, fills the specification catalogue, reads the settings file from the program folder, and
 * offsets a later instance's window. FormShow runs its body once, guarded by FirstShowDone. It
 * opens the preset named on the command line, or else the most recent preset and possibly the most
 * recent input file. FormDestroy hides the tray icon.
 */
#include "runwright/gui/specification/Startup.h"

#include "common/Version.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/persistence/SettingsWindow.h"
#include "runwright/gui/specification/Catalogue.h"
#include "runwright/gui/window/Main.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QSystemTrayIcon>

namespace rw {

void FormCreate(TfrmMain& main) {
    // Numbers in specifications, presets and command lines use "." on every locale.
    QLocale::setDefault(QLocale::c());
    Workspace& ws = main.ws;
    ws.Version = runwrightVersion();
    ws.RecentCount = 4;
    ws.FirstShowDone = false;
    FindSpecifications(main, SpecificationFolder(main));
    const QString programFolder = main.platform().system.programFolder();
    main.ReadSettings(SettingsPath(programFolder));
    // A second window started while the first runs would open exactly on top of it.
    main.Instance = std::make_unique<InstanceSlot>(programFolder);
    // Index 0, the first instance, keeps its position; a later instance is moved to the place
    // CascadedPosition derives from its index within the work area.
    if (const int index = main.Instance->index(); index > 0)
        main.move(CascadedPosition(main.pos(), main.frameGeometry().size(),
                                   main.platform().system.workArea(), index));
}

void FormShow(TfrmMain& main) {
    Workspace& ws = main.ws;
    if (ws.FirstShowDone)
        return;
    const QStringList& arguments = main.arguments();
    if (arguments.size() == 1) {
        // The way a preset opened from the desktop arrives.
        const QString& argument = arguments.constFirst();
        if (QFileInfo(argument).isFile())
            main.OpenPreset(NormalizePath(argument), false);
        else
            main.platform().dialogs.error(QStringLiteral("File not found: ") + argument);
    } else {
        if (!ws.RecentPresets.isEmpty()) {
            const QString mostRecent = ws.RecentPresets.constFirst();
            main.OpenPreset(mostRecent, false);
        }
        // The recent input file is used only when a recent preset was opened, that left the box
        // empty, and a specification with groups is loaded.
        if (main.ui.txtFile->text().isEmpty() && !ws.RecentPresets.isEmpty() &&
            !ws.RecentFiles.isEmpty() && ws.HasGroups()) {
            const QString mostRecent = ws.RecentFiles.constFirst();
            main.SetInputFile(mostRecent);
        }
    }
    // Opening a preset or an input file at start does not count as a change the user made.
    ws.Modified = false;
    ws.FirstShowDone = true;
}

void FormDestroy(TfrmMain& main) {
    if (main.TrayIcon)
        main.TrayIcon->hide();
}

} // namespace rw

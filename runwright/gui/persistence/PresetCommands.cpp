#include "runwright/gui/persistence/PresetCommands.h"

#include "common/KeyValue.h"
#include "runwright/core/MainRules.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/gui/batch/InputFile.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/RecentLists.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace rw {

bool AskSaveChanges(TfrmMain& main) {
    if (!main.ws.Modified)
        return true;
    switch (main.platform().dialogs.confirm(SaveChangesQuestion(main.ws.PresetFile),
                                            platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
        // The user asked to keep the changes: unless they were saved, the command must not go
        // on and throw them away (a cancelled Save As included).
        return cmdSavePresetClick(main) == SaveResult::Saved;
    case platform::Answer::No:
        return true;
    default:
        return false;
    }
}

void cmdNewPresetClick(TfrmMain& main) {
    if (!main.AskSaveChanges())
        return;
    MainUi& ui = main.ui;
    for (const auto& group : main.ws.Groups)
        group->Reset();
    ui.tabMain->setCurrentIndex(0);
    main.cmdStagesClearClick();
    ui.chkRememberFile->setChecked(false);
    // The workspace keeps the input file's parts; only the box forgets it.
    ui.txtFile->clear();
    ui.cmdSavePreset->setEnabled(false);
    ui.chkRememberFile->setEnabled(false);
    EnableRunControls(ui, false);
    main.SetTitle(PresetTitle(QString()));
    main.ws.Modified = false;
    main.ws.PresetFile.clear();
}

void cmdOpenPresetClick(TfrmMain& main) {
    if (!main.AskSaveChanges())
        return;
    const QString path =
        main.platform().dialogs.openFile(&main, OpenPresetDialogOptions(main.ws.RecentPresets));
    if (!path.isEmpty())
        main.OpenPreset(path, false);
}

void cmdImportPresetClick(TfrmMain& main) {
    if (!main.AskSaveChanges())
        return;
    const QString path =
        main.platform().dialogs.openFile(&main, OpenPresetDialogOptions(main.ws.RecentPresets));
    if (!path.isEmpty())
        main.OpenPreset(path, true);
}

bool OpenPreset(TfrmMain& main, const QString& path, bool importMode) {
    if (!QFileInfo(path).isFile()) {
        main.platform().dialogs.error(path + QStringLiteral(" not found."));
        return false;
    }
    if (!main.ReadPreset(path, importMode))
        return false;
    MainUi& ui = main.ui;
    const bool hasInputFile = !ui.txtFile->text().isEmpty();
    ui.chkRememberFile->setChecked(hasInputFile);
    ui.chkRememberFile->setEnabled(hasInputFile);
    EnableRunControls(ui, hasInputFile);
    if (importMode) {
        // An imported preset is a new, unsaved one.
        ui.cmdSavePreset->setEnabled(false);
        main.SetTitle(PresetTitle(QString()));
        main.ws.Modified = true;
        main.ws.PresetFile.clear();
    } else {
        ui.cmdSavePreset->setEnabled(true);
        main.SetTitle(PresetTitle(path));
        main.AddRecentPreset(path);
        main.ws.Modified = false;
        main.ws.PresetFile = path;
    }
    return true;
}

SaveResult cmdSavePresetClick(TfrmMain& main) {
    if (main.ws.PresetFile.isEmpty())
        return cmdSavePresetAsClick(main);
    return main.WritePreset(main.ws.PresetFile) ? SaveResult::Saved : SaveResult::Failed;
}

SaveResult cmdSavePresetAsClick(TfrmMain& main) {
    const QString path =
        main.platform().dialogs.saveFile(&main, SavePresetDialogOptions(main.ws.RecentPresets));
    if (path.isEmpty())
        return SaveResult::Cancelled;
    // A failed write keeps the preset's name and title: the file it names is still its file.
    if (!main.WritePreset(path))
        return SaveResult::Failed;
    main.ws.PresetFile = path;
    main.AddRecentPreset(path);
    main.SetTitle(PresetTitle(path));
    main.ui.cmdSavePreset->setEnabled(true);
    return SaveResult::Saved;
}

void chkRememberFileClick(TfrmMain& main) {
    main.ws.Modified = true;
}

void RebuildPresetsMenu(TfrmMain& main) {
    QMenu* menu = main.ui.cmdPresetsMenu;
    menu->clear();
    for (const QString& preset : main.ws.Presets) {
        const QString fileName = QFileInfo(preset).fileName();
        QAction* item = menu->addAction(MenuText(fileName)); // owned by the menu
        item->setData(fileName);
    }
    menu->menuAction()->setVisible(!main.ws.Presets.isEmpty());
}

void PresetsMenuClick(TfrmMain& main, const QAction* item) {
    if (!item || !main.AskSaveChanges())
        return;
    const QString caption = lowerAscii(item->data().toString());
    const QString path = FindFavouritePreset(main.ws.Presets, caption);
    if (path.isEmpty()) {
        main.platform().dialogs.error(caption + QStringLiteral(" not found."));
        return;
    }
    main.OpenPreset(path, false);
}

void RecentPresetClick(TfrmMain& main, const QAction* item) {
    if (!item || !main.AskSaveChanges())
        return;
    main.OpenPreset(RecentItemPath(item), false);
}

void ConnectPresetControls(TfrmMain& main) {
    MainUi& ui = main.ui;
    const auto wire = [&main](std::initializer_list<QAction*> actions, auto handler) {
        for (QAction* action : actions)
            QObject::connect(action, &QAction::triggered, &main,
                             [&main, handler] { handler(main); });
    };
    wire({ui.cmdNewPreset, ui.cmdToolNewPreset}, [](TfrmMain& m) { m.cmdNewPresetClick(); });
    wire({ui.cmdOpenPreset, ui.cmdToolOpenPreset}, [](TfrmMain& m) { m.cmdOpenPresetClick(); });
    wire({ui.cmdImportPreset}, [](TfrmMain& m) { m.cmdImportPresetClick(); });
    wire({ui.cmdSavePreset, ui.cmdToolSavePreset}, [](TfrmMain& m) { m.cmdSavePresetClick(); });
    wire({ui.cmdSavePresetAs}, [](TfrmMain& m) { m.cmdSavePresetAsClick(); });
    // Every change of the tick counts, the program's own included; those commands set Modified
    // themselves afterwards.
    QObject::connect(ui.chkRememberFile, &QCheckBox::toggled, &main,
                     [&main] { main.chkRememberFileClick(); });
    QObject::connect(ui.cmdPresetsMenu, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.PresetsMenuClick(item); });
    QObject::connect(ui.cmdRecentPresets, &QMenu::triggered, &main,
                     [&main](QAction* item) { main.RecentPresetClick(item); });
}

} // namespace rw

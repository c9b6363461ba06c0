#include "runwright/gui/specification/SpecificationLoader.h"

#include "common/MenuText.h"
#include "common/TextLines.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/gui/batch/InputFile.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/specification/Links.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace rw {

namespace {

// What a freshly loaded specification allows: preset and input-file commands on, every run
// command off until an input file is chosen.
void SetLoadedCommandStates(MainUi& ui) {
    ui.cmdNewPreset->setEnabled(true);
    ui.cmdImportPreset->setEnabled(true);
    ui.cmdSavePresetAs->setEnabled(true);
    ui.cmdToolNewPreset->setEnabled(true);
    ui.cmdToolSavePreset->setEnabled(true);
    ui.cmdBrowse->setEnabled(true);
    ui.cmdRecentFiles->menuAction()->setEnabled(true);
    ui.cmdOpenFile->setEnabled(true);
    ui.cmdClearEmptyFields->setEnabled(true);

    ui.cmdSavePreset->setEnabled(false);
    ui.chkRememberFile->setEnabled(false);
    EnableRunControls(ui, false);
}

// Qt keeps one list of every posted event and one of every pending timer, and each new page adds
// to them; while thousands of pages are built without a pause, each addition searches lists that
// keep growing. Handling what is pending every few hundred pages keeps the lists short (20,000
// groups load in about two thirds of the time). The user's input waits until the pages are all
// there.
constexpr std::size_t PagesBetweenEvents = 256;

// One page per group; a stage also gets its run-stage items and its stage-list row. The rows come
// after the pages: the stage list measures every row it has whenever it handles events.
void AddPages(TfrmMain& main) {
    for (std::size_t i = 0; i < main.ws.Groups.size(); ++i) {
        if (i > 0 && i % PagesBetweenEvents == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        main.Pages.push_back(
            std::make_unique<TRWGroup>(main, *main.ws.Groups[i], main.ui.tabMain, main.ui.mnuTab));
    }
    for (std::size_t i = 0; i < main.ws.Groups.size(); ++i) {
        const GroupModel& group = *main.ws.Groups[i];
        if (group.RequireExe) {
            const int index = static_cast<int>(i);
            AddStageMenuItems(main.ui, group.Name, index);
            AddStageRow(main.ui.lstStages, group.Name, index);
        }
    }
}

} // namespace

void AddStageMenuItems(MainUi& ui, const QString& name, int index) {
    // The tool-bar drop-down shows captions unchanged: an "&" is not an access key there.
    ui.mnuRunStages->addAction(MenuText(name))->setData(index); // owned by the menu
    ui.cmdTrayRun->addAction(name)->setData(index);
}

void DestroyGroups(TfrmMain& main) {
    // The last page goes first: removing the shown page makes the tab widget show the next one,
    // which touches every control on every page left, and the tab bar lays itself out again at
    // each removal while it is visible.
    PageTabs* tabs = main.ui.tabMain;
    const bool shown = tabs && tabs->isVisible();
    if (shown)
        tabs->hide();
    auto& pages = main.Pages;
    while (!pages.empty())
        pages.pop_back();
    main.ws.Groups.clear();
    if (shown)
        tabs->show();
}

void LoadSpecification(TfrmMain& main, const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return;
    Workspace& ws = main.ws;
    MainUi& ui = main.ui;

    DestroyGroups(main);

    ui.lstStages->clear();
    ui.mnuRunStages->clear();
    ui.cmdTrayRun->clear();
    ClearLinks(main);

    SetLoadedCommandStates(ui);
    BeginSpecification(ws, file.fileName());
    ui.txtFile->clear();
    // The details of the previous specification's fields, or why a preset's could not load.
    ui.txtDetails->clear();

    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        main.platform().dialogs.error(error);
        return;
    }
    const Specification spec = ParseSpecification(lines);
    for (const QString& link : spec.Links)
        AddLink(main, link);
    ApplySpecification(ws, spec);
    AddPages(main);
    if (spec.Error) {
        main.platform().dialogs.programError(spec.Error->text());
        return;
    }
    ws.BasePath.clear();
    ws.FileDest.clear();
    if (!ReadToolPaths(ws, main.platform().system.programFolder(), &error))
        main.platform().dialogs.error(error);
}

} // namespace rw

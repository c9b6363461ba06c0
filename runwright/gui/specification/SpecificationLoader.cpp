#include "runwright/gui/specification/SpecificationLoader.h"

#include "common/MenuText.h"
#include "common/TextLines.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/gui/batch/InputFile.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/ToolPaths.h"
#include "runwright/gui/specification/Links.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace rw {

namespace {

const QString Unknown = QStringLiteral("Unknowen");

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

// Appends a group to Groups; a stage also gets its run-stage items and its stage-list row.
TRWGroup& AddGroup(TfrmMain& main, const GroupSpec& spec) {
    main.ws.Groups.push_back(std::make_unique<TRWGroup>(main, main.ui.tabMain, main.ui.mnuTab,
                                                        spec.Name, spec.Caption, spec.ExeFilter,
                                                        spec.RequireExe));
    if (spec.RequireExe) {
        const int index = static_cast<int>(main.ws.Groups.size() - 1);
        AddStageMenuItems(main.ui, spec.Name, index);
        AddStageRow(main.ui.lstStages, spec.Name, index);
    }
    return *main.ws.Groups.back();
}

void AddField(TRWGroup& group, const FieldSpec& field) {
    switch (field.Kind) {
    case FieldKind::LabelBox:
        group.AddLabelBox(field.Name);
        break;
    case FieldKind::Spaces:
        group.AddSpaces(field.Count);
        break;
    case FieldKind::CheckBox:
        group.AddCheckBox(field.Name, field.Param, field.Groups, field.Hint, field.Bold,
                          field.Width, field.BatchCommand);
        break;
    case FieldKind::EditBox:
        group.AddEditBox(field.Name, field.Param, field.Groups, field.Hint, field.Bold, field.Width,
                         field.Value);
        break;
    case FieldKind::ComboBox:
        group.AddComboBox(field.Name, field.Param, field.Groups, field.Hint, field.Default,
                          field.Bold, field.Width);
        for (const ComboOption& option : field.Options)
            group.AddComboOption(option.Label, option.Value);
        break;
    case FieldKind::BrowseBox:
        group.AddBrowseBox(field.Name, field.Param, field.Groups, field.Hint, field.Filter,
                           field.Bold, field.Width, field.Type);
        break;
    case FieldKind::ColorBox:
        group.AddColorBox(field.Name, field.Param, field.Groups, field.Hint, field.Bold,
                          field.Width, field.Color);
        break;
    }
}

// Everything the file declared as far as it was read, in file order.
void Apply(TfrmMain& main, const Specification& spec) {
    Workspace& ws = main.ws;
    if (spec.SpecName)
        ws.SpecName = *spec.SpecName;
    if (spec.SpecAuthor)
        ws.SpecAuthor = *spec.SpecAuthor;
    if (spec.SpecProgram) {
        ws.SpecProgram = *spec.SpecProgram;
        ws.BrowseGameCaption = *spec.SpecProgram + QStringLiteral(" Path:");
    }
    if (spec.Filter)
        ws.InputFileFilter = *spec.Filter;
    for (const QString& link : spec.Links)
        AddLink(main, link);
    ws.BatchCommands = spec.BatchCommands;
    for (const GroupSpec& groupSpec : spec.Groups) {
        TRWGroup& group = AddGroup(main, groupSpec);
        for (const FieldSpec& field : groupSpec.Fields)
            AddField(group, field);
    }
    ws.LineNumber = spec.LineNumber;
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
    QTabWidget* tabs = main.ui.tabMain;
    const bool shown = tabs && tabs->isVisible();
    if (shown)
        tabs->hide();
    auto& groups = main.ws.Groups;
    while (!groups.empty())
        groups.pop_back();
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
    ws.SpecFile = file.fileName();
    ui.txtFile->clear();
    // The details of the previous specification's fields, or why a preset's could not load.
    ui.txtDetails->clear();
    ws.SpecAuthor = Unknown;
    ws.SpecName = Unknown;
    ws.SpecProgram = Unknown;
    ws.BatchCommands.clear();

    ws.LineNumber = 0;
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        main.platform().dialogs.error(error);
        return;
    }
    const Specification spec = ParseSpecification(lines);
    Apply(main, spec);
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

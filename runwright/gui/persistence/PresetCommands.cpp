/*
 * Carries out the preset commands (new, open, import, save, save as, and the Presets and recent
 * menus) on a shared Workspace and the window's controls. Every command that would replace the
 * current preset first calls askSaveChanges, which may itself save through save or saveAs. Opening
 * goes through readPreset, which hands OpenPresetFile a View that turns its callbacks into
 * dialogs, stage ticks, tab changes and specification loading. openPreset then sets the
 * remember-file box, Run, Save, the title and the recent list according to whether the file was
 * imported. Writing builds the preset text from the workspace and clears Modified only once the
 * file has been written.
 */
#include "runwright/gui/persistence/PresetCommands.h"

#include "common/KeyValue.h"
#include "common/MenuText.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/Dialogs.h"
#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/StageList.h"
#include "runwright/gui/persistence/RecentMenus.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/specification/SpecificationMenu.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>

namespace rw {

PresetCommands::PresetCommands(Workspace& ws, const PresetControls& controls,
                               const PresetParts& parts, platform::Dialogs& dialogs,
                               QWidget* dialogOwner, std::function<void(const QString&)> setTitle)
    : m_ws(ws)
    , m_controls(controls)
    , m_parts(parts)
    , m_dialogs(dialogs)
    , m_dialogOwner(dialogOwner)
    , m_setTitle(std::move(setTitle)) {
}

// Returns true when the command may go on: nothing is modified, the user answers No, or the user
// answers Yes and the save succeeds. Cancel, or any other answer, stops the command.
bool PresetCommands::askSaveChanges() {
    if (!m_ws.Modified)
        return true;
    switch (
        m_dialogs.confirm(SaveChangesQuestion(m_ws.PresetFile), platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
        // The user asked to keep the changes: unless they were saved, the command must not go
        // on and throw them away (a cancelled Save As included).
        return save() == SaveResult::Saved;
    case platform::Answer::No:
        return true;
    default:
        return false;
    }
}

// Resets every group and all stage ticks. It leaves the preset unnamed and unmodified, with Save,
// remember-file and Run disabled; Modified and PresetFile are cleared only at the end.
void PresetCommands::newPreset() {
    if (!askSaveChanges())
        return;
    for (const auto& group : m_ws.Groups)
        group->Reset();
    m_controls.tabs->setCurrentIndex(0);
    m_parts.stages.untickAll();
    m_ws.RememberFile = false;
    m_controls.rememberFile->setChecked(false);
    // The workspace keeps the input file's parts; only the input file itself goes.
    m_parts.inputFile.clear();
    m_controls.savePreset->setEnabled(false);
    m_controls.rememberFile->setEnabled(false);
    m_controls.run.setEnabled(false);
    m_setTitle(PresetTitle(QString()));
    m_ws.Modified = false;
    m_ws.PresetFile.clear();
}

void PresetCommands::open() {
    if (!askSaveChanges())
        return;
    // open and import ask for the same kind of file and differ only in the importMode they pass to
    // openPreset.
    const QString path =
        m_dialogs.openFile(m_dialogOwner, OpenPresetDialogOptions(m_ws.RecentPresets));
    if (!path.isEmpty())
        openPreset(path, false);
}

void PresetCommands::import() {
    if (!askSaveChanges())
        return;
    const QString path =
        m_dialogs.openFile(m_dialogOwner, OpenPresetDialogOptions(m_ws.RecentPresets));
    if (!path.isEmpty())
        openPreset(path, true);
}

// A file that cannot be read returns false before the remember-file box, Run, Save, the title or
// the recent list are touched. Otherwise Run and remember-file follow whether the preset brought
// an input path.
bool PresetCommands::openPreset(const QString& path, bool importMode) {
    if (!readPreset(path, importMode))
        return false;
    const bool hasInputFile = !m_ws.InputPath.isEmpty();
    m_ws.RememberFile = hasInputFile;
    m_controls.rememberFile->setChecked(hasInputFile);
    m_controls.rememberFile->setEnabled(hasInputFile);
    m_controls.run.setEnabled(hasInputFile);
    if (importMode) {
        // An imported preset is a new, unsaved one.
        m_controls.savePreset->setEnabled(false);
        m_setTitle(PresetTitle(QString()));
        m_ws.Modified = true;
        m_ws.PresetFile.clear();
    } else {
        m_controls.savePreset->setEnabled(true);
        m_setTitle(PresetTitle(path));
        m_parts.recent.addPreset(path);
        m_ws.Modified = false;
        m_ws.PresetFile = path;
    }
    return true;
}

// A preset with no file name goes through Save As, so this call can also return Cancelled.
SaveResult PresetCommands::save() {
    if (m_ws.PresetFile.isEmpty())
        return saveAs();
    return writePreset(m_ws.PresetFile) ? SaveResult::Saved : SaveResult::Failed;
}

SaveResult PresetCommands::saveAs() {
    const QString path =
        m_dialogs.saveFile(m_dialogOwner, SavePresetDialogOptions(m_ws.RecentPresets));
    if (path.isEmpty())
        return SaveResult::Cancelled;
    // A failed write keeps the preset's name and title: the file it names is still its file.
    if (!writePreset(path))
        return SaveResult::Failed;
    m_ws.PresetFile = path;
    m_parts.recent.addPreset(path);
    m_setTitle(PresetTitle(path));
    m_controls.savePreset->setEnabled(true);
    return SaveResult::Saved;
}

// The tick changes what writePreset stores, so the preset counts as modified.
void PresetCommands::rememberFileClick(bool ticked) {
    m_ws.RememberFile = ticked;
    m_ws.Modified = true;
}

// Each entry shows and stores only the file name, not the full path; presetsMenuClick looks the
// full path up again by that name. The whole menu is hidden when there are no presets.
void PresetCommands::rebuildPresetsMenu() {
    QMenu* menu = m_controls.presetsMenu;
    menu->clear();
    for (const QString& preset : m_ws.Presets) {
        const QString fileName = QFileInfo(preset).fileName();
        QAction* item = menu->addAction(MenuText(fileName)); // owned by the menu
        item->setData(fileName);
    }
    menu->menuAction()->setVisible(!m_ws.Presets.isEmpty());
}

void PresetCommands::presetsMenuClick(const QAction* item) {
    if (!item || !askSaveChanges())
        return;
    // The stored name is lowered in ASCII before the lookup, so an entry stored as "Build.RWP" is
    // searched for as "build.rwp" and reported by that lowered name.
    const QString caption = lowerAscii(item->data().toString());
    const QString path = FindFavouritePreset(m_ws.Presets, caption);
    if (path.isEmpty()) {
        m_dialogs.error(caption + QStringLiteral(" not found."));
        return;
    }
    openPreset(path, false);
}

void PresetCommands::recentPresetClick(const QAction* item) {
    if (!item || !askSaveChanges())
        return;
    openPreset(RecentItemPath(item), false);
}

// What opening a preset shows in the window: the pages of its specification, the stage rows,
// the first page, the input-file box, the boxes for what went wrong.
class PresetCommands::View final : public OpenView {
public:
    explicit View(PresetCommands& commands)
        : m_commands(commands) {}

    void error(const QString& text) override { m_commands.m_dialogs.error(text); }
    void readerError(const QString& text) override { m_commands.m_dialogs.programError(text); }

    bool loadSpecification(Workspace&, const FileLocations&, const QString& path) override {
        return m_commands.m_parts.loader.loadHidden(path);
    }

    // On an import the page shown stays put; a plain open goes back to the first page.
    void groupsReset(bool importMode) override {
        m_commands.m_parts.stages.tickFromGroups();
        if (!importMode)
            m_commands.m_controls.tabs->setCurrentIndex(0);
    }

    void specificationMissing(const QString& text) override {
        // No message box, yet the user learns why the pages are not this preset's.
        m_commands.m_controls.details->setPlainText(text);
    }

    void markSpecification(const QString& specFile) override {
        m_commands.m_parts.specifications.mark(specFile);
    }

    void inputFile(const QString&) override { m_commands.m_parts.inputFile.taken(); }

    void presetRead() override { m_commands.m_parts.stages.tickFromGroups(); }

private:
    PresetCommands& m_commands;
};

// The input path is stored only when RememberFile is set; otherwise inputFile stays empty. When
// PresetText refuses to build the text, refused gives the cause and nothing is written.
bool PresetCommands::writePreset(const QString& path) {
    std::optional<QString> inputFile;
    if (m_ws.RememberFile)
        inputFile = m_ws.InputPath;
    QString refused;
    const std::optional<QByteArray> text = PresetText(m_ws, inputFile, &refused);
    if (!text) {
        m_dialogs.error(lineBreakNotWrittenMessage(path, refused));
        return false;
    }
    QString error;
    if (!saveFile(path, *text, &error)) {
        m_dialogs.error(error);
        return false;
    }
    // Cleared only after saveFile succeeds, so a failed write leaves the changes marked as
    // unsaved.
    m_ws.Modified = false;
    return true;
}

// The View lives only for this call, and success is the opened flag of OpenPresetFile's result.
bool PresetCommands::readPreset(const QString& path, bool importMode) {
    View view(*this);
    return OpenPresetFile(m_ws, m_parts.loader.files(), path, importMode, view).opened;
}

} // namespace rw

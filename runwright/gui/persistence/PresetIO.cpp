/*
 * Implements how PresetCommands reads and writes preset files. Writing builds the preset text from
 * the workspace and hands it to a safe save; the input path goes in only when the remember-file
 * box is ticked, and Modified is cleared only after the save succeeds. Reading passes the file to
 * OpenPresetFile together with a View, an OpenView whose callbacks send each step of the open to
 * the commands' dialogs, specification loader, stage list, page tabs, details box, specification
 * menu and input-file box. The View exists only for the length of one read.
 */
#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/Dialogs.h"
#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/specification/Catalogue.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace rw {

// What opening a preset shows in the window: the pages of its specification, the stage rows,
// the first page, the input-file box, the boxes for what went wrong.
class PresetCommands::View final : public OpenView {
public:
    explicit View(PresetCommands& commands)
        : m_commands(commands) {}

    void error(const QString& text) override { m_commands.m_dialogs.error(text); }
    // Reader errors go to the program-error box, not to the plain error box that error() uses.
    void readerError(const QString& text) override { m_commands.m_dialogs.programError(text); }

    // The workspace and the middle string are not used; only the specification path reaches the
    // loader.
    bool loadSpecification(Workspace&, const QString&, const QString& path) override {
        return m_commands.m_parts.loader.loadHidden(path);
    }

    void groupsReset(bool importMode) override {
        m_commands.m_parts.stages.tickFromGroups();
        // An import keeps the page the user is on; a full open goes back to the first tab.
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

    // The path is not used here; the box is only told that a file was taken.
    void inputFile(const QString&) override { m_commands.m_parts.inputFile.taken(); }

    // The stage ticks are taken from the groups once more, now that the preset's values are in
    // them.
    void presetRead() override { m_commands.m_parts.stages.tickFromGroups(); }

private:
    PresetCommands& m_commands;
};

bool PresetCommands::writePreset(const QString& path) {
    std::optional<QString> inputFile;
    // Unticked, inputFile stays empty and the preset is written without the input path.
    if (m_controls.rememberFile->isChecked())
        inputFile = m_ws.InputPath;
    QString refused;
    const std::optional<QByteArray> text = PresetText(m_ws, inputFile, &refused);
    // When no text comes back, refused holds the value that was turned down, and the message names
    // it with the path.
    if (!text) {
        m_dialogs.error(lineBreakNotWrittenMessage(path, refused));
        return false;
    }
    QString error;
    if (!saveFile(path, *text, &error)) {
        m_dialogs.error(error);
        return false;
    }
    // Reached only after saveFile succeeds, so a failed write leaves Modified set.
    m_ws.Modified = false;
    return true;
}

bool PresetCommands::readPreset(const QString& path, bool importMode) {
    // The view holds a reference to these commands and lives only for this call.
    View view(*this);
    return OpenPresetFile(m_ws, m_parts.loader.programFolder(), path, importMode, view).opened;
}

} // namespace rw

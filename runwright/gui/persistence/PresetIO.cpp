#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/Dialogs.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/specification/Catalogue.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace rw {

namespace {

// A preset names its specification by file name only. A folder part would let a preset load a
// batch template from anywhere on the disk, so such a name stands for no specification.
bool isPlainFileName(const QString& name) {
#ifdef Q_OS_WIN
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
#else
    return !name.contains(u'/');
#endif
}

} // namespace

// Carries out what the reader finds in a preset on the window's workspace.
class PresetCommands::Target final : public WorkspacePresetTarget {
public:
    Target(PresetCommands& commands, bool importMode)
        : WorkspacePresetTarget(commands.m_ws)
        , m_commands(commands)
        , m_importMode(importMode) {}

    bool SpecFile(const QString& specFile) override {
        const PresetParts& parts = m_commands.m_parts;
        bool replaced = false;
        bool mark = true;
        if (lowerAscii(specFile) == lowerAscii(m_ws.SpecFile)) {
            resetGroups();
            m_commands.m_controls.tabs->setCurrentIndex(0);
        } else if (m_importMode) {
            // An import takes what fits into the loaded specification.
            resetGroups();
            mark = false;
        } else {
            const QString folder = parts.specifications.folder();
            const QString path = folder + u'/' + specFile;
            // A missing specification keeps the loaded one, unreset: the entries that follow go
            // to it by group and field names.
            if (isPlainFileName(specFile) && QFileInfo(path).isFile()) {
                parts.loader.loadHidden(path);
                replaced = true;
            } else {
                // No message box, yet the user learns why the pages are not this preset's.
                m_commands.m_controls.details->setPlainText(
                    MissingSpecificationText(specFile, folder));
            }
        }
        for (const auto& group : m_ws.Groups)
            group->BeginPresetLoad();
        if (mark)
            parts.specifications.mark(specFile);
        return replaced;
    }

    void InputFile(const QString& path) override { m_commands.m_parts.inputFile.set(path); }

    void MissingEquals(const QString& text) override { m_commands.m_dialogs.programError(text); }

private:
    void resetGroups() {
        for (const auto& group : m_ws.Groups)
            group->Reset();
        m_commands.m_parts.stages.untickAll();
    }

    PresetCommands& m_commands;
    bool m_importMode;
};

bool PresetCommands::writePreset(const QString& path) {
    std::optional<QString> inputFile;
    if (m_controls.rememberFile->isChecked())
        inputFile = m_controls.file->text();
    QString error;
    if (!saveFile(path, PresetText(m_ws, inputFile), &error)) {
        m_dialogs.error(error);
        return false;
    }
    m_ws.Modified = false;
    return true;
}

bool PresetCommands::readPreset(const QString& path, bool importMode) {
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        m_dialogs.error(error);
        return false;
    }
    if (lines.isEmpty() || !IsPresetMagic(lines.constFirst())) {
        m_dialogs.error(InvalidPresetMessage(path));
        return false;
    }
    Target target(*this, importMode);
    ApplyPresetLines(m_ws, lines, target);
    m_parts.stages.tickFromGroups();
    m_ws.Modified = false;
    return true;
}

} // namespace rw

/*
 * Connects the preset reader and writer to the workspace. PresetText gathers the specification
 * name, the input file and each group's block into preset text. WorkspacePresetTarget carries out
 * the reader's decisions on the workspace's groups. ApplyPresetLines runs the reader, stores the
 * last line number and then ends every group's preset load.
 */
#include "runwright/core/presets/WorkspacePreset.h"

#include "common/TextLines.h"
#include "runwright/core/specification/Workspace.h"

namespace rw {

std::optional<QByteArray> PresetText(const Workspace& ws, const std::optional<QString>& inputFile,
                                     QString* refused) {
    // Names and captions come from the specification's lines; the values are the user's.
    QStringList values{ws.SpecFile, inputFile.value_or(QString())};
    QStringList blocks;
    for (const auto& group : ws.Groups) {
        for (const FieldModel* field : group->Fields())
            values.append(field->PresetValue());
        blocks.append(group->GetPresetText());
    }
    // Any header value or field value that holds a line break would turn into extra lines in the
    // file, so the whole text is refused, and that value is passed back through refused when it is
    // given.
    if (const std::optional<QString> value = firstWithLineBreak(values)) {
        if (refused)
            *refused = *value;
        return std::nullopt;
    }
    return PresetFileText({ws.SpecFile, inputFile}, blocks);
}

QStringList WorkspacePresetTarget::GroupNames() const {
    QStringList names;
    for (const auto& group : m_ws.Groups)
        names.append(group->Name);
    return names;
}

void WorkspacePresetTarget::SetRun(int index) {
    // An index for which Group gives no group is ignored; SetRun and LoadField treat a bad index
    // the same way.
    if (GroupModel* group = m_ws.Group(index))
        group->Run = true;
}

void WorkspacePresetTarget::LoadField(int index, const QString& entryLine, bool ticked,
                                      const QString& value) {
    if (GroupModel* group = m_ws.Group(index))
        group->LoadPresetField(entryLine, ticked, value);
}

void ApplyPresetLines(Workspace& ws, const QStringList& lines, PresetTarget& target) {
    ws.LineNumber = ReadPresetLines(lines, target);
    // This runs after the reader has applied its last pending field entry, so each group sees
    // every entry before it ends its load.
    for (const auto& group : ws.Groups)
        group->EndPresetLoad();
}

} // namespace rw

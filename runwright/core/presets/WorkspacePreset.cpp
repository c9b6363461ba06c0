#include "runwright/core/presets/WorkspacePreset.h"

#include "runwright/core/specification/Workspace.h"

namespace rw {

QByteArray PresetText(const Workspace& ws, const std::optional<QString>& inputFile) {
    QStringList blocks;
    for (const auto& group : ws.Groups)
        blocks.append(group->GetPresetText());
    return PresetFileText({ws.SpecFile, inputFile}, blocks);
}

QStringList WorkspacePresetTarget::GroupNames() const {
    QStringList names;
    for (const auto& group : m_ws.Groups)
        names.append(group->Name);
    return names;
}

void WorkspacePresetTarget::SetRun(int index) {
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
    for (const auto& group : ws.Groups)
        group->EndPresetLoad();
}

} // namespace rw

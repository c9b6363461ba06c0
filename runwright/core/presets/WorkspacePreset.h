#pragma once

#include "runwright/core/presets/PresetFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace rw {

struct Workspace;

// The workspace as a preset file: its specification, the input file when the preset keeps it
// (nothing: the bare "File =" line), and every group's block. Nothing, with the value in
// *refused, when one of the values holds a line break.
std::optional<QByteArray> PresetText(const Workspace& ws, const std::optional<QString>& inputFile,
                                     QString* refused = nullptr);

// Carries the lines of a preset into the workspace's groups. What the header's entries do (the
// specification, the input file) and how a line without "=" is told is the owner's.
class WorkspacePresetTarget : public PresetTarget {
public:
    explicit WorkspacePresetTarget(Workspace& ws)
        : m_ws(ws) {}

    QStringList GroupNames() const override;
    void SetRun(int group) override;
    void LoadField(int group, const QString& entryLine, bool ticked, const QString& value) override;

protected:
    Workspace& m_ws;
};

// Reads the lines of a preset whose first line has passed IsPresetMagic into the workspace
// through target; afterwards every field counts as loaded.
void ApplyPresetLines(Workspace& ws, const QStringList& lines, PresetTarget& target);

} // namespace rw

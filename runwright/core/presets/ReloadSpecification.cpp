#include "runwright/core/presets/ReloadSpecification.h"

#include "common/TextLines.h"
#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>
#include <optional>

namespace rw {

namespace {

// Gives the groups read again the values the old ones had: the preset's group blocks go to the
// groups by name, as opening a preset for the loaded specification does; its header changes
// nothing.
class KeepingTarget final : public WorkspacePresetTarget {
public:
    using WorkspacePresetTarget::WorkspacePresetTarget;

    bool SpecFile(const QString&) override {
        for (const auto& group : m_ws.Groups)
            group->Reset();
        UntickStages(m_ws);
        for (const auto& group : m_ws.Groups)
            group->BeginPresetLoad();
        return false;
    }
    void InputFile(const QString&) override {}
    void MissingEquals(const QString&) override {}
};

} // namespace

Reload ReloadSpecification(Workspace& ws, const FileLocations& files, const QString& path,
                           OpenView& view) {
    if (!QFileInfo(path).isFile())
        return Reload::Gone;
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        view.error(error);
        return Reload::Refused;
    }
    if (const Specification spec = ParseSpecification(lines); spec.Error) {
        view.specificationError(path, *spec.Error);
        return Reload::Refused;
    }

    // What the user set, in the form a preset keeps it. Without the input file: the workspace
    // keeps that one itself, since loading a specification lets it go.
    const bool wasModified = ws.Modified;
    const std::optional<QByteArray> before = PresetText(ws, std::nullopt);
    const QString inputPath = ws.InputPath;
    const QString filePath = ws.FilePath;
    const QString fileName = ws.FileName;
    const QString fileExt = ws.FileExt;

    view.loadSpecification(ws, files, path);
    if (before) {
        KeepingTarget target(ws);
        ApplyPresetLines(ws, decodeLines(*before), target);
    }
    ws.InputPath = inputPath;
    ws.FilePath = filePath;
    ws.FileName = fileName;
    ws.FileExt = fileExt;
    view.presetRead();

    // A value that could not be put into preset form (it would need a line break) was not
    // carried over, and neither was anything that no longer fits the new groups: the preset on
    // disk no longer says what the window shows.
    ws.Modified = wasModified || !before || PresetText(ws, std::nullopt) != before;
    return Reload::Reloaded;
}

} // namespace rw

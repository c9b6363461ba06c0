/*
 * Moves values between the workspace and the options values, with the rules for their fields.
 * ApplyOptions saves tool and folder paths through WriteToolPaths only when one of them changed.
 */
#include "runwright/core/settings/OptionsRules.h"

#include "common/KeyValue.h"
#include "common/RecentList.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>

namespace rw {

int TransparencyFromOpacity(double opacity) {
    // Example: opacity 0.8 gives alpha 204, and 255 - 204 = 51 before clamping to
    // 0..MaxTransparency.
    const int alpha = qRound(opacity * 255.0);
    return qBound(0, 255 - alpha, MaxTransparency);
}

double OpacityFromTransparency(int position) {
    // The position is clamped first, so an out-of-range position still gives an opacity. For
    // example, 51 gives 204 / 255 = 0.8.
    return (255 - qBound(0, position, MaxTransparency)) / 255.0;
}

QString AlphaHint(int position) {
    return QStringLiteral("Alpha = ") + QString::number(255 - position);
}

int RecentCountFromText(const QString& text) {
    // Text that is not an integer gives DefaultRecentCount.
    return parseInteger(text).value_or(DefaultRecentCount);
}

bool HasPresetNamed(const QStringList& presets, const QString& path) {
    // Only file names are compared, ignoring case, so "a/Dark.ini" matches "b/dark.INI".
    const QString name = QFileInfo(path).fileName().toLower();
    for (const QString& entry : presets) {
        if (QFileInfo(entry).fileName().toLower() == name)
            return true;
    }
    return false;
}

OptionsValues OptionsFromWorkspace(const Workspace& ws, double opacity) {
    OptionsValues values;
    values.Transparency = TransparencyFromOpacity(opacity);
    values.RecentFiles = QString::number(ws.RecentCount);
    for (std::size_t i = 0; i < ws.Groups.size(); ++i) {
        const GroupModel& group = *ws.Groups[i];
        // Only groups that need a tool get a row. The row keeps the group index so that
        // ApplyOptions can find the group again.
        if (group.RequireExe)
            values.ToolRows.append({static_cast<int>(i), group.Name, group.ToolPath});
    }
    values.BasePath = ws.BasePath;
    values.FileDest = ws.FileDest;
    values.Presets = ws.Presets;
    values.StopAtFirstFailure = ws.StopAtFirstFailure;
    values.RunInTerminal = ws.RunInTerminal;
    values.Jobs = JobsFor(ws.Jobs);
    return values;
}

bool ApplyOptions(Workspace& ws, const OptionsValues& values, const FileLocations& files,
                  QString* error) {
    ws.StopAtFirstFailure = values.StopAtFirstFailure;
    ws.RunInTerminal = values.RunInTerminal;
    ws.Jobs = JobsSetting(values.Jobs);
    // Without groups the paths, tools and presets are left alone, but the recent count is still
    // applied.
    if (ws.HasGroups()) {
        bool changed = values.BasePath != ws.BasePath || values.FileDest != ws.FileDest;
        QList<QPair<QString, QString>> lines;
        for (const ToolRow& row : values.ToolRows) {
            if (GroupModel* group = ws.Group(row.group)) {
                changed = changed || group->ToolPath != row.path;
                group->ToolPath = row.path;
            }
            lines.append({row.name, row.path});
        }
        ws.Presets = values.Presets;
        // A failed write returns before BasePath, FileDest and the recent count are set, but the
        // tool paths and options above are already in place.
        if (changed && !WriteToolPaths(ws, files, values.BasePath, values.FileDest, lines, error))
            return false;
        ws.BasePath = values.BasePath;
        ws.FileDest = values.FileDest;
    }
    ws.RecentCount = RecentCountFromText(values.RecentFiles);
    // Both recent lists are cut to the new count.
    TrimRecentList(ws.RecentPresets, ws.RecentCount);
    TrimRecentList(ws.RecentFiles, ws.RecentCount);
    return true;
}

} // namespace rw

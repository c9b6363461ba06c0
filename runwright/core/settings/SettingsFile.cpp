/*
 * Reads and writes the program's settings file and merges the lists that several windows share
 * through it. ApplySettingsLines turns the file's lines into SettingsValues one line at a time,
 * and SettingsFileText turns values back into the file's text. MergeSharedLists reconciles one
 * window's recent lists and favourites with what another window wrote since, using the copy both
 * started from as base. ApplyRunSettings and TakeRunSettings copy the run options between values
 * and the Workspace. ReadRunSettings and SharedListsOnDisk read the file with an empty placement,
 * so only their non-position values are of use.
 */
#include "runwright/core/settings/SettingsFile.h"

#include "common/FileLocations.h"
#include "common/KeyValue.h"
#include "common/RecentList.h"
#include "common/TextLines.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace rw {

namespace {

// Opacity below this would make the window too faint to find again.
constexpr int LowestOpacity = 105;

// A position moved back onto the work area when it lies beyond its far edge; a window that only
// partly leaves the area stays where it is.
int correctedPosition(int position, int farEdge, int windowExtent) {
    // Only a start beyond the far edge moves: with the area ending at 1040 and a window 600 high,
    // a top of 1200 becomes 440, a top of 1000 stays, and a window taller than the edge goes to 0.
    if (farEdge < position)
        return std::max(farEdge - windowExtent, 0);
    return position;
}

// The entries a window used since base, most recent first: a list grows only at its head, so
// they are the shortest head of list after which the rest is base without them, in order.
QStringList usedSince(const QStringList& list, const QStringList& base) {
    // Example: base [a,b,c] and list [d,a,b]. With used 0 the rest is [a,b,c], which is not
    // [d,a,b]. With used 1 the head is [d], the rest is [a,b,c], and list's tail [a,b] matches its
    // first two, so [d] is returned. A moved entry counts too: list [b,a,c] gives [b].
    for (qsizetype used = 0; used < list.size(); ++used) {
        const QStringList head = list.mid(0, used);
        QStringList rest;
        for (const QString& entry : base) {
            if (!head.contains(entry))
                rest.append(entry);
        }
        // Only as many entries of rest are compared as list has left, because trimming to the
        // recent count may have cut the oldest.
        if (list.mid(used) == rest.mid(0, list.size() - used))
            return head;
    }
    // No shorter head fitted, so every entry counts as used; an empty list gives an empty list.
    return list;
}

// Example with count 4: ours [x,a,b], base [a,b,c], file [y,a,b]. Ours used [x] and file used [y],
// so merged starts [x,y]; adding ours gives [x,y,a,b]. Older entries come from ours only, so an
// entry that only the file still holds beyond its used head is not kept.
QStringList mergeRecent(const QStringList& ours, const QStringList& base, const QStringList& file,
                        int count) {
    QStringList merged;
    const auto add = [&merged](const QStringList& entries) {
        for (const QString& entry : entries) {
            if (!merged.contains(entry))
                merged.append(entry);
        }
    };
    // The first add wins a place, so an entry both windows used ranks where this window put it.
    add(usedSince(ours, base));
    add(usedSince(file, base));
    add(ours);
    TrimRecentList(merged, count);
    return merged;
}

QStringList mergeFavourites(const QStringList& ours, const QStringList& base,
                            const QStringList& file) {
    // Example: ours [p,q], base [p,q,r], file [p,q,r,s] gives [p,q,s]. r was in base, so this
    // window's removal of it holds; s is new in the file, so it is appended.
    QStringList merged = ours;
    for (const QString& entry : file) {
        if (!base.contains(entry) && !merged.contains(entry))
            merged.append(entry);
    }
    return merged;
}

} // namespace

SharedLists MergeSharedLists(const SharedLists& ours, const SharedLists& base,
                             const SharedLists& file, int count) {
    // Positional, in the order of SharedLists' members: recent presets, recent files, favourites.
    return {mergeRecent(ours.RecentPresets, base.RecentPresets, file.RecentPresets, count),
            mergeRecent(ours.RecentFiles, base.RecentFiles, file.RecentFiles, count),
            mergeFavourites(ours.Presets, base.Presets, file.Presets)};
}

SettingsShown ApplySettingsLines(const QStringList& lines, SettingsValues& values,
                                 const SettingsPlacement& placement) {
    SettingsShown shown;
    for (const QString& raw : lines) {
        // Sections are not tracked: a key counts wherever it stands, and header or blank lines
        // that give no key and value are passed over.
        const QString line = trimControl(raw);
        const std::optional<KeyValue> kv = splitKeyValue(line);
        if (line.isEmpty() || !kv)
            continue;
        const QString& key = kv->key;
        const QString& value = kv->value;
        // Keys are compared with lower-case names, as the file's mixed-case keys arrive here.
        if (key == u"recentfiles") {
            // A negative count would mean nothing; it keeps no entries, like 0.
            values.RecentCount = std::max(parseInteger(value).value_or(DefaultRecentCount), 0);
        } else if (key == u"opacity") {
            // A value that does not read counts as opaque, and any number is held to 105..255:
            // Opacity = 40 gives 105 and 300 gives 255.
            const int alpha =
                std::clamp(parseInteger(value).value_or(OpaqueAlpha), LowestOpacity, OpaqueAlpha);
            // Fully opaque leaves Opacity as it was, which is the default unless an earlier line
            // set it.
            if (alpha != OpaqueAlpha)
                values.Opacity = alpha;
        } else if (key == u"viewlogaftercompile") {
            values.ViewLogAfterCompile = readBoolOr(value, false);
        } else if (key == u"closeprogramonrun") {
            values.CloseProgramOnRun = readBoolOr(value, false);
        } else if (key == u"stopatfirstfailure") {
            values.StopAtFirstFailure = readBoolOr(value, false);
        } else if (key == u"runinterminal") {
            values.RunInTerminal = readBoolOr(value, false);
        } else if (key == u"jobs") {
            // A count that does not read, or is not positive, is the default.
            values.Jobs = std::max(0, parseInteger(value).value_or(0));
        } else if (key == u"showdetails") {
            // The details box shows unless the file says otherwise, and a later Top line uses this
            // value for its height.
            values.ShowDetails = readBoolOr(value, true);
        } else if (key == u"top") {
            const QRect& area = placement.workArea;
            // The height comes from the callback with the details state read so far; with no
            // callback the extent is 0, so a top past the edge moves to the edge itself.
            const int height =
                placement.windowHeight ? placement.windowHeight(values.ShowDetails) : 0;
            // A Top that does not read starts at 50 before the correction, and a Left that does
            // not read starts at 75.
            values.Top = correctedPosition(parseInteger(value).value_or(50),
                                           area.y() + area.height(), height);
        } else if (key == u"left") {
            const QRect& area = placement.workArea;
            values.Left = correctedPosition(parseInteger(value).value_or(75),
                                            area.x() + area.width(), placement.windowWidth);
        } else if (key == u"width") {
            values.Width = std::max(0, parseInteger(value).value_or(0));
        } else if (key == u"height") {
            values.Height = std::max(0, parseInteger(value).value_or(0));
        } else if (key == u"recentpreset") {
            // Only paths of files that still exist are added, each cut to the recent count read so
            // far; shown tells the caller which submenu gained an entry.
            if (QFileInfo(value).isFile()) {
                AddRecentEntry(values.RecentPresets, value, values.RecentCount);
                shown.recentPresets = true;
            }
        } else if (key == u"recentfile") {
            if (QFileInfo(value).isFile()) {
                AddRecentEntry(values.RecentFiles, value, values.RecentCount);
                shown.recentFiles = true;
            }
        } else if (key == u"preset") {
            // Favourites keep the file's order; a path that is no longer a file is dropped.
            if (QFileInfo(value).isFile())
                values.Presets.append(value);
        } else if (key == u"onlinehelp") {
            values.OnlineHelp = value;
        }
    }
    return shown;
}

std::optional<QByteArray> SettingsFileText(const SettingsValues& values, QString* refused) {
    // These lines are written on every save, whatever their values.
    QStringList lines{
        QStringLiteral("[Runwright]"),
        QStringLiteral("RecentFiles = ") + QString::number(values.RecentCount),
        QStringLiteral("Opacity = ") + QString::number(values.Opacity),
        QStringLiteral("ViewLogAfterCompile = ") + boolText(values.ViewLogAfterCompile),
        QStringLiteral("CloseProgramOnRun = ") + boolText(values.CloseProgramOnRun),
        QStringLiteral("ShowDetails = ") + boolText(values.ShowDetails),
    };
    // Each of these optional keys is written only when it differs from its default, so a file
    // written before they existed reads back unchanged.
    if (values.StopAtFirstFailure)
        lines.append(QStringLiteral("StopAtFirstFailure = ") + boolText(true));
    if (values.RunInTerminal)
        lines.append(QStringLiteral("RunInTerminal = ") + boolText(true));
    if (values.Jobs > 0)
        lines.append(QStringLiteral("Jobs = ") + QString::number(values.Jobs));
    // Only a help address of the user's own is kept; the usual file keeps its usual lines.
    if (!values.OnlineHelp.isEmpty())
        lines.append(QStringLiteral("OnlineHelp = ") + values.OnlineHelp);
    // A blank line separates the sections; the position is written on every save.
    lines << QString() << QStringLiteral("[Position]")
          << QStringLiteral("Top = ") + QString::number(values.Top)
          << QStringLiteral("Left = ") + QString::number(values.Left);
    // The size only when the user changed it (0 stands for the usual size): the usual file keeps
    // its usual lines.
    if (values.Width > 0)
        lines.append(QStringLiteral("Width = ") + QString::number(values.Width));
    if (values.Height > 0)
        lines.append(QStringLiteral("Height = ") + QString::number(values.Height));
    // The same reversal is applied to recent files below. Favourites keep their own order, since
    // nothing moves them to the head on reading.
    lines << QString() << QStringLiteral("[Recent Presets]");
    // Oldest first, so that reading them back in order puts the most recent at the head.
    for (auto it = values.RecentPresets.crbegin(); it != values.RecentPresets.crend(); ++it)
        lines.append(QStringLiteral("RecentPreset = ") + *it);
    lines.append(QString());
    lines.append(QStringLiteral("[Recent Files]"));
    for (auto it = values.RecentFiles.crbegin(); it != values.RecentFiles.crend(); ++it)
        lines.append(QStringLiteral("RecentFile = ") + *it);
    lines.append(QString());
    lines.append(QStringLiteral("[Presets]"));
    for (const QString& preset : values.Presets)
        lines.append(QStringLiteral("Preset = ") + preset);
    // joinEntryLines assembles the bytes, or yields nothing and names the refused line.
    return joinEntryLines(lines, refused);
}

QString SettingsFolder(const FileLocations& files) {
    return files.configFolder();
}

QString SettingsPath(const FileLocations& files) {
    return SettingsFolder(files) + QStringLiteral("/config.ini");
}

SharedLists SharedListsOnDisk(const QString& path) {
    QStringList lines;
    // A missing or unreadable file gives three empty lists.
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines))
        return {};
    SettingsValues values;
    // The default placement has an empty work area and no height callback, which only affects Top
    // and Left, and those are not used here.
    ApplySettingsLines(lines, values, {});
    return {values.RecentPresets, values.RecentFiles, values.Presets};
}

// TakeRunSettings mirrors this field for field, so a round trip keeps all five options.
void ApplyRunSettings(const SettingsValues& values, Workspace& ws) {
    ws.ViewLogAfterCompile = values.ViewLogAfterCompile;
    ws.CloseProgramOnRun = values.CloseProgramOnRun;
    ws.StopAtFirstFailure = values.StopAtFirstFailure;
    ws.RunInTerminal = values.RunInTerminal;
    ws.Jobs = values.Jobs;
}

void TakeRunSettings(const Workspace& ws, SettingsValues& values) {
    values.ViewLogAfterCompile = ws.ViewLogAfterCompile;
    values.CloseProgramOnRun = ws.CloseProgramOnRun;
    values.StopAtFirstFailure = ws.StopAtFirstFailure;
    values.RunInTerminal = ws.RunInTerminal;
    values.Jobs = ws.Jobs;
}

int DefaultJobs() {
    // The result is at least 1.
    return std::max(1, QThread::idealThreadCount());
}

int JobsFor(int setting) {
    // On a machine with 8 processors, 0 gives 8 and 3 gives 3.
    return setting > 0 ? setting : DefaultJobs();
}

int JobsSetting(int jobs) {
    // On a machine with 8 processors, 8 gives 0, 3 gives 3 and -2 gives 0. The 0 then follows
    // whichever machine reads the file.
    return jobs == DefaultJobs() ? 0 : std::max(0, jobs);
}

void ReadRunSettings(const FileLocations& files, Workspace& ws) {
    QStringList lines;
    const QString path = SettingsPath(files);
    SettingsValues values;
    // When there is no readable file the values stay at their defaults, and those defaults are
    // still applied, so the workspace's run options are reset.
    if (QFileInfo(path).isFile() && readTextLines(path, lines))
        ApplySettingsLines(lines, values, {});
    ApplyRunSettings(values, ws);
}

} // namespace rw

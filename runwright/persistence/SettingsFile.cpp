#include "runwright/persistence/SettingsFile.h"

#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/persistence/RecentLists.h"
#include "runwright/window/Main.h"
#include "runwright/window/MainRules.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace rw {

namespace {

// Opacity below this would make the window too faint to find again.
constexpr int LowestOpacity = 105;
constexpr int Opaque = 255;

// A position moved back onto the work area when it lies beyond its far edge; a window that only
// partly leaves the area stays where it is.
int correctedPosition(int position, int farEdge, int windowExtent) {
    if (farEdge < position)
        return std::max(farEdge - windowExtent, 0);
    return position;
}

// The entries a window used since base, most recent first: a list grows only at its head, so
// they are the shortest head of list after which the rest is base without them, in order.
QStringList usedSince(const QStringList& list, const QStringList& base) {
    for (qsizetype used = 0; used < list.size(); ++used) {
        const QStringList head = list.mid(0, used);
        QStringList rest;
        for (const QString& entry : base) {
            if (!head.contains(entry))
                rest.append(entry);
        }
        if (list.mid(used) == rest.mid(0, list.size() - used))
            return head;
    }
    return list;
}

QStringList mergeRecent(const QStringList& ours, const QStringList& base, const QStringList& file,
                        int count) {
    QStringList merged;
    const auto add = [&merged](const QStringList& entries) {
        for (const QString& entry : entries) {
            if (!merged.contains(entry))
                merged.append(entry);
        }
    };
    add(usedSince(ours, base));
    add(usedSince(file, base));
    add(ours);
    TrimRecentList(merged, count);
    return merged;
}

QStringList mergeFavourites(const QStringList& ours, const QStringList& base,
                            const QStringList& file) {
    QStringList merged = ours;
    for (const QString& entry : file) {
        if (!base.contains(entry) && !merged.contains(entry))
            merged.append(entry);
    }
    return merged;
}

// The shared lists of the settings file at path as a reader sees them; none when there is no
// readable file.
SharedLists sharedListsOnDisk(const QString& path) {
    QStringList lines;
    if (!QFileInfo(path).isFile() || !readTextLines(path, lines))
        return {};
    SettingsValues values;
    ApplySettingsLines(lines, values, {});
    return {values.RecentPresets, values.RecentFiles, values.Presets};
}

} // namespace

SharedLists MergeSharedLists(const SharedLists& ours, const SharedLists& base,
                             const SharedLists& file, int count) {
    return {mergeRecent(ours.RecentPresets, base.RecentPresets, file.RecentPresets, count),
            mergeRecent(ours.RecentFiles, base.RecentFiles, file.RecentFiles, count),
            mergeFavourites(ours.Presets, base.Presets, file.Presets)};
}

SettingsShown ApplySettingsLines(const QStringList& lines, SettingsValues& values,
                                 const SettingsPlacement& placement) {
    SettingsShown shown;
    for (const QString& raw : lines) {
        const QString line = trimControl(raw);
        const std::optional<KeyValue> kv = splitKeyValue(line);
        if (line.isEmpty() || !kv)
            continue;
        const QString& key = kv->key;
        const QString& value = kv->value;
        if (key == u"recentfiles") {
            // A negative count would mean nothing; it keeps no entries, like 0.
            values.RecentCount = std::max(parseInteger(value).value_or(4), 0);
        } else if (key == u"opacity") {
            const int alpha =
                std::clamp(parseInteger(value).value_or(Opaque), LowestOpacity, Opaque);
            if (alpha != Opaque)
                values.Opacity = alpha;
        } else if (key == u"viewlogaftercompile") {
            values.ViewLogAfterCompile = readBoolOr(value, false);
        } else if (key == u"closeprogramonrun") {
            values.CloseProgramOnRun = readBoolOr(value, false);
        } else if (key == u"showdetails") {
            values.ShowDetails = readBoolOr(value, true);
        } else if (key == u"top") {
            const QRect& area = placement.workArea;
            const int height =
                placement.windowHeight ? placement.windowHeight(values.ShowDetails) : 0;
            values.Top = correctedPosition(parseInteger(value).value_or(50),
                                           area.y() + area.height(), height);
        } else if (key == u"left") {
            const QRect& area = placement.workArea;
            values.Left = correctedPosition(parseInteger(value).value_or(75),
                                            area.x() + area.width(), placement.windowWidth);
        } else if (key == u"recentpreset") {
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
            if (QFileInfo(value).isFile())
                values.Presets.append(value);
        } else if (key == u"onlinehelp") {
            values.OnlineHelp = value;
        }
    }
    return shown;
}

QByteArray SettingsFileText(const SettingsValues& values) {
    QStringList lines{
        QStringLiteral("[Runwright]"),
        QStringLiteral("RecentFiles = ") + QString::number(values.RecentCount),
        QStringLiteral("Opacity = ") + QString::number(values.Opacity),
        QStringLiteral("ViewLogAfterCompile = ") + boolText(values.ViewLogAfterCompile),
        QStringLiteral("CloseProgramOnRun = ") + boolText(values.CloseProgramOnRun),
        QStringLiteral("ShowDetails = ") + boolText(values.ShowDetails),
    };
    // Only a help address of the user's own is kept; the usual file keeps its usual lines.
    if (!values.OnlineHelp.isEmpty())
        lines.append(QStringLiteral("OnlineHelp = ") + values.OnlineHelp);
    lines << QString() << QStringLiteral("[Position]")
          << QStringLiteral("Top = ") + QString::number(values.Top)
          << QStringLiteral("Left = ") + QString::number(values.Left) << QString()
          << QStringLiteral("[Recent Presets]");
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
    return joinLines(lines);
}

QString SettingsFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Config");
}

QString SettingsPath(const QString& programFolder) {
    return SettingsFolder(programFolder) + QStringLiteral("/config.ini");
}

SettingsValues CurrentSettings(const TfrmMain& main) {
    SettingsValues values;
    values.RecentCount = main.ws.RecentCount;
    values.Opacity = std::clamp(qRound(main.windowOpacity() * Opaque), 0, Opaque);
    values.ViewLogAfterCompile = main.ui.cmdViewLogAfterCompile->isChecked();
    values.CloseProgramOnRun = main.ui.cmdCloseProgramOnRun->isChecked();
    values.ShowDetails = main.ui.cmdShowDetails->isChecked();
    values.Top = main.y();
    values.Left = main.x();
    values.RecentPresets = main.ws.RecentPresets;
    values.RecentFiles = main.ws.RecentFiles;
    values.Presets = main.ws.Presets;
    if (main.OnlineHelp != DefaultOnlineHelp(main.platform().system.programFolder()))
        values.OnlineHelp = main.OnlineHelp;
    return values;
}

void ApplySettings(TfrmMain& main, const SettingsValues& values, SettingsShown shown) {
    Workspace& ws = main.ws;
    MainUi& ui = main.ui;
    ws.RecentCount = values.RecentCount;
    // Opaque leaves the window as it is; anything else switches translucency on.
    if (values.Opacity < Opaque)
        main.setWindowOpacity(values.Opacity / double(Opaque));
    ui.cmdViewLogAfterCompile->setChecked(values.ViewLogAfterCompile);
    ui.cmdCloseProgramOnRun->setChecked(values.CloseProgramOnRun);
    main.SetDetailsShown(values.ShowDetails);
    main.move(values.Left, values.Top);
    ws.RecentPresets = values.RecentPresets;
    ws.RecentFiles = values.RecentFiles;
    ws.Presets = values.Presets;
    if (!values.OnlineHelp.isEmpty())
        main.OnlineHelp = values.OnlineHelp;
    RebuildRecentMenu(ui.cmdRecentPresets, ws.RecentPresets);
    RebuildRecentMenu(ui.cmdRecentFiles, ws.RecentFiles);
    // An addition shows its submenu, also when the count cut the entry away at once.
    if (shown.recentPresets)
        ui.cmdRecentPresets->menuAction()->setVisible(true);
    if (shown.recentFiles)
        ui.cmdRecentFiles->menuAction()->setVisible(true);
}

void ReadSettings(TfrmMain& main, const QString& path) {
    // No file keeps the defaults without a word; a file or folder that cannot be read is told.
    QString error;
    const FilePresence presence = filePresence(path, &error);
    if (presence == FilePresence::Missing)
        return;
    QStringList lines;
    if (presence == FilePresence::Unreadable || !readTextLines(path, lines, &error)) {
        main.platform().dialogs.error(error);
        return;
    }
    SettingsValues values = CurrentSettings(main);
    SettingsPlacement placement;
    placement.workArea = main.platform().system.workArea();
    placement.windowWidth = ClientWidth;
    placement.windowHeight = [&main](bool showDetails) {
        return main.menuBar()->sizeHint().height() + DetailsClientHeight(showDetails);
    };
    const SettingsShown shown = ApplySettingsLines(lines, values, placement);
    ApplySettings(main, values, shown);
    main.SharedListsRead = {values.RecentPresets, values.RecentFiles, values.Presets};
    main.RebuildPresetsMenu();
}

bool WriteSettings(TfrmMain& main, const QString& path, QString* error) {
    SettingsValues values = CurrentSettings(main);
    // Another window of the program may have written the file since this one read it.
    const SharedLists merged =
        MergeSharedLists({values.RecentPresets, values.RecentFiles, values.Presets},
                         main.SharedListsRead, sharedListsOnDisk(path), values.RecentCount);
    values.RecentPresets = merged.RecentPresets;
    values.RecentFiles = merged.RecentFiles;
    values.Presets = merged.Presets;
    if (!saveFile(path, SettingsFileText(values), error))
        return false;
    Workspace& ws = main.ws;
    if (ws.RecentPresets != merged.RecentPresets) {
        ws.RecentPresets = merged.RecentPresets;
        RebuildRecentMenu(main.ui.cmdRecentPresets, ws.RecentPresets);
    }
    if (ws.RecentFiles != merged.RecentFiles) {
        ws.RecentFiles = merged.RecentFiles;
        RebuildRecentMenu(main.ui.cmdRecentFiles, ws.RecentFiles);
    }
    if (ws.Presets != merged.Presets) {
        ws.Presets = merged.Presets;
        main.RebuildPresetsMenu();
    }
    main.SharedListsRead = merged;
    return true;
}

bool FormClose(TfrmMain& main) {
    const bool mayClose = main.AskSaveChanges();
    // Written also when the user stays: the window's place and the lists are worth keeping.
    const QString programFolder = main.platform().system.programFolder();
    QString error;
    const bool written = ensureFolder(SettingsFolder(programFolder), &error) &&
                         main.WriteSettings(SettingsPath(programFolder), &error);
    // One report is enough: every later close request would fail the same way, and the window
    // must still close when the user's answer allows it.
    if (!written && !main.SettingsWriteFailureShown) {
        main.SettingsWriteFailureShown = true;
        main.platform().dialogs.error(error);
    }
    return mayClose;
}

} // namespace rw

#include "runwright/gui/persistence/WindowSettings.h"

#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/core/settings/InstalledFiles.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/persistence/RecentMenus.h"
#include "runwright/gui/window/ClientSize.h"

#include <QAction>
#include <QWidget>
#include <algorithm>

namespace rw {

WindowSettings::WindowSettings(Workspace& ws, const SettingsControls& controls,
                               platform::Platform platform, RecentMenus& recent,
                               PresetCommands& presets)
    : m_ws(ws)
    , m_controls(controls)
    , m_platform(platform)
    , m_recent(recent)
    , m_presets(presets) {
    // The command line reads View Log After Compile from the settings file: a script it writes
    // for a preset must be the one Run writes now, not the one before the window closes.
    QObject::connect(m_controls.viewLogAfterCompile, &QAction::triggered,
                     m_controls.viewLogAfterCompile, [this] { save(); });
}

SettingsValues WindowSettings::current() const {
    const QWidget* window = m_controls.window;
    SettingsValues values;
    values.RecentCount = m_ws.RecentCount;
    values.Opacity = std::clamp(qRound(window->windowOpacity() * OpaqueAlpha), 0, OpaqueAlpha);
    TakeRunSettings(m_ws, values);
    values.ShowDetails = m_controls.showDetails->isChecked();
    values.Top = window->y();
    values.Left = window->x();
    if (m_controls.clientSize) {
        // The usual size is left unwritten, so that the usual file keeps its usual lines.
        const QSize size = m_controls.clientSize();
        values.Width = size.width() != ClientWidth ? size.width() : 0;
        values.Height = size.height() != ClientHeightWithDetails ? size.height() : 0;
    }
    values.RecentPresets = m_ws.RecentPresets;
    values.RecentFiles = m_ws.RecentFiles;
    values.Presets = m_ws.Presets;
    if (!m_ws.OnlineHelp.isEmpty() &&
        m_ws.OnlineHelp != DefaultOnlineHelp(m_platform.system.fileLocations()))
        values.OnlineHelp = m_ws.OnlineHelp;
    return values;
}

void WindowSettings::apply(const SettingsValues& values, SettingsShown shown) {
    QWidget* window = m_controls.window;
    m_ws.RecentCount = values.RecentCount;
    // Opaque leaves the window as it is; anything else switches translucency on.
    if (values.Opacity < OpaqueAlpha)
        window->setWindowOpacity(values.Opacity / double(OpaqueAlpha));
    ApplyRunSettings(values, m_ws);
    m_controls.viewLogAfterCompile->setChecked(m_ws.ViewLogAfterCompile);
    m_controls.closeProgramOnRun->setChecked(m_ws.CloseProgramOnRun);
    m_controls.setDetailsShown(values.ShowDetails);
    window->move(values.Left, values.Top);
    if (m_controls.setClientSize)
        m_controls.setClientSize(QSize(values.Width, values.Height));
    m_ws.RecentPresets = values.RecentPresets;
    m_ws.RecentFiles = values.RecentFiles;
    m_ws.Presets = values.Presets;
    if (!values.OnlineHelp.isEmpty())
        m_ws.OnlineHelp = values.OnlineHelp;
    // An addition shows its submenu, also when the count cut the entry away at once.
    m_recent.rebuild(shown.recentPresets, shown.recentFiles);
}

void WindowSettings::read(const QString& path) {
    // No file keeps the defaults without a word; a file or folder that cannot be read is told.
    QString error;
    const FilePresence presence = filePresence(path, &error);
    if (presence == FilePresence::Missing)
        return;
    QStringList lines;
    if (presence == FilePresence::Unreadable || !readTextLines(path, lines, &error)) {
        m_platform.dialogs.error(error);
        return;
    }
    SettingsValues values = current();
    SettingsPlacement placement;
    placement.workArea = m_platform.system.workArea();
    placement.windowWidth = ClientWidth;
    placement.windowHeight = [this](bool showDetails) {
        return m_controls.menuBarHeight() + DetailsClientHeight(showDetails);
    };
    const SettingsShown shown = ApplySettingsLines(lines, values, placement);
    apply(values, shown);
    m_sharedListsRead = {values.RecentPresets, values.RecentFiles, values.Presets};
    m_presets.rebuildPresetsMenu();
}

bool WindowSettings::write(const QString& path, QString* error) {
    SettingsValues values = current();
    // Another window of the program may have written the file since this one read it.
    const SharedLists merged =
        MergeSharedLists({values.RecentPresets, values.RecentFiles, values.Presets},
                         m_sharedListsRead, SharedListsOnDisk(path), values.RecentCount);
    values.RecentPresets = merged.RecentPresets;
    values.RecentFiles = merged.RecentFiles;
    values.Presets = merged.Presets;
    QString refused;
    const std::optional<QByteArray> text = SettingsFileText(values, &refused);
    if (!text) {
        if (error)
            *error = lineBreakNotWrittenMessage(path, refused);
        return false;
    }
    if (!saveFile(path, *text, error))
        return false;
    if (m_ws.RecentPresets != merged.RecentPresets) {
        m_ws.RecentPresets = merged.RecentPresets;
        m_recent.rebuildPresets();
    }
    if (m_ws.RecentFiles != merged.RecentFiles) {
        m_ws.RecentFiles = merged.RecentFiles;
        m_recent.rebuildFiles();
    }
    if (m_ws.Presets != merged.Presets) {
        m_ws.Presets = merged.Presets;
        m_presets.rebuildPresetsMenu();
    }
    m_sharedListsRead = merged;
    return true;
}

void WindowSettings::save() {
    const FileLocations files = m_platform.system.fileLocations();
    QString error;
    const bool written =
        ensureFolder(SettingsFolder(files), &error) && write(SettingsPath(files), &error);
    // One report is enough: every later write would fail the same way, and the window must
    // still close when the user's answer allows it.
    if (!written && !m_writeFailureShown) {
        m_writeFailureShown = true;
        m_platform.dialogs.error(error);
    }
}

bool WindowSettings::close() {
    const bool mayClose = m_presets.askSaveChanges();
    // Written also when the user stays: the window's place and the lists are worth keeping.
    save();
    return mayClose;
}

} // namespace rw

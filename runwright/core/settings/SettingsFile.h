#pragma once

#include "runwright/core/settings/SettingsDefaults.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace rw {

class FileLocations;

struct Workspace;

// Everything the settings file keeps, as the main window holds it.
struct SettingsValues {
    int RecentCount = DefaultRecentCount;
    int Opacity = OpaqueAlpha; // the window's alpha value
    bool ViewLogAfterCompile = false;
    bool CloseProgramOnRun = false;
    bool ShowDetails = true;
    bool StopAtFirstFailure = false; // runs the script under sh -e
    bool RunInTerminal = false;      // runs it detached in a terminal window, not in the window
    int Jobs = 0;                    // inputs of a queue at once; 0: as many as processors
    int Top = DefaultWindowTop;
    int Left = DefaultWindowLeft;
    // The client area's size with the details box shown, as the user left it; 0 is the window's
    // usual size, which the file does not write.
    int Width = 0;
    int Height = 0;
    QStringList RecentPresets; // most recent first
    QStringList RecentFiles;   // most recent first
    QStringList Presets;       // the user's order
    QString OnlineHelp;        // empty: the help page beside the program
};

// What the position correction needs to know of the desktop and the window.
struct SettingsPlacement {
    QRect workArea;
    int windowWidth = 0;
    // The window's height with the details box shown or cut off.
    std::function<int(bool showDetails)> windowHeight;
};

// Which recent submenus an addition has made visible while reading.
struct SettingsShown {
    bool recentPresets = false;
    bool recentFiles = false;
};

// Applies the lines of a settings file, in order, to values: each line counts as it comes, so
// a recent path is cut by the recent count read before it and the position is corrected with
// the height that the details setting read before it gives. Recent paths and favourites whose
// files are gone are dropped.
SettingsShown ApplySettingsLines(const QStringList& lines, SettingsValues& values,
                                 const SettingsPlacement& placement);

// The lists a window shares with other windows of the program through the settings file.
struct SharedLists {
    QStringList RecentPresets;
    QStringList RecentFiles;
    QStringList Presets;
};

// What one window writes when the file may have been written by another window since this one
// last read or wrote it (base). Recent lists: the entries each window used meanwhile (this
// window's first, then the other's), then the older entries, cut to count. Favourites: this
// window's, then those the other window added; one this window removed stays removed.
SharedLists MergeSharedLists(const SharedLists& ours, const SharedLists& base,
                             const SharedLists& file, int count);

// The settings file as written: CR LF line ends, the recent lists oldest first. Keys that came
// after the first files are written only when they differ from their defaults, so that a file
// written before them stays as it was. Nothing, with the line in *refused, when a value holds a
// line break.
std::optional<QByteArray> SettingsFileText(const SettingsValues& values,
                                           QString* refused = nullptr);

// The settings file, config.ini in the configuration folder: Config/ beside a portable program,
// the user's own folder of an installed one.
QString SettingsFolder(const FileLocations& files);
QString SettingsPath(const FileLocations& files);

// The shared lists of the settings file at path as a reader sees them; none when there is no
// readable file.
SharedLists SharedListsOnDisk(const QString& path);

// The run options the settings file keeps (View Log After Compile, Close Program On 'Run', stop
// at the first failure, run in a terminal, the jobs of a queue): from the values into the
// workspace, and back.
void ApplyRunSettings(const SettingsValues& values, Workspace& ws);
void TakeRunSettings(const Workspace& ws, SettingsValues& values);
// The run options of the settings file, as a window that read it has them; the defaults when
// there is no readable file.
// The jobs setting's default: as many inputs at once as this machine has processors.
int DefaultJobs();
// How many inputs of a queue run at once for a jobs setting (0: the default).
int JobsFor(int setting);
// What the settings keep for a number of jobs the user chose: 0 for the default, so that the
// settings file keeps its usual lines and follows the machine it is read on.
int JobsSetting(int jobs);

void ReadRunSettings(const FileLocations& files, Workspace& ws);

} // namespace rw

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace rw {

class FileLocations;
struct Workspace;

// One row of the Options dialog's tool list: a stage, known by its place in Groups, since two
// stages may share a name.
struct ToolRow {
    int group = -1; // index in Groups
    QString name;
    QString path;

    bool operator==(const ToolRow&) const = default;
};

// What the Options dialog holds while it is open. Nothing of it reaches the workspace before OK.
struct OptionsValues {
    int Transparency = 0;    // track bar position: 0 solid, 150 the most transparent
    QString RecentFiles;     // the recent-count edit as text
    QList<ToolRow> ToolRows; // one per stage, in the order of Groups
    QString BasePath;
    QString FileDest;
    QStringList Presets;
    bool StopAtFirstFailure = false;
    bool RunInTerminal = false;
    int Jobs = 1; // inputs of a queue at once, as the dialog shows the number
};

// The track bar runs from 0 (solid) to 150; the window's alpha is 255 minus the position.
constexpr int MaxTransparency = 150;
int TransparencyFromOpacity(double opacity);
double OpacityFromTransparency(int position);
// The track bar's tooltip: "Alpha = " and the alpha of position.
QString AlphaHint(int position);

// The recent count OK takes from the edit: its integer, 4 when it holds none.
int RecentCountFromText(const QString& text);

// True when presets holds an entry with the file name of path (folders ignored, letter case
// ignored).
bool HasPresetNamed(const QStringList& presets, const QString& path);

// What the dialog shows when it opens, over a window of that opacity.
OptionsValues OptionsFromWorkspace(const Workspace& ws, double opacity);

// The dialog's OK on the workspace: the run options; while a specification with groups is
// loaded, each row's tool path to its own stage, the favourites, the tool paths file and the two
// paths; then the recent count and the recent lists cut to it. The tool paths file is written
// only when a tool or one of the two paths changed: an OK without a change leaves the file as it
// was, byte for byte, lines the program would not write included. A tool paths file that cannot
// be written ends it there: false, with the message in *error, and nothing after it is applied.
bool ApplyOptions(Workspace& ws, const OptionsValues& values, const FileLocations& files,
                  QString* error);

} // namespace rw

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace rw {

struct Workspace;

// What the Options dialog holds while it is open. Nothing of it reaches the workspace before OK.
struct OptionsValues {
    int Transparency = 0; // track bar position: 0 solid, 150 the most transparent
    QString RecentFiles;  // the recent-count edit as text
    QList<QPair<QString, QString>> ToolRows; // (group Name, tool path), one per stage
    QString BasePath;
    QString FileDest;
    QStringList Presets;
    bool StopAtFirstFailure = false;
    bool RunInTerminal = false;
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
// loaded, the tool paths, the favourites, the tool paths file and the two paths; then the recent
// count and the recent lists cut to it. A tool paths file that cannot be written ends it there:
// false, with the message in *error, and nothing after it is applied.
bool ApplyOptions(Workspace& ws, const OptionsValues& values, const QString& programFolder,
                  QString* error);

} // namespace rw

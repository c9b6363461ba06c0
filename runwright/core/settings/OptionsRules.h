#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace rw {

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

} // namespace rw

#pragma once

#include "rwlv/core/RecentFiles.h"
#include "rwlv/core/Settings.h"

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>

namespace rwlv {

struct TViewer;

// The settings file (Config/rwlv.ini beside the program) and what it keeps: the recent files and
// their menu, Word Wrap, the font, the tool and status bars and the window's outer bounds.
class TSettingsCommands {
public:
    explicit TSettingsCommands(TViewer& viewer);

    // The program folder's Config/rwlv.ini.
    QString file() const;
    // False when the file exists but cannot be read (the user was told).
    bool read(const QString& file);
    // False when the file cannot be written (the user was told).
    bool write(const QString& file);

    const QStringList& recentFiles() const { return m_recent.paths(); }
    int recentCount() const { return m_recent.count(); }
    void addRecentFile(const QString& path);
    // The About menu's Online Help address: the settings' own, or the page beside the program.
    QString onlineHelpPage() const;
    // The command that opens a problem's source; empty: a viewer opens it.
    QString editorCommand() const { return m_editorCommand; }
    void setEditorCommand(const QString& command) { m_editorCommand = command.trimmed(); }

    // Format > Word Wrap and Font, View > Tool Bar and Status Bar.
    void wordWrapSwitched();
    void chooseFont();
    void toolBarSwitched();
    void statusBarSwitched();
    void lineNumbersSwitched();

    // The window's outer bounds, frame included, as the settings keep them.
    QRect outerBounds() const;
    void setOuterBounds(const QRect& bounds);
    // The bounds last asked for: the window's own until the window manager has framed it.
    QRect requestedBounds() const { return m_requestedBounds; }
    // The frame the window manager put around the window; none before it is shown.
    QMargins frameMargins() const;

private:
    TViewerSettings current() const;
    void apply(const TViewerSettings& settings);
    void rebuildRecentMenu();
    static QFont editorFont(const QString& name, int pointSize, bool bold, bool italic);

    TViewer& m_viewer;
    TRecentFiles m_recent;
    int m_charset = 0;
    QString m_onlineHelp; // empty: the help page installed beside the program
    QString m_editorCommand;
    QRect m_requestedBounds;
};

} // namespace rwlv

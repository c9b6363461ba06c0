#pragma once

#include "platform/Platform.h"
#include "rwlv/core/DiskChange.h"
#include "rwlv/core/LogWatch.h"
#include "rwlv/core/RecentFiles.h"
#include "rwlv/core/SearchSession.h"
#include "rwlv/core/Settings.h"

#include <QIcon>
#include <QMainWindow>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;

namespace rwlv {

class TFindDialog;
class TLogEditor;
class TReplaceDialog;
class TfrmAbout;

// The log viewer's window. The document's path is held apart from the status bar's path panel,
// which shows it except for the few seconds a message takes its place; an empty path means the
// document is untitled.
class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    // Runs the start-up: reads the settings and opens the file named on the command line.
    TfrmMain(rw::platform::Platform platform, QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The run of searches with the find and the replace dialog.
    TSearchSession& searchSession() { return m_search; }
    // The text changed since it was last cleared, opened or saved.
    bool Modified = false;

    int RecentCount() const { return m_recent.count(); }
    const QStringList& RecentFiles() const { return m_recent.paths(); }

    // True when the caller may discard the text.
    bool AskSaveChanges();
    bool OpenLogFile(const QString& path);
    bool SaveLogFile(const QString& path);
    // False when the file exists but cannot be read.
    bool ReadSettings(const QString& file);
    bool WriteSettings(const QString& file);
    void AddRecentFile(const QString& path);
    void ShowCaretPosition();
    // Looks at the document's file on disk and follows what happened to it: appends what was
    // appended, reloads what was rewritten (asking first when there are unsaved changes).
    void checkDisk();
    // Searches with the find (or replace) dialog's text and options, going on with the run of
    // searches; true when a match was found and selected.
    bool SearchText(bool replaceDialog, bool showMessage);
    void ReplaceSelection();

    // The program folder's Config/rwlv.ini.
    QString settingsFile() const;
    QString documentPath() const;
    QString title() const { return windowTitle(); }

    QToolBar* barMain = nullptr;
    QAction* cmdToolNew = nullptr;
    QAction* cmdToolOpen = nullptr;
    QAction* cmdToolSave = nullptr;
    QAction* cmdToolUndo = nullptr;
    QAction* cmdToolCut = nullptr;
    QAction* cmdToolCopy = nullptr;
    QAction* cmdToolPaste = nullptr;
    QAction* cmdToolFind = nullptr;
    QAction* cmdToolReplace = nullptr;

    QAction* cmdNew = nullptr;
    QAction* cmdOpen = nullptr;
    QMenu* cmdRecentFiles = nullptr;
    QAction* cmdSave = nullptr;
    QAction* cmdSaveAs = nullptr;
    QAction* cmdLaunchRW = nullptr;
    QAction* cmdExit = nullptr;
    QAction* cmdUndo = nullptr;
    QAction* cmdCut = nullptr;
    QAction* cmdCopy = nullptr;
    QAction* cmdPaste = nullptr;
    QAction* cmdDelete = nullptr;
    QAction* cmdFind = nullptr;
    QAction* cmdFindNext = nullptr;
    QAction* cmdReplace = nullptr;
    QAction* cmdGoTo = nullptr;
    QAction* cmdNextProblem = nullptr;
    QAction* cmdPreviousProblem = nullptr;
    QAction* cmdSelectAll = nullptr;
    QAction* cmdDateTime = nullptr;
    QAction* cmdWordWrap = nullptr;
    QAction* cmdFont = nullptr;
    QAction* cmdToolBar = nullptr;
    QAction* cmdStatusBar = nullptr;
    QAction* cmdFollowLog = nullptr;
    QAction* cmdOnlineHelp = nullptr;
    QAction* cmdAboutRWLV = nullptr;
    QAction* cmdStopLoading = nullptr;

    QMenu* mnuLog = nullptr;
    QAction* cmdPopUndo = nullptr;
    QAction* cmdPopCut = nullptr;
    QAction* cmdPopCopy = nullptr;
    QAction* cmdPopPaste = nullptr;
    QAction* cmdPopDelete = nullptr;
    QAction* cmdPopSelectAll = nullptr;

    TLogEditor* txtLog = nullptr;
    QStatusBar* statMain = nullptr;
    QLabel* pnlPath = nullptr;
    QLabel* pnlCaret = nullptr;
    QLabel* pnlProblems = nullptr;

    TLogWatch* watch = nullptr;

    TFindDialog* dlgFind = nullptr;
    TReplaceDialog* dlgReplace = nullptr;
    TfrmAbout* frmAbout = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void FormCreate();
    void setTitle(const QString& text);
    void setDocumentPath(const QString& path);
    // Shows text in the path panel for a few seconds instead of the path.
    void showPathMessage(const QString& text);
    // Starts watching the document's file, stamped as stamp when it was read or written.
    void watchDocument(const QString& path, const TDiskStamp& stamp);
    // False when the file at path changed on disk since it was read or written and the user
    // does not want it overwritten.
    bool confirmOverwrite(const QString& path);
    void appendFromDisk();
    void reloadFromDisk();
    void setUndoItems(bool enabled);
    rw::platform::FileDialogOptions logFileOptions(const QString& title) const;
    bool saveDocument();
    bool saveDocumentAs();
    void rebuildRecentMenu();
    TViewerSettings currentSettings() const;
    void applySettings(const TViewerSettings& settings);
    QFont editorFont(const QString& name, int pointSize, bool bold, bool italic) const;
    QMargins frameMargins() const;
    QRect outerBounds() const;
    void setOuterBounds(const QRect& bounds);
    QString onlineHelpPage() const;

    void cmdNewClick();
    void cmdOpenClick();
    void cmdSaveClick();
    void cmdSaveAsClick();
    void cmdExitClick();
    void cmdLaunchRWClick();
    void cmdOnlineHelpClick();
    void cmdAboutRWLVClick();
    void RecentFileClick(const QString& path);
    void cmdUndoClick();
    void cmdCutClick();
    void cmdCopyClick();
    void cmdPasteClick();
    void cmdDeleteClick();
    void cmdSelectAllClick();
    void cmdDateTimeClick();
    void cmdFindClick();
    void cmdFindNextClick();
    void cmdReplaceClick();
    void cmdGoToClick();
    void cmdWordWrapClick();
    void cmdFontClick();
    void cmdToolBarClick();
    void cmdStatusBarClick();
    void cmdFollowLogClick();
    void goToProblem(bool forward);
    void showProblemCount();
    // Follows a background load: progress, the partial view, the commands that need it whole.
    void showLoadState();
    void loadFinished(bool whole, const QString& error);
    // The path panel takes three quarters of the status bar, less what the problem count needs.
    void layoutStatusPanels();
    void openDroppedFile(const QString& path);
    void dlgFindFind();
    void dlgFindClose();
    void dlgReplaceFind();
    void dlgReplaceReplace(bool all);
    void dlgReplaceClose();
    void txtLogChange();
    void txtLogSelectionChange();

    rw::platform::Platform m_platform;
    QStringList m_arguments;
    TRecentFiles m_recent;
    int m_charset = 0;
    QString m_onlineHelp; // empty: the help page installed beside the program
    QRect m_requestedBounds;
    bool m_firstShowDone = false;
    std::vector<std::pair<QAction*, QIcon>> m_toolIcons; // put on the tool bar once it shows
    QString m_documentPath;
    QTimer* m_pathMessageTimer = nullptr;
    std::optional<bool> m_followLogSetting; // kept in the settings file once it was changed
    TDiskChangePolicy m_diskPolicy;
    TSearchSession m_search;
    bool m_checkingDisk = false;
    bool m_opening = false;
    TDiskStamp m_loadStamp; // the file's stamp before the load began
};

} // namespace rwlv

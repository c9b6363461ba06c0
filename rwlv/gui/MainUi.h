#pragma once

#include <QIcon>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QDockWidget;
class QLineEdit;
class QListView;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QTreeView;

namespace rwlv {

class TFindDialog;
class TLogEditor;
class TReplaceDialog;

// Every control of the viewer's window, by the name the rest of the program knows it by. The
// window creates them (build) and owns them through Qt's parent chain; the commands reach the
// controls through here, tests by their object names.
struct TMainUi {
    // Creates the controls, menus, tool bar and dialogs on window, in their initial states.
    void build(QMainWindow* window);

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
    // The tool bar's pictures, put on its buttons once the window shows.
    std::vector<std::pair<QAction*, QIcon>> toolIcons;

    // File
    QAction* cmdNew = nullptr;
    QAction* cmdOpen = nullptr;
    QMenu* cmdRecentFiles = nullptr;
    QAction* cmdSave = nullptr;
    QAction* cmdSaveAs = nullptr;
    QAction* cmdLaunchRW = nullptr;
    QAction* cmdExit = nullptr;
    // Edit
    QAction* cmdUndo = nullptr;
    QAction* cmdCut = nullptr;
    QAction* cmdCopy = nullptr;
    QAction* cmdPaste = nullptr;
    QAction* cmdDelete = nullptr;
    QAction* cmdFind = nullptr;
    QAction* cmdFindNext = nullptr;
    QAction* cmdReplace = nullptr;
    QAction* cmdGoTo = nullptr;
    QAction* cmdSelectAll = nullptr;
    QAction* cmdDateTime = nullptr;
    // Search
    QAction* cmdNextProblem = nullptr;
    QAction* cmdPreviousProblem = nullptr;
    QAction* cmdSourceEditor = nullptr;
    // Format
    QAction* cmdWordWrap = nullptr;
    QAction* cmdFont = nullptr;
    // View
    QAction* cmdToolBar = nullptr;
    QAction* cmdStatusBar = nullptr;
    QAction* cmdLineNumbers = nullptr;
    QAction* cmdFilter = nullptr;
    QAction* cmdProblems = nullptr;
    QAction* cmdFollowLog = nullptr;
    // About
    QAction* cmdOnlineHelp = nullptr;
    QAction* cmdAboutRWLV = nullptr;
    // Esc while a log loads
    QAction* cmdStopLoading = nullptr;

    // The filter pane under the text: its search text and options, the count, the lines found,
    // and Esc while it filters.
    QDockWidget* pnlFilter = nullptr;
    QLineEdit* txtFilter = nullptr;
    QCheckBox* chkFilterRegularExpression = nullptr;
    QCheckBox* chkFilterMatchCase = nullptr;
    QLabel* lblFilterCount = nullptr;
    QListView* lstFilter = nullptr;
    QAction* cmdStopFilter = nullptr;

    // The problems pane under the text: the diagnostics of the log's problem lines.
    QDockWidget* pnlProblemList = nullptr;
    QTreeView* lstProblems = nullptr;

    // The editor's pop-up menu.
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

    TFindDialog* dlgFind = nullptr;
    TReplaceDialog* dlgReplace = nullptr;
};

} // namespace rwlv

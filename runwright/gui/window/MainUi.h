#pragma once

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;
class QWidget;

namespace rw {

class ClientLayout;
class PageTabs;

// Every control of the main window, by the name the rest of the program knows it by. The window
// creates them (build) and owns them through Qt's parent chain; commands of every subsystem
// reach the controls through here.
struct MainUi {
    // Creates the controls, menus and tool bar on window, in their initial states.
    void build(QMainWindow* window);
    // Keeps widget over the details box as the client area's size changes.
    void followDetailsBox(QWidget* widget);

    // The area below the menu bar that holds every control at its place. It is at least the
    // usual size; a window made smaller than that (a large scale on a small screen) scrolls it.
    QWidget* client = nullptr;
    QScrollArea* clientScroll = nullptr;
    ClientLayout* clientLayout = nullptr;
    PageTabs* tabMain = nullptr;
    QPlainTextEdit* txtDetails = nullptr;
    QListWidget* lstStages = nullptr;
    QLabel* lblStages = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdCompile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkRememberFile = nullptr;

    QToolBar* barMain = nullptr;
    QAction* cmdToolNewPreset = nullptr;
    QAction* cmdToolOpenPreset = nullptr;
    QAction* cmdToolSavePreset = nullptr;
    QToolButton* cmdToolRun = nullptr;
    QAction* cmdToolShowDetails = nullptr;

    // File
    QMenu* mnuFile = nullptr;
    QAction* cmdNewPreset = nullptr;
    QAction* cmdOpenPreset = nullptr;
    QAction* cmdImportPreset = nullptr;
    QMenu* cmdRecentPresets = nullptr;
    QAction* cmdSavePreset = nullptr;
    QAction* cmdSavePresetAs = nullptr;
    QAction* cmdOpenFile = nullptr;
    QAction* cmdAddFiles = nullptr; // several inputs for a queue
    QMenu* cmdRecentFiles = nullptr;
    QAction* cmdLaunchRWLV = nullptr;
    QAction* cmdLaunchRWLVWith = nullptr;
    QAction* cmdSendToTray = nullptr;
    QAction* cmdExit = nullptr;
    // Compile
    QMenu* mnuCompile = nullptr;
    QAction* cmdRunBatchFile = nullptr;
    QAction* cmdSaveBatchAs = nullptr;
    QAction* cmdRerunFailed = nullptr; // the queue's inputs that failed or were stopped
    // Presets, Specifications, Links: filled at run time
    QMenu* cmdPresetsMenu = nullptr;
    QMenu* cmdSpecificationsMenu = nullptr;
    QActionGroup* grpSpecifications = nullptr;      // makes the specification items radio items
    QAction* cmdOpenSpecificationsFolder = nullptr; // below the items
    QMenu* cmdLinks = nullptr;
    // Options
    QMenu* mnuOptions = nullptr;
    QAction* cmdSetup = nullptr;
    QAction* cmdViewLogAfterCompile = nullptr;
    QAction* cmdCloseProgramOnRun = nullptr;
    QAction* cmdClearEmptyFields = nullptr;
    QAction* cmdShowDetails = nullptr;
    // Help
    QMenu* mnuHelp = nullptr;
    QAction* cmdOnlineHelp = nullptr;
    QAction* cmdAboutRunwright = nullptr;

    // Pop-up menus
    QMenu* mnuTray = nullptr;
    QAction* cmdTrayRestore = nullptr;
    QAction* cmdTrayCompile = nullptr;
    QMenu* cmdTrayRun = nullptr;
    QAction* cmdTrayLaunchRWLV = nullptr;
    QAction* cmdTrayLaunchRWLVWith = nullptr;
    QAction* cmdTrayExit = nullptr;
    QMenu* mnuTab = nullptr;
    QAction* cmdTabReset = nullptr;
    QAction* cmdTabClearEmptyFields = nullptr;
    QMenu* mnuStages = nullptr;
    QAction* cmdStagesClear = nullptr;
    QMenu* mnuRunStages = nullptr;
};

} // namespace rw

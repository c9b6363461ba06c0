/*
 * Builds the main window's controls and menus in one pass. A fixed-size client widget holds the
 * tab pages, the input-file row, the stage list and the details box at absolute pixel positions.
 * The menu bar, the toolbar and three menus attached to no bar are filled after it. Each control
 * is kept in a MainUi field, and menu items also get object names. Many items start disabled,
 * hidden or unchecked, so this sets only the window's starting state.
 */
#include "runwright/window/MainUi.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace rw {

namespace {

// The menu creates the action as its own child. The object name lets the item be found by name,
// and enabled defaults to true.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool enabled = true) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

// Callers hide or disable a submenu through its menuAction(), which is its entry in the parent
// menu; the QMenu itself is a child of parent.
QMenu* addSubmenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Places a child with no layout, in client-area pixels. For example, txtFile at x 104 and 479 wide
// ends at 583, which leaves a gap before cmdBrowse at 591.
template <typename Widget>
Widget* place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new Widget(parent); // owned by parent
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

void MainUi::build(QMainWindow* window) {
    // Fixed at 704 by 528, the same numbers as ClientWidth and ClientHeightWithDetails, so the
    // absolutely placed controls keep their positions.
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(704, 528);
    window->setCentralWidget(client);

    // The toolbar takes y 0 to 26 and the tabs run from 26 to 371. The input-file row spans y 375
    // to 400 and the details box 408 to 521, so a client cut at 406 hides only the details.
    tabMain = place<QTabWidget>(client, "tabMain", 8, 26, 577, 345);
    txtFile = place<QLineEdit>(client, "txtFile", 104, 376, 479, 21);
    // The input file is shown, not typed. Browse and Run start disabled, so nothing can be
    // compiled before they are enabled.
    txtFile->setReadOnly(true);
    cmdBrowse = place<QPushButton>(client, "cmdBrowse", 591, 375, 25, 25);
    cmdBrowse->setText(QStringLiteral("..."));
    cmdBrowse->setEnabled(false);
    cmdCompile = place<QPushButton>(client, "cmdCompile", 623, 375, 75, 25);
    cmdCompile->setText(QStringLiteral("&Run"));
    cmdCompile->setEnabled(false);
    chkRememberFile = place<QCheckBox>(client, "chkRememberFile", 8, 376, 89, 21);
    chkRememberFile->setText(QStringLiteral("Remember File"));
    chkRememberFile->setEnabled(false);
    lblStages = place<QLabel>(client, "lblStages", 592, 24, 36, 13);
    lblStages->setText(QStringLiteral("Stages:"));
    // The stage list runs from y 40 to 369 beside the tabs, under its label at y 24, and ends at x
    // 697 inside the 704-wide client.
    lstStages = place<QListWidget>(client, "lstStages", 592, 40, 105, 329);
    txtDetails = place<QPlainTextEdit>(client, "txtDetails", 8, 408, 689, 113);
    txtDetails->setReadOnly(true);

    // menuBar() creates the bar on first use. The menus appear left to right in the order they are
    // added here.
    QMenuBar* bar = window->menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    cmdNewPreset = addItem(mnuFile, "cmdNewPreset", QStringLiteral("&New Preset"), false);
    mnuFile->addSeparator();
    cmdOpenPreset = addItem(mnuFile, "cmdOpenPreset", QStringLiteral("&Open Preset"));
    cmdImportPreset = addItem(mnuFile, "cmdImportPreset", QStringLiteral("&Import Preset"), false);
    mnuFile->addSeparator();
    cmdRecentPresets = addSubmenu(mnuFile, "cmdRecentPresets", QStringLiteral("Recent &Presets"));
    // Hiding the submenu's menu action removes its entry from File; the submenu itself still
    // exists and can be filled.
    cmdRecentPresets->menuAction()->setVisible(false);
    mnuFile->addSeparator();
    cmdSavePreset = addItem(mnuFile, "cmdSavePreset", QStringLiteral("&Save Preset"), false);
    cmdSavePresetAs =
        addItem(mnuFile, "cmdSavePresetAs", QStringLiteral("Save Preset &As..."), false);
    mnuFile->addSeparator();
    cmdOpenFile = addItem(mnuFile, "cmdOpenFile", QStringLiteral("Open &File"), false);
    cmdRecentFiles = addSubmenu(mnuFile, "cmdRecentFiles", QStringLiteral("Recent &Files"));
    // Recent Files starts both hidden and disabled, so showing it alone still leaves it greyed.
    cmdRecentFiles->menuAction()->setVisible(false);
    cmdRecentFiles->menuAction()->setEnabled(false);
    mnuFile->addSeparator();
    cmdLaunchRWLV = addItem(mnuFile, "cmdLaunchRWLV", QStringLiteral("Launch &RWLV"));
    // Starts hidden with a placeholder caption. The tray menu has a matching item,
    // cmdTrayLaunchRWLVWith, with the same start.
    cmdLaunchRWLVWith = addItem(mnuFile, "cmdLaunchRWLVWith", QStringLiteral("&View Untitled.log"));
    cmdLaunchRWLVWith->setVisible(false);
    mnuFile->addSeparator();
    cmdSendToTray = addItem(mnuFile, "cmdSendToTray", QStringLiteral("Send To &Tray"));
    cmdExit = addItem(mnuFile, "cmdExit", QStringLiteral("E&xit"));

    QMenu* compile = bar->addMenu(QStringLiteral("&Compile"));
    cmdRunBatchFile = addItem(compile, "cmdRunBatchFile", QStringLiteral("&Run Batch File"), false);
    cmdSaveBatchAs = addItem(compile, "cmdSaveBatchAs", QStringLiteral("Save &Batch As..."), false);

    cmdPresetsMenu = bar->addMenu(QStringLiteral("&Presets"));
    // These menus are added with addMenu rather than addSubmenu, so their names are set here.
    // Their bar entries start hidden.
    cmdPresetsMenu->setObjectName(QStringLiteral("cmdPresetsMenu"));
    cmdPresetsMenu->menuAction()->setVisible(false);
    cmdSpecificationsMenu = bar->addMenu(QStringLiteral("&Specifications"));
    cmdSpecificationsMenu->setObjectName(QStringLiteral("cmdSpecificationsMenu"));
    cmdSpecificationsMenu->menuAction()->setVisible(false);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    cmdSetup = addItem(options, "cmdSetup", QStringLiteral("&Setup"));
    cmdViewLogAfterCompile =
        addItem(options, "cmdViewLogAfterCompile", QStringLiteral("View &Log After Compile"));
    // A checkable item, unchecked at start; the next option is the same.
    cmdViewLogAfterCompile->setCheckable(true);
    cmdCloseProgramOnRun =
        addItem(options, "cmdCloseProgramOnRun", QStringLiteral("&Close Program On 'Run'"));
    cmdCloseProgramOnRun->setCheckable(true);
    options->addSeparator();
    cmdClearEmptyFields =
        addItem(options, "cmdClearEmptyFields", QStringLiteral("&Clear Empty Fields"), false);
    options->addSeparator();
    cmdShowDetails = addItem(options, "cmdShowDetails", QStringLiteral("Show &Details"));
    cmdShowDetails->setCheckable(true);
    // Starts checked, as does the toolbar's ShowDetails action below. The two are separate
    // actions, so checking one does not change the other by itself.
    cmdShowDetails->setChecked(true);

    cmdLinks = bar->addMenu(QStringLiteral("&Links"));
    cmdLinks->setObjectName(QStringLiteral("cmdLinks"));
    cmdLinks->menuAction()->setVisible(false);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    cmdOnlineHelp = addItem(help, "cmdOnlineHelp", QStringLiteral("&Online Help"));
    help->addSeparator();
    cmdAboutRunwright = addItem(help, "cmdAboutRunwright", QStringLiteral("&About Runwright"));

    // Has no menu-bar entry and serves as the toolbar Run button's drop-down. Parenting it to
    // window keeps it alive as long as the window.
    mnuRunStages = new QMenu(window);
    mnuRunStages->setObjectName(QStringLiteral("mnuRunStages"));

    // The toolbar is a child placed in the client's top 26 pixels, not a QMainWindow toolbar area.
    // It therefore moves with the fixed client layout.
    barMain = place<QToolBar>(client, "barMain", 0, 0, 704, 26);
    barMain->addSeparator();
    // Toolbar actions get text only, with no object names.
    cmdToolNewPreset = barMain->addAction(QStringLiteral("New Preset"));
    cmdToolNewPreset->setEnabled(false);
    cmdToolOpenPreset = barMain->addAction(QStringLiteral("Open Preset"));
    cmdToolSavePreset = barMain->addAction(QStringLiteral("Save Preset"));
    cmdToolSavePreset->setEnabled(false);
    barMain->addSeparator();
    // With MenuButtonPopup, the face of the button triggers it and the arrow opens mnuRunStages.
    cmdToolRun = new QToolButton(barMain);
    cmdToolRun->setObjectName(QStringLiteral("cmdToolRun"));
    cmdToolRun->setText(QStringLiteral("Run"));
    cmdToolRun->setPopupMode(QToolButton::MenuButtonPopup);
    cmdToolRun->setMenu(mnuRunStages);
    barMain->addWidget(cmdToolRun);
    barMain->addSeparator();
    cmdToolShowDetails = barMain->addAction(QStringLiteral("ShowDetails"));
    cmdToolShowDetails->setCheckable(true);
    cmdToolShowDetails->setChecked(true);

    // Like mnuRunStages, this menu and the two after it are attached to no bar; they are parented
    // to window and must be popped up elsewhere.
    mnuTray = new QMenu(window);
    mnuTray->setObjectName(QStringLiteral("mnuTray"));
    cmdTrayRestore = addItem(mnuTray, "cmdTrayRestore", QStringLiteral("&Restore"));
    mnuTray->addSeparator();
    cmdTrayCompile = addItem(mnuTray, "cmdTrayCompile", QStringLiteral("&Compile"), false);
    // The Run submenu's entry starts disabled, like Compile above it.
    cmdTrayRun = addSubmenu(mnuTray, "cmdTrayRun", QStringLiteral("&Run"));
    cmdTrayRun->menuAction()->setEnabled(false);
    mnuTray->addSeparator();
    cmdTrayLaunchRWLV = addItem(mnuTray, "cmdTrayLaunchRWLV", QStringLiteral("Launch &RWLV"));
    cmdTrayLaunchRWLVWith =
        addItem(mnuTray, "cmdTrayLaunchRWLVWith", QStringLiteral("&View Untitled.log"));
    cmdTrayLaunchRWLVWith->setVisible(false);
    mnuTray->addSeparator();
    cmdTrayExit = addItem(mnuTray, "cmdTrayExit", QStringLiteral("E&xit"));

    mnuTab = new QMenu(window);
    mnuTab->setObjectName(QStringLiteral("mnuTab"));
    cmdTabReset = addItem(mnuTab, "cmdTabReset", QStringLiteral("&Reset"));
    mnuTab->addSeparator();
    cmdTabClearEmptyFields =
        addItem(mnuTab, "cmdTabClearEmptyFields", QStringLiteral("&Clear Empty Fields"));

    mnuStages = new QMenu(window);
    mnuStages->setObjectName(QStringLiteral("mnuStages"));
    cmdStagesClear = addItem(mnuStages, "cmdStagesClear", QStringLiteral("&Clear"));
}

} // namespace rw

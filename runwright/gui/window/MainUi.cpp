/*
 * Creates every control of the main window and stores each in a MainUi field under its object
 * name, where the rest of the program finds it. The client area is a fixed-coordinate widget
 * inside a scroll area; its controls are placed at pixel positions drawn for an 8-point font, and
 * a ClientLayout then stretches or moves each one as the client grows past its minimum size. The
 * menu bar, the tool bar and four pop-up menus follow, with icons taken from the desktop theme
 * (falling back to the style) or, for Run, drawn here. Qt's parent chain owns everything created.
 * followDetailsBox uses clientLayout and txtDetails, so it works only after build has run.
 */
#include "runwright/gui/window/MainUi.h"

#include "common/MenuText.h"
#include "platform/qt/ThemeIcon.h"
#include "runwright/gui/widgets/ClientLayout.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/ClientSize.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <optional>
#include <vector>

namespace rw {

namespace {

// The desktop theme's picture of that standard name, else the style's own, if any. Both are
// looked for when the icon is first drawn, so the window shows without waiting for them.
QIcon themeIcon(const QWidget* window, const char* name,
                std::optional<QStyle::StandardPixmap> fallback) {
    // An empty maker is passed when no fallback is given, as for recentIcon, so only the theme
    // name is offered.
    IconMaker maker;
    if (fallback) {
        // The style is held through a QPointer because the maker may run long after build; if the
        // style has been deleted by then, the maker gives an empty icon instead of following a
        // dangling pointer.
        maker = [style = QPointer<QStyle>(window->style()), pixmap = *fallback] {
            QStyle* alive = style.data();
            return alive ? alive->standardIcon(pixmap) : QIcon();
        };
    }
    return lazyThemeIcon(QString::fromLatin1(name), std::move(maker));
}

// Run's picture: a green triangle with a dark rim, drawn here rather than taken from the theme or
// the style, whose dark glyph vanishes on a dark tool bar. Green with a rim shows on light and
// dark palettes alike; the disabled form is derived from it as for any other icon.
QIcon runTriangle() {
    return lazyThemeIcon(QString(), [] {
        QIcon icon;
        // One pixmap per common size, so that the 16-pixel tool bar and larger uses each get a
        // drawing made for them instead of a scaled one.
        for (const int size : {16, 24, 32, 48}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // Rim and corners scale with size: at 16 pixels the rim is 1 pixel wide and the
            // corners lie at (3.52, 1.92), (13.76, 8) and (3.52, 14.08); at 48 the rim is 3
            // pixels.
            const qreal rim = size / 16.0;
            const qreal left = size * 0.22;
            const qreal right = size * 0.86;
            const QPointF corners[] = {
                {left, size * 0.12}, {right, size * 0.5}, {left, size * 0.88}};
            painter.setPen(
                QPen(QColor(0x1b, 0x5e, 0x20), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(QColor(0x3c, 0xb3, 0x4a));
            painter.drawPolygon(corners, 3);
            // The painter is ended before the pixmap is copied into the icon, so the copy holds
            // the finished drawing.
            painter.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    });
}

// Texts in the platform's font may be wider than the places drawn for them; such a control grows
// to the right as far as its text needs.
void fitWidth(QWidget* widget) {
    // Only ever widens: a control already wider than its size hint keeps its width, and its height
    // is never touched.
    widget->resize(qMax(widget->width(), widget->sizeHint().width()), widget->height());
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool enabled = true,
                 const QKeySequence& shortcut = {}, const QIcon& icon = {}) {
    // The default empty key sequence leaves the item with no shortcut.
    QAction* action = menu->addAction(icon, caption); // owned by the menu
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    action->setShortcut(shortcut);
    return action;
}

QMenu* addSubmenu(QMenu* parent, const char* name, const QString& caption, const QIcon& icon = {}) {
    QMenu* menu = parent->addMenu(icon, caption); // owned by the parent menu
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption); // owned by the menu bar
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* popupMenu(QWidget* window, const char* name) {
    auto* menu = new QMenu(window); // owned by the window
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

template <typename Widget>
Widget* place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new Widget(parent); // owned by parent
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QAction* addToolButton(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon,
                       bool enabled) {
    QAction* action = bar->addAction(icon, hint); // owned by the tool bar
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setEnabled(enabled);
    // Each tool button is fixed at 22 pixels high, the same height as the Run button added below.
    bar->widgetForAction(action)->setFixedSize(23, 22);
    return action;
}

// Gives every item of menu (and of its submenus) without an access key one of its own, as the
// menu is about to show, so that items added or renamed later get one too.
void addAutomaticAccessKeys(QMenu* menu) {
    // The connection's context is the menu itself, so it ends when the menu is destroyed; because
    // it runs on each showing, it also sees items added or renamed since build.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        const QList<QAction*> items = menu->actions();
        // Keys already taken by any item, hidden ones included, are gathered first so that the
        // automatic keys chosen next avoid them.
        QString used;
        for (const QAction* item : items) {
            const QChar key = AccessKeyOf(item->text());
            if (!key.isNull())
                used.append(key);
        }
        for (QAction* item : items) {
            // Separators and hidden items get no automatic key.
            if (!item->isSeparator() && item->isVisible())
                item->setText(WithAutomaticAccessKey(item->text(), used));
        }
    });
}

} // namespace

void MainUi::followDetailsBox(QWidget* widget) {
    // The widget is given the same growth rule as txtDetails, so it must be called after build has
    // created both.
    clientLayout->addLike(widget, txtDetails);
}

void MainUi::build(QMainWindow* window) {
    // fallback defaults to none, so a theme name alone gives an icon with no style fallback.
    const auto icon = [window](const char* name,
                               std::optional<QStyle::StandardPixmap> fallback = std::nullopt) {
        return themeIcon(window, name, fallback);
    };
    const QIcon newIcon = icon("document-new", QStyle::SP_FileIcon);
    const QIcon openIcon = icon("document-open", QStyle::SP_DialogOpenButton);
    const QIcon saveIcon = icon("document-save", QStyle::SP_DialogSaveButton);
    const QIcon saveAsIcon = icon("document-save-as", QStyle::SP_DialogSaveButton);
    const QIcon runIcon = runTriangle();
    const QIcon detailsIcon = icon("dialog-information", QStyle::SP_FileDialogDetailedView);
    const QIcon recentIcon = icon("document-open-recent");
    const QIcon viewerIcon = icon("accessories-text-editor", QStyle::SP_FileDialogContentsView);
    const QIcon logIcon = icon("text-x-generic", QStyle::SP_FileIcon);
    const QIcon clearIcon = icon("edit-clear", QStyle::SP_LineEditClearButton);
    const QIcon exitIcon = icon("application-exit", QStyle::SP_DialogCloseButton);

    clientScroll = new QScrollArea(window); // owned by the window
    clientScroll->setObjectName(QStringLiteral("clientScroll"));
    clientScroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the client follows the viewport's size, but never below its minimum
    // size; below that, the scroll area shows scroll bars instead.
    clientScroll->setWidgetResizable(true);
    client = new QWidget; // owned by the scroll area
    client->setObjectName(QStringLiteral("client"));
    // The minimum size is the size the layout was drawn for; ClientLayout is given that same size
    // as its base.
    client->setMinimumSize(ClientWidth, ClientHeightWithDetails);
    client->resize(ClientWidth, ClientHeightWithDetails);
    // The layout's places were drawn for an 8-point dialog font: keep the desktop's family, at
    // that size, so that captions fit their boxes.
    QFont dialogFont = client->font();
    dialogFont.setPointSize(8);
    // Setting the font on the client makes every control placed on it inherit the 8-point size.
    client->setFont(dialogFont);

    // Tab order as the controls are created.
    cmdCompile = place<QPushButton>(client, "cmdCompile", 623, 375, 75, 25);
    cmdCompile->setText(QStringLiteral("&Run"));
    cmdCompile->setEnabled(false);
    txtFile = place<QLineEdit>(client, "txtFile", 104, 376, 479, 21);
    txtFile->setReadOnly(true);
    cmdBrowse = place<QPushButton>(client, "cmdBrowse", 591, 375, 25, 25);
    cmdBrowse->setText(QStringLiteral("..."));
    cmdBrowse->setEnabled(false);
    tabMain = place<PageTabs>(client, "tabMain", 8, 26, 577, 345);
    barMain = place<QToolBar>(client, "barMain", 0, 0, ClientWidth, 26);
    chkRememberFile = place<QCheckBox>(client, "chkRememberFile", 8, 376, 89, 21);
    chkRememberFile->setText(QStringLiteral("Remember File"));
    chkRememberFile->setEnabled(false);
    // The file box gives the check box the room its text needs and keeps its right edge.
    fitWidth(chkRememberFile);
    // The file box starts 8 pixels right of the check box and keeps its right edge; right() is x +
    // width - 1, hence the + 1. With the check box at its drawn width of 89, right() is 96 and
    // fileLeft is 104, so the file box keeps its drawn geometry (104, width 479); a check box
    // widened to 100 gives fileLeft 115 and width 468.
    const int fileLeft = chkRememberFile->geometry().right() + 8;
    txtFile->setGeometry(fileLeft, 376, txtFile->geometry().right() + 1 - fileLeft, 21);
    lstStages = place<QListWidget>(client, "lstStages", 592, 40, 105, 329);
    lstStages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    txtDetails = place<QPlainTextEdit>(client, "txtDetails", 8, 408, 689, 113);
    txtDetails->setReadOnly(true);
    lblStages = place<QLabel>(client, "lblStages", 592, 24, 36, 13);
    lblStages->setText(QStringLiteral("Stages:"));
    // The label is resized to its text in the 8-point font; its position stays as placed.
    lblStages->adjustSize();
    // A larger client gives its extra width to the pages, the file box, the details box and the
    // tool bar (the stage list and the buttons on the right move along), and its extra height to
    // the details box (and the run panel over it).
    clientLayout = new ClientLayout(
        client, QSize(ClientWidth, ClientHeightWithDetails)); // owned by the client
    clientLayout->add(barMain, ClientLayout::GrowRight);
    clientLayout->add(tabMain, ClientLayout::GrowRight);
    clientLayout->add(lblStages, ClientLayout::MoveRight);
    clientLayout->add(lstStages, ClientLayout::MoveRight);
    clientLayout->add(txtFile, ClientLayout::GrowRight);
    clientLayout->add(cmdBrowse, ClientLayout::MoveRight);
    clientLayout->add(cmdCompile, ClientLayout::MoveRight);
    // The details box is the only control that grows in both directions, so it takes all extra
    // height.
    clientLayout->add(txtDetails, ClientLayout::GrowRight | ClientLayout::GrowDown);
    // The scroll area takes the client only after its controls and layout exist.
    clientScroll->setWidget(client);
    window->setCentralWidget(clientScroll);
    QWidget* previous = nullptr;
    // Each pair of neighbours in this list is chained with setTabOrder, giving Tab the order
    // cmdCompile, txtFile, cmdBrowse, tabMain, chkRememberFile, lstStages, txtDetails.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             cmdCompile, txtFile, cmdBrowse, tabMain, chkRememberFile, lstStages, txtDetails}) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }

    // Run-time items are added by their owners: stages, recent lists, specifications, links.
    QMenuBar* bar = window->menuBar();
    mnuFile = addMenu(bar, "mnuFile", QStringLiteral("&File"));
    cmdNewPreset = addItem(mnuFile, "cmdNewPreset", QStringLiteral("&New Preset"), false,
                           QKeySequence(Qt::CTRL | Qt::Key_N), newIcon);
    mnuFile->addSeparator();
    cmdOpenPreset = addItem(mnuFile, "cmdOpenPreset", QStringLiteral("&Open Preset"), true,
                            QKeySequence(Qt::CTRL | Qt::Key_O), openIcon);
    cmdImportPreset = addItem(mnuFile, "cmdImportPreset", QStringLiteral("&Import Preset"), false,
                              QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuFile->addSeparator();
    cmdRecentPresets =
        addSubmenu(mnuFile, "cmdRecentPresets", QStringLiteral("Recent &Presets"), recentIcon);
    // Recent Presets stays hidden until there is an entry to list in it.
    cmdRecentPresets->menuAction()->setVisible(false);
    mnuFile->addSeparator();
    cmdSavePreset = addItem(mnuFile, "cmdSavePreset", QStringLiteral("&Save Preset"), false,
                            QKeySequence(Qt::CTRL | Qt::Key_S), saveIcon);
    cmdSavePresetAs = addItem(mnuFile, "cmdSavePresetAs", QStringLiteral("Save Preset &As..."),
                              false, QKeySequence(Qt::CTRL | Qt::Key_A), saveAsIcon);
    mnuFile->addSeparator();
    cmdOpenFile =
        addItem(mnuFile, "cmdOpenFile", QStringLiteral("Open &File"), false,
                QKeySequence(Qt::CTRL | Qt::Key_F), icon("folder-open", QStyle::SP_DirOpenIcon));
    cmdAddFiles = addItem(mnuFile, "cmdAddFiles", QStringLiteral("A&dd Files..."), false,
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mnuFile->addSeparator();
    cmdRecentFiles =
        addSubmenu(mnuFile, "cmdRecentFiles", QStringLiteral("Recent &Files"), recentIcon);
    cmdRecentFiles->menuAction()->setVisible(false);
    // Recent Files starts both hidden and disabled.
    cmdRecentFiles->menuAction()->setEnabled(false);
    mnuFile->addSeparator();
    cmdLaunchRWLV =
        addItem(mnuFile, "cmdLaunchRWLV", QStringLiteral("Launch &RWLV"), true, {}, viewerIcon);
    cmdLaunchRWLVWith = addItem(mnuFile, "cmdLaunchRWLVWith", QStringLiteral("View Untitled.log"),
                                true, QKeySequence(Qt::CTRL | Qt::Key_L), logIcon);
    // Hidden at start; the tray menu's twin item below is hidden the same way.
    cmdLaunchRWLVWith->setVisible(false);
    mnuFile->addSeparator();
    cmdSendToTray = addItem(mnuFile, "cmdSendToTray", QStringLiteral("Send To &Tray"), true, {},
                            icon("go-down", QStyle::SP_TitleBarMinButton));
    mnuFile->addSeparator();
    cmdExit = addItem(mnuFile, "cmdExit", QStringLiteral("E&xit"), true, {}, exitIcon);

    mnuCompile = addMenu(bar, "mnuCompile", QStringLiteral("&Compile"));
    cmdRunBatchFile = addItem(mnuCompile, "cmdRunBatchFile", QStringLiteral("&Run Batch File"),
                              false, QKeySequence(Qt::CTRL | Qt::Key_C), runIcon);
    cmdRerunFailed = addItem(mnuCompile, "cmdRerunFailed", QStringLiteral("Rerun &Failed"), false);
    mnuCompile->addSeparator();
    cmdSaveBatchAs = addItem(mnuCompile, "cmdSaveBatchAs", QStringLiteral("Save &Batch As..."),
                             false, {}, saveAsIcon);

    cmdPresetsMenu = addMenu(bar, "cmdPresetsMenu", QStringLiteral("&Presets"));
    cmdPresetsMenu->menuAction()->setVisible(false);
    cmdSpecificationsMenu =
        addMenu(bar, "cmdSpecificationsMenu", QStringLiteral("&Specifications"));
    // Exclusive: checking one specification item unchecks whichever other item of this group was
    // checked.
    grpSpecifications = new QActionGroup(cmdSpecificationsMenu); // owned by the menu
    grpSpecifications->setObjectName(QStringLiteral("grpSpecifications"));
    grpSpecifications->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // The separator and the folder item are added to the menu now, before any specification item
    // exists.
    cmdSpecificationsMenu->addSeparator();
    cmdOpenSpecificationsFolder = addItem(cmdSpecificationsMenu, "cmdOpenSpecificationsFolder",
                                          QStringLiteral("&Open Specifications Folder"), true, {},
                                          icon("folder-open", QStyle::SP_DirOpenIcon));

    mnuOptions = addMenu(bar, "mnuOptions", QStringLiteral("&Options"));
    cmdSetup = addItem(mnuOptions, "cmdSetup", QStringLiteral("&Setup"), true, {},
                       icon("preferences-system", QStyle::SP_ComputerIcon));
    cmdViewLogAfterCompile =
        addItem(mnuOptions, "cmdViewLogAfterCompile", QStringLiteral("View &Log After Compile"));
    cmdViewLogAfterCompile->setCheckable(true);
    cmdCloseProgramOnRun =
        addItem(mnuOptions, "cmdCloseProgramOnRun", QStringLiteral("&Close Program On 'Run'"));
    cmdCloseProgramOnRun->setCheckable(true);
    mnuOptions->addSeparator();
    cmdClearEmptyFields = addItem(mnuOptions, "cmdClearEmptyFields",
                                  QStringLiteral("&Clear Empty Fields"), false, {}, clearIcon);
    mnuOptions->addSeparator();
    cmdShowDetails = addItem(mnuOptions, "cmdShowDetails", QStringLiteral("Show &Details"));
    cmdShowDetails->setCheckable(true);
    cmdShowDetails->setChecked(true);

    cmdLinks = addMenu(bar, "cmdLinks", QStringLiteral("&Links"));
    cmdLinks->menuAction()->setVisible(false);

    mnuHelp = addMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    cmdOnlineHelp = addItem(mnuHelp, "cmdOnlineHelp", QStringLiteral("&Online Help"), true, {},
                            icon("help-contents", QStyle::SP_DialogHelpButton));
    mnuHelp->addSeparator();
    cmdAboutRunwright = addItem(mnuHelp, "cmdAboutRunwright", QStringLiteral("&About Runwright"),
                                true, {}, icon("help-about", QStyle::SP_MessageBoxInformation));

    // Made before the tool bar so that the Run button can take it as its drop-down menu.
    mnuRunStages = popupMenu(window, "mnuRunStages");

    barMain->setMovable(false);
    barMain->setFloatable(false);
    barMain->setIconSize(QSize(16, 16));
    barMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The tool bar's first item is a separator, ahead of the preset buttons.
    barMain->addSeparator();
    cmdToolNewPreset =
        addToolButton(barMain, "cmdToolNewPreset", QStringLiteral("New Preset"), newIcon, false);
    cmdToolOpenPreset =
        addToolButton(barMain, "cmdToolOpenPreset", QStringLiteral("Open Preset"), openIcon, true);
    cmdToolSavePreset =
        addToolButton(barMain, "cmdToolSavePreset", QStringLiteral("Save Preset"), saveIcon, false);
    barMain->addSeparator();
    // A plain tool button rather than an action, so that it can be a split button: its main part
    // and its arrow (which opens mnuRunStages) act apart; 36 pixels leave room for the arrow
    // beside the icon.
    cmdToolRun = new QToolButton(barMain); // owned by the tool bar
    cmdToolRun->setObjectName(QStringLiteral("cmdToolRun"));
    cmdToolRun->setIcon(runIcon);
    cmdToolRun->setPopupMode(QToolButton::MenuButtonPopup);
    cmdToolRun->setMenu(mnuRunStages);
    cmdToolRun->setAutoRaise(true);
    cmdToolRun->setFixedSize(36, 22);
    barMain->addWidget(cmdToolRun);
    barMain->addSeparator();
    cmdToolShowDetails = addToolButton(barMain, "cmdToolShowDetails", QStringLiteral("ShowDetails"),
                                       detailsIcon, true);
    // Checkable and checked at start, like cmdShowDetails in the Options menu, so both show the
    // details box as shown.
    cmdToolShowDetails->setCheckable(true);
    cmdToolShowDetails->setChecked(true);

    mnuTray = popupMenu(window, "mnuTray");
    cmdTrayRestore = addItem(mnuTray, "cmdTrayRestore", QStringLiteral("&Restore"), true, {},
                             icon("view-restore", QStyle::SP_TitleBarNormalButton));
    mnuTray->addSeparator();
    cmdTrayCompile =
        addItem(mnuTray, "cmdTrayCompile", QStringLiteral("&Compile"), false, {}, runIcon);
    cmdTrayRun = addSubmenu(mnuTray, "cmdTrayRun", QStringLiteral("&Run"),
                            icon("system-run", QStyle::SP_MediaSeekForward));
    // The Run submenu starts disabled, like the Compile item above it.
    cmdTrayRun->menuAction()->setEnabled(false);
    mnuTray->addSeparator();
    cmdTrayLaunchRWLV =
        addItem(mnuTray, "cmdTrayLaunchRWLV", QStringLiteral("Launch &RWLV"), true, {}, viewerIcon);
    cmdTrayLaunchRWLVWith = addItem(mnuTray, "cmdTrayLaunchRWLVWith",
                                    QStringLiteral("&View Untitled.log"), true, {}, logIcon);
    cmdTrayLaunchRWLVWith->setVisible(false);
    mnuTray->addSeparator();
    cmdTrayExit = addItem(mnuTray, "cmdTrayExit", QStringLiteral("E&xit"), true, {}, exitIcon);

    mnuTab = popupMenu(window, "mnuTab");
    cmdTabReset = addItem(mnuTab, "cmdTabReset", QStringLiteral("&Reset"), true, {},
                          icon("document-revert", QStyle::SP_DialogResetButton));
    mnuTab->addSeparator();
    cmdTabClearEmptyFields = addItem(mnuTab, "cmdTabClearEmptyFields",
                                     QStringLiteral("&Clear Empty Fields"), true, {}, clearIcon);

    mnuStages = popupMenu(window, "mnuStages");
    cmdStagesClear =
        addItem(mnuStages, "cmdStagesClear", QStringLiteral("&Clear"), true, {}, clearIcon);

    // The pop-up menus choose access keys where their captions set none; the main menu and the
    // tool bar's stage menu show their captions as they are.
    for (QMenu* menu : {mnuTray, cmdTrayRun, mnuTab, mnuStages})
        addAutomaticAccessKeys(menu);
}

} // namespace rw

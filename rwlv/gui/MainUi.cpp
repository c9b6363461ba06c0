/*
 * Builds every control of the log viewer's window into TMainUi's fields, parented to the window.
 * These are the editor as central widget, the menus, a tool bar, the editor's pop-up menu and the
 * status bar panels. They also include the find and replace dialogs, a stop-loading action and two
 * bottom dock panes that start hidden. Nothing is wired here; TfrmMain connects the actions to its
 * commands afterwards. Pictures stay cheap at build time: menu icons are looked up lazily, and
 * tool buttons get a blank placeholder while their real icons wait in toolIcons.
 */
#include "rwlv/gui/MainUi.h"

#include "platform/qt/ThemeIcon.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/ReplaceDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace rwlv {

namespace {

// The desktop's icon theme first, Qt's own pictures where the theme has none. The theme is
// searched when the icon is first drawn: menu icons only when their menu opens, tool-bar icons
// with the first paint, so building the window costs no search of the theme's folders.
QIcon themeIcon(const char* name, std::optional<QStyle::StandardPixmap> fallback = {}) {
    // With a fallback, the maker asks the application style for that standard picture only when it
    // is invoked; without one it stays empty. For example, help-about falls back to
    // SP_MessageBoxInformation.
    rw::IconMaker maker;
    if (fallback)
        maker = [pixmap = *fallback] { return QApplication::style()->standardIcon(pixmap); };
    return rw::lazyThemeIcon(QString::fromLatin1(name), std::move(maker));
}

// Makes an item that the menu owns. The icon and shortcut default to empty, so callers pass {} for
// them and can still set enabled; items default to enabled.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon = {},
                 const QKeySequence& shortcut = {}, bool enabled = true) {
    QAction* action = menu->addAction(icon, caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

} // namespace

// Called from TfrmMain's constructor before any command is made. Calling it again would add a
// second editor, set of menus, tool buttons and panes. txtLog comes first because the filter list
// below copies its font.
void TMainUi::build(QMainWindow* window) {
    txtLog = new TLogEditor(window);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    window->setCentralWidget(txtLog);

    // Menus.
    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    cmdNew = addItem(file, "cmdNew", QStringLiteral("&New"), themeIcon("document-new"),
                     QKeySequence(Qt::CTRL | Qt::Key_N));
    file->addSeparator();
    cmdOpen = addItem(file, "cmdOpen", QStringLiteral("&Open"), themeIcon("document-open"),
                      QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    cmdRecentFiles = file->addMenu(QStringLiteral("&Recent Files"));
    cmdRecentFiles->setObjectName(QStringLiteral("cmdRecentFiles"));
    cmdRecentFiles->setIcon(themeIcon("document-open-recent"));
    // Recent Files starts hidden. It is the submenu's menu action, not the menu, that decides
    // whether it shows in File.
    cmdRecentFiles->menuAction()->setVisible(false);
    file->addSeparator();
    // Start states: Save, Undo, Cut, Copy, Delete and Find Next begin disabled, while Paste, Find
    // and Replace are usable from the start.
    cmdSave = addItem(file, "cmdSave", QStringLiteral("&Save"), themeIcon("document-save"),
                      QKeySequence(Qt::CTRL | Qt::Key_S), false);
    cmdSaveAs =
        addItem(file, "cmdSaveAs", QStringLiteral("Save &As..."), themeIcon("document-save-as"));
    file->addSeparator();
    cmdLaunchRW =
        addItem(file, "cmdLaunchRW", QStringLiteral("Launch &RW"), themeIcon("system-run"));
    file->addSeparator();
    cmdExit = addItem(file, "cmdExit", QStringLiteral("E&xit"), themeIcon("application-exit"));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    cmdUndo = addItem(edit, "cmdUndo", QStringLiteral("&Undo"), themeIcon("edit-undo"),
                      QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    edit->addSeparator();
    cmdCut = addItem(edit, "cmdCut", QStringLiteral("&Cut"), themeIcon("edit-cut"),
                     QKeySequence(Qt::CTRL | Qt::Key_X), false);
    cmdCopy = addItem(edit, "cmdCopy", QStringLiteral("&Copy"), themeIcon("edit-copy"),
                      QKeySequence(Qt::CTRL | Qt::Key_C), false);
    cmdPaste = addItem(edit, "cmdPaste", QStringLiteral("&Paste"), themeIcon("edit-paste"),
                       QKeySequence(Qt::CTRL | Qt::Key_V));
    cmdDelete =
        addItem(edit, "cmdDelete", QStringLiteral("&Delete"), themeIcon("edit-delete"), {}, false);
    edit->addSeparator();
    cmdFind = addItem(edit, "cmdFind", QStringLiteral("&Find"), themeIcon("edit-find"),
                      QKeySequence(Qt::CTRL | Qt::Key_F));
    cmdFindNext = addItem(edit, "cmdFindNext", QStringLiteral("Find &Next"), {},
                          QKeySequence(Qt::Key_F3), false);
    cmdReplace = addItem(edit, "cmdReplace", QStringLiteral("&Replace"),
                         themeIcon("edit-find-replace"), QKeySequence(Qt::CTRL | Qt::Key_H));
    cmdGoTo = addItem(edit, "cmdGoTo", QStringLiteral("&Go To"), themeIcon("go-jump"),
                      QKeySequence(Qt::CTRL | Qt::Key_G));
    edit->addSeparator();
    cmdSelectAll = addItem(edit, "cmdSelectAll", QStringLiteral("Select &All"),
                           themeIcon("edit-select-all"), QKeySequence(Qt::CTRL | Qt::Key_A));
    cmdDateTime =
        addItem(edit, "cmdDateTime", QStringLiteral("&Date/Time"), {}, QKeySequence(Qt::Key_F5));

    QMenu* search = bar->addMenu(QStringLiteral("&Search"));
    cmdNextProblem = addItem(search, "cmdNextProblem", QStringLiteral("&Next Problem"),
                             themeIcon("go-down"), QKeySequence(Qt::Key_F8));
    cmdPreviousProblem = addItem(search, "cmdPreviousProblem", QStringLiteral("&Previous Problem"),
                                 themeIcon("go-up"), QKeySequence(Qt::SHIFT | Qt::Key_F8));
    search->addSeparator();
    cmdSourceEditor =
        addItem(search, "cmdSourceEditor", QStringLiteral("Source &Editor..."), {}, {});

    QMenu* format = bar->addMenu(QStringLiteral("&Format"));
    // The check marks set in this menu and the next are the start states: tool bar, status bar and
    // Follow Log on; word wrap, line numbers, filter and problems off.
    cmdWordWrap = addItem(format, "cmdWordWrap", QStringLiteral("&Word Wrap"));
    cmdWordWrap->setCheckable(true);
    cmdFont =
        addItem(format, "cmdFont", QStringLiteral("&Font"), themeIcon("preferences-desktop-font"));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    cmdToolBar = addItem(view, "cmdToolBar", QStringLiteral("&Tool Bar"));
    cmdToolBar->setCheckable(true);
    cmdToolBar->setChecked(true);
    cmdStatusBar = addItem(view, "cmdStatusBar", QStringLiteral("Status &Bar"));
    cmdStatusBar->setCheckable(true);
    cmdStatusBar->setChecked(true);
    cmdLineNumbers = addItem(view, "cmdLineNumbers", QStringLiteral("&Line Numbers"));
    cmdLineNumbers->setCheckable(true);
    cmdFilter = addItem(view, "cmdFilter", QStringLiteral("F&ilter"), themeIcon("view-filter"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    cmdFilter->setCheckable(true);
    cmdProblems =
        addItem(view, "cmdProblems", QStringLiteral("&Problems"), themeIcon("dialog-warning"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    cmdProblems->setCheckable(true);
    view->addSeparator();
    cmdFollowLog = addItem(view, "cmdFollowLog", QStringLiteral("&Follow Log"));
    cmdFollowLog->setCheckable(true);
    cmdFollowLog->setChecked(true);

    QMenu* about = bar->addMenu(QStringLiteral("&About"));
    cmdOnlineHelp = addItem(about, "cmdOnlineHelp", QStringLiteral("&Online Help"),
                            themeIcon("help-contents", QStyle::SP_DialogHelpButton));
    about->addSeparator();
    // "About RWLV" has no access key of its own; A is the first free one in this menu.
    cmdAboutRWLV = addItem(about, "cmdAboutRWLV", QStringLiteral("&About RWLV"),
                           themeIcon("help-about", QStyle::SP_MessageBoxInformation));

    // Tool bar: pictures only, the captions appear where the desktop has no picture.
    barMain = new QToolBar(QStringLiteral("Tool Bar"), window);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setMovable(false);
    barMain->setFloatable(false);
    barMain->setIconSize(QSize(16, 16));
    barMain->setFixedHeight(29);
    barMain->toggleViewAction()->setVisible(false);
    window->addToolBar(Qt::TopToolBarArea, barMain);
    // The buttons show a blank picture of the same size until the window is on screen: sizing
    // a button asks its picture for its size, and the theme would be searched for every one
    // of them before the window could show.
    QPixmap blank(barMain->iconSize());
    blank.fill(Qt::transparent);
    const QIcon placeholder(blank);
    // Each tool action starts with the shared blank picture, and its real icon is queued in
    // toolIcons for showToolIcons. The caption is what a button shows when the theme has no
    // picture, and the hint is its tool tip; for example, caption New Log has the tip New File.
    const auto addTool = [this, &placeholder](const char* name, const QString& caption,
                                              const QString& hint, const QIcon& icon,
                                              bool enabled) {
        QAction* action = barMain->addAction(placeholder, caption);
        toolIcons.emplace_back(action, icon);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setEnabled(enabled);
        return action;
    };
    // New, Open, Save, Undo and Find have a style fallback, while Cut, Copy, Paste and Replace
    // rely on the theme alone.
    cmdToolNew = addTool("cmdToolNew", QStringLiteral("New Log"), QStringLiteral("New File"),
                         themeIcon("document-new", QStyle::SP_FileIcon), true);
    cmdToolOpen = addTool("cmdToolOpen", QStringLiteral("Open Log"), QStringLiteral("Open File"),
                          themeIcon("document-open", QStyle::SP_DialogOpenButton), true);
    cmdToolSave = addTool("cmdToolSave", QStringLiteral("Save Log"), QStringLiteral("Save File"),
                          themeIcon("document-save", QStyle::SP_DialogSaveButton), true);
    barMain->addSeparator();
    cmdToolUndo = addTool("cmdToolUndo", QStringLiteral("Undo"), QStringLiteral("Undo"),
                          themeIcon("edit-undo", QStyle::SP_ArrowBack), false);
    barMain->addSeparator();
    cmdToolCut = addTool("cmdToolCut", QStringLiteral("Cut"), QStringLiteral("Cut"),
                         themeIcon("edit-cut"), false);
    cmdToolCopy = addTool("cmdToolCopy", QStringLiteral("Copy"), QStringLiteral("Copy"),
                          themeIcon("edit-copy"), false);
    cmdToolPaste = addTool("cmdToolPaste", QStringLiteral("Paste"), QStringLiteral("Paste"),
                           themeIcon("edit-paste"), true);
    barMain->addSeparator();
    cmdToolFind = addTool("cmdToolFind", QStringLiteral("Find"), QStringLiteral("Find"),
                          themeIcon("edit-find", QStyle::SP_FileDialogContentsView), true);
    cmdToolReplace = addTool("cmdToolReplace", QStringLiteral("Replace"), QStringLiteral("Replace"),
                             themeIcon("edit-find-replace"), true);
    barMain->addSeparator();

    // The editor's pop-up menu.
    mnuLog = new QMenu(window);
    mnuLog->setObjectName(QStringLiteral("mnuLog"));
    cmdPopUndo = addItem(mnuLog, "cmdPopUndo", QStringLiteral("&Undo"), {}, {}, false);
    mnuLog->addSeparator();
    cmdPopCut = addItem(mnuLog, "cmdPopCut", QStringLiteral("&Cut"), {}, {}, false);
    cmdPopCopy = addItem(mnuLog, "cmdPopCopy", QStringLiteral("&Copy"), {}, {}, false);
    cmdPopPaste = addItem(mnuLog, "cmdPopPaste", QStringLiteral("&Paste"));
    cmdPopDelete = addItem(mnuLog, "cmdPopDelete", QStringLiteral("&Delete"), {}, {}, false);
    mnuLog->addSeparator();
    cmdPopSelectAll = addItem(mnuLog, "cmdPopSelectAll", QStringLiteral("Select &All"));

    // Status bar: the path panel and the caret panel.
    statMain = window->statusBar();
    statMain->setObjectName(QStringLiteral("statMain"));
    pnlPath = new QLabel(statMain);
    pnlPath->setObjectName(QStringLiteral("pnlPath"));
    pnlPath->setTextFormat(Qt::PlainText);
    pnlPath->setFixedWidth(500);
    pnlCaret = new QLabel(QStringLiteral("Ln 1, Col 1"), statMain);
    pnlCaret->setObjectName(QStringLiteral("pnlCaret"));
    pnlCaret->setTextFormat(Qt::PlainText);
    pnlCaret->setFixedWidth(70);
    statMain->addWidget(pnlPath);
    statMain->addWidget(pnlCaret);
    // The problem count takes what room is left; it is empty until the count is done.
    pnlProblems = new QLabel(statMain);
    pnlProblems->setObjectName(QStringLiteral("pnlProblems"));
    pnlProblems->setTextFormat(Qt::PlainText);
    // An Ignored width means the count's text never pushes the bar or the window wider. Stretch 1
    // hands it what the two fixed panels leave.
    pnlProblems->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statMain->addWidget(pnlProblems, 1);

    // Both dialogs are made hidden with the window as parent. TfrmMain connects their find,
    // replace and closed signals.
    dlgFind = new TFindDialog(window);
    dlgReplace = new TReplaceDialog(window);

    // Esc stops a background load; the window has the key only while one runs.
    cmdStopLoading = new QAction(QStringLiteral("Stop Loading"), window);
    cmdStopLoading->setObjectName(QStringLiteral("cmdStopLoading"));
    cmdStopLoading->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdStopLoading->setEnabled(false);
    window->addAction(cmdStopLoading);

    // The pane is only closable, never floating or moved off the bottom. Its row of fields sits
    // above the list.
    pnlFilter = new QDockWidget(QStringLiteral("Filter"), window);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    pnlFilter->setFeatures(QDockWidget::DockWidgetClosable);
    pnlFilter->setAllowedAreas(Qt::BottomDockWidgetArea);
    auto* filter = new QWidget(pnlFilter);
    auto* filterLabel = new QLabel(QStringLiteral("Lines &with:"), filter);
    txtFilter = new QLineEdit(filter);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    // The clear button's picture comes from the icon theme, and finding it reads the theme's
    // index (without a cache file, walks its folders): a tenth of the time the window needs to
    // appear. The pane is hidden at start, so the button is made when the pane first shows.
    QObject::connect(pnlFilter, &QDockWidget::visibilityChanged, txtFilter,
                     [field = txtFilter](bool visible) {
                         // The check keeps later shows from setting the button again.
                         if (visible && !field->isClearButtonEnabled())
                             field->setClearButtonEnabled(true);
                     });
    // The label's &w gives Alt+W, which moves the focus to the field.
    filterLabel->setBuddy(txtFilter);
    chkFilterRegularExpression = new QCheckBox(QStringLiteral("Regular e&xpression"), filter);
    chkFilterRegularExpression->setObjectName(QStringLiteral("chkFilterRegularExpression"));
    chkFilterMatchCase = new QCheckBox(QStringLiteral("Match &case"), filter);
    chkFilterMatchCase->setObjectName(QStringLiteral("chkFilterMatchCase"));
    lblFilterCount = new QLabel(filter);
    lblFilterCount->setObjectName(QStringLiteral("lblFilterCount"));
    lblFilterCount->setTextFormat(Qt::PlainText);
    lstFilter = new QListView(filter);
    lstFilter->setObjectName(QStringLiteral("lstFilter"));
    // Uniform item sizes let the view skip measuring each row, which matters for long lists. The
    // list is read-only and uses the editor's font, so its lines look like the log's.
    lstFilter->setUniformItemSizes(true);
    lstFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFilter->setFont(txtLog->font());
    auto* fields = new QHBoxLayout;
    fields->addWidget(filterLabel);
    fields->addWidget(txtFilter, 1);
    fields->addWidget(chkFilterRegularExpression);
    fields->addWidget(chkFilterMatchCase);
    fields->addWidget(lblFilterCount);
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(4, 4, 4, 4);
    filterLayout->addLayout(fields);
    filterLayout->addWidget(lstFilter);
    pnlFilter->setWidget(filter);
    window->addDockWidget(Qt::BottomDockWidgetArea, pnlFilter);
    pnlFilter->hide();
    // Esc stops a filter that runs, while the focus is in the pane.
    cmdStopFilter = new QAction(QStringLiteral("Stop Filtering"), pnlFilter);
    cmdStopFilter->setObjectName(QStringLiteral("cmdStopFilter"));
    cmdStopFilter->setShortcut(QKeySequence(Qt::Key_Escape));
    // Scoped to the pane and its children, so this Esc does not act while the focus is in the
    // editor, where cmdStopLoading's window-wide Esc applies.
    cmdStopFilter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    cmdStopFilter->setEnabled(false);
    pnlFilter->addAction(cmdStopFilter);

    pnlProblemList = new QDockWidget(QStringLiteral("Problems"), window);
    pnlProblemList->setObjectName(QStringLiteral("pnlProblemList"));
    pnlProblemList->setFeatures(QDockWidget::DockWidgetClosable);
    pnlProblemList->setAllowedAreas(Qt::BottomDockWidgetArea);
    // A tree view without root decoration serves as a table. It has uniform rows for speed,
    // alternating colours and no editing, selects whole rows and stretches the last column to the
    // width.
    lstProblems = new QTreeView(pnlProblemList);
    lstProblems->setObjectName(QStringLiteral("lstProblems"));
    lstProblems->setRootIsDecorated(false);
    lstProblems->setUniformRowHeights(true);
    lstProblems->setAlternatingRowColors(true);
    lstProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstProblems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstProblems->header()->setStretchLastSection(true);
    pnlProblemList->setWidget(lstProblems);
    window->addDockWidget(Qt::BottomDockWidgetArea, pnlProblemList);
    pnlProblemList->hide();
}

} // namespace rwlv

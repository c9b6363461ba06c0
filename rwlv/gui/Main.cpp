#include "rwlv/gui/Main.h"

#include "common/DateTimeText.h"
#include "common/Executable.h"
#include "common/KeyValue.h"
#include "common/MenuText.h"
#include "common/Paths.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/qt/ThemeIcon.h"
#include "rwlv/core/ProgramFacts.h"
#include "rwlv/core/StatusText.h"
#include "rwlv/gui/About.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/ReplaceDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace rwlv {

namespace {

const QString kUntitled = QStringLiteral("Untitled - Runwright Log Viewer");
const QString kTitleSuffix = QStringLiteral(" - Runwright Log Viewer");
const QString kLogFilter =
    QStringLiteral("All Files (*.*)|*.*|Log Files (*.log)|*.log|Text Files (*.txt)|*.txt");

QString fileNamePart(const QString& path) {
    return QFileInfo(path).fileName();
}

QString folderPart(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The desktop's icon theme first, Qt's own pictures where the theme has none. The theme is
// searched when the icon is first drawn: menu icons only when their menu opens, tool-bar icons
// with the first paint, so building the window costs no search of the theme's folders.
QIcon themeIcon(const char* name, std::optional<QStyle::StandardPixmap> fallback = {}) {
    rw::IconMaker maker;
    if (fallback)
        maker = [pixmap = *fallback] { return QApplication::style()->standardIcon(pixmap); };
    return rw::lazyThemeIcon(QString::fromLatin1(name), std::move(maker));
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon = {},
                 const QKeySequence& shortcut = {}, bool enabled = true) {
    QAction* action = menu->addAction(icon, caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

// Gives a menu caption without an access key one of its own: the first letter or digit not yet
// taken in the menu. Ampersands in the text are shown as they are.
QString withAccessKey(const QString& text, QString& taken) {
    return rw::WithAutomaticAccessKey(rw::MenuText(text), taken);
}

} // namespace

TfrmMain::TfrmMain(rw::platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_arguments(std::move(arguments)) {
    buildForm();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildForm() {
    setObjectName(QStringLiteral("frmMain"));
    setTitle(kUntitled);
    // Only the editor has a pop-up menu; the tool bar offers no hide menu of its own.
    setContextMenuPolicy(Qt::PreventContextMenu);

    txtLog = new TLogEditor(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    // The font and the bounds the window has before the settings say otherwise are the settings'
    // own defaults.
    const TViewerSettings defaults;
    txtLog->setFont(
        editorFont(defaults.fontName, defaults.fontSize, defaults.bold, defaults.italic));
    setCentralWidget(txtLog);

    // Menus.
    QMenuBar* bar = menuBar();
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
    cmdRecentFiles->menuAction()->setVisible(false);
    file->addSeparator();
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

    QMenu* format = bar->addMenu(QStringLiteral("&Format"));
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
    barMain = new QToolBar(QStringLiteral("Tool Bar"), this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setMovable(false);
    barMain->setFloatable(false);
    barMain->setIconSize(QSize(16, 16));
    barMain->setFixedHeight(29);
    barMain->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, barMain);
    // The buttons show a blank picture of the same size until the window is on screen: sizing
    // a button asks its picture for its size, and the theme would be searched for every one
    // of them before the window could show.
    QPixmap blank(barMain->iconSize());
    blank.fill(Qt::transparent);
    const QIcon placeholder(blank);
    const auto addTool = [this, &placeholder](const char* name, const QString& caption,
                                              const QString& hint, const QIcon& icon,
                                              bool enabled) {
        QAction* action = barMain->addAction(placeholder, caption);
        m_toolIcons.emplace_back(action, icon);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setEnabled(enabled);
        return action;
    };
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
    mnuLog = new QMenu(this);
    mnuLog->setObjectName(QStringLiteral("mnuLog"));
    cmdPopUndo = addItem(mnuLog, "cmdPopUndo", QStringLiteral("&Undo"), {}, {}, false);
    mnuLog->addSeparator();
    cmdPopCut = addItem(mnuLog, "cmdPopCut", QStringLiteral("&Cut"), {}, {}, false);
    cmdPopCopy = addItem(mnuLog, "cmdPopCopy", QStringLiteral("&Copy"), {}, {}, false);
    cmdPopPaste = addItem(mnuLog, "cmdPopPaste", QStringLiteral("&Paste"));
    cmdPopDelete = addItem(mnuLog, "cmdPopDelete", QStringLiteral("&Delete"), {}, {}, false);
    mnuLog->addSeparator();
    cmdPopSelectAll = addItem(mnuLog, "cmdPopSelectAll", QStringLiteral("Select &All"));
    connect(txtLog, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuLog->popup(txtLog->viewport()->mapToGlobal(at)); });

    // Status bar: the path panel and the caret panel.
    statMain = statusBar();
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
    pnlProblems->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statMain->addWidget(pnlProblems, 1);

    m_pathMessageTimer = new QTimer(this);
    m_pathMessageTimer->setSingleShot(true);
    m_pathMessageTimer->setInterval(5000);
    connect(m_pathMessageTimer, &QTimer::timeout, this,
            [this] { pnlPath->setText(m_documentPath); });

    watch = new TLogWatch(this);
    connect(watch, &TLogWatch::changed, this, &TfrmMain::checkDisk);

    dlgFind = new TFindDialog(this);
    dlgReplace = new TReplaceDialog(this);

    // Wiring: every control that shares a command calls the same handler.
    const auto wire = [this](std::initializer_list<QAction*> actions, void (TfrmMain::*handler)()) {
        for (QAction* action : actions)
            connect(action, &QAction::triggered, this, handler);
    };
    wire({cmdNew, cmdToolNew}, &TfrmMain::cmdNewClick);
    wire({cmdOpen, cmdToolOpen}, &TfrmMain::cmdOpenClick);
    wire({cmdSave, cmdToolSave}, &TfrmMain::cmdSaveClick);
    wire({cmdSaveAs}, &TfrmMain::cmdSaveAsClick);
    wire({cmdLaunchRW}, &TfrmMain::cmdLaunchRWClick);
    wire({cmdExit}, &TfrmMain::cmdExitClick);
    wire({cmdUndo, cmdToolUndo, cmdPopUndo}, &TfrmMain::cmdUndoClick);
    wire({cmdCut, cmdToolCut, cmdPopCut}, &TfrmMain::cmdCutClick);
    wire({cmdCopy, cmdToolCopy, cmdPopCopy}, &TfrmMain::cmdCopyClick);
    wire({cmdPaste, cmdToolPaste, cmdPopPaste}, &TfrmMain::cmdPasteClick);
    wire({cmdDelete, cmdPopDelete}, &TfrmMain::cmdDeleteClick);
    wire({cmdSelectAll, cmdPopSelectAll}, &TfrmMain::cmdSelectAllClick);
    wire({cmdDateTime}, &TfrmMain::cmdDateTimeClick);
    wire({cmdFind, cmdToolFind}, &TfrmMain::cmdFindClick);
    wire({cmdFindNext}, &TfrmMain::cmdFindNextClick);
    wire({cmdReplace, cmdToolReplace}, &TfrmMain::cmdReplaceClick);
    wire({cmdGoTo}, &TfrmMain::cmdGoToClick);
    wire({cmdWordWrap}, &TfrmMain::cmdWordWrapClick);
    wire({cmdFont}, &TfrmMain::cmdFontClick);
    wire({cmdToolBar}, &TfrmMain::cmdToolBarClick);
    wire({cmdStatusBar}, &TfrmMain::cmdStatusBarClick);
    wire({cmdFollowLog}, &TfrmMain::cmdFollowLogClick);
    connect(cmdNextProblem, &QAction::triggered, this, [this] { goToProblem(true); });
    connect(cmdPreviousProblem, &QAction::triggered, this, [this] { goToProblem(false); });
    connect(txtLog, &TLogEditor::problemsCountChanged, this, &TfrmMain::showProblemCount);
    connect(txtLog, &TLogEditor::fileDropped, this, &TfrmMain::openDroppedFile);
    // Esc stops a background load; the window has the key only while one runs.
    cmdStopLoading = new QAction(QStringLiteral("Stop Loading"), this);
    cmdStopLoading->setObjectName(QStringLiteral("cmdStopLoading"));
    cmdStopLoading->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdStopLoading->setEnabled(false);
    addAction(cmdStopLoading);
    connect(cmdStopLoading, &QAction::triggered, txtLog, &TLogEditor::cancelLoad);
    connect(txtLog, &TLogEditor::loadProgress, this, &TfrmMain::showLoadState);
    connect(txtLog, &TLogEditor::loadFinished, this, &TfrmMain::loadFinished);
    setAcceptDrops(true);
    wire({cmdOnlineHelp}, &TfrmMain::cmdOnlineHelpClick);
    wire({cmdAboutRWLV}, &TfrmMain::cmdAboutRWLVClick);
    connect(dlgFind, &TFindDialog::find, this, &TfrmMain::dlgFindFind);
    connect(dlgFind, &TFindDialog::closed, this, &TfrmMain::dlgFindClose);
    connect(dlgReplace, &TReplaceDialog::find, this, &TfrmMain::dlgReplaceFind);
    connect(dlgReplace, &TReplaceDialog::replace, this, &TfrmMain::dlgReplaceReplace);
    connect(dlgReplace, &TReplaceDialog::closed, this, &TfrmMain::dlgReplaceClose);
    connect(txtLog, &TLogEditor::textEdited, this, &TfrmMain::txtLogChange);
    connect(txtLog, &QsciScintilla::selectionChanged, this, &TfrmMain::txtLogSelectionChange);
    connect(txtLog, &QsciScintilla::cursorPositionChanged, this, &TfrmMain::txtLogSelectionChange);

    setOuterBounds(defaults.bounds);
}

void TfrmMain::FormCreate() {
    // RecentCount starts at 8 (TRecentFiles' own default) until the settings say otherwise.
    if (ReadSettings(settingsFile())) {
        if (m_arguments.size() == 1) {
            const QString& argument = m_arguments.constFirst();
            if (const QString problem = rw::StartFileProblem(argument); problem.isEmpty())
                OpenLogFile(rw::NormalizePath(argument));
            else
                m_platform.dialogs.error(problem);
        } else if (m_arguments.size() >= 2) {
            m_platform.dialogs.error(QStringLiteral("To many parameters."));
        }
    }
    Modified = false;
}

QString TfrmMain::settingsFile() const {
    return QDir(m_platform.system.programFolder()).filePath(QStringLiteral("Config/rwlv.ini"));
}

QString TfrmMain::documentPath() const {
    return m_documentPath;
}

void TfrmMain::setDocumentPath(const QString& path) {
    m_documentPath = path;
    m_pathMessageTimer->stop();
    pnlPath->setText(path);
}

void TfrmMain::showPathMessage(const QString& text) {
    pnlPath->setText(text);
    m_pathMessageTimer->start();
}

void TfrmMain::setTitle(const QString& text) {
    setWindowTitle(text);
    // The task-bar text of the program: on X11 the window's icon name.
    setWindowIconText(text);
}

void TfrmMain::setUndoItems(bool enabled) {
    for (QAction* action : {cmdUndo, cmdToolUndo, cmdPopUndo})
        action->setEnabled(enabled);
}

// --- Document ------------------------------------------------------------------------------

bool TfrmMain::AskSaveChanges() {
    if (!Modified)
        return true;
    const QString path = documentPath();
    const QString question = path.isEmpty() ? QStringLiteral("Save changes to untitled log file?")
                                            : QStringLiteral("Save changes to ") +
                                                  fileNamePart(path) + QStringLiteral("?");
    switch (m_platform.dialogs.confirm(question, rw::platform::Buttons::YesNoCancel)) {
    case rw::platform::Answer::Yes:
        // Going ahead is safe only once the text is saved: a failed write or a cancelled
        // Save As keeps the document.
        return saveDocument();
    case rw::platform::Answer::No:
        return true;
    default:
        return false;
    }
}

void TfrmMain::cmdNewClick() {
    if (!AskSaveChanges())
        return;
    setTitle(kUntitled);
    txtLog->newDocument();
    setUndoItems(false);
    m_search.startAt(0);
    setDocumentPath({});
    watch->stop();
    cmdSave->setEnabled(false);
    txtLogSelectionChange();
    Modified = false;
    showLoadState();
}

rw::platform::FileDialogOptions TfrmMain::logFileOptions(const QString& title) const {
    rw::platform::FileDialogOptions options;
    options.title = title;
    options.filter = kLogFilter;
    options.defaultSuffix = QStringLiteral("log");
    // The folder of the newest recent file; otherwise where the dialog was left.
    if (!m_recent.paths().isEmpty())
        options.initialFolder = folderPart(m_recent.paths().constFirst());
    return options;
}

void TfrmMain::cmdOpenClick() {
    if (!AskSaveChanges())
        return;
    const QString chosen =
        m_platform.dialogs.openFile(this, logFileOptions(QStringLiteral("Open Log File")));
    if (chosen.isEmpty())
        return;
    OpenLogFile(chosen);
}

bool TfrmMain::OpenLogFile(const QString& path) {
    // The first piece of the file is read before anything of the current document goes: a
    // failed read leaves the text, its path and the title as they were. The rest follows in
    // the background.
    QString error;
    // Stamped before the read: whatever arrives during it is looked at afterwards.
    const TDiskStamp stamp = diskStamp(path);
    {
        const QScopedValueRollback opening(m_opening, true);
        if (!txtLog->beginLoad(path, &error)) {
            m_platform.dialogs.error(error);
            return false;
        }
    }
    watch->stop();
    m_loadStamp = stamp;
    setTitle(fileNamePart(path) + kTitleSuffix);
    setUndoItems(false);
    m_search.startAt(0);
    AddRecentFile(path);
    setDocumentPath(path);
    cmdSave->setEnabled(true);
    txtLogSelectionChange();
    Modified = false;
    if (!txtLog->isLoading())
        loadFinished(!txtLog->isPartial(), {});
    showLoadState();
    return true;
}

void TfrmMain::loadFinished(bool whole, const QString& error) {
    // A load that ends inside OpenLogFile is followed up there, once the path is set.
    if (m_opening)
        return;
    if (whole)
        watchDocument(documentPath(), m_loadStamp);
    else if (!error.isEmpty())
        m_platform.dialogs.error(error);
    showLoadState();
    if (whole && txtLog->problemsCounted())
        showProblemCount();
}

void TfrmMain::showLoadState() {
    const bool loading = txtLog->isLoading();
    const bool partial = txtLog->isPartial();
    const bool whole = !loading && !partial;
    cmdStopLoading->setEnabled(loading);
    // Nothing edits, replaces or saves a document that is not whole.
    for (QAction* action : {cmdPaste, cmdToolPaste, cmdPopPaste, cmdDateTime, cmdReplace,
                            cmdToolReplace, cmdSaveAs, cmdToolSave})
        action->setEnabled(whole);
    cmdSave->setEnabled(whole && !documentPath().isEmpty());
    setUndoItems(whole && txtLog->canUndo());
    txtLogSelectionChange();
    if (!whole && dlgReplace->isVisible())
        dlgReplace->close();
    const QString name = fileNamePart(documentPath());
    if (loading) {
        pnlProblems->setText(loadingText(txtLog->loadedBytes(), txtLog->loadTotal()));
    } else if (partial) {
        setTitle(name + QStringLiteral(" (partial, read-only)") + kTitleSuffix);
        pnlProblems->setText(partialText(txtLog->loadedBytes(), txtLog->loadTotal()));
    } else {
        showProblemCount();
        return;
    }
    layoutStatusPanels();
}

void TfrmMain::cmdSaveClick() {
    saveDocument();
}

bool TfrmMain::saveDocument() {
    const QString path = documentPath();
    if (path.isEmpty())
        return saveDocumentAs();
    return SaveLogFile(path);
}

void TfrmMain::cmdSaveAsClick() {
    saveDocumentAs();
}

bool TfrmMain::saveDocumentAs() {
    const QString chosen =
        m_platform.dialogs.saveFile(this, logFileOptions(QStringLiteral("Save Log File As")));
    if (chosen.isEmpty())
        return false;
    if (!SaveLogFile(chosen))
        return false;
    AddRecentFile(chosen);
    cmdSave->setEnabled(true);
    return true;
}

bool TfrmMain::SaveLogFile(const QString& path) {
    // Only a whole document is ever written: a partial one would cut the file short.
    if (txtLog->isLoading() || txtLog->isPartial())
        return false;
    if (!confirmOverwrite(path))
        return false;
    setTitle(fileNamePart(path) + kTitleSuffix);
    QString error;
    if (!txtLog->saveFile(path, &error)) {
        m_platform.dialogs.error(error);
        return false;
    }
    setDocumentPath(path);
    watchDocument(path, diskStamp(path));
    Modified = false;
    return true;
}

// --- The file on disk ----------------------------------------------------------------------

void TfrmMain::watchDocument(const QString& path, const TDiskStamp& stamp) {
    watch->watch(path, txtLog->fileSize(), txtLog->fileHead(TLogWatch::kSampleSize),
                 txtLog->fileTail(TLogWatch::kSampleSize), txtLog->format().utf8, stamp);
    m_diskPolicy.forget();
}

bool TfrmMain::confirmOverwrite(const QString& path) {
    // A save must never write old text over what a tool wrote to the file in the meantime.
    if (watch->path().isEmpty() ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(watch->path()).absoluteFilePath() ||
        !watch->changedOnDisk())
        return true;
    return m_platform.dialogs.confirm(fileNamePart(path) +
                                          QStringLiteral(" has changed on disk. Overwrite it?"),
                                      rw::platform::Buttons::YesNo) == rw::platform::Answer::Yes;
}

void TfrmMain::checkDisk() {
    // Not while a question or dialog is open (the next report or poll comes back), and not
    // twice at once.
    if (m_checkingDisk || QApplication::activeModalWidget())
        return;
    const QScopedValueRollback busy(m_checkingDisk, true);
    const QString path = watch->path();
    switch (m_diskPolicy.decide(watch->check(), path, cmdFollowLog->isChecked(), Modified)) {
    case TDiskAction::Ignore:
        return;
    case TDiskAction::Append:
        appendFromDisk();
        return;
    case TDiskAction::TellGrown:
        // The user is told why the log no longer follows the file.
        showPathMessage(fileNamePart(path) +
                        QStringLiteral(" has grown on disk; new lines are not shown while the "
                                       "text has unsaved changes."));
        return;
    case TDiskAction::AskReload:
        if (m_platform.dialogs.confirm(fileNamePart(path) +
                                           QStringLiteral(" has changed on disk. Reload it and "
                                                          "lose your changes?"),
                                       rw::platform::Buttons::YesNo) != rw::platform::Answer::Yes) {
            m_diskPolicy.refused();
            return;
        }
        break;
    case TDiskAction::Reload:
        break;
    }
    reloadFromDisk();
}

void TfrmMain::appendFromDisk() {
    QString error;
    const auto appended = watch->readAppended(&error);
    if (!appended)
        return; // the next report tries again
    // With the caret on the last line the view follows the end, as tail -f does; otherwise it
    // stays where the user is reading.
    const bool tailing = txtLog->lineAt(txtLog->caretPosition()) >= txtLog->lineCountTotal() - 1;
    if (appended->leavesUtf8)
        txtLog->leaveUtf8();
    txtLog->appendFileBytes(appended->bytes);
    if (tailing)
        txtLog->goToEnd();
}

void TfrmMain::reloadFromDisk() {
    const QString path = watch->path();
    const int caretLine = txtLog->lineAt(txtLog->caretPosition());
    const bool tailing = caretLine >= txtLog->lineCountTotal() - 1;
    const int top = txtLog->firstVisibleLine();
    const TDiskStamp stamp = diskStamp(path);
    QString error;
    if (!txtLog->loadFile(path, &error))
        return; // gone again: the next report tries again
    watchDocument(path, stamp);
    setUndoItems(false);
    m_search.startAt(0);
    if (tailing) {
        txtLog->goToEnd();
    } else {
        txtLog->placeCaretAtLine(caretLine);
        txtLog->setFirstVisibleLine(top);
    }
    txtLogSelectionChange();
    Modified = false;
    showPathMessage(QStringLiteral("Reloaded: the file changed on disk."));
}

void TfrmMain::cmdExitClick() {
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    rw::ensureFolder(QDir(m_platform.system.programFolder()).filePath(QStringLiteral("Config")));
    // A settings file that cannot be written is reported; it does not keep the window open.
    WriteSettings(settingsFile());
    dlgFind->close();
    dlgReplace->close();
    event->accept();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutStatusPanels();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    // The program's icon and the tool bar's pictures, once the window is on screen. A tool button
    // whose picture the theme lacks shows its caption instead.
    QTimer::singleShot(0, this, [this] {
        setWindowIcon(QIcon(rwlvFacts().iconResource));
        for (const auto& [action, icon] : m_toolIcons)
            action->setIcon(icon);
        m_toolIcons.clear();
        for (QAction* action : barMain->actions()) {
            if (action->isSeparator() || !action->icon().isNull())
                continue;
            if (auto* button = qobject_cast<QToolButton*>(barMain->widgetForAction(action)))
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    });
    // A window manager adds its frame only after the window is mapped, and tells how thick it
    // is some time later. Until then the window had the outer size as its inner size; once the
    // frame is known the inner size is made to fit, so that the outer size is the one asked
    // for. Without a window manager the frame stays empty and nothing changes.
    auto* poll = new QTimer(this);
    poll->setInterval(25);
    connect(poll, &QTimer::timeout, this, [this, poll, rounds = 0]() mutable {
        const QMargins frame = frameMargins();
        if (frame.isNull() && ++rounds < 120)
            return;
        poll->deleteLater();
        if (!frame.isNull() && windowState() == Qt::WindowNoState &&
            size() == m_requestedBounds.size())
            setOuterBounds(m_requestedBounds);
    });
    poll->start();
}

void TfrmMain::cmdOnlineHelpClick() {
    const QString page = onlineHelpPage();
    QUrl url = QUrl::fromUserInput(page, m_platform.system.programFolder(), QUrl::AssumeLocalFile);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        m_platform.dialogs.error(QDir::toNativeSeparators(url.toLocalFile()) +
                                 QStringLiteral(" not found."));
        return;
    }
    m_platform.shell.openUrl(url);
}

QString TfrmMain::onlineHelpPage() const {
    if (!m_onlineHelp.isEmpty())
        return m_onlineHelp;
    return QDir(m_platform.system.programFolder()).filePath(QStringLiteral("help/rwlv.html"));
}

void TfrmMain::cmdAboutRWLVClick() {
    // Made when first asked for: the window starts sooner.
    if (!frmAbout)
        frmAbout = new TfrmAbout(this);
    frmAbout->exec();
}

void TfrmMain::cmdLaunchRWClick() {
    const QString program =
        rw::executablePath(m_platform.system.programFolder(), QStringLiteral("Runwright"));
    if (!QFileInfo(program).isFile()) {
        m_platform.dialogs.error(QDir::toNativeSeparators(program) + QStringLiteral(" not found."));
        return;
    }
    m_platform.shell.startProgram(program, {});
}

// --- Settings and recent files ------------------------------------------------------------

QFont TfrmMain::editorFont(const QString& name, int pointSize, bool bold, bool italic) const {
    QFont font(name);
    // A monospaced face stands in where the named one is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QMargins TfrmMain::frameMargins() const {
    // Asked of the window system each time: the widget's own idea of its frame follows only
    // with later move and resize events.
    if (const QWindow* handle = windowHandle(); handle && isVisible())
        return handle->frameMargins();
    return {};
}

QRect TfrmMain::outerBounds() const {
    const QMargins frame = frameMargins();
    if (isMinimized())
        return normalGeometry().marginsAdded(frame);
    return geometry().marginsAdded(frame);
}

void TfrmMain::setOuterBounds(const QRect& bounds) {
    m_requestedBounds = bounds;
    // The position of a top-level window is that of its frame; its size is the inner one.
    move(bounds.topLeft());
    resize(bounds.size().shrunkBy(frameMargins()));
}

TViewerSettings TfrmMain::currentSettings() const {
    TViewerSettings settings;
    settings.recent = m_recent;
    settings.wordWrap = cmdWordWrap->isChecked();
    settings.toolBar = cmdToolBar->isChecked();
    settings.statusBar = cmdStatusBar->isChecked();
    settings.followLog = m_followLogSetting;
    settings.bounds = outerBounds();
    if (isMinimized())
        settings.windowState = wsMinimized;
    else if (isMaximized())
        settings.windowState = wsMaximized;
    else
        settings.windowState = wsNormal;
    const QFont font = txtLog->font();
    settings.fontName = font.family();
    settings.fontSize = font.pointSize();
    settings.bold = font.bold();
    settings.italic = font.italic();
    settings.charset = m_charset;
    settings.onlineHelp = m_onlineHelp;
    return settings;
}

void TfrmMain::applySettings(const TViewerSettings& settings) {
    m_recent = settings.recent;
    if (m_recent.used()) {
        rebuildRecentMenu();
        cmdRecentFiles->menuAction()->setVisible(true);
    }
    cmdWordWrap->setChecked(settings.wordWrap);
    txtLog->setWordWrap(settings.wordWrap);
    cmdToolBar->setChecked(settings.toolBar);
    barMain->setVisible(settings.toolBar);
    cmdStatusBar->setChecked(settings.statusBar);
    statMain->setVisible(settings.statusBar);
    m_followLogSetting = settings.followLog;
    cmdFollowLog->setChecked(settings.followLog.value_or(true));
    setOuterBounds(settings.bounds);
    setWindowState(settings.windowState == wsMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    txtLog->setFont(
        editorFont(settings.fontName, settings.fontSize, settings.bold, settings.italic));
    m_charset = settings.charset;
    m_onlineHelp = settings.onlineHelp;
}

bool TfrmMain::ReadSettings(const QString& file) {
    if (!QFileInfo::exists(file))
        return true;
    QStringList lines;
    QString error;
    if (!rw::readTextLines(file, lines, &error)) {
        m_platform.dialogs.error(error);
        return false;
    }
    TViewerSettings settings = currentSettings();
    applySettingsLines(lines, settings, m_platform.system.workArea(),
                       [](const QString& path) { return QFileInfo(path).isFile(); });
    applySettings(settings);
    return true;
}

bool TfrmMain::WriteSettings(const QString& file) {
    QString error;
    QString refused;
    const std::optional<QByteArray> text =
        rw::joinEntryLines(settingsLines(currentSettings()), &refused);
    if (!text)
        error = rw::lineBreakNotWrittenMessage(file, refused);
    if (!text || !rw::saveFile(file, *text, &error)) {
        m_platform.dialogs.error(error);
        return false;
    }
    return true;
}

void TfrmMain::AddRecentFile(const QString& path) {
    m_recent.add(path);
    rebuildRecentMenu();
    cmdRecentFiles->menuAction()->setVisible(true);
}

void TfrmMain::rebuildRecentMenu() {
    cmdRecentFiles->clear(); // the menu owns its entries and deletes them
    QString taken;
    for (const QString& path : m_recent.paths()) {
        QAction* entry = cmdRecentFiles->addAction(withAccessKey(path, taken));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { RecentFileClick(path); });
    }
}

void TfrmMain::RecentFileClick(const QString& path) {
    // Unsaved changes are not thrown away without the question every other way of replacing
    // the document asks.
    if (!AskSaveChanges())
        return;
    OpenLogFile(path);
}

void TfrmMain::cmdWordWrapClick() {
    const bool modified = Modified;
    txtLog->setWordWrap(cmdWordWrap->isChecked());
    Modified = modified;
}

void TfrmMain::cmdFontClick() {
    const bool modified = Modified;
    // The dialog opens on the face the editor really shows: where the named face is missing a
    // monospaced one stands in, and the dialog would otherwise start on some other face.
    const QFont current = txtLog->font();
    const QFontInfo shown(current);
    QFont initial =
        editorFont(shown.family(), current.pointSize(), current.bold(), current.italic());
    // The face's own name of the style on screen ("Book", not "Normal"), or the dialog picks
    // another style of the face.
    initial.setStyleName(shown.styleName());
    if (const auto description = m_platform.dialogs.chooseFont(this, initial.toString())) {
        QFont chosen;
        chosen.fromString(*description);
        // The font's face, size and style only: no underline or strike-out in a log. Confirming
        // what was shown keeps the font as it is, under its own name.
        const QFont font =
            editorFont(chosen.family(), chosen.pointSize(), chosen.bold(), chosen.italic());
        if (font.family() != initial.family() || font.pointSize() != initial.pointSize() ||
            font.bold() != initial.bold() || font.italic() != initial.italic())
            txtLog->setFont(font);
    }
    Modified = modified;
}

void TfrmMain::cmdToolBarClick() {
    barMain->setVisible(cmdToolBar->isChecked());
}

void TfrmMain::cmdStatusBarClick() {
    statMain->setVisible(cmdStatusBar->isChecked());
}

void TfrmMain::goToProblem(bool forward) {
    const int line = txtLog->problemLine(txtLog->lineAt(txtLog->caretPosition()), forward);
    if (line < 0) {
        QApplication::beep();
        return;
    }
    txtLog->placeCaretAtLine(line);
}

void TfrmMain::showProblemCount() {
    if (txtLog->isLoading() || txtLog->isPartial())
        return; // the load's state stays on show
    // An empty document has nothing to count and keeps the status bar as it always was.
    pnlProblems->setText(txtLog->length() == 0
                             ? QString()
                             : problemCountText(txtLog->errorCount(), txtLog->warningCount()));
    layoutStatusPanels();
}

void TfrmMain::layoutStatusPanels() {
    const int count = pnlProblems->text().isEmpty()
                          ? 0
                          : pnlProblems->fontMetrics().horizontalAdvance(pnlProblems->text());
    const int slack = 40; // the status bar's margins, spacing and size grip
    pnlPath->setFixedWidth(pathPanelWidth(statMain->width(), pnlCaret->width(), count, slack));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            openDroppedFile(url.toLocalFile());
            return;
        }
    }
}

void TfrmMain::openDroppedFile(const QString& path) {
    // Only once the drop is over: the question must not run inside the drag and drop.
    QTimer::singleShot(0, this, [this, path] {
        if (!QFileInfo(path).isFile() || !AskSaveChanges())
            return;
        OpenLogFile(rw::NormalizePath(path));
    });
}

void TfrmMain::cmdFollowLogClick() {
    m_followLogSetting = cmdFollowLog->isChecked();
    // Turned on again: catch up with what was appended meanwhile.
    if (cmdFollowLog->isChecked())
        checkDisk();
}

// --- Editing -------------------------------------------------------------------------------

void TfrmMain::txtLogChange() {
    setUndoItems(txtLog->canUndo());
    Modified = true;
    ShowCaretPosition();
}

void TfrmMain::txtLogSelectionChange() {
    const bool selected = txtLog->hasSelectedText();
    for (QAction* action :
         {cmdCut, cmdCopy, cmdDelete, cmdToolCut, cmdToolCopy, cmdPopCut, cmdPopCopy, cmdPopDelete})
        action->setEnabled(selected);
    if (txtLog->isReadOnly()) {
        for (QAction* action : {cmdCut, cmdDelete, cmdToolCut, cmdPopCut, cmdPopDelete})
            action->setEnabled(false);
    }
    ShowCaretPosition();
}

void TfrmMain::ShowCaretPosition() {
    const qsizetype start = txtLog->selectionStartPosition();
    const int line = txtLog->lineAt(start);
    const qsizetype column = txtLog->columnAt(start);
    pnlCaret->setText(caretText(line, column));
    // The panel starts at its usual width and grows, never shrinks, when a long line or a big
    // log needs more: cut, "Ln 100, Col" would be read as a position of its own.
    const int needed = pnlCaret->sizeHint().width();
    if (needed > pnlCaret->width()) {
        pnlCaret->setFixedWidth(needed);
        layoutStatusPanels();
    }
}

void TfrmMain::cmdUndoClick() {
    txtLog->undo();
    setUndoItems(txtLog->canUndo());
}

void TfrmMain::cmdCutClick() {
    txtLog->cut();
}

void TfrmMain::cmdCopyClick() {
    txtLog->copy();
}

void TfrmMain::cmdPasteClick() {
    txtLog->paste();
}

void TfrmMain::cmdDeleteClick() {
    // As if the user pressed Delete: the editor removes the selection when it gets the key.
    QCoreApplication::postEvent(txtLog,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
}

void TfrmMain::cmdSelectAllClick() {
    if (txtLog->length() > 0)
        txtLog->selectAll();
}

void TfrmMain::cmdDateTimeClick() {
    txtLog->replaceSelectedText(rw::dateTimeText(QDateTime::currentDateTime(), QLocale::system()));
}

// --- Find, replace and go to ---------------------------------------------------------------

void TfrmMain::cmdFindClick() {
    txtLog->setHideSelection(false);
    m_search.startAt(txtLog->selectionStartPosition());
    dlgFind->present(txtLog->selectedText());
}

void TfrmMain::cmdReplaceClick() {
    txtLog->setHideSelection(false);
    m_search.startAt(txtLog->selectionStartPosition());
    dlgReplace->present(txtLog->selectedText());
}

void TfrmMain::dlgFindClose() {
    txtLog->setHideSelection(false);
}

void TfrmMain::dlgReplaceClose() {
    txtLog->setHideSelection(false);
}

bool TfrmMain::SearchText(bool replaceDialog, bool showMessage) {
    const QString text = replaceDialog ? dlgReplace->findText() : dlgFind->findText();
    TSearchOptions options;
    options.wholeWord = replaceDialog ? dlgReplace->wholeWord() : dlgFind->wholeWord();
    options.matchCase = replaceDialog ? dlgReplace->matchCase() : dlgFind->matchCase();
    const TSearchDirection direction =
        !replaceDialog && dlgFind->searchesUp() ? TSearchDirection::Up : TSearchDirection::Down;
    const std::optional<qsizetype> selectionStart =
        txtLog->hasSelectedText() ? std::optional(txtLog->selectionStartPosition()) : std::nullopt;
    if (const auto match = m_search.search(*txtLog, text, options, direction, selectionStart)) {
        txtLog->selectRange(match->position, match->length, true);
        return true;
    }
    if (showMessage)
        m_platform.dialogs.information(u'"' + text + QStringLiteral("\" not found."));
    QDialog* dialog = replaceDialog ? static_cast<QDialog*>(dlgReplace) : dlgFind;
    if (dialog->isVisible())
        dialog->close();
    txtLog->setHideSelection(true);
    return false;
}

void TfrmMain::ReplaceSelection() {
    const qsizetype start = txtLog->selectionStartPosition();
    const qsizetype length = txtLog->replaceSelectionWith(dlgReplace->replaceText());
    m_search.replaced(start, length);
}

void TfrmMain::dlgFindFind() {
    SearchText(false, true);
    cmdFindNext->setEnabled(true);
}

void TfrmMain::cmdFindNextClick() {
    SearchText(false, true);
}

void TfrmMain::dlgReplaceFind() {
    SearchText(true, true);
}

void TfrmMain::dlgReplaceReplace(bool all) {
    if (!all) {
        if (txtLog->hasSelectedText())
            ReplaceSelection();
        return;
    }
    // The whole text is processed from its start, wherever the caret is, in one undo step. A
    // big log takes a moment: the wait cursor and the status bar say so meanwhile.
    const QString shown = pnlProblems->text();
    pnlProblems->setText(QStringLiteral("Replacing..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlProblems->repaint();
    TSearchOptions options;
    options.wholeWord = dlgReplace->wholeWord();
    options.matchCase = dlgReplace->matchCase();
    const qsizetype replaced =
        txtLog->replaceAll(dlgReplace->findText(), dlgReplace->replaceText(), options);
    QApplication::restoreOverrideCursor();
    pnlProblems->setText(shown);
    // The run ends with one more search, quietly, as every failed search ends it.
    m_search.replacedAll(replaced, txtLog->selectionEndPosition(), txtLog->length());
    SearchText(true, false);
    if (replaced > 0) {
        txtLogChange();
        txtLog->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    }
    txtLogSelectionChange();
}

void TfrmMain::cmdGoToClick() {
    const int current = txtLog->lineAt(txtLog->selectionStartPosition()) + 1;
    const auto answer = m_platform.dialogs.inputText(this, QStringLiteral("Go To"),
                                                     QStringLiteral("Enter a line number."),
                                                     QString::number(current));
    // Cancel gives back the proposed answer, and so does anything that is not a number.
    qint64 line = current;
    if (answer) {
        if (const auto number = rw::parseInteger(answer->trimmed()))
            line = *number;
    }
    // Numbers outside the text go to its first or last line.
    txtLog->placeCaretAtLine(int(std::clamp<qint64>(line - 1, 0, txtLog->lineCountTotal())));
}

} // namespace rwlv

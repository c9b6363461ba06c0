/*
 * Runs the log viewer's main window. The constructor first has the viewer's ui build every
 * control. It then makes one command object per area over the shared viewer and stores pointers to
 * them back on that viewer. Next it wires actions, editor signals and dialog signals to those
 * commands, and finally reads the settings and opens a file named on the command line. Window
 * events go to the same commands: closing asks to save and writes the settings, a drop opens a
 * local file, and a resize re-lays the status panels. The first show defers the real tool-bar
 * pictures and polls for the window manager's frame to correct the window's size.
 */
#include "rwlv/gui/Main.h"

#include "common/Executable.h"
#include "common/Paths.h"
#include "common/SafeSave.h"
#include "rwlv/core/ProgramFacts.h"
#include "rwlv/gui/About.h"
#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/EditCommands.h"
#include "rwlv/gui/FilterCommands.h"
#include "rwlv/gui/FindCommands.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/FollowCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/ProblemsCommands.h"
#include "rwlv/gui/ReplaceDialog.h"
#include "rwlv/gui/SettingsCommands.h"
#include "rwlv/gui/Viewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace rwlv {

// The order matters. The viewer must exist before its ui is built, and the ui before the commands
// made over it. Every command pointer must be on the viewer before connectCommands and formCreate
// run, since formCreate may already open a file and move the caret.
TfrmMain::TfrmMain(rw::platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_arguments(std::move(arguments))
    , m_viewer(std::make_unique<TViewer>(TViewer{*this, platform, {}})) {
    setObjectName(QStringLiteral("frmMain"));
    // Only the editor has a pop-up menu; the tool bar offers no hide menu of its own.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_viewer->ui.build(this);
    m_documents = std::make_unique<TDocumentCommands>(*m_viewer);
    m_edits = std::make_unique<TEditCommands>(*m_viewer);
    m_finds = std::make_unique<TFindCommands>(*m_viewer);
    m_follow = std::make_unique<TFollowCommands>(*m_viewer);
    m_settings = std::make_unique<TSettingsCommands>(*m_viewer);
    m_filter = std::make_unique<TFilterCommands>(*m_viewer);
    m_problems = std::make_unique<TProblemsCommands>(*m_viewer);
    m_viewer->documents = m_documents.get();
    m_viewer->edits = m_edits.get();
    m_viewer->finds = m_finds.get();
    m_viewer->follow = m_follow.get();
    m_viewer->filter = m_filter.get();
    m_viewer->problems = m_problems.get();
    m_viewer->settings = m_settings.get();
    connectCommands();
    setAcceptDrops(true);
    formCreate();
}

// Defined here rather than in the header because the header only declares the command types, and
// destroying a unique_ptr needs the full type. Members are destroyed in reverse order, so every
// command goes before the viewer it was made over.
TfrmMain::~TfrmMain() = default;

// documentPath and isModified only ask the document commands; the window keeps no document state
// of its own.
QString TfrmMain::documentPath() const {
    return m_documents->path();
}

bool TfrmMain::isModified() const {
    return m_documents->modified();
}

TDocumentCommands& TfrmMain::documents() {
    return *m_documents;
}

TEditCommands& TfrmMain::edits() {
    return *m_edits;
}

TFindCommands& TfrmMain::finds() {
    return *m_finds;
}

TFollowCommands& TfrmMain::follow() {
    return *m_follow;
}

TSettingsCommands& TfrmMain::settings() {
    return *m_settings;
}

TProblemsCommands& TfrmMain::problems() {
    return *m_problems;
}

void TfrmMain::goToPlace(TPlace place) {
    m_finds->goToPlace(place);
}

void TfrmMain::connectCommands() {
    const TMainUi& ui = m_viewer->ui;
    // Every control that shares a command calls the same one.
    const auto wire = [this](std::initializer_list<QAction*> actions, auto command) {
        for (QAction* action : actions)
            connect(action, &QAction::triggered, this, command);
    };
    // These locals are references to the owned command objects. A lambda that captures such a
    // reference by reference binds to the object itself. So the lambdas stay valid after this
    // function returns, for as long as the window owns the commands.
    TDocumentCommands& documents = *m_documents;
    TEditCommands& edits = *m_edits;
    TFindCommands& finds = *m_finds;
    TFollowCommands& follow = *m_follow;
    TSettingsCommands& settings = *m_settings;
    wire({ui.cmdNew, ui.cmdToolNew}, [&documents] { documents.newDocument(); });
    wire({ui.cmdOpen, ui.cmdToolOpen}, [&documents] { documents.openChosen(); });
    wire({ui.cmdSave, ui.cmdToolSave}, [&documents] { documents.saveDocument(); });
    wire({ui.cmdSaveAs}, [&documents] { documents.saveDocumentAs(); });
    wire({ui.cmdLaunchRW}, [this] { launchRunwright(); });
    wire({ui.cmdExit}, [this] { close(); });
    wire({ui.cmdUndo, ui.cmdToolUndo, ui.cmdPopUndo}, [&edits] { edits.undo(); });
    wire({ui.cmdCut, ui.cmdToolCut, ui.cmdPopCut}, [&edits] { edits.cut(); });
    wire({ui.cmdCopy, ui.cmdToolCopy, ui.cmdPopCopy}, [&edits] { edits.copy(); });
    wire({ui.cmdPaste, ui.cmdToolPaste, ui.cmdPopPaste}, [&edits] { edits.paste(); });
    wire({ui.cmdDelete, ui.cmdPopDelete}, [&edits] { edits.deleteSelection(); });
    wire({ui.cmdSelectAll, ui.cmdPopSelectAll}, [&edits] { edits.selectAll(); });
    wire({ui.cmdDateTime}, [&edits] { edits.insertDateTime(); });
    wire({ui.cmdFind, ui.cmdToolFind}, [&finds] { finds.showFind(); });
    wire({ui.cmdFindNext}, [&finds] { finds.findNext(); });
    wire({ui.cmdReplace, ui.cmdToolReplace}, [&finds] { finds.showReplace(); });
    wire({ui.cmdGoTo}, [&finds] { finds.goTo(); });
    wire({ui.cmdWordWrap}, [&settings] { settings.wordWrapSwitched(); });
    wire({ui.cmdFont}, [&settings] { settings.chooseFont(); });
    wire({ui.cmdToolBar}, [&settings] { settings.toolBarSwitched(); });
    wire({ui.cmdStatusBar}, [&settings] { settings.statusBarSwitched(); });
    wire({ui.cmdLineNumbers}, [&settings] { settings.lineNumbersSwitched(); });
    TFilterCommands& filter = *m_filter;
    wire({ui.cmdFilter}, [&filter] { filter.paneSwitched(); });
    wire({ui.cmdStopFilter}, [&filter] { filter.stop(); });
    wire({ui.cmdFollowLog}, [&follow] { follow.followLogSwitched(); });
    TProblemsCommands& problems = *m_problems;
    wire({ui.cmdProblems}, [&problems] { problems.paneSwitched(); });
    wire({ui.cmdSourceEditor}, [&problems] { problems.chooseEditor(); });
    wire({ui.cmdNextProblem}, [&edits] { edits.goToProblem(true); });
    wire({ui.cmdPreviousProblem}, [&edits] { edits.goToProblem(false); });
    wire({ui.cmdOnlineHelp}, [this] { onlineHelp(); });
    wire({ui.cmdAboutRWLV}, [this] { about(); });

    TLogEditor* editor = ui.txtLog;
    // The point arrives relative to the editor's viewport, so it is mapped from the viewport, not
    // from the editor's frame, before the menu pops up there.
    connect(editor, &QWidget::customContextMenuRequested, this,
            [&ui](const QPoint& at) { ui.mnuLog->popup(ui.txtLog->viewport()->mapToGlobal(at)); });
    connect(editor, &TLogEditor::problemsCountChanged, this,
            [&edits] { edits.showProblemCount(); });
    connect(editor, &TLogEditor::fileDropped, this,
            [&documents](const QString& path) { documents.openDropped(path); });
    connect(ui.cmdStopLoading, &QAction::triggered, editor, &TLogEditor::cancelLoad);
    connect(editor, &TLogEditor::loadProgress, this, [&documents] { documents.showLoadState(); });
    connect(
        editor, &TLogEditor::loadFinished, this,
        [&documents](bool whole, const QString& error) { documents.loadFinished(whole, error); });
    connect(editor, &TLogEditor::textEdited, this, [&edits] { edits.textChanged(); });
    // A caret move without a change of selection still reaches selectionChanged, so whatever it
    // refreshes also follows the caret.
    connect(editor, &QsciScintilla::selectionChanged, this, [&edits] { edits.selectionChanged(); });
    connect(editor, &QsciScintilla::cursorPositionChanged, this,
            [&edits] { edits.selectionChanged(); });

    connect(ui.dlgFind, &TFindDialog::find, this, [&finds] { finds.findFromFindDialog(); });
    connect(ui.dlgFind, &TFindDialog::closed, this, [&finds] { finds.dialogClosed(); });
    connect(ui.dlgReplace, &TReplaceDialog::find, this,
            [&finds] { finds.findFromReplaceDialog(); });
    connect(ui.dlgReplace, &TReplaceDialog::replace, this,
            [&finds](bool all) { finds.replace(all); });
    connect(ui.dlgReplace, &TReplaceDialog::closed, this, [&finds] { finds.dialogClosed(); });
}

// Settings come first and decide whether the command line is handled at all: if reading them
// fails, no file is opened. With no arguments nothing opens, with one it is checked and opened,
// and with two or more an error is shown. Either way the document ends unmodified, so the start-up
// counts as no change.
void TfrmMain::formCreate() {
    // RecentCount starts at 8 (TRecentFiles' own default) until the settings say otherwise.
    if (m_settings->read(m_settings->file())) {
        // A place in front of the file is where the caret goes once the file is open.
        const TStartArguments start = readStartArguments(m_arguments);
        const QStringList& arguments = start.arguments;
        if (arguments.size() == 1) {
            const QString& argument = arguments.constFirst();
            // An empty problem text means the argument may be opened; any other text is shown as
            // the error. The caret moves only when the open succeeded and a place was given.
            if (const QString problem = rw::StartFileProblem(argument); problem.isEmpty()) {
                if (m_documents->open(rw::NormalizePath(argument)) && start.place)
                    m_finds->goToPlace(*start.place);
            } else {
                m_viewer->platform.dialogs.error(problem);
            }
        } else if (arguments.size() >= 2) {
            m_viewer->platform.dialogs.error(QStringLiteral("To many parameters."));
        }
    }
    m_documents->setModified(false);
}

// Declining to save leaves the window open and the settings unwritten. The config folder is made
// before writing, so a first run with no folder yet can still store its settings. The find and
// replace dialogs are closed explicitly before the close is accepted.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!m_documents->askSaveChanges()) {
        event->ignore();
        return;
    }
    rw::ensureFolder(m_viewer->platform.system.fileLocations().configFolder());
    // A settings file that cannot be written is reported; it does not keep the window open.
    m_settings->write(m_settings->file());
    m_viewer->ui.dlgFind->close();
    m_viewer->ui.dlgReplace->close();
    event->accept();
}

// Any URL is let in while dragging; non-local ones are passed over only on the drop.
void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    // Only the first local file in the drop is opened and the rest are ignored. A drop with no
    // local file is left unaccepted.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            m_documents->openDropped(url.toLocalFile());
            return;
        }
    }
}

// The base handler runs first, so the new size is in place before the status panels are laid out
// to it.
void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    m_edits->layoutStatusPanels();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    // A zero timeout runs once control is back in the event loop. So the theme search for the real
    // pictures happens after the window is shown, not inside showing it.
    QTimer::singleShot(0, this, [this] { showToolIcons(); });
    fitFrame();
}

void TfrmMain::showToolIcons() {
    // The program's icon and the tool bar's pictures, once the window is on screen. A tool button
    // whose picture the theme lacks shows its caption instead.
    TMainUi& ui = m_viewer->ui;
    setWindowIcon(QIcon(rwlvFacts().iconResource));
    for (const auto& [action, icon] : ui.toolIcons)
        action->setIcon(icon);
    // Once applied, the list is emptied; calling this again would set no pictures.
    ui.toolIcons.clear();
    for (QAction* action : ui.barMain->actions()) {
        if (action->isSeparator() || !action->icon().isNull())
            continue;
        if (auto* button = qobject_cast<QToolButton*>(ui.barMain->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

void TfrmMain::fitFrame() {
    // A window manager adds its frame only after the window is mapped, and tells how thick it
    // is some time later. Until then the window had the outer size as its inner size; once the
    // frame is known the inner size is made to fit, so that the outer size is the one asked
    // for. Without a window manager the frame stays empty and nothing changes.
    auto* poll = new QTimer(this);
    poll->setInterval(25);
    // Polls every 25 ms, and rounds counts only the empty answers, so after 120 of them (about 3
    // s) it gives up. For example, a frame known on the 4th tick ends the poll at about 100 ms.
    // The bounds are set only when the window is in its normal state and still has the requested
    // size. A window resized or maximised meanwhile is left alone.
    connect(poll, &QTimer::timeout, this, [this, poll, rounds = 0]() mutable {
        const QMargins frame = m_settings->frameMargins();
        if (frame.isNull() && ++rounds < 120)
            return;
        // deleteLater because this runs inside the timer's own timeout; the timer goes once
        // control is back in the event loop.
        poll->deleteLater();
        const QRect requested = m_settings->requestedBounds();
        if (!frame.isNull() && windowState() == Qt::WindowNoState && size() == requested.size())
            m_settings->setOuterBounds(requested);
    });
    poll->start();
}

void TfrmMain::onlineHelp() {
    const rw::platform::Platform& platform = m_viewer->platform;
    // A page given as a path is taken as a local file, with a relative one counted from the
    // program folder. For example, help.html becomes that file in the program folder, while an
    // address with a scheme stays as it is.
    QUrl url = QUrl::fromUserInput(m_settings->onlineHelpPage(), platform.system.programFolder(),
                                   QUrl::AssumeLocalFile);
    // Only local files are checked before opening; a web address goes to the shell unchecked.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        platform.dialogs.error(QDir::toNativeSeparators(url.toLocalFile()) +
                               QStringLiteral(" not found."));
        return;
    }
    platform.shell.openUrl(url);
}

void TfrmMain::about() {
    // Made when first asked for: the window starts sooner.
    if (!m_about)
        m_about = new TfrmAbout(this);
    // The window is the dialog's parent, so Qt deletes the dialog with the window. exec shows it
    // modally and returns when it closes.
    m_about->exec();
}

void TfrmMain::launchRunwright() {
    const rw::platform::Platform& platform = m_viewer->platform;
    const QString program = platform.system.fileLocations().executable(QStringLiteral("Runwright"));
    // isFile rejects both a missing path and a folder of that name; the program is started with no
    // arguments.
    if (!QFileInfo(program).isFile()) {
        platform.dialogs.error(QDir::toNativeSeparators(program) + QStringLiteral(" not found."));
        return;
    }
    platform.shell.startProgram(program, {});
}

} // namespace rwlv

#include "runwright/gui/window/Main.h"

#include "common/Version.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/settings/InstalledFiles.h"
#include "runwright/core/settings/Instances.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/settings/WindowPlacement.h"
#include "runwright/core/specification/FolderWatch.h"
#include "runwright/gui/batch/InputFileBox.h"
#include "runwright/gui/batch/QueueCommands.h"
#include "runwright/gui/batch/RunCommands.h"
#include "runwright/gui/batch/StageList.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/persistence/RecentMenus.h"
#include "runwright/gui/persistence/WindowSettings.h"
#include "runwright/gui/run/QueuePanel.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/run/RunPanel.h"
#include "runwright/gui/specification/LinksMenu.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/specification/SpecificationMenu.h"
#include "runwright/gui/specification/SpecificationReload.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/About.h"
#include "runwright/gui/window/ClientSize.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcutEvent>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace rw {

namespace {

// Whether the focused text box has selected text to copy: a line edit, an editable combo box's
// line, or a multi-line box (read-only ones included).
bool hasSelectedText(const QWidget* widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        widget = combo->lineEdit();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->hasSelectedText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->textCursor().hasSelection();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return text->textCursor().hasSelection();
    return false;
}

// The run shortcut (Ctrl+C) is the window's main command; a text box would take it for Copy
// even with nothing to copy, and the read-only input-file box has the focus right after a
// specification is chosen. A box gets the key only while it has selected text.
class RunKeyOverTextBoxes final : public QObject {
public:
    RunKeyOverTextBoxes(QWidget* window, const QAction* run)
        : QObject(window)
        , m_window(window)
        , m_run(run) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget->window() != m_window || m_run->shortcut().isEmpty() ||
            QKeySequence(key->keyCombination()) != m_run->shortcut())
            return false;
        // Accepted, the key goes to the box, which copies (a read-only multi-line box would
        // not ask for it by itself); left unaccepted, it goes to the window's shortcuts.
        event->setAccepted(hasSelectedText(widget));
        return true;
    }

private:
    const QWidget* m_window;
    const QAction* m_run;
};

// The menu bar keeps the access key of a menu the window hides (Presets, Links, with nothing in
// them), and would take that key from a page tab with the same access key, doing nothing with it.
// A key of no menu in sight goes to the pages instead.
class HiddenMenuKeysToPages final : public QObject {
public:
    HiddenMenuKeysToPages(QMenuBar* bar, PageTabs* pages)
        : QObject(bar)
        , m_bar(bar)
        , m_pages(pages) {
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_bar || event->type() != QEvent::Shortcut)
            return false;
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        const QList<QAction*> menus = m_bar->actions();
        for (const QAction* menu : menus) {
            if (menu->isVisible() && QKeySequence::mnemonic(menu->text()) == key)
                return false;
        }
        m_pages->chooseByAccessKey(key);
        return true;
    }

private:
    QMenuBar* m_bar;
    PageTabs* m_pages;
};

} // namespace

TfrmMain::TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Runwright"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_ui.build(this);
    // The program ends with this window's own close (closeEvent), never because its last visible
    // window went away: in the tray the window is hidden, and closing a message box or a file
    // dialog there must not end the program behind the user's back.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The usual size is the least; the user may make the window larger.
    m_clientSize = QSize(ClientWidth, ClientHeightWithDetails);
    move(DefaultWindowLeft, DefaultWindowTop);

    m_systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->setToolTip(QStringLiteral("Runwright"));
    // The menu opens on the right button only; other clicks on the icon do nothing.
    m_trayIcon->setContextMenu(m_ui.mnuTray);
    // A tray can go away (its program ends) while the window is hidden in it: the icon goes with
    // it, and the window could never be brought back. Qt does not tell, so the window asks.
    m_trayWatch = new QTimer(this);
    m_trayWatch->setInterval(1000);
    connect(m_trayWatch, &QTimer::timeout, this, [this] {
        if (!m_systemTrayAvailable || !m_systemTrayAvailable())
            restoreFromTray();
    });
    m_runs = new RunController({m_ui.txtDetails, m_ui.cmdToolRun, m_trayIcon, &m_platform.dialogs,
                                [this] { restoreFromTray(); }, [this] { updateWindowSize(); }},
                               this);
    m_ui.followDetailsBox(m_runs->panel());
    updateWindowSize();

    const MainUi& ui = m_ui;
    m_stages = std::make_unique<StageList>(m_ws, ui.lstStages);
    m_recent = std::make_unique<RecentMenus>(m_ws, ui.cmdRecentPresets, ui.cmdRecentFiles);
    m_inputFile = std::make_unique<InputFileBox>(
        m_ws, InputFileControls{ui.txtFile, ui.chkRememberFile, runControls()}, m_platform.dialogs,
        this, [this](const QString& path) { m_recent->addFile(path); });
    m_runCommands = std::make_unique<RunCommands>(
        m_ws, RunCommandControls{ui.mnuRunStages, ui.cmdTrayRun}, m_platform, *m_runs, this,
        RunWindowCalls{[this] { return m_presets->askSaveChanges(); }, [this] { close(); }});
    m_queue = new QueueCommands(
        m_ws,
        QueueWindow{ui.txtDetails, ui.cmdToolRun, m_trayIcon, runControls(), ui.cmdRerunFailed,
                    [this] { return m_runCommands->currentSettings(); },
                    [this](const QString& path) { m_inputFile->set(path); },
                    [this](const QStringList& viewerArguments) { startViewer(viewerArguments); },
                    [this] { updateWindowSize(); }},
        m_platform.dialogs, *m_runs, this, this);
    m_ui.followDetailsBox(m_queue->panel());
    // Files and folders dropped on the window are added to its inputs.
    setAcceptDrops(true);
    m_links = std::make_unique<LinksMenu>(m_ws, ui.cmdLinks, m_platform.shell);
    m_loader = std::make_unique<SpecificationLoader>(
        m_ws, static_cast<GroupHost&>(*this),
        SpecificationViews{ui.tabMain, ui.mnuTab, m_stages.get(), m_runCommands.get(),
                           m_links.get(), [this] { resetCommands(); },
                           [this](const QString& path) {
                               if (m_specWatch)
                                   m_specWatch->follow(path);
                           }},
        m_platform);
    m_specifications = std::make_unique<SpecificationMenu>(
        m_ws, ui.cmdSpecificationsMenu, ui.grpSpecifications, ui.cmdOpenSpecificationsFolder,
        m_platform.system.fileLocations().specificationFolders(), m_platform.dialogs,
        m_platform.shell, *m_loader,
        SpecificationChoiceCalls{[this] { return m_presets->askSaveChanges(); },
                                 [this](const QString& title) { setTitle(title); }});
    m_specWatch = new SpecificationWatch(m_specifications->folders(), this);
    connect(m_specWatch, &SpecificationWatch::namesChanged, this,
            [this](const QStringList& names) { m_specifications->setNames(names); });
    m_reload = new SpecificationReload(
        m_ws, *m_loader, *m_stages,
        ReloadControls{ui.txtFile, ui.chkRememberFile, ui.cmdSavePreset, ui.tabMain, ui.txtDetails,
                       runControls()},
        m_platform.dialogs, [this] { return m_runs->isRunning() || m_queue->isRunning(); }, this);
    connect(m_specWatch, &SpecificationWatch::fileChanged, m_reload,
            &SpecificationReload::fileChanged);
    connect(m_runs, &RunController::runFinished, m_reload, &SpecificationReload::busyEnded);
    connect(m_queue, &QueueCommands::queueFinished, m_reload, &SpecificationReload::busyEnded);
    m_presets = std::make_unique<PresetCommands>(
        m_ws,
        PresetControls{ui.chkRememberFile, ui.cmdSavePreset, ui.cmdPresetsMenu, ui.tabMain,
                       ui.txtDetails, runControls()},
        PresetParts{*m_inputFile, *m_stages, *m_recent, *m_loader, *m_specifications},
        m_platform.dialogs, this, [this](const QString& title) { setTitle(title); });
    m_settings = std::make_unique<WindowSettings>(
        m_ws,
        SettingsControls{this, ui.cmdViewLogAfterCompile, ui.cmdCloseProgramOnRun,
                         ui.cmdShowDetails, [this](bool shown) { setDetailsShown(shown); },
                         [this] { return menuBar()->sizeHint().height(); },
                         [this] { return m_clientSize; },
                         [this](QSize size) { setClientSize(size); }},
        m_platform, *m_recent, *m_presets);
    m_options = new TfrmOptions(this, m_ws, m_platform, *m_presets, *m_recent,
                                [this](double opacity) { setOpacity(opacity); });

    connectCommands();
    QCoreApplication::instance()->installEventFilter(
        new RunKeyOverTextBoxes(this, ui.cmdRunBatchFile));
    new HiddenMenuKeysToPages(menuBar(), ui.tabMain); // owned by the menu bar
    formCreate();
}

TfrmMain::~TfrmMain() {
    // The end of the window: its tray icon goes.
    m_trayIcon->hide();
    // Groups own widgets parented to this window: let them go while the window still exists.
    m_loader->destroyGroups();
}

RunControls TfrmMain::runControls() const {
    return {m_ui.cmdCompile,     m_ui.cmdRunBatchFile, m_ui.cmdToolRun,
            m_ui.cmdTrayCompile, m_ui.cmdTrayRun,      m_ui.cmdSaveBatchAs};
}

const std::vector<std::unique_ptr<TRWGroup>>& TfrmMain::pages() const {
    return m_loader->pages();
}

void TfrmMain::LoadSpecification(const QString& path) {
    m_loader->load(path);
}

bool TfrmMain::OpenPreset(const QString& path, bool importMode) {
    return m_presets->openPreset(path, importMode);
}

void TfrmMain::SetInputFile(const QString& path) {
    m_inputFile->set(path);
}

void TfrmMain::setSystemTrayAvailable(std::function<bool()> available) {
    m_systemTrayAvailable = std::move(available);
}

void TfrmMain::setModified() {
    m_ws.Modified = true;
}

void TfrmMain::showDetails(const QString& text) {
    m_ui.txtDetails->setPlainText(text);
}

platform::Dialogs& TfrmMain::dialogs() {
    return m_platform.dialogs;
}

QWidget* TfrmMain::dialogOwner() {
    return this;
}

void TfrmMain::connectCommands() {
    const MainUi& ui = m_ui;
    const auto wire = [this](std::initializer_list<QAction*> actions, auto handler) {
        for (QAction* action : actions)
            connect(action, &QAction::triggered, this, handler);
    };

    // Run, the input file and the stages. With more than one input, Run runs the queue.
    const auto runAll = [this] {
        if (!m_queue->run())
            m_runCommands->run(-1);
    };
    connect(ui.cmdCompile, &QPushButton::clicked, this, runAll);
    // While a run or the queue goes on, the tool-bar button is its Stop.
    connect(ui.cmdToolRun, &QToolButton::clicked, this, [this, runAll] {
        if (!m_runs->runButtonStops() && !m_queue->runButtonStops())
            runAll();
    });
    wire({ui.cmdRunBatchFile, ui.cmdTrayCompile}, runAll);
    wire({ui.cmdSaveBatchAs}, [this] { m_runCommands->saveBatchAs(); });
    const auto browse = [this] { m_inputFile->browse(); };
    connect(ui.cmdBrowse, &QPushButton::clicked, this, browse);
    wire({ui.cmdOpenFile}, browse);
    wire({ui.cmdAddFiles}, [this] { m_queue->addFiles(); });
    connect(ui.cmdRecentFiles, &QMenu::triggered, this, [this](const QAction* item) {
        // The input file becomes the path the item stands for, whether or not it exists.
        if (item)
            m_inputFile->set(RecentItemPath(item));
    });
    connect(ui.txtFile, &QLineEdit::textChanged, this, &TfrmMain::inputFileChanged);
    ui.lstStages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.lstStages, &QWidget::customContextMenuRequested, this,
            [list = ui.lstStages, menu = ui.mnuStages](const QPoint& at) {
                menu->popup(list->viewport()->mapToGlobal(at));
            });
    wire({ui.cmdStagesClear}, [this] { m_stages->untickAll(); });
    for (QMenu* menu : {ui.mnuRunStages, ui.cmdTrayRun})
        connect(menu, &QMenu::triggered, this,
                [this](const QAction* item) { m_runCommands->runStage(item); });

    // Presets.
    wire({ui.cmdNewPreset, ui.cmdToolNewPreset}, [this] { m_presets->newPreset(); });
    wire({ui.cmdOpenPreset, ui.cmdToolOpenPreset}, [this] { m_presets->open(); });
    wire({ui.cmdImportPreset}, [this] { m_presets->import(); });
    wire({ui.cmdSavePreset, ui.cmdToolSavePreset}, [this] { m_presets->save(); });
    wire({ui.cmdSavePresetAs}, [this] { m_presets->saveAs(); });
    // Every change of the tick counts, the program's own included; those commands set Modified
    // themselves afterwards.
    connect(ui.chkRememberFile, &QCheckBox::toggled, this,
            [this](bool ticked) { m_presets->rememberFileClick(ticked); });
    connect(ui.cmdPresetsMenu, &QMenu::triggered, this,
            [this](const QAction* item) { m_presets->presetsMenuClick(item); });
    connect(ui.cmdRecentPresets, &QMenu::triggered, this,
            [this](const QAction* item) { m_presets->recentPresetClick(item); });

    // The window's own commands.
    wire({ui.cmdLaunchRWLV, ui.cmdTrayLaunchRWLV}, [this] { startViewer({}); });
    // The path itself is the one argument: no shell splits it at blanks.
    wire({ui.cmdLaunchRWLVWith, ui.cmdTrayLaunchRWLVWith},
         [this] { startViewer({LogFileFor(m_ws.InputPath)}); });
    wire({ui.cmdSendToTray}, [this] { sendToTray(); });
    connect(ui.mnuFile, &QMenu::aboutToShow, this, &TfrmMain::showSendToTrayItem);
    wire({ui.cmdTrayRestore}, [this] { restoreFromTray(); });
    wire({ui.cmdExit, ui.cmdTrayExit}, [this] { close(); });
    wire({ui.cmdClearEmptyFields}, [this] { ClearEmptyFields(m_ws); });
    wire({ui.cmdOnlineHelp}, [this] { onlineHelp(); });
    wire({ui.cmdTabReset}, [this] { resetPage(); });
    wire({ui.cmdTabClearEmptyFields}, [this] { clearEmptyFieldsOfPage(); });
    wire({ui.cmdAboutRunwright}, [this] { about(); });
    wire({ui.cmdSetup}, [this] { setup(); });
    // Both Show Details controls have flipped their own mark when they report the click.
    for (QAction* action : {ui.cmdShowDetails, ui.cmdToolShowDetails})
        connect(action, &QAction::triggered, this, &TfrmMain::setDetailsShown);
    // View Log After Compile and Close Program On 'Run' are the workspace's; the menu shows them.
    connect(ui.cmdViewLogAfterCompile, &QAction::toggled, this,
            [this](bool ticked) { m_ws.ViewLogAfterCompile = ticked; });
    connect(ui.cmdCloseProgramOnRun, &QAction::toggled, this,
            [this](bool ticked) { m_ws.CloseProgramOnRun = ticked; });
}

void TfrmMain::formCreate() {
    // Numbers in specifications, presets and command lines use "." on every locale.
    QLocale::setDefault(QLocale::c());
    m_ws.Version = runwrightVersion();
    m_ws.RecentCount = DefaultRecentCount;
    m_ws.FirstShowDone = false;
    m_specifications->find();
    const FileLocations files = m_platform.system.fileLocations();
    m_settings->read(SettingsPath(files));
    // A second window started while the first runs would open exactly on top of it.
    m_instance = std::make_unique<InstanceSlot>(SettingsFolder(files));
    if (const int index = m_instance->index(); index > 0)
        move(CascadedPosition(pos(), frameGeometry().size(), m_platform.system.workArea(), index));
    fitToWorkArea();
}

void TfrmMain::formShow() {
    // Later shows (back from the tray) do nothing.
    if (m_ws.FirstShowDone)
        return;
    if (m_arguments.size() == 1) {
        // The way a preset opened from the desktop arrives.
        const QString& argument = m_arguments.constFirst();
        if (const QString problem = StartFileProblem(argument); problem.isEmpty())
            m_presets->openPreset(NormalizePath(argument), false);
        else
            m_platform.dialogs.error(problem);
    } else {
        // The most recent preset and, when that left no input file, the most recent input file.
        if (!m_ws.RecentPresets.isEmpty()) {
            const QString mostRecent = m_ws.RecentPresets.constFirst();
            m_presets->openPreset(mostRecent, false);
        }
        if (m_ws.InputPath.isEmpty() && !m_ws.RecentPresets.isEmpty() &&
            !m_ws.RecentFiles.isEmpty() && m_ws.HasGroups()) {
            const QString mostRecent = m_ws.RecentFiles.constFirst();
            m_inputFile->set(mostRecent);
        }
    }
    m_ws.Modified = false;
    m_ws.FirstShowDone = true;
}

// What a freshly loaded specification allows: preset and input-file commands on, every run
// command off until an input file is chosen; the input-file and details boxes empty.
void TfrmMain::resetCommands() {
    MainUi& ui = m_ui;
    ui.cmdNewPreset->setEnabled(true);
    ui.cmdImportPreset->setEnabled(true);
    ui.cmdSavePresetAs->setEnabled(true);
    ui.cmdToolNewPreset->setEnabled(true);
    ui.cmdToolSavePreset->setEnabled(true);
    ui.cmdBrowse->setEnabled(true);
    ui.cmdRecentFiles->menuAction()->setEnabled(true);
    ui.cmdOpenFile->setEnabled(true);
    ui.cmdAddFiles->setEnabled(true);
    ui.cmdClearEmptyFields->setEnabled(true);

    ui.cmdSavePreset->setEnabled(false);
    ui.chkRememberFile->setEnabled(false);
    runControls().setEnabled(false);
    m_inputFile->clear();
    ui.txtDetails->clear();
    // A queue of inputs outlives the specification: Run runs it with the new one.
    m_queue->inputsChanged();
}

void TfrmMain::inputFileChanged() {
    // The box is read-only: every text it gets is a path the program set (a dialog, a preset, a
    // recent file). Like every box, it shows the path's start, as a user reads it.
    m_ui.txtFile->setCursorPosition(0);
    const InputFileItems items = InputFileItemsFor(m_ws.InputPath);
    m_ui.cmdTrayCompile->setText(items.trayCompile);
    m_ui.cmdLaunchRWLVWith->setVisible(items.visible);
    m_ui.cmdTrayLaunchRWLVWith->setVisible(items.visible);
    if (!items.viewLog.isEmpty()) {
        m_ui.cmdLaunchRWLVWith->setText(items.viewLog);
        m_ui.cmdTrayLaunchRWLVWith->setText(items.viewLog);
    }
}

// Starts the log viewer beside the program with arguments, or says that it is missing.
void TfrmMain::startViewer(const QStringList& arguments) {
    const QString program = ViewerProgram(m_platform.system.fileLocations());
    if (!QFileInfo(program).isFile()) {
        m_platform.dialogs.error(program + QStringLiteral(" not found."));
        return;
    }
    m_platform.shell.startProgram(program, arguments);
}

void TfrmMain::sendToTray() {
    // A hidden window without an icon could never be brought back. The tray is asked now: it
    // may have come or gone since the program started.
    if (!m_systemTrayAvailable || !m_systemTrayAvailable()) {
        m_minimisedInstead = true;
        showMinimized();
        return;
    }
    showIcon();
    hide();
    m_trayIcon->show();
    m_trayWatch->start();
}

void TfrmMain::restoreFromTray() {
    m_trayWatch->stop();
    // Once Qt has minimised a window itself, the window system keeps showing it minimised each
    // time it is shown again. The hidden window gets a new one of its own, shown normal.
    if (m_minimisedInstead && isHidden()) {
        m_minimisedInstead = false;
        destroy();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_trayIcon->hide();
}

// Where the desktop has no tray now, Send To Tray says that it minimises.
void TfrmMain::showSendToTrayItem() {
    const bool trayAvailable = m_systemTrayAvailable && m_systemTrayAvailable();
    m_ui.cmdSendToTray->setText(trayAvailable ? QStringLiteral("Send To &Tray")
                                              : QStringLiteral("Minimise (No &Tray)"));
}

// Show Details on (tall window, details box whole) or off (cut off below the file row); the
// menu's check mark and the tool button follow.
void TfrmMain::setDetailsShown(bool shown) {
    m_ui.cmdShowDetails->setChecked(shown);
    m_ui.cmdToolShowDetails->setChecked(shown);
    updateWindowSize();
}

// The lower area (the details box, or the run panel in its place) shows with Show Details on, and
// also while the run panel shows: a run is never out of sight.
bool TfrmMain::lowerAreaShown() const {
    return m_ui.cmdShowDetails->isChecked() || (m_runs && !m_runs->panel()->isHidden()) ||
           queueShown();
}

bool TfrmMain::queueShown() const {
    return m_queue && !m_queue->panel()->isHidden();
}

// The window's least size is the usual one (no larger than the work area, where the client area
// then scrolls). With the lower area shown the user may make it larger, and it takes the size the
// user gave it; with the lower area cut off its height is fixed.
void TfrmMain::updateWindowSize() {
    const bool lower = lowerAreaShown();
    const int menu = menuBar()->sizeHint().height();
    const int clientHeight = DetailsClientHeight(lower) + (queueShown() ? QueueExtraHeight : 0);
    m_ui.client->setMinimumSize(ClientWidth, clientHeight);
    QSize least(ClientWidth, menu + clientHeight);
    const QRect area = m_platform.system.workArea();
    if (!area.isEmpty()) {
        const QMargins frame = frameMargins();
        least = least.boundedTo(area.size().shrunkBy(frame));
    }
    if (lower) {
        setMinimumSize(least);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setMinimumSize(least);
        setMaximumSize(QWIDGETSIZE_MAX, least.height());
    }
    if (isMaximized() || isFullScreen())
        return;
    const int width = isVisible() ? qMax(this->width(), least.width()) : m_clientSize.width();
    resize(width, lower ? qMax(least.height(),
                               menu + m_clientSize.height() + (queueShown() ? QueueExtraHeight : 0))
                        : least.height());
    // A hidden window lays its client out only when shown; the client takes its size now.
    if (!isVisible())
        m_ui.client->resize(m_clientSize.width(), lower ? m_clientSize.height() : clientHeight);
}

void TfrmMain::setClientSize(QSize size) {
    m_clientSize = QSize(size.width() > 0 ? qMax(size.width(), ClientWidth) : ClientWidth,
                         size.height() > 0 ? qMax(size.height(), ClientHeightWithDetails)
                                           : ClientHeightWithDetails);
    updateWindowSize();
}

// The whole window within the work area at any scale: a size kept from a larger screen, or a
// window larger than the screen at a large scale, starts on the screen.
void TfrmMain::fitToWorkArea() {
    // The least size leaves room for the frame, once the frame is known.
    updateWindowSize();
    const QMargins margins = frameMargins();
    const QRect frame = geometry().marginsAdded(margins);
    const QRect fitted = FittedWindow(frame, m_platform.system.workArea());
    if (fitted != frame)
        setGeometry(fitted.marginsRemoved(margins));
}

// The window system's frame around the window; before the window system has told it, a frame
// with a title bar of two lines of text is assumed, so that the title bar is never off screen.
QMargins TfrmMain::frameMargins() const {
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    if (frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    const int border = 4;
    return {border, 2 * fontMetrics().height() + border, border, border};
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The size the user gives the window with the lower area shown is the one it keeps; the
    // queue's room comes on top of it, and goes with the queue.
    if (isVisible() && lowerAreaShown() && !isMaximized() && !isFullScreen()) {
        const QSize client = m_ui.clientScroll->size();
        const int queueRoom = queueShown() ? QueueExtraHeight : 0;
        m_clientSize = QSize(qMax(client.width(), ClientWidth),
                             qMax(client.height() - queueRoom, ClientHeightWithDetails));
    }
}

void TfrmMain::setOpacity(double opacity) {
    setWindowOpacity(opacity);
    if (m_about)
        m_about->setWindowOpacity(opacity);
}

void TfrmMain::setTitle(const QString& title) {
    // The task bar shows the window's title, which names the program itself. The program sets no
    // application display name: Qt would append it to every other window's title, dialogs
    // included ("Error — Runwright").
    setWindowTitle(title);
}

void TfrmMain::onlineHelp() {
    const FileLocations files = m_platform.system.fileLocations();
    const QString setting = m_ws.OnlineHelp.isEmpty() ? DefaultOnlineHelp(files) : m_ws.OnlineHelp;
    m_platform.shell.openUrl(OnlineHelpUrl(setting, files.programFolder()));
}

// The group whose page is showing; pages are in the order of Groups.
GroupModel* TfrmMain::activeGroup() const {
    return m_ws.Group(m_ui.tabMain->currentIndex());
}

void TfrmMain::resetPage() {
    if (GroupModel* group = activeGroup()) {
        group->Reset();
        m_ws.Modified = true;
    }
}

void TfrmMain::clearEmptyFieldsOfPage() {
    if (GroupModel* group = activeGroup()) {
        if (group->ClearEmptyFields())
            m_ws.Modified = true;
    }
}

void TfrmMain::about() {
    // Made when first asked for: the window starts sooner.
    if (!m_about)
        m_about = new TfrmAbout(m_ws.Version, this);
    m_about->setWindowOpacity(windowOpacity());
    m_about->SetSpecification(m_ws.SpecName, m_ws.SpecProgram, m_ws.SpecAuthor);
    m_about->exec();
}

// Options > Setup: the Options dialog, filled from the workspace, shown modally.
void TfrmMain::setup() {
    m_options->Fill();
    m_options->exec();
}

// The program's icon on the window and in the tray. Drawing it takes a good part of the window's
// start, so it is set once the window is on the screen.
void TfrmMain::showIcon() {
    if (m_iconShown)
        return;
    m_iconShown = true;
    const QIcon icon(runwrightFacts().iconResource);
    setWindowIcon(icon);
    m_trayIcon->setIcon(icon);
}

bool TfrmMain::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !m_iconShown)
        QTimer::singleShot(0, this, &TfrmMain::showIcon);
    return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    formShow();
    // The window's frame is known once it is on the screen: the whole of it fits the work area.
    if (!m_placedOnScreen) {
        m_placedOnScreen = true;
        QTimer::singleShot(0, this, &TfrmMain::fitToWorkArea);
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Inputs come once a specification is loaded, as Add Files does.
    if (m_ui.cmdAddFiles->isEnabled() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty() || !m_ui.cmdAddFiles->isEnabled())
        return;
    event->acceptProposedAction();
    m_queue->addPaths(paths);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!m_runs->readyToClose() || !m_queue->readyToClose() || !m_settings->close()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, also when Exit comes from the tray menu while the
    // window is hidden: closing a hidden window would not end the event loop by itself.
    QCoreApplication::quit();
}

} // namespace rw

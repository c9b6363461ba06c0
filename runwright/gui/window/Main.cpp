#include "runwright/gui/window/Main.h"

#include "runwright/core/MainRules.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/core/script/Variables.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/gui/batch/BatchScript.h"
#include "runwright/gui/batch/InputFile.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/persistence/PresetIO.h"
#include "runwright/gui/persistence/RecentLists.h"
#include "runwright/gui/persistence/SettingsWindow.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/specification/Catalogue.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/specification/Startup.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/About.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QToolButton>

namespace rw {

namespace {

// The group whose page is showing; pages are in the order of Groups.
GroupModel* activeGroup(TfrmMain& main) {
    const int index = main.ui.tabMain->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= main.ws.Groups.size())
        return nullptr;
    return main.ws.Groups[static_cast<std::size_t>(index)].get();
}

// Starts the log viewer beside the program with arguments, or says that it is missing.
void startViewer(TfrmMain& main, const QStringList& arguments) {
    const QString program = ViewerProgram(main.platform().system.programFolder());
    if (!QFileInfo(program).isFile()) {
        main.dialogs().error(program + QStringLiteral(" not found."));
        return;
    }
    main.platform().shell.startProgram(program, arguments);
}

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

} // namespace

TfrmMain::TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Runwright"));
    setWindowIcon(QIcon(QStringLiteral(":/runwright/runwright.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui.build(this);
    // The program ends with this window's own close (closeEvent), never because its last visible
    // window went away: in the tray the window is hidden, and closing a message box or a file
    // dialog there must not end the program behind the user's back.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The window is exactly the menu bar and the client area; the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(282, 90);

    OnlineHelp = DefaultOnlineHelp(m_platform.system.programFolder());
    SystemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    TrayIcon = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon->setToolTip(QStringLiteral("Runwright"));
    // The menu opens on the right button only; other clicks on the icon do nothing.
    TrayIcon->setContextMenu(ui.mnuTray);
    frmAbout = new TfrmAbout(ws.Version, this);
    frmOptions = new TfrmOptions(*this);
    Runs = new RunController({ui.txtDetails, ui.cmdToolRun, TrayIcon, &m_platform.dialogs,
                              [this] { cmdTrayRestoreClick(); }},
                             this);

    ConnectBatchControls(*this);
    ConnectStageControls(*this);
    connectWindowCommands();
    ConnectPresetControls(*this);
    QCoreApplication::instance()->installEventFilter(
        new RunKeyOverTextBoxes(this, ui.cmdRunBatchFile));
    FormCreate();
}

TfrmMain::~TfrmMain() {
    FormDestroy();
    // Groups own widgets parented to this window: let them go while the window still exists.
    DestroyGroups(*this);
}

void TfrmMain::LoadSpecification(const QString& path) {
    rw::LoadSpecification(*this, path);
}

void TfrmMain::SetInputFile(const QString& path) {
    rw::SetInputFile(*this, path);
}

void TfrmMain::cmdBrowseClick() {
    rw::cmdBrowseClick(*this);
}

void TfrmMain::RecentFileClick(QAction* item) {
    rw::RecentFileClick(*this, item);
}

void TfrmMain::AddRecentFile(const QString& path) {
    rw::AddRecentFile(*this, path);
}

bool TfrmMain::WriteBatchScript(const QString& path) {
    return rw::WriteBatchScript(*this, path);
}

bool TfrmMain::WriteStageScript(const QString& path, int groupIndex) {
    return rw::WriteStageScript(*this, path, groupIndex);
}

void TfrmMain::cmdCompileClick() {
    rw::cmdCompileClick(*this);
}

void TfrmMain::cmdSaveBatchAsClick() {
    rw::cmdSaveBatchAsClick(*this);
}

void TfrmMain::RunStage(QAction* item) {
    rw::RunStage(*this, item);
}

void TfrmMain::lstStagesClick() {
    rw::lstStagesClick(*this);
}

void TfrmMain::cmdStagesClearClick() {
    rw::cmdStagesClearClick(*this);
}

void TfrmMain::setModified() {
    ws.Modified = true;
}

void TfrmMain::showDetails(const QString& text) {
    ui.txtDetails->setPlainText(text);
}

platform::Dialogs& TfrmMain::dialogs() {
    return m_platform.dialogs;
}

QWidget* TfrmMain::dialogOwner() {
    return this;
}

void TfrmMain::connectWindowCommands() {
    const auto wire = [this](std::initializer_list<QAction*> actions, void (TfrmMain::*handler)()) {
        for (QAction* action : actions)
            connect(action, &QAction::triggered, this, handler);
    };
    connect(ui.txtFile, &QLineEdit::textChanged, this, &TfrmMain::txtFileChange);
    wire({ui.cmdLaunchRWLV, ui.cmdTrayLaunchRWLV}, &TfrmMain::cmdLaunchRWLVClick);
    wire({ui.cmdLaunchRWLVWith, ui.cmdTrayLaunchRWLVWith}, &TfrmMain::cmdLaunchRWLVWithClick);
    wire({ui.cmdSendToTray}, &TfrmMain::cmdSendToTrayClick);
    wire({ui.cmdTrayRestore}, &TfrmMain::cmdTrayRestoreClick);
    wire({ui.cmdExit, ui.cmdTrayExit}, &TfrmMain::cmdExitClick);
    wire({ui.cmdClearEmptyFields}, &TfrmMain::cmdClearEmptyFieldsClick);
    wire({ui.cmdOnlineHelp}, &TfrmMain::cmdOnlineHelpClick);
    wire({ui.cmdTabReset}, &TfrmMain::cmdTabResetClick);
    wire({ui.cmdTabClearEmptyFields}, &TfrmMain::cmdTabClearEmptyFieldsClick);
    wire({ui.cmdAboutRunwright}, &TfrmMain::cmdAboutRunwrightClick);
    wire({ui.cmdSetup}, &TfrmMain::cmdSetupClick);
    // Both Show Details controls have flipped their own mark when they report the click.
    for (QAction* action : {ui.cmdShowDetails, ui.cmdToolShowDetails})
        connect(action, &QAction::triggered, this, &TfrmMain::SetDetailsShown);
    // View Log After Compile and Close Program On 'Run' only flip their own check mark.
}

void TfrmMain::txtFileChange() {
    const InputFileItems items = InputFileItemsFor(ui.txtFile->text());
    ui.cmdTrayCompile->setText(items.trayCompile);
    ui.cmdLaunchRWLVWith->setVisible(items.visible);
    ui.cmdTrayLaunchRWLVWith->setVisible(items.visible);
    if (!items.viewLog.isEmpty()) {
        ui.cmdLaunchRWLVWith->setText(items.viewLog);
        ui.cmdTrayLaunchRWLVWith->setText(items.viewLog);
    }
}

void TfrmMain::cmdLaunchRWLVClick() {
    startViewer(*this, {});
}

void TfrmMain::cmdLaunchRWLVWithClick() {
    // The path itself is the one argument: no shell splits it at blanks.
    startViewer(*this, {LogFileFor(ui.txtFile->text())});
}

void TfrmMain::cmdSendToTrayClick() {
    // A hidden window without an icon could never be brought back.
    if (!SystemTrayAvailable || !SystemTrayAvailable()) {
        showMinimized();
        return;
    }
    hide();
    TrayIcon->show();
}

void TfrmMain::cmdTrayRestoreClick() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    TrayIcon->hide();
}

void TfrmMain::cmdExitClick() {
    close();
}

void TfrmMain::cmdClearEmptyFieldsClick() {
    for (const auto& group : ws.Groups) {
        if (group->ClearEmptyFields())
            ws.Modified = true;
    }
}

void TfrmMain::cmdShowDetailsClick() {
    SetDetailsShown(!ui.cmdShowDetails->isChecked());
}

void TfrmMain::SetDetailsShown(bool shown) {
    ui.cmdShowDetails->setChecked(shown);
    ui.cmdToolShowDetails->setChecked(shown);
    ui.client->setFixedSize(ClientWidth, DetailsClientHeight(shown));
    layout()->activate();
}

void TfrmMain::cmdOnlineHelpClick() {
    const QString folder = m_platform.system.programFolder();
    const QString setting = OnlineHelp.isEmpty() ? DefaultOnlineHelp(folder) : OnlineHelp;
    m_platform.shell.openUrl(OnlineHelpUrl(setting, folder));
}

void TfrmMain::cmdTabResetClick() {
    if (GroupModel* group = activeGroup(*this)) {
        group->Reset();
        ws.Modified = true;
    }
}

void TfrmMain::cmdTabClearEmptyFieldsClick() {
    if (GroupModel* group = activeGroup(*this)) {
        if (group->ClearEmptyFields())
            ws.Modified = true;
    }
}

void TfrmMain::cmdAboutRunwrightClick() {
    frmAbout->setWindowOpacity(windowOpacity());
    frmAbout->SetSpecification(ws.SpecName, ws.SpecProgram, ws.SpecAuthor);
    frmAbout->exec();
}

void TfrmMain::cmdSetupClick() {
    frmOptions->Fill();
    frmOptions->exec();
}

bool TfrmMain::AskSaveChanges() {
    return rw::AskSaveChanges(*this);
}

void TfrmMain::SetTitle(const QString& title) {
    // The task bar shows the window's title, which names the program itself. The program sets no
    // application display name: Qt would append it to every other window's title, dialogs
    // included ("Error — Runwright").
    setWindowTitle(title);
}

void TfrmMain::cmdNewPresetClick() {
    rw::cmdNewPresetClick(*this);
}

void TfrmMain::cmdOpenPresetClick() {
    rw::cmdOpenPresetClick(*this);
}

void TfrmMain::cmdImportPresetClick() {
    rw::cmdImportPresetClick(*this);
}

void TfrmMain::cmdSavePresetClick() {
    rw::cmdSavePresetClick(*this);
}

void TfrmMain::cmdSavePresetAsClick() {
    rw::cmdSavePresetAsClick(*this);
}

void TfrmMain::chkRememberFileClick() {
    rw::chkRememberFileClick(*this);
}

bool TfrmMain::OpenPreset(const QString& path, bool importMode) {
    return rw::OpenPreset(*this, path, importMode);
}

bool TfrmMain::WritePreset(const QString& path) {
    return rw::WritePreset(*this, path);
}

bool TfrmMain::ReadPreset(const QString& path, bool importMode) {
    return rw::ReadPreset(*this, path, importMode);
}

void TfrmMain::RebuildPresetsMenu() {
    rw::RebuildPresetsMenu(*this);
}

void TfrmMain::PresetsMenuClick(QAction* item) {
    rw::PresetsMenuClick(*this, item);
}

void TfrmMain::RecentPresetClick(QAction* item) {
    rw::RecentPresetClick(*this, item);
}

void TfrmMain::AddRecentPreset(const QString& path) {
    rw::AddRecentPreset(*this, path);
}

void TfrmMain::TrimRecentLists() {
    rw::TrimRecentLists(*this);
}

void TfrmMain::ReadSettings(const QString& path) {
    rw::ReadSettings(*this, path);
}

bool TfrmMain::WriteSettings(const QString& path, QString* error) {
    return rw::WriteSettings(*this, path, error);
}

void TfrmMain::FormCreate() {
    rw::FormCreate(*this);
}

void TfrmMain::FormShow() {
    rw::FormShow(*this);
}

void TfrmMain::FormDestroy() {
    rw::FormDestroy(*this);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!Runs->readyToClose() || !rw::FormClose(*this)) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, also when Exit comes from the tray menu while the
    // window is hidden: closing a hidden window would not end the event loop by itself.
    QCoreApplication::quit();
}

} // namespace rw

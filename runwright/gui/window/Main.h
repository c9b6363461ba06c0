#pragma once

#include "platform/Platform.h"
#include "runwright/core/settings/Instances.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/fields/GroupHost.h"
#include "runwright/gui/window/MainUi.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QSystemTrayIcon;

namespace rw {

class RunController;
class TfrmAbout;
class TRWGroup;
class TfrmOptions;

// The main window: it owns the workspace and every control, and wires the controls to the
// operations of the subsystems.
class TfrmMain final : public QMainWindow, public GroupHost {
    Q_OBJECT

public:
    TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    Workspace ws;
    MainUi ui;
    // One page per group of ws.Groups, in the same order.
    std::vector<std::unique_ptr<TRWGroup>> Pages;

    platform::Platform& platform() { return m_platform; }
    const platform::Platform& platform() const { return m_platform; }
    const QStringList& arguments() const { return m_arguments; }

    // Reads a specification into the workspace and builds its pages.
    void LoadSpecification(const QString& path);

    // Input file, batch script and stages (runwright/batch).
    void SetInputFile(const QString& path);
    void cmdBrowseClick();
    void RecentFileClick(QAction* item);
    void AddRecentFile(const QString& path);
    bool WriteBatchScript(const QString& path);
    bool WriteStageScript(const QString& path, int groupIndex);
    void cmdCompileClick();
    void cmdSaveBatchAsClick();
    void RunStage(QAction* item);
    void lstStagesClick();
    void cmdStagesClearClick();

    // The window's own commands.
    void txtFileChange();
    void cmdLaunchRWLVClick();
    void cmdLaunchRWLVWithClick();
    void cmdSendToTrayClick();
    void cmdTrayRestoreClick();
    void cmdExitClick();
    void cmdClearEmptyFieldsClick();
    void cmdShowDetailsClick();
    void cmdOnlineHelpClick();
    void cmdTabResetClick();
    void cmdTabClearEmptyFieldsClick();
    void cmdAboutRunwrightClick();
    // Options > Setup: the Options dialog, filled from the workspace, shown modally.
    void cmdSetupClick();

    // Show Details on (tall window, details box whole) or off (cut off below the file row); the
    // menu's check mark and the tool button follow.
    void SetDetailsShown(bool shown);
    bool HasGroups() const { return ws.HasGroups(); }
    // The one save-changes question; true when the caller may go on.
    bool AskSaveChanges();
    // The window's title, which is also what the desktop shows for the program.
    void SetTitle(const QString& title);

    // Presets, the settings file and start-up (runwright/persistence, runwright/specification).
    void cmdNewPresetClick();
    void cmdOpenPresetClick();
    void cmdImportPresetClick();
    void cmdSavePresetClick();
    void cmdSavePresetAsClick();
    void chkRememberFileClick();
    bool OpenPreset(const QString& path, bool importMode);
    bool WritePreset(const QString& path);
    bool ReadPreset(const QString& path, bool importMode);
    void RebuildPresetsMenu();
    void PresetsMenuClick(QAction* item);
    void RecentPresetClick(QAction* item);
    void AddRecentPreset(const QString& path);
    void TrimRecentLists();
    void ReadSettings(const QString& path);
    bool WriteSettings(const QString& path, QString* error = nullptr);
    void FormCreate();
    void FormShow();
    void FormDestroy();
    // A settings file that cannot be written is reported at the first close request only.
    bool SettingsWriteFailureShown = false;
    // The shared lists as this window last read or wrote them in the settings file.
    SharedLists SharedListsRead;
    // This window's number among those running from the program folder.
    std::unique_ptr<InstanceSlot> Instance;

    // Where Online Help goes: a web address or a local file; by default the page installed
    // beside the program.
    QString OnlineHelp;
    // Whether the desktop has a notification area now; replaceable so that tests can have one.
    std::function<bool()> SystemTrayAvailable;
    QSystemTrayIcon* TrayIcon = nullptr; // owned by the window
    TfrmAbout* frmAbout = nullptr;       // owned by the window
    TfrmOptions* frmOptions = nullptr;   // owned by the window
    // The one run shown in the window's run panel; owned by the window.
    RunController* Runs = nullptr;
    // False sends every run to the shell as a detached script, as Close Program On 'Run' does;
    // for tests that look at the written script rather than at its run.
    bool RunInWindow = true;
    // Options of a run, kept in the settings file: the script under sh -e; the script detached
    // in a terminal window instead of the run panel.
    bool StopAtFirstFailure = false;
    bool RunInTerminal = false;

    // GroupHost
    void setModified() override;
    void showDetails(const QString& text) override;
    platform::Dialogs& dialogs() override;
    QWidget* dialogOwner() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectWindowCommands();

    platform::Platform m_platform;
    QStringList m_arguments;
};

} // namespace rw

#pragma once

#include "platform/Platform.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/fields/GroupHost.h"
#include "runwright/gui/window/MainUi.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSystemTrayIcon;
class QTimer;

namespace rw {

class InputFileBox;
class InstanceSlot;
class LinksMenu;
class PresetCommands;
class QueueCommands;
class RecentMenus;
class RunCommands;
class RunController;
struct RunControls;
class SpecificationLoader;
class SpecificationMenu;
class SpecificationReload;
class SpecificationWatch;
class StageList;
class TfrmAbout;
class TfrmOptions;
class TRWGroup;
class WindowSettings;

// The main window: it owns the workspace, every control and the commands over them, and wires
// the controls to the commands.
class TfrmMain final : public QMainWindow, private GroupHost {
    Q_OBJECT

public:
    TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // What the window holds, for reading.
    const Workspace& workspace() const { return m_ws; }
    // The pages of the loaded specification, one per group in the order of the groups.
    const std::vector<std::unique_ptr<TRWGroup>>& pages() const;

    // Reads the specification at path and shows its pages, every option unticked.
    void LoadSpecification(const QString& path);
    // Opens the preset at path (importMode: into the loaded specification, as a new preset).
    // False, after telling the user, when nothing was opened.
    bool OpenPreset(const QString& path, bool importMode = false);
    // Makes path the input file, as choosing it in the file dialog does.
    void SetInputFile(const QString& path);

    // Whether the desktop has a notification area now; replaceable so that tests can have one.
    void setSystemTrayAvailable(std::function<bool()> available);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // GroupHost
    void setModified() override;
    void showDetails(const QString& text) override;
    platform::Dialogs& dialogs() override;
    QWidget* dialogOwner() override;

    void connectCommands();
    void formCreate();
    void formShow();
    void resetCommands();
    void inputFileChanged();
    void startViewer(const QStringList& arguments);
    void sendToTray();
    void restoreFromTray();
    void showSendToTrayItem();
    void setDetailsShown(bool shown);
    bool lowerAreaShown() const;
    bool queueShown() const;
    void updateWindowSize();
    void setClientSize(QSize size);
    void fitToWorkArea();
    QMargins frameMargins() const;
    void setOpacity(double opacity);
    void setTitle(const QString& title);
    void showIcon();
    void about();
    void setup();
    void resetPage();
    void clearEmptyFieldsOfPage();
    void onlineHelp();
    GroupModel* activeGroup() const;
    RunControls runControls() const;

    platform::Platform m_platform;
    QStringList m_arguments;
    Workspace m_ws;
    MainUi m_ui;
    std::function<bool()> m_systemTrayAvailable;
    QSystemTrayIcon* m_trayIcon = nullptr; // owned by the window
    TfrmAbout* m_about = nullptr;          // owned by the window; made when first shown
    bool m_iconShown = false;
    // While the window is in the tray: asks whether the tray is still there.
    QTimer* m_trayWatch = nullptr; // owned by the window
    // The window was minimised by the program itself (Send To Tray without a tray).
    bool m_minimisedInstead = false;
    // The client area's size while the details box (or the run panel) shows, as the user left it.
    QSize m_clientSize;
    bool m_placedOnScreen = false;
    RunController* m_runs = nullptr;  // owned by the window
    QueueCommands* m_queue = nullptr; // owned by the window
    // This window's number among those running from the program folder.
    std::unique_ptr<InstanceSlot> m_instance;

    std::unique_ptr<StageList> m_stages;
    std::unique_ptr<RecentMenus> m_recent;
    std::unique_ptr<InputFileBox> m_inputFile;
    std::unique_ptr<RunCommands> m_runCommands;
    std::unique_ptr<LinksMenu> m_links;
    std::unique_ptr<SpecificationLoader> m_loader;
    std::unique_ptr<SpecificationMenu> m_specifications;
    SpecificationWatch* m_specWatch = nullptr; // owned by the window
    SpecificationReload* m_reload = nullptr;   // owned by the window
    std::unique_ptr<PresetCommands> m_presets;
    std::unique_ptr<WindowSettings> m_settings;
    TfrmOptions* m_options = nullptr; // owned by the window
};

} // namespace rw

#pragma once

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>

class QListWidgetItem;

namespace rw {
class RunPanel;
class TfrmOptions;
class TRWGroup;
class TRWField;
} // namespace rw

namespace rw::test {

// The window's controls as a user meets them, found by their object names. A name the window
// does not have ends the test.
QWidget* findControl(const QWidget& window, const char* name, const QMetaObject& type);
template <typename Control> Control* control(const QWidget& window, const char* name) {
    return static_cast<Control*>(findControl(window, name, Control::staticMetaObject));
}
QAction* action(const QWidget& window, const char* name);
QMenu* menu(const QWidget& window, const char* name);
QActionGroup* actionGroup(const QWidget& window, const char* name);
// The Options dialog, the run panel and the tray icon the window owns.
TfrmOptions& optionsDialog(const QWidget& window);
RunPanel& runPanel(const QWidget& window);
QSystemTrayIcon& trayIcon(const QWidget& window);

// The captions of a menu's items, separators as "-".
QStringList captionsOf(const QMenu* menu);

// A main window on the platform fakes. Its program folder is "prog" inside a temporary folder;
// the window itself is made by create(), so that a test can lay out the files it starts with.
struct MainHarness {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::FakeSystem system;
    std::unique_ptr<TfrmMain> main;
    // Runs the window started in its run panel since it was made.
    int panelRuns = 0;

    MainHarness();
    virtual ~MainHarness();
    MainHarness(const MainHarness&) = delete;
    MainHarness& operator=(const MainHarness&) = delete;

    // Makes the window, as a start of the program does; a window made before goes first.
    TfrmMain& create(const QStringList& arguments = {});

    QString prog() const { return system.folder; }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // The settings file in the program folder.
    QString configFile() const { return prog() + QStringLiteral("/Config/config.ini"); }

    const Workspace& ws() const { return main->workspace(); }
    template <typename Control> Control* control(const char* name) const {
        return test::control<Control>(*main, name);
    }
    QAction* action(const char* name) const { return test::action(*main, name); }
    QMenu* menu(const char* name) const { return test::menu(*main, name); }
    QActionGroup* actionGroup(const char* name) const { return test::actionGroup(*main, name); }

    // The nth group of that name, or null.
    TRWGroup* group(const QString& name, int nth = 0) const;
    // The nth field of a group with that caption, or null.
    TRWField* field(const QString& groupName, const QString& caption, int nth = 0) const;
    // Ticks a field and sets its value the way a preset entry does.
    bool setField(const QString& groupName, const QString& caption, const QString& value = {});
    QListWidgetItem* stageRow(const QString& name) const;
    // Ticks a stage as a click on its row does.
    bool tickStage(const QString& name);

    // File > Save Preset As, answered with path; true when the preset was written under that
    // name without a message, and the workspace is then unmodified.
    bool saveAs(const QString& path);
    // Starts the window again on a settings file with the recent count and these lists. Each
    // listed file is made first when missing, since a start drops entries whose files are gone.
    TfrmMain& restart(int recentCount, const QStringList& presets = {},
                      const QStringList& recentFiles = {}, const QStringList& recentPresets = {});
    // Options > Setup with the two run options as given, and OK.
    void setRunOptions(bool stopAtFirstFailure, bool inTerminal);
    // A change of the user's: the first field of the pages ticked or unticked.
    void modify();
    // Waits until the run in the panel has ended: its exit status, or -1 when it goes on.
    int waitForPanelRun() const;
};

} // namespace rw::test

#pragma once

#include "platform/Platform.h"
#include "runwright/core/script/WorkspaceScript.h"

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace rw {

class RunController;
struct Workspace;

struct RunCommandControls {
    QMenu* runStages = nullptr; // the tool-bar Run button's drop-down
    QMenu* trayRun = nullptr;   // the tray's Run submenu
};

// What a run needs of the window it leaves: the save-changes question and the close itself.
struct RunWindowCalls {
    std::function<bool()> askSaveChanges;
    std::function<void()> close;
};

// Writing the run script, and running it: in the window's run panel, in a terminal window, or
// detached when the program closes on Run.
class RunCommands {
public:
    RunCommands(Workspace& ws, const RunCommandControls& controls, platform::Platform platform,
                RunController& runs, QWidget* dialogOwner, RunWindowCalls window);

    // What a script written now takes besides the workspace: the program folder and the clock.
    ScriptSettings currentSettings() const;
    // The run script beside the program.
    QString scriptPath() const;

    // Checks the ticked stages' tools, assembles and writes the whole script. False, after
    // telling the user, when nothing was written.
    bool writeBatchScript(const QString& path);
    // The same for the stage at groupIndex alone, ticked or not.
    bool writeStageScript(const QString& path, int groupIndex);

    // The common end of Run (stageIndex -1) and of a single-stage run: nothing without an
    // input file, and "... not found." in a box (the details box back in the panel's place) when
    // no file is at its path; write the run script and start it where the core's launch plan
    // says: in the window's run panel (one run at a time), in a terminal, or detached, after
    // which the window closes when Close Program On 'Run' is ticked.
    void run(int stageIndex);
    // Runs the stage whose group index the item carries, ticked or not.
    void runStage(const QAction* item);
    // Compile > Save Batch As.
    void saveBatchAs();

    // One run-stage item for the stage group at index in Groups, in the tool-bar Run button's
    // drop-down and in the tray's Run submenu. The item's data is the index.
    void addStageItems(const QString& name, int index);
    void clearStageItems();

private:
    bool writeScriptFile(const QString& path, const QStringList& lines);

    Workspace& m_ws;
    RunCommandControls m_controls;
    platform::Platform m_platform;
    RunController& m_runs;
    QWidget* m_dialogOwner;
    RunWindowCalls m_window;
};

} // namespace rw

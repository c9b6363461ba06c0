#pragma once

#include "runwright/core/script/InputFile.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace rw {

namespace platform {
class Dialogs;
}
struct Workspace;

// The six run controls, enabled or disabled together.
struct RunControls {
    QPushButton* compile = nullptr;
    QAction* runBatchFile = nullptr;
    QToolButton* toolRun = nullptr;
    QAction* trayCompile = nullptr;
    QMenu* trayRun = nullptr;
    QAction* saveBatchAs = nullptr;

    void setEnabled(bool enabled) const;
};

struct InputFileControls {
    QLineEdit* file = nullptr;
    QCheckBox* rememberFile = nullptr;
    RunControls run;
};

// The input file: the box that shows the workspace's, and the ways to choose it.
class InputFileBox {
public:
    // chosen hears of every input file taken, for the recent files.
    InputFileBox(Workspace& ws, const InputFileControls& controls, platform::Dialogs& dialogs,
                 QWidget* dialogOwner, std::function<void(const QString&)> chosen);

    // Makes path the input file: the edit box, the run controls, the workspace's parts, Modified
    // when Remember File is ticked, and the head of the recent files. Does not test that the
    // file exists. A name that cannot be carried exactly is refused with a message, and nothing
    // changes.
    void set(const QString& path);
    // The workspace's input file has just been set (as opening a preset does): the box, the run
    // controls, Modified and the recent files follow it, as after set.
    void taken();
    // No input file: the box shows none; the workspace keeps the parts of the last one.
    void clear();

    // Lets the user pick the input file, starting in the folder of the most recent one.
    void browse();

private:
    Workspace& m_ws;
    InputFileControls m_controls;
    platform::Dialogs& m_dialogs;
    QWidget* m_dialogOwner;
    std::function<void(const QString&)> m_chosen;
};

} // namespace rw

/*
 * Ties the input-file edit box and the run controls to the workspace. set hands the path to the
 * workspace-level SetInputFile and, once it is accepted, taken copies the workspace's InputPath
 * back into the controls and reports it through the chosen callback. browse feeds set from the
 * open dialog, and clear empties only the path and the box.
 */
#include "runwright/gui/batch/InputFileBox.h"

#include "platform/Dialogs.h"
#include "runwright/core/specification/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace rw {

// All six pointers must be set before this is called; the tray's run submenu is switched through
// its menu action.
void RunControls::setEnabled(bool enabled) const {
    compile->setEnabled(enabled);
    runBatchFile->setEnabled(enabled);
    toolRun->setEnabled(enabled);
    trayCompile->setEnabled(enabled);
    trayRun->menuAction()->setEnabled(enabled);
    saveBatchAs->setEnabled(enabled);
}

InputFileBox::InputFileBox(Workspace& ws, const InputFileControls& controls,
                           platform::Dialogs& dialogs, QWidget* dialogOwner,
                           std::function<void(const QString&)> chosen)
    : m_ws(ws)
    , m_controls(controls)
    , m_dialogs(dialogs)
    , m_dialogOwner(dialogOwner)
    , m_chosen(std::move(chosen)) {
}

void InputFileBox::set(const QString& path) {
    QString refusal;
    if (!SetInputFile(m_ws, path, &refusal)) {
        m_dialogs.error(refusal);
        return;
    }
    taken();
}

void InputFileBox::taken() {
    // The box shows the path as the workspace stored it, not the text that was passed to set.
    m_controls.file->setText(m_ws.InputPath);
    m_controls.run.setEnabled(true);
    m_controls.rememberFile->setEnabled(true);
    if (m_ws.RememberFile)
        m_ws.Modified = true; // the preset records the input file
    // m_chosen is called unconditionally, so it must hold a callable.
    m_chosen(m_ws.InputPath);
}

void InputFileBox::clear() {
    // The run controls are not disabled here.
    m_ws.InputPath.clear();
    m_controls.file->clear();
}

void InputFileBox::browse() {
    platform::FileDialogOptions options;
    options.filter = m_ws.InputFileFilter;
    if (!m_ws.RecentFiles.isEmpty())
        options.initialFolder = QFileInfo(m_ws.RecentFiles.constFirst()).absolutePath();
    const QString chosen = m_dialogs.openFile(m_dialogOwner, options);
    // An empty result means the dialog was cancelled, and nothing changes.
    if (!chosen.isEmpty())
        set(chosen);
}

} // namespace rw

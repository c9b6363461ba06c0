#include "rwlv/gui/DocumentCommands.h"

#include "common/Paths.h"
#include "rwlv/core/StatusText.h"
#include "rwlv/gui/EditCommands.h"
#include "rwlv/gui/FindCommands.h"
#include "rwlv/gui/FollowCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/ReplaceDialog.h"
#include "rwlv/gui/SettingsCommands.h"
#include "rwlv/gui/Viewer.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QTimer>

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

} // namespace

TDocumentCommands::TDocumentCommands(TViewer& viewer)
    : m_viewer(viewer) {
    setTitle(kUntitled);
    m_pathMessageTimer = new QTimer(&viewer.window);
    m_pathMessageTimer->setSingleShot(true);
    m_pathMessageTimer->setInterval(5000);
    QObject::connect(m_pathMessageTimer, &QTimer::timeout, &viewer.window,
                     [this] { m_viewer.ui.pnlPath->setText(m_path); });
    QObject::connect(viewer.ui.txtLog, &TLogEditor::wrapLimited, &viewer.window,
                     [this](int line, qsizetype bytes) {
                         showPathMessage(wrapLimitedText(line, bytes, TLogEditor::kWrapLimit));
                     });
}

void TDocumentCommands::setPath(const QString& path) {
    m_path = path;
    m_pathMessageTimer->stop();
    m_viewer.ui.pnlPath->setText(path);
}

void TDocumentCommands::showPathMessage(const QString& text) {
    m_viewer.ui.pnlPath->setText(text);
    m_pathMessageTimer->start();
}

void TDocumentCommands::setTitle(const QString& text) {
    m_viewer.window.setWindowTitle(text);
    // The task-bar text of the program: on X11 the window's icon name.
    m_viewer.window.setWindowIconText(text);
}

bool TDocumentCommands::askSaveChanges() {
    if (!m_modified)
        return true;
    const QString question = m_path.isEmpty() ? QStringLiteral("Save changes to untitled log file?")
                                              : QStringLiteral("Save changes to ") +
                                                    fileNamePart(m_path) + QStringLiteral("?");
    switch (m_viewer.platform.dialogs.confirm(question, rw::platform::Buttons::YesNoCancel)) {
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

void TDocumentCommands::newDocument() {
    if (!askSaveChanges())
        return;
    TMainUi& ui = m_viewer.ui;
    setTitle(kUntitled);
    ui.txtLog->newDocument();
    m_viewer.edits->setUndoItems(false);
    m_viewer.finds->session().startAt(0);
    setPath({});
    m_viewer.follow->stop();
    ui.cmdSave->setEnabled(false);
    m_viewer.edits->selectionChanged();
    m_modified = false;
    showLoadState();
}

rw::platform::FileDialogOptions TDocumentCommands::logFileOptions(const QString& title) const {
    rw::platform::FileDialogOptions options;
    options.title = title;
    options.filter = kLogFilter;
    options.defaultSuffix = QStringLiteral("log");
    // The folder of the newest recent file; otherwise where the dialog was left.
    const QStringList& recent = m_viewer.settings->recentFiles();
    if (!recent.isEmpty())
        options.initialFolder = folderPart(recent.constFirst());
    return options;
}

void TDocumentCommands::openChosen() {
    if (!askSaveChanges())
        return;
    const QString chosen = m_viewer.platform.dialogs.openFile(
        &m_viewer.window, logFileOptions(QStringLiteral("Open Log File")));
    if (chosen.isEmpty())
        return;
    open(chosen);
}

void TDocumentCommands::openRecent(const QString& path) {
    // Unsaved changes are not thrown away without the question every other way of replacing
    // the document asks.
    if (!askSaveChanges())
        return;
    open(path);
}

void TDocumentCommands::openDropped(const QString& path) {
    // Only once the drop is over: the question must not run inside the drag and drop.
    QTimer::singleShot(0, &m_viewer.window, [this, path] {
        if (!QFileInfo(path).isFile() || !askSaveChanges())
            return;
        open(rw::NormalizePath(path));
    });
}

bool TDocumentCommands::open(const QString& path) {
    TMainUi& ui = m_viewer.ui;
    // The first piece of the file is read before anything of the current document goes: a
    // failed read leaves the text, its path and the title as they were. The rest follows in
    // the background.
    QString error;
    // Stamped before the read: whatever arrives during it is looked at afterwards.
    const TDiskStamp stamp = diskStamp(path);
    {
        const QScopedValueRollback opening(m_opening, true);
        if (!ui.txtLog->beginLoad(path, &error)) {
            m_viewer.platform.dialogs.error(error);
            return false;
        }
    }
    m_viewer.follow->stop();
    m_loadStamp = stamp;
    setTitle(fileNamePart(path) + kTitleSuffix);
    m_viewer.edits->setUndoItems(false);
    m_viewer.finds->session().startAt(0);
    m_viewer.settings->addRecentFile(path);
    setPath(path);
    ui.cmdSave->setEnabled(true);
    m_viewer.edits->selectionChanged();
    m_modified = false;
    if (!ui.txtLog->isLoading())
        loadFinished(!ui.txtLog->isPartial(), {});
    showLoadState();
    return true;
}

void TDocumentCommands::loadFinished(bool whole, const QString& error) {
    // A load that ends inside open is followed up there, once the path is set.
    if (m_opening)
        return;
    if (whole)
        m_viewer.follow->watch(m_path, m_loadStamp);
    else if (!error.isEmpty())
        m_viewer.platform.dialogs.error(error);
    showLoadState();
    if (whole && m_viewer.ui.txtLog->problemsCounted())
        m_viewer.edits->showProblemCount();
}

void TDocumentCommands::showLoadState() {
    TMainUi& ui = m_viewer.ui;
    const bool loading = ui.txtLog->isLoading();
    const bool partial = ui.txtLog->isPartial();
    const bool whole = !loading && !partial;
    ui.cmdStopLoading->setEnabled(loading);
    // Nothing edits, replaces or saves a document that is not whole.
    for (QAction* action : {ui.cmdPaste, ui.cmdToolPaste, ui.cmdPopPaste, ui.cmdDateTime,
                            ui.cmdReplace, ui.cmdToolReplace, ui.cmdSaveAs, ui.cmdToolSave})
        action->setEnabled(whole);
    ui.cmdSave->setEnabled(whole && !m_path.isEmpty());
    m_viewer.edits->setUndoItems(whole && ui.txtLog->canUndo());
    m_viewer.edits->selectionChanged();
    if (!whole && ui.dlgReplace->isVisible())
        ui.dlgReplace->close();
    if (loading) {
        ui.pnlProblems->setText(loadingText(ui.txtLog->loadedBytes(), ui.txtLog->loadTotal()));
    } else if (partial) {
        setTitle(fileNamePart(m_path) + QStringLiteral(" (partial, read-only)") + kTitleSuffix);
        ui.pnlProblems->setText(partialText(ui.txtLog->loadedBytes(), ui.txtLog->loadTotal()));
    } else {
        m_viewer.edits->showProblemCount();
        return;
    }
    m_viewer.edits->layoutStatusPanels();
}

bool TDocumentCommands::saveDocument() {
    if (m_path.isEmpty())
        return saveDocumentAs();
    return save(m_path);
}

bool TDocumentCommands::saveDocumentAs() {
    const QString chosen = m_viewer.platform.dialogs.saveFile(
        &m_viewer.window, logFileOptions(QStringLiteral("Save Log File As")));
    if (chosen.isEmpty())
        return false;
    if (!save(chosen))
        return false;
    m_viewer.settings->addRecentFile(chosen);
    m_viewer.ui.cmdSave->setEnabled(true);
    return true;
}

bool TDocumentCommands::save(const QString& path) {
    TLogEditor* editor = m_viewer.ui.txtLog;
    // Only a whole document is ever written: a partial one would cut the file short.
    if (editor->isLoading() || editor->isPartial())
        return false;
    if (!m_viewer.follow->confirmOverwrite(path))
        return false;
    setTitle(fileNamePart(path) + kTitleSuffix);
    QString error;
    if (!editor->saveFile(path, &error)) {
        m_viewer.platform.dialogs.error(error);
        return false;
    }
    setPath(path);
    m_viewer.follow->watch(path, diskStamp(path));
    m_modified = false;
    return true;
}

} // namespace rwlv

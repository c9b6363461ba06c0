#include "rwlv/gui/FollowCommands.h"

#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/EditCommands.h"
#include "rwlv/gui/FindCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QScopedValueRollback>

namespace rwlv {

namespace {

QString fileNamePart(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

TFollowCommands::TFollowCommands(TViewer& viewer)
    : m_viewer(viewer) {
    m_watch = new TLogWatch(&viewer.window);
    QObject::connect(m_watch, &TLogWatch::changed, &viewer.window, [this] { checkDisk(); });
}

void TFollowCommands::watch(const QString& path, const TDiskStamp& stamp) {
    const TLogEditor* editor = m_viewer.ui.txtLog;
    m_watch->watch(path, editor->fileSize(), editor->fileHead(TLogWatch::kSampleSize),
                   editor->fileTail(TLogWatch::kSampleSize), editor->format().utf8, stamp);
    m_policy.forget();
}

void TFollowCommands::stop() {
    m_watch->stop();
}

void TFollowCommands::setFollowLogSetting(std::optional<bool> setting) {
    m_followLogSetting = setting;
    m_viewer.ui.cmdFollowLog->setChecked(setting.value_or(true));
}

void TFollowCommands::followLogSwitched() {
    const bool on = m_viewer.ui.cmdFollowLog->isChecked();
    m_followLogSetting = on;
    // Turned on again: catch up with what was appended meanwhile.
    if (on)
        checkDisk();
}

bool TFollowCommands::confirmOverwrite(const QString& path) {
    // A save must never write old text over what a tool wrote to the file in the meantime.
    if (m_watch->path().isEmpty() ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(m_watch->path()).absoluteFilePath() ||
        !m_watch->changedOnDisk())
        return true;
    return m_viewer.platform.dialogs.confirm(
               fileNamePart(path) + QStringLiteral(" has changed on disk. Overwrite it?"),
               rw::platform::Buttons::YesNo) == rw::platform::Answer::Yes;
}

void TFollowCommands::checkDisk() {
    // Not while a question or dialog is open (the next report or poll comes back), and not
    // twice at once.
    if (m_checkingDisk || QApplication::activeModalWidget())
        return;
    const QScopedValueRollback busy(m_checkingDisk, true);
    const QString path = m_watch->path();
    switch (m_policy.decide(m_watch->check(), path, m_viewer.ui.cmdFollowLog->isChecked(),
                            m_viewer.documents->modified())) {
    case TDiskAction::Ignore:
        return;
    case TDiskAction::Append:
        appendFromDisk();
        return;
    case TDiskAction::TellGrown:
        // The user is told why the log no longer follows the file.
        m_viewer.documents->showPathMessage(
            fileNamePart(path) +
            QStringLiteral(" has grown on disk; new lines are not shown while the "
                           "text has unsaved changes."));
        return;
    case TDiskAction::AskReload:
        if (m_viewer.platform.dialogs.confirm(
                fileNamePart(path) +
                    QStringLiteral(" has changed on disk. Reload it and lose your changes?"),
                rw::platform::Buttons::YesNo) != rw::platform::Answer::Yes) {
            m_policy.refused();
            return;
        }
        break;
    case TDiskAction::Reload:
        break;
    }
    reloadFromDisk();
}

void TFollowCommands::appendFromDisk() {
    QString error;
    const auto appended = m_watch->readAppended(&error);
    if (!appended)
        return; // the next report tries again
    TLogEditor* editor = m_viewer.ui.txtLog;
    // With the caret on the last line the view follows the end, as tail -f does; otherwise it
    // stays where the user is reading.
    const bool tailing = editor->lineAt(editor->caretPosition()) >= editor->lineCountTotal() - 1;
    if (appended->leavesUtf8)
        editor->leaveUtf8();
    editor->appendFileBytes(appended->bytes);
    if (tailing)
        editor->goToEnd();
}

void TFollowCommands::reloadFromDisk() {
    TLogEditor* editor = m_viewer.ui.txtLog;
    const QString path = m_watch->path();
    const int caretLine = editor->lineAt(editor->caretPosition());
    const bool tailing = caretLine >= editor->lineCountTotal() - 1;
    const int top = editor->firstVisibleLine();
    const TDiskStamp stamp = diskStamp(path);
    QString error;
    if (!editor->loadFile(path, &error))
        return; // gone again: the next report tries again
    watch(path, stamp);
    m_viewer.edits->setUndoItems(false);
    m_viewer.finds->session().startAt(0);
    if (tailing) {
        editor->goToEnd();
    } else {
        editor->placeCaretAtLine(caretLine);
        editor->setFirstVisibleLine(top);
    }
    m_viewer.edits->selectionChanged();
    m_viewer.documents->setModified(false);
    m_viewer.documents->showPathMessage(QStringLiteral("Reloaded: the file changed on disk."));
}

} // namespace rwlv

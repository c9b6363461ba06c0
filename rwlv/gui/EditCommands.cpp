#include "rwlv/gui/EditCommands.h"

#include "common/DateTimeText.h"
#include "rwlv/core/StatusText.h"
#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

namespace rwlv {

TEditCommands::TEditCommands(TViewer& viewer)
    : m_viewer(viewer) {
}

void TEditCommands::textChanged() {
    setUndoItems(m_viewer.ui.txtLog->canUndo());
    m_viewer.documents->setModified(true);
    showCaretPosition();
}

void TEditCommands::selectionChanged() {
    const TMainUi& ui = m_viewer.ui;
    const bool selected = ui.txtLog->hasSelectedText();
    for (QAction* action : {ui.cmdCut, ui.cmdCopy, ui.cmdDelete, ui.cmdToolCut, ui.cmdToolCopy,
                            ui.cmdPopCut, ui.cmdPopCopy, ui.cmdPopDelete})
        action->setEnabled(selected);
    if (ui.txtLog->isReadOnly()) {
        for (QAction* action :
             {ui.cmdCut, ui.cmdDelete, ui.cmdToolCut, ui.cmdPopCut, ui.cmdPopDelete})
            action->setEnabled(false);
    }
    showCaretPosition();
}

void TEditCommands::setUndoItems(bool enabled) {
    for (QAction* action : {m_viewer.ui.cmdUndo, m_viewer.ui.cmdToolUndo, m_viewer.ui.cmdPopUndo})
        action->setEnabled(enabled);
}

void TEditCommands::showCaretPosition() {
    const TMainUi& ui = m_viewer.ui;
    const qsizetype start = ui.txtLog->selectionStartPosition();
    const QString text = caretText(ui.txtLog->lineAt(start), ui.txtLog->columnAt(start));
    ui.pnlCaret->setText(text);
    // The panel starts at its usual width and grows, never shrinks, when a long line or a big
    // log needs more: cut, "Ln 100, Col" would be read as a position of its own. Measuring lays
    // the text out, which costs more than a search: a text that differs from the one measured
    // last only in its digits needs no more room (a user interface's digits are all as wide).
    QString shape = text;
    for (QChar& c : shape) {
        if (c.isDigit())
            c = u'0';
    }
    if (shape == m_measuredShape)
        return;
    m_measuredShape = shape;
    const int needed = ui.pnlCaret->sizeHint().width();
    if (needed > ui.pnlCaret->width()) {
        ui.pnlCaret->setFixedWidth(needed);
        layoutStatusPanels();
    }
}

void TEditCommands::showProblemCount() {
    const TMainUi& ui = m_viewer.ui;
    if (ui.txtLog->isLoading() || ui.txtLog->isPartial())
        return; // the load's state stays on show
    // An empty document has nothing to count and keeps the status bar as it always was.
    ui.pnlProblems->setText(ui.txtLog->length() == 0 ? QString()
                                                     : problemCountText(ui.txtLog->errorCount(),
                                                                        ui.txtLog->warningCount()));
    layoutStatusPanels();
}

void TEditCommands::layoutStatusPanels() {
    const TMainUi& ui = m_viewer.ui;
    const QString count = ui.pnlProblems->text();
    const int countWidth =
        count.isEmpty() ? 0 : ui.pnlProblems->fontMetrics().horizontalAdvance(count);
    const int slack = 40; // the status bar's margins, spacing and size grip
    ui.pnlPath->setFixedWidth(
        pathPanelWidth(ui.statMain->width(), ui.pnlCaret->width(), countWidth, slack));
}

void TEditCommands::undo() {
    m_viewer.ui.txtLog->undo();
    setUndoItems(m_viewer.ui.txtLog->canUndo());
}

void TEditCommands::cut() {
    m_viewer.ui.txtLog->cut();
}

void TEditCommands::copy() {
    m_viewer.ui.txtLog->copy();
}

void TEditCommands::paste() {
    m_viewer.ui.txtLog->paste();
}

void TEditCommands::deleteSelection() {
    // As if the user pressed Delete: the editor removes the selection when it gets the key.
    QCoreApplication::postEvent(m_viewer.ui.txtLog,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
}

void TEditCommands::selectAll() {
    if (m_viewer.ui.txtLog->length() > 0)
        m_viewer.ui.txtLog->selectAll();
}

void TEditCommands::insertDateTime() {
    m_viewer.ui.txtLog->replaceSelectedText(
        rw::dateTimeText(QDateTime::currentDateTime(), QLocale::system()));
}

void TEditCommands::goToProblem(bool forward) {
    TLogEditor* editor = m_viewer.ui.txtLog;
    const int line = editor->problemLine(editor->lineAt(editor->caretPosition()), forward);
    if (line < 0) {
        QApplication::beep();
        return;
    }
    editor->placeCaretAtLine(line);
}

} // namespace rwlv

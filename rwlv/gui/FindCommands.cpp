/*
 * Turns the find and replace dialogs' buttons, Find Next and Go To into work on the log editor,
 * with the search session holding the run of searches. Each search reads the dialog's text and
 * options and passes them to the session with the selection's start and the wrap setting. A match
 * becomes the selection. Otherwise the dialog either shows the session's problem or closes, and
 * the selection is hidden. showFind and showReplace restart the session at the selection before a
 * run begins. Each replacement tells the session where its text went, so the run goes on after it.
 */
#include "rwlv/gui/FindCommands.h"

#include "common/KeyValue.h"
#include "rwlv/gui/EditCommands.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/ReplaceDialog.h"
#include "rwlv/gui/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace rwlv {

TFindCommands::TFindCommands(TViewer& viewer)
    : m_viewer(viewer) {
}

void TFindCommands::showFind() {
    TLogEditor* editor = m_viewer.ui.txtLog;
    // The selection stays shown while a dialog has the focus; it is hidden again only after a
    // search that finds nothing.
    editor->setHideSelection(false);
    // The run of searches begins at the selection's start, so the first Find Next can find the
    // text that is selected now.
    m_session.startAt(editor->selectionStartPosition());
    m_viewer.ui.dlgFind->present(editor->selectedText());
}

void TFindCommands::showReplace() {
    TLogEditor* editor = m_viewer.ui.txtLog;
    editor->setHideSelection(false);
    m_session.startAt(editor->selectionStartPosition());
    m_viewer.ui.dlgReplace->present(editor->selectedText());
}

void TFindCommands::dialogClosed() {
    m_viewer.ui.txtLog->setHideSelection(false);
}

bool TFindCommands::search(bool replaceDialog, bool showMessage) {
    const TMainUi& ui = m_viewer.ui;
    TSearchDialog* dialog = replaceDialog ? static_cast<TSearchDialog*>(ui.dlgReplace)
                                          : static_cast<TSearchDialog*>(ui.dlgFind);
    const QString text = dialog->findText();
    TSearchOptions options;
    options.wholeWord = dialog->wholeWord();
    options.matchCase = dialog->matchCase();
    options.regularExpression = dialog->regularExpression();
    // Only the find dialog has a direction and a wrap setting; searches from the replace dialog
    // always go down and never wrap.
    const TSearchDirection direction =
        !replaceDialog && ui.dlgFind->searchesUp() ? TSearchDirection::Up : TSearchDirection::Down;
    TLogEditor* editor = ui.txtLog;
    const std::optional<qsizetype> selectionStart =
        editor->hasSelectedText() ? std::optional(editor->selectionStartPosition()) : std::nullopt;
    const bool wrap = !replaceDialog && ui.dlgFind->wrapsAround();
    if (const auto match =
            m_session.search(*editor, text, options, direction, selectionStart, wrap)) {
        editor->selectRange(match->position, match->length, true);
        return true;
    }
    // A pattern that does not compile, or a search that was stopped, searched nothing: the
    // dialog says why and stays open for the pattern to be mended.
    if (!m_session.problem().isEmpty()) {
        dialog->showProblem(m_session.problem());
        return false;
    }
    if (showMessage)
        m_viewer.platform.dialogs.information(u'"' + text + QStringLiteral("\" not found."));
    // Only the dialog the search came from is closed, and only if it is showing.
    QDialog* shown = replaceDialog ? static_cast<QDialog*>(ui.dlgReplace) : ui.dlgFind;
    if (shown->isVisible())
        shown->close();
    editor->setHideSelection(true);
    return false;
}

void TFindCommands::replaceSelection() {
    TLogEditor* editor = m_viewer.ui.txtLog;
    // The start is read before the replacement, because the selection changes once the text is
    // replaced.
    const qsizetype start = editor->selectionStartPosition();
    const TReplaceDialog* dialog = m_viewer.ui.dlgReplace;
    qsizetype length = 0;
    // With a regular expression, the new text is worked out from the selected match with the
    // pattern and options and written as bytes; otherwise the dialog's replace text goes in as it
    // is.
    if (dialog->regularExpression()) {
        TSearchOptions options;
        options.wholeWord = dialog->wholeWord();
        options.matchCase = dialog->matchCase();
        options.regularExpression = true;
        length = editor->replaceSelectionWithBytes(
            editor->replacementForSelection(dialog->findText(), dialog->replaceText(), options));
    } else {
        length = editor->replaceSelectionWith(dialog->replaceText());
    }
    // The session learns where the new text begins and how long it is, so the next search goes on
    // after it.
    m_session.replaced(start, length);
}

void TFindCommands::findFromFindDialog() {
    search(false, true);
    // Find Next becomes available only once the find dialog has searched.
    m_viewer.ui.cmdFindNext->setEnabled(true);
}

void TFindCommands::findNext() {
    search(false, true);
}

void TFindCommands::findFromReplaceDialog() {
    search(true, true);
}

void TFindCommands::replace(bool all) {
    const TMainUi& ui = m_viewer.ui;
    TLogEditor* editor = ui.txtLog;
    if (!all) {
        if (editor->hasSelectedText())
            replaceSelection();
        return;
    }
    // The whole text is processed from its start, wherever the caret is, in one undo step. A
    // big log takes a moment: the wait cursor and the status bar say so meanwhile.
    const QString shown = ui.pnlProblems->text();
    ui.pnlProblems->setText(QStringLiteral("Replacing..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui.pnlProblems->repaint();
    TSearchOptions options;
    options.wholeWord = ui.dlgReplace->wholeWord();
    options.matchCase = ui.dlgReplace->matchCase();
    options.regularExpression = ui.dlgReplace->regularExpression();
    QString problem;
    const qsizetype replaced =
        options.regularExpression
            ? editor->replaceAllMatching(ui.dlgReplace->findText(), ui.dlgReplace->replaceText(),
                                         options, problem)
            : editor->replaceAll(ui.dlgReplace->findText(), ui.dlgReplace->replaceText(), options);
    QApplication::restoreOverrideCursor();
    ui.pnlProblems->setText(shown);
    if (!problem.isEmpty()) {
        ui.dlgReplace->showProblem(problem);
        return;
    }
    // The run ends with one more search, quietly, as every failed search ends it.
    m_session.replacedAll(replaced, editor->selectionEndPosition(), editor->length());
    search(true, false);
    // The text counts as edited only when something was replaced; the selection's commands are
    // updated either way, since the closing search moves or hides the selection.
    if (replaced > 0) {
        m_viewer.edits->textChanged();
        editor->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    }
    m_viewer.edits->selectionChanged();
}

void TFindCommands::goToPlace(TPlace place) {
    TLogEditor* editor = m_viewer.ui.txtLog;
    // place.line counts from 1, so a line that is not read yet makes this call wait, once, for the
    // load to end; the retried call checks again.
    if (editor->isLoading() && place.line >= editor->lineCountTotal()) {
        QObject::connect(
            editor, &TLogEditor::loadFinished, editor, [this, place] { goToPlace(place); },
            Qt::SingleShotConnection);
        return;
    }
    // Both values convert from counting from 1 to counting from 0.
    editor->placeCaretAt(place.line - 1, place.column - 1);
    editor->setFocus(Qt::OtherFocusReason);
}

void TFindCommands::goTo() {
    TLogEditor* editor = m_viewer.ui.txtLog;
    // The current line, counted from 1, is what the question proposes.
    const int current = editor->lineAt(editor->selectionStartPosition()) + 1;
    const auto answer = m_viewer.platform.dialogs.inputText(
        &m_viewer.window, QStringLiteral("Go To"), QStringLiteral("Enter a line number."),
        QString::number(current));
    // Cancel gives back the proposed answer, and so does anything that is not a number.
    qint64 line = current;
    // For example, " 42 " trims to 42 and puts the caret at line index 41, while "abc" keeps the
    // current line.
    if (answer) {
        if (const auto number = rw::parseInteger(answer->trimmed()))
            line = *number;
    }
    // Numbers outside the text go to its first or last line.
    editor->placeCaretAtLine(int(std::clamp<qint64>(line - 1, 0, editor->lineCountTotal())));
}

} // namespace rwlv

// Find, Find Next, Replace, Replace All and Go To in the window, with their dialogs.

#include "ViewerFixture.h"
#include "platform/qt/QtDialogs.h"
#include "rwlv/gui/About.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace rwlv;
using namespace rwlv::testing;
using rw::platform::Answer;
using rw::platform::FakeDialogs;

namespace {

class TestFindReplace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // aaaa and aa: repeated Find Next selects 0, 1 and 2, the fourth search says not found.
    void findOverlapping() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("aaaa"));
        // Selecting 0..2 makes "aa" the selection, and Find takes that as its search text, as the
        // next check confirms.
        v.select(0, 2);
        actionOf(*v, "cmdFind")->trigger();
        QCOMPARE(v.findDialog()->findText(), QStringLiteral("aa"));
        QVERIFY(v.findDialog()->isVisible());
        // While the dialog is open, the match it selects has to stay visible in the editor.
        QVERIFY(!editorOf(*v)->hideSelection());
        // The matches overlap: after 0..2 the next search finds 1..3, so it goes on one character
        // past the start of the match, not past its end; 2..4 is the last one that fits in four
        // characters.
        for (qsizetype expected : {0, 1, 2}) {
            child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
            QCOMPARE(v.selStart(), expected);
            QCOMPARE(v.selEnd(), expected + 2);
        }
        // After three matches Find Next is still on, because nothing has failed yet.
        QVERIFY(actionOf(*v, "cmdFindNext")->isEnabled());
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        // The fourth search fails: exactly one information message, the dialog closes and the
        // selection is hidden again.
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"aa\" not found.")});
        QVERIFY(!v.findDialog()->isVisible());
        QVERIFY(editorOf(*v)->hideSelection());
        // A position of -1 after the failure is what lets the next F3 restart at 0 instead of
        // going on from 2.
        QCOMPARE(v->finds().session().position(), -1);
        // The search text and options stay; F3 starts again from the beginning.
        QCOMPARE(v.findDialog()->findText(), QStringLiteral("aa"));
        QVERIFY(actionOf(*v, "cmdFindNext")->isEnabled());
        actionOf(*v, "cmdFindNext")->trigger();
        QCOMPARE(v.selStart(), 0);
        // Still one message: the restarted search found a match and reported nothing.
        QCOMPARE(v.dialogs.texts(Kind::Information).size(), 1);
    }

    void findStartsAtTheSelectionNotTheCaret() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("err x err y err"));
        // The selection 6..9 is the middle "err"; the search starts at its start, so that same
        // match is the first one found.
        v.select(6, 9);
        actionOf(*v, "cmdFind")->trigger();
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        QCOMPARE(v.selStart(), 6);
        // Clicking elsewhere does not move the search start.
        v.select(0, 0);
        // The session still remembers the match at 6, so it goes on to the last "err" at 12 and
        // ignores the caret at 0.
        actionOf(*v, "cmdFindNext")->trigger();
        QCOMPARE(v.selStart(), 12);
    }

    void findOptions() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("Errors ERR err"));
        actionOf(*v, "cmdFind")->trigger();
        child<QLineEdit>(v.findDialog(), "txtFindWhat")->setText(QStringLiteral("err"));
        child<QCheckBox>(v.findDialog(), "chkWholeWord")->setChecked(true);
        child<QCheckBox>(v.findDialog(), "chkMatchCase")->setChecked(true);
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        // "Errors" at 0 fails Whole word and "ERR" at 7 fails Match case, which leaves only "err"
        // at 11.
        QCOMPARE(v.selStart(), 11);
        // Down is the direction when none was chosen.
        QVERIFY(child<QRadioButton>(v.findDialog(), "optDown")->isChecked());
    }

    void findWithNothingSelectedEmptiesTheText() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("abc old"));
        v.select(4, 7);
        actionOf(*v, "cmdFind")->trigger();
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        QCOMPARE(v.selStart(), 4);
        // An empty selection at 1 gives Find no text to take, so the search text is cleared
        // instead of keeping "old".
        v.select(1, 1);
        actionOf(*v, "cmdFind")->trigger();
        QVERIFY(v.findDialog()->findText().isEmpty());
        // With an empty search text, Find Next in the dialog is off.
        QVERIFY(!child<QPushButton>(v.findDialog(), "cmdFindNext")->isEnabled());
        v.findDialog()->close();
        // F3 with an empty search text finds nothing and says so.
        actionOf(*v, "cmdFindNext")->trigger();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"\" not found.")});
    }

    void closingTheFindDialogShowsTheSelection() {
        Viewer v;
        actionOf(*v, "cmdFind")->trigger();
        // Hiding is set while the dialog is open, so the Cancel click is what has to turn it off.
        editorOf(*v)->setHideSelection(true);
        child<QPushButton>(v.findDialog(), "cmdCancel")->click();
        QVERIFY(!v.findDialog()->isVisible());
        QVERIFY(!editorOf(*v)->hideSelection());
    }

    // Each opening of Find or Replace puts the focus in "Find what" with its text selected,
    // wherever the focus was when the dialog closed: what the user types replaces the text.
    void searchDialogOpensAtFindWhat_data() {
        QTest::addColumn<bool>("replace");
        // Each row runs the same checks on one of the two search dialogs.
        QTest::newRow("Find") << false;
        QTest::newRow("Replace") << true;
    }

    void searchDialogOpensAtFindWhat() {
        QFETCH(bool, replace);
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        editorOf(*v)->setText(QStringLiteral("one two"));
        QAction* open = replace ? actionOf(*v, "cmdReplace") : actionOf(*v, "cmdFind");
        TSearchDialog* dialog =
            replace ? static_cast<TSearchDialog*>(v.replaceDialog()) : v.findDialog();
        auto* const matchCase = child<QCheckBox>(dialog, "chkMatchCase");
        auto* const findWhat = child<QLineEdit>(dialog, "txtFindWhat");
        open->trigger();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The focus is left on Match case when the dialog closes, so the second opening has to
        // bring it back to "Find what" on its own.
        matchCase->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), matchCase);
        dialog->close();

        // The selection 4..7 is "two", which becomes the search text on the next opening.
        v.select(4, 7);
        open->trigger();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), findWhat);
        QCOMPARE(dialog->findText(), QStringLiteral("two"));
        QCOMPARE(findWhat->selectedText(), QStringLiteral("two"));
        // Typing replaces the selected "two"; without the selection the text would read "twoone".
        QTest::keyClicks(findWhat, QStringLiteral("one"));
        QCOMPARE(dialog->findText(), QStringLiteral("one"));
    }

    // Typed as a user types it: the text to find, Tab, the replacement, then Replace All.
    void replaceDialogTabsToReplaceWith() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        editorOf(*v)->setText(QStringLiteral("banana"));
        actionOf(*v, "cmdReplace")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(v.replaceDialog()));
        QTRY_COMPARE(QApplication::focusWidget(),
                     child<QLineEdit>(v.replaceDialog(), "txtFindWhat"));
        // The key clicks go to whatever has the focus, so they only reach "Find what" if the
        // dialog put the focus there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 child<QLineEdit>(v.replaceDialog(), "txtReplaceWith"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("aa"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        // Each "a" in "banana" becomes "aa": b+aa+n+aa+n+aa gives "baanaanaa".
        QCOMPARE(v.text(), QStringLiteral("baanaanaa"));

        // On from there: the options, then the buttons.
        const QList<QWidget*> chain = {child<QCheckBox>(v.replaceDialog(), "chkWholeWord"),
                                       child<QCheckBox>(v.replaceDialog(), "chkMatchCase"),
                                       child<QCheckBox>(v.replaceDialog(), "chkRegularExpression"),
                                       child<QPushButton>(v.replaceDialog(), "cmdFindNext"),
                                       child<QPushButton>(v.replaceDialog(), "cmdReplace"),
                                       child<QPushButton>(v.replaceDialog(), "cmdReplaceAll"),
                                       child<QPushButton>(v.replaceDialog(), "cmdCancel")};
        // Replace All closed the dialog, so it is opened again before the Tab order is walked.
        actionOf(*v, "cmdReplace")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(v.replaceDialog()));
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setFocus();
        // Each Tab must land on the next widget in the list, from "Replace with" through to
        // Cancel.
        for (QWidget* next : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // a by aa in aXa: the search resumes after each inserted text and so ends.
    void replaceAllGrowing() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("aXa"));
        // Clearing the modified flag means the isModified check below can only come from the
        // Replace All.
        v->documents().setModified(false);
        v.select(2, 2); // the caret does not matter: Replace All starts at the beginning
        actionOf(*v, "cmdReplace")->trigger();
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("a"));
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setText(QStringLiteral("aa"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        // Two replacements, not endless ones: the inserted "aa" is never searched again, so "aXa"
        // becomes "aaXaa".
        QCOMPARE(v.text(), QStringLiteral("aaXaa"));
        // A Replace All that finds matches reports nothing.
        QVERIFY(v.dialogs.messages.isEmpty());
        QVERIFY(!v.replaceDialog()->isVisible());
        QVERIFY(v->isModified());
        QVERIFY(actionOf(*v, "cmdUndo")->isEnabled());
        // The last inserted text stays selected.
        QCOMPARE(v.selStart(), 3);
        QCOMPARE(v.selEnd(), 5);
        // One undo step takes the whole run back.
        actionOf(*v, "cmdUndo")->trigger();
        QCOMPARE(v.text(), QStringLiteral("aXa"));
    }

    // Undo takes a whole Replace All back in one step, between the edits made before and after.
    void replaceAllIsOneUndoStep() {
        Viewer v;
        QVERIFY(v->documents().open(
            v.file(QStringLiteral("r.log"), "ERROR one\nERROR two\r\nok\rERROR three")));
        const QString before = v.text();
        v.select(0, 0);
        v.type(QStringLiteral("1"));
        actionOf(*v, "cmdReplace")->trigger();
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("ERROR"));
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setText(QStringLiteral("E"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        // Every "ERROR" becomes "E" and the typed "1" stays in front.
        QCOMPARE(v.text(), QStringLiteral("1E one\nE two\r\nok\rE three"));
        v.type(QStringLiteral("2"));
        actionOf(*v, "cmdUndo")->trigger();
        // The first undo takes back only the typed "2".
        QCOMPARE(v.text(), QStringLiteral("1E one\nE two\r\nok\rE three"));
        actionOf(*v, "cmdUndo")->trigger();
        // The second undo restores all three "ERROR"s at once and keeps the "1" typed before the
        // Replace All.
        QCOMPARE(v.text(), u'1' + before);
        QVERIFY(actionOf(*v, "cmdUndo")->isEnabled());
        actionOf(*v, "cmdUndo")->trigger();
        QCOMPARE(v.text(), before);
        // The third undo removes the "1", and after that there is nothing left to undo.
        QVERIFY(!actionOf(*v, "cmdUndo")->isEnabled());
        // Ctrl+Z in the editor is the same command.
        v->show();
        // Ctrl+Z only reaches the editor once the window is active.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.window.get()));
        actionOf(*v, "cmdReplace")->trigger();
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("t"));
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setText(QStringLiteral("T"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        // Only "two" and "three" have a lowercase t; "ERROR" has none, so two replacements are
        // made.
        QCOMPARE(v.text(), QStringLiteral("ERROR one\nERROR Two\r\nok\rERROR Three"));
        // One Ctrl+Z takes back both replacements.
        QTest::keyClick(editorOf(*v), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(v.text(), before);
    }

    // Wrap around, when ticked, goes on from the start instead of saying "not found.".
    void findWrapsAroundOnRequest() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("aXa"));
        // The selection 2..3 is the last "a", which becomes the search text.
        v.select(2, 3);
        actionOf(*v, "cmdFind")->trigger();
        // Wrap around is off until it is ticked.
        QVERIFY(!child<QCheckBox>(v.findDialog(), "chkWrapAround")->isChecked());
        child<QCheckBox>(v.findDialog(), "chkWrapAround")->setChecked(true);
        // From the selected match at 2 the search wraps to 0, then 2 again, with no end; without
        // wrap the second click would report not found.
        for (qsizetype expected : {2, 0, 2, 0}) {
            child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
            QCOMPARE(v.selStart(), expected);
        }
        QVERIFY(v.dialogs.texts(Kind::Information).isEmpty());
        // A wrapping search never fails here, so the dialog stays open.
        QVERIFY(v.findDialog()->isVisible());
    }

    // A regular expression: Find selects its match; Replace and Replace All put the captures
    // in, Replace All in one undo step; a pattern that does not compile says why in the dialog,
    // which stays open, and changes nothing.
    void regularExpressions() {
        Viewer v;
        QVERIFY(v->documents().open(
            v.file(QStringLiteral("r.log"), "a.c:3: error: x\nb.c:12: warning: y\r\nok\n")));
        const QString before = v.text();
        actionOf(*v, "cmdFind")->trigger();
        child<QLineEdit>(v.findDialog(), "txtFindWhat")->setText(QStringLiteral(":(\\d+):"));
        child<QCheckBox>(v.findDialog(), "chkRegularExpression")->setChecked(true);
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        // ":3:" in "a.c:3:" covers 3..6; the capture group does not change what gets selected.
        QCOMPARE(v.selStart(), 3);
        QCOMPARE(v.selEnd(), 6);
        v.findDialog()->close();

        v.select(0, 0);
        actionOf(*v, "cmdReplace")->trigger();
        const auto findWhat = child<QLineEdit>(v.replaceDialog(), "txtFindWhat");
        const auto problem = child<QLabel>(v.replaceDialog(), "lblProblem");
        findWhat->setText(QStringLiteral("^(\\w+)\\.c:(\\d+)"));
        // \2@\1 puts the second capture, then "@", then the first: "a.c:3" becomes "3@a".
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setText(QStringLiteral("\\2@\\1"));
        child<QCheckBox>(v.replaceDialog(), "chkRegularExpression")->setChecked(true);
        child<QPushButton>(v.replaceDialog(), "cmdFindNext")->click();
        QCOMPARE(v.selStart(), 0);
        child<QPushButton>(v.replaceDialog(), "cmdReplace")->click();
        QCOMPARE(v.text(), QStringLiteral("3@a: error: x\nb.c:12: warning: y\r\nok\n"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        QCOMPARE(v.text(), QStringLiteral("3@a: error: x\n12@b: warning: y\r\nok\n"));
        actionOf(*v, "cmdUndo")->trigger();
        // The undo takes back only the Replace All; the single Replace before it remains.
        QCOMPARE(v.text(), QStringLiteral("3@a: error: x\nb.c:12: warning: y\r\nok\n"));

        // Replace All's run ended by closing the dialog: open it again.
        actionOf(*v, "cmdReplace")->trigger();
        // "(ok" has an unclosed parenthesis, yet the problem label stays hidden until a command
        // tries the pattern.
        findWhat->setText(QStringLiteral("(ok"));
        QVERIFY(problem->isHidden());
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        QVERIFY(problem->isVisibleTo(v.replaceDialog()));
        QVERIFY2(problem->text().contains(QStringLiteral("not valid")),
                 qPrintable(problem->text()));
        // Find Next with the broken pattern also leaves the dialog open and posts no message box.
        child<QPushButton>(v.replaceDialog(), "cmdFindNext")->click();
        QVERIFY(v.replaceDialog()->isVisible());
        QVERIFY(v.dialogs.texts(Kind::Information).isEmpty());
        QCOMPARE(v.text(), QStringLiteral("3@a: error: x\nb.c:12: warning: y\r\nok\n"));
        // This undo takes back the single Replace from before, which brings back the opened file's
        // text.
        actionOf(*v, "cmdUndo")->trigger();
        QCOMPARE(v.text(), before);
    }

    void replaceAllWithoutMatch() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("xyz"));
        // Starting unmodified shows that a Replace All with no match leaves the document
        // unmodified.
        v->documents().setModified(false);
        actionOf(*v, "cmdReplace")->trigger();
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("q"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        QVERIFY(v.dialogs.messages.isEmpty());
        // With no match, Replace All still closes the dialog and says nothing.
        QVERIFY(!v.replaceDialog()->isVisible());
        QCOMPARE(v.text(), QStringLiteral("xyz"));
        QVERIFY(!v->isModified());
    }

    void replaceAllCharactersBeyondAscii() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("\u00E9-\u00C9-e"));
        actionOf(*v, "cmdReplace")->trigger();
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("\u00E9"));
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setText(QStringLiteral("\u20AC"));
        child<QPushButton>(v.replaceDialog(), "cmdReplaceAll")->click();
        // Both é and É are replaced because case is ignored by default, also beyond ASCII; the
        // plain "e" is a different character and stays.
        QCOMPARE(v.text(), QStringLiteral("\u20AC-\u20AC-e"));
    }

    void replaceUsesTheSelectionAsItIs() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("hello world"));
        actionOf(*v, "cmdReplace")->trigger();
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("zzz"));
        child<QLineEdit>(v.replaceDialog(), "txtReplaceWith")->setText(QStringLiteral("there"));
        // Nothing selected: nothing changes.
        v.select(3, 3);
        v->documents().setModified(false);
        child<QPushButton>(v.replaceDialog(), "cmdReplace")->click();
        QCOMPARE(v.text(), QStringLiteral("hello world"));
        QVERIFY(!v->isModified());
        // A selection that is not the search text is replaced all the same, and selected.
        v.select(11, 6);
        child<QPushButton>(v.replaceDialog(), "cmdReplace")->click();
        QCOMPARE(v.text(), QStringLiteral("hello there"));
        QCOMPARE(v.selStart(), 6);
        QCOMPARE(v.selEnd(), 11);
        // The session now stands at 11, the end of the inserted "there".
        QCOMPARE(v->finds().session().position(), 11);
        QVERIFY(v.dialogs.messages.isEmpty());
        // No search follows: the next Find Next starts after the inserted text.
        child<QLineEdit>(v.replaceDialog(), "txtFindWhat")->setText(QStringLiteral("e"));
        // Down from 11 in an 11-character text leaves nothing to search, so "e" is not found.
        child<QPushButton>(v.replaceDialog(), "cmdFindNext")->click();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"e\" not found.")});
        QVERIFY(!actionOf(*v, "cmdFindNext")->isEnabled());
    }

    void goTo_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<qsizetype>("position");
        QTest::newRow("line 3") << std::optional<QString>(QStringLiteral("3")) << qsizetype(6);
        QTest::newRow("blanks around")
            << std::optional<QString>(QStringLiteral(" 4 ")) << qsizetype(9);
        QTest::newRow("not a number")
            << std::optional<QString>(QStringLiteral("xyz")) << qsizetype(3);
        QTest::newRow("cancel") << std::optional<QString>() << qsizetype(3);
        QTest::newRow("zero goes to the first line")
            << std::optional<QString>(QStringLiteral("0")) << qsizetype(0);
        // 99 is past the end and is held to the last line, which starts at 9.
        QTest::newRow("beyond goes to the last line")
            << std::optional<QString>(QStringLiteral("99")) << qsizetype(9);
        // The lowest int is held to the first line, just as 0 is.
        QTest::newRow("lowest number")
            << std::optional<QString>(QStringLiteral("-2147483648")) << qsizetype(0);
    }

    void goTo() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(qsizetype, position);
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("l1\nl2\nl3\nl4"));
        v.select(5, 4); // inside line 2, a selection made backwards
        // The queued answer is what the Go To input returns; an empty optional stands for Cancel.
        v.dialogs.inputs.push_back(answer);
        actionOf(*v, "cmdGoTo")->trigger();
        QCOMPARE(v.selStart(), position);
        QCOMPARE(v.selEnd(), position);
    }

    // A match found far down is selected at once and scrolled into view, also when the column
    // is far to the right.
    void foundMatchComesIntoView() {
        Viewer v;
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i)
            bytes += "line " + QByteArray::number(i) +
                     (i == 2500 ? QByteArray(400, ' ') + "needle" : "") + '\n';
        QVERIFY(v->documents().open(v.file(QStringLiteral("long.log"), bytes)));
        // The search only starts once loading has finished, so every line is in the document.
        QTRY_VERIFY(!editorOf(*v)->isLoading());
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        actionOf(*v, "cmdFind")->trigger();
        child<QLineEdit>(v.findDialog(), "txtFindWhat")->setText(QStringLiteral("needle"));
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        // The bytes are all ASCII, so the byte offset is also the character offset of the
        // selection.
        const qsizetype at = bytes.indexOf("needle");
        QCOMPARE(v.selStart(), at);
        QCOMPARE(v.selEnd(), at + 6);
        const auto onScreen = [&v] {
            const int first = editorOf(*v)->firstVisibleLine();
            const int lines =
                int(editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
            // The match line has to be within the visible lines, and an X offset above 0 shows the
            // view scrolled right.
            return first <= 2500 && 2500 < first + lines &&
                   editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0;
        };
        // The scrolling may happen after further events, so the check is retried.
        QTRY_VERIFY(onScreen());
    }

    // A match found is a plain selection of the match, whatever selection was there before, and
    // the window knows it: Cut and Copy are on, the caret panel shows where the match starts.
    void foundMatchIsTheWindowsSelection_data() {
        QTest::addColumn<bool>("rectangular");
        QTest::newRow("after an empty selection") << false;
        QTest::newRow("after a rectangular selection") << true;
    }
    void foundMatchIsTheWindowsSelection() {
        QFETCH(bool, rectangular);
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("alpha beta\ngamma beta\nbeta\n"));
        if (rectangular) {
            editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, 1ul);
            editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, 14ul);
            QVERIFY(editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
        } else {
            v.select(0, 0);
            // Copy is off before the search, so finding it on later shows that the match turned it
            // on.
            QVERIFY(!actionOf(*v, "cmdCopy")->isEnabled());
        }
        actionOf(*v, "cmdFind")->trigger();
        child<QLineEdit>(v.findDialog(), "txtFindWhat")->setText(QStringLiteral("beta"));
        // The session starts at 2, whatever the selection was.
        v->finds().session().startAt(2);
        for (const auto& [start, panel] :
             {std::pair{6, "Ln 1, Col 7"}, std::pair{17, "Ln 2, Col 7"},
              std::pair{22, "Ln 3, Col 1"}}) {
            child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
            QCOMPARE(v.selStart(), start);
            QCOMPARE(v.selEnd(), start + 4);
            QCOMPARE(editorOf(*v)->selectedText(), QStringLiteral("beta"));
            // The rectangle is gone: a single plain selection remains.
            QVERIFY(!editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
            QCOMPARE(editorOf(*v)->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), 1);
            QVERIFY(editorOf(*v)->hasSelectedText());
            QVERIFY(actionOf(*v, "cmdCopy")->isEnabled());
            QVERIFY(actionOf(*v, "cmdCut")->isEnabled());
            QCOMPARE(labelOf(*v, "pnlCaret")->text(), QString::fromLatin1(panel));
        }
    }

    // Find with the direction Up searches towards the start; F3 follows the dialog's direction.
    void findUp() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("err a err b ERR c"));
        // 17 is the end of the text, where an upward search starts.
        v.select(17, 17);
        actionOf(*v, "cmdFind")->trigger();
        child<QLineEdit>(v.findDialog(), "txtFindWhat")->setText(QStringLiteral("err"));
        child<QRadioButton>(v.findDialog(), "optUp")->setChecked(true);
        // Case is ignored, so "ERR" at 12 is found first, then 6 and 0.
        for (const qsizetype expected : {12, 6, 0}) {
            child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
            QCOMPARE(v.selStart(), expected);
            QCOMPARE(v.selEnd(), expected + 3);
        }
        child<QPushButton>(v.findDialog(), "cmdFindNext")->click();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"err\" not found.")});
        // After the failure F3 starts again from the end; with match case the capitals go.
        child<QCheckBox>(v.findDialog(), "chkMatchCase")->setChecked(true);
        // After the failure, F3 upward starts again from the end; with Match case on it skips
        // "ERR" at 12 and stops at 6.
        actionOf(*v, "cmdFindNext")->trigger();
        QCOMPARE(v.selStart(), 6);
        // Down again: on from the match, not back to it.
        child<QRadioButton>(v.findDialog(), "optDown")->setChecked(true);
        // Down goes on past the match at 6; the only later candidate is "ERR", which fails Match
        // case, so a second not-found message appears.
        actionOf(*v, "cmdFindNext")->trigger();
        QCOMPARE(v.dialogs.texts(Kind::Information).size(), 2);
    }
};

} // namespace

// QTEST_MAIN supplies main, which creates the application and runs each private slot, once for
// every row of its _data slot when it has one.
QTEST_MAIN(TestFindReplace)

#include "tst_find_replace.moc"

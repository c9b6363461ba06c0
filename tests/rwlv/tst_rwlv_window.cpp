// The window itself: editing commands and what they enable, the status bar's panels, the
// pop-up menu, the palette, problem lines, the tool bar's pictures, About and Online Help.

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

class TestRwlvWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchRunwright() {
        Viewer v;
        actionOf(*v, "cmdLaunchRW")->trigger();
        const QString program = v.path(QStringLiteral("Runwright"));
        QCOMPARE(v.errors(), QStringList{program + QStringLiteral(" not found.")});
        QVERIFY(v.shell.programs.isEmpty());
        writeBytes(program, "#!/bin/sh\n");
        actionOf(*v, "cmdLaunchRW")->trigger();
        QCOMPARE(v.shell.programs.size(), 1);
        QCOMPARE(v.shell.programs.constFirst().program, program);
        QVERIFY(v.shell.programs.constFirst().arguments.isEmpty());
    }

    void onlineHelpOpensTheInstalledPage() {
        Viewer v;
        actionOf(*v, "cmdOnlineHelp")->trigger();
        const QString page = v.path(QStringLiteral("help/rwlv.html"));
        QCOMPARE(v.errors(), QStringList{page + QStringLiteral(" not found.")});
        QVERIFY(QDir(v.folder.path()).mkdir(QStringLiteral("help")));
        writeBytes(page, "<html></html>");
        actionOf(*v, "cmdOnlineHelp")->trigger();
        QCOMPARE(v.shell.openedUrls, QList<QUrl>{QUrl::fromLocalFile(page)});
    }

    // The editor's colours follow the palette, whether it is dark from the start or turns dark
    // while the window is open (a new desktop theme), and after a change of font.
    void editorFollowsPalette_data() {
        QTest::addColumn<bool>("darkFirst");
        QTest::newRow("dark at start") << true;
        QTest::newRow("turned dark") << false;
    }

    void editorFollowsPalette() {
        QFETCH(bool, darkFirst);
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Window, QColor(45, 45, 45));
        dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
        dark.setColor(QPalette::Highlight, QColor(40, 80, 160));
        dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore{light};
        if (darkFirst)
            QApplication::setPalette(dark);
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("error: one\nwarning: two\nplain\n"));
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        if (!darkFirst)
            QApplication::setPalette(dark);
        editorOf(*v)->setFont(QFont(QStringLiteral("Courier New"), 11));

        const auto colour = [&v](int message, int item) {
            const long bgr = editorOf(*v)->SendScintilla(message, static_cast<unsigned long>(item));
            return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
        };
        using Sci = QsciScintillaBase;
        QTRY_COMPARE(colour(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT), QColor(30, 30, 30));
        QCOMPARE(colour(Sci::SCI_STYLEGETBACK, 0), QColor(30, 30, 30));
        QCOMPARE(colour(Sci::SCI_STYLEGETFORE, 0), QColor(230, 230, 230));
        QCOMPARE(colour(Sci::SCI_GETCARETFORE, 0), QColor(230, 230, 230));
        QCOMPARE(colour(Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER), QColor(45, 45, 45));

        // As drawn: the problem lines' tints stay dark enough for light text and keep their hue.
        const int lineHeight = int(editorOf(*v)->SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul));
        const auto shown = [&](int line) {
            const QImage image = editorOf(*v)->viewport()->grab().toImage();
            return image.pixelColor(image.width() - 4, line * lineHeight + lineHeight / 2);
        };
        QTRY_VERIFY2(shown(0).lightness() < 100 && shown(0).red() > shown(0).green() + 20,
                     qPrintable(shown(0).name()));
        QVERIFY2(shown(1).lightness() < 100 && shown(1).red() > shown(1).blue() + 20,
                 qPrintable(shown(1).name()));
        QCOMPARE(shown(2), QColor(30, 30, 30));
    }

    // The caret panel grows to its longest text and never cuts it.
    void caretPanelShowsItsWholeText() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        QByteArray text;
        for (int line = 0; line < 100; ++line)
            text += QByteArray(130, 'x') + "\n";
        editorOf(*v)->setText(QString::fromLatin1(text));
        const qsizetype lastLine = 99 * 131;
        v.select(lastLine + 120, lastLine + 120);
        QCOMPARE(labelOf(*v, "pnlCaret")->text(), QStringLiteral("Ln 100, Col 121"));
        QVERIFY2(labelOf(*v, "pnlCaret")->width() >= labelOf(*v, "pnlCaret")->sizeHint().width(),
                 qPrintable(QString::number(labelOf(*v, "pnlCaret")->width())));
        QVERIFY(labelOf(*v, "pnlCaret")->geometry().right() <= v->statusBar()->width());
        // Back at the start the panel keeps its width: it does not jump as the caret moves.
        const int wide = labelOf(*v, "pnlCaret")->width();
        v.select(0, 0);
        QCOMPARE(labelOf(*v, "pnlCaret")->width(), wide);
    }

    // View > Line Numbers: a margin that holds the last line's number and no digit more, as the
    // text grows; off again, no margin.
    void lineNumberMargin_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("widest");
        QTest::newRow("9") << 9 << QByteArray("9");
        QTest::newRow("10") << 10 << QByteArray("99");
        QTest::newRow("1,000,000") << 1000000 << QByteArray("9999999");
    }

    void lineNumberMargin() {
        QFETCH(int, lines);
        QFETCH(QByteArray, widest);
        using Sci = QsciScintillaBase;
        Viewer v;
        TLogEditor* editor = editorOf(*v);
        const auto width = [editor] {
            return editor->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0ul);
        };
        const auto textWidth = [editor](const QByteArray& text) {
            return editor->SendScintilla(Sci::SCI_TEXTWIDTH,
                                         static_cast<unsigned long>(Sci::STYLE_LINENUMBER),
                                         text.constData());
        };
        editor->setText(QString(lines - 2, u'\n'));
        QCOMPARE(width(), 0);
        actionOf(*v, "cmdLineNumbers")->trigger();
        editor->append(QStringLiteral("\nlast"));
        QCOMPARE(editor->lineCountTotal(), lines);
        QTRY_VERIFY(width() >= textWidth(widest));
        QVERIFY(width() < textWidth(widest + '9'));
        actionOf(*v, "cmdLineNumbers")->trigger();
        QCOMPARE(width(), 0);
    }

    void caretPanel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("anchor");
        QTest::addColumn<qsizetype>("caret");
        QTest::addColumn<QString>("panel");
        QTest::newRow("fifth character of the third line")
            << QStringLiteral("one\ntwo\nthree\n") << qsizetype(12) << qsizetype(12)
            << QStringLiteral("Ln 3, Col 5");
        QTest::newRow("backwards selection shows its start")
            << QStringLiteral("one\ntwo\nthree\n") << qsizetype(14) << qsizetype(9)
            << QStringLiteral("Ln 3, Col 2");
        QTest::newRow("characters, not bytes")
            << QStringLiteral("\u00E4\u00F6\u00FC\u20ACx") << qsizetype(9) << qsizetype(9)
            << QStringLiteral("Ln 1, Col 5");
        QTest::newRow("a tab is one character") << QStringLiteral("\t\tx") << qsizetype(2)
                                                << qsizetype(2) << QStringLiteral("Ln 1, Col 3");
        QTest::newRow("crlf lines") << QStringLiteral("a\r\nbc") << qsizetype(5) << qsizetype(5)
                                    << QStringLiteral("Ln 2, Col 3");
    }

    void caretPanel() {
        QFETCH(QString, text);
        QFETCH(qsizetype, anchor);
        QFETCH(qsizetype, caret);
        QFETCH(QString, panel);
        Viewer v;
        editorOf(*v)->setText(text);
        v.select(anchor, caret);
        QCOMPARE(labelOf(*v, "pnlCaret")->text(), panel);
    }

    void caretPanelInALatin1File() {
        Viewer v;
        QVERIFY(v->documents().open(
            v.file(QStringLiteral("l.log"), fixture(QStringLiteral("latin1.log")))));
        QVERIFY(!editorOf(*v)->format().utf8);
        // Line 2 is "Stra\xDF" "e \xB5s ...": one byte per character.
        const qsizetype lineStart = QByteArray("Fehler in Datei \xC4nderung.c\r\n").size();
        v.select(lineStart + 7, lineStart + 7);
        QCOMPARE(labelOf(*v, "pnlCaret")->text(), QStringLiteral("Ln 2, Col 8"));
        QCOMPARE(v.text().mid(int(lineStart), 6), QStringLiteral("Stra\u00DFe"));
    }

    void enablingRules() {
        Viewer v;
        const QList<QAction*> selectionItems{
            actionOf(*v, "cmdCut"),     actionOf(*v, "cmdCopy"),     actionOf(*v, "cmdDelete"),
            actionOf(*v, "cmdToolCut"), actionOf(*v, "cmdToolCopy"), actionOf(*v, "cmdPopCut"),
            actionOf(*v, "cmdPopCopy"), actionOf(*v, "cmdPopDelete")};
        const QList<QAction*> undoItems{actionOf(*v, "cmdUndo"), actionOf(*v, "cmdToolUndo"),
                                        actionOf(*v, "cmdPopUndo")};
        v.type(QStringLiteral("abcd"));
        QVERIFY(v->isModified());
        for (QAction* a : undoItems)
            QVERIFY(a->isEnabled());
        v.select(1, 3);
        for (QAction* a : selectionItems)
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        v.select(2, 2);
        for (QAction* a : selectionItems)
            QVERIFY(!a->isEnabled());
        // Delete goes through the editor's own key handling, after the handler has returned.
        v.select(1, 3);
        actionOf(*v, "cmdDelete")->trigger();
        QCOMPARE(v.text(), QStringLiteral("abcd"));
        QCoreApplication::sendPostedEvents(editorOf(*v));
        QCOMPARE(v.text(), QStringLiteral("ad"));
        // Undo until nothing is left to undo disables the three Undo items.
        while (editorOf(*v)->isUndoAvailable())
            actionOf(*v, "cmdPopUndo")->trigger();
        QVERIFY(v.text().isEmpty());
        for (QAction* a : undoItems)
            QVERIFY(!a->isEnabled());
    }

    void clipboardCommandsReportTheirChange() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("one two"));
        v->documents().setModified(false);
        v.select(3, 7);
        actionOf(*v, "cmdCut")->trigger();
        QCOMPARE(v.text(), QStringLiteral("one"));
        QVERIFY(v->isModified());
        QVERIFY(!actionOf(*v, "cmdCopy")->isEnabled());
        v.select(0, 0);
        actionOf(*v, "cmdToolPaste")->trigger();
        QCOMPARE(v.text(), QStringLiteral(" twoone"));
        QCOMPARE(labelOf(*v, "pnlCaret")->text(), QStringLiteral("Ln 1, Col 5"));
    }

    void popUpMenuOnTheEditor() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                editorOf(*v)->viewport()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(editorOf(*v)->viewport(), &event);
        QTRY_VERIFY(menuOf(*v, "mnuLog")->isVisible());
        menuOf(*v, "mnuLog")->close();
    }

    // Without an assistive technology the editor offers no text interface: the wrapper's one
    // counts characters from the start of the document at every caret move.
    void noCostlyAccessibilityWithoutAssistiveTechnology() {
        if (QAccessible::isActive())
            QSKIP("an assistive technology is active");
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(editorOf(*v));
        QVERIFY(iface);
        QVERIFY(!iface->textInterface());
    }

    void selectAllOnAnEmptyDocumentDoesNothing() {
        Viewer v;
        actionOf(*v, "cmdSelectAll")->trigger();
        QVERIFY(!editorOf(*v)->hasSelectedText());
        QVERIFY(!v->isModified());
        v.type(QStringLiteral("xy"));
        actionOf(*v, "cmdPopSelectAll")->trigger();
        QCOMPARE(v.selStart(), 0);
        QCOMPARE(v.selEnd(), 2);
        QVERIFY(actionOf(*v, "cmdCopy")->isEnabled());
    }

    void tabIsText() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("one\ntwo\nthree"));
        v.select(0, 9); // over several lines: replaced, not indented
        QTest::keyClick(editorOf(*v), Qt::Key_Tab);
        QCOMPARE(v.text(), QStringLiteral("\three"));
    }

    void dateTimeInsertsAtTheCaret() {
        Viewer v;
        editorOf(*v)->setText(QStringLiteral("[]"));
        v->documents().setModified(false);
        v.select(1, 1);
        actionOf(*v, "cmdDateTime")->trigger();
        QVERIFY(v->isModified());
        QVERIFY(
            v.text().startsWith(
                u'[' + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)) ||
            v.text().startsWith(u'[' + QLocale::system().toString(QDate::currentDate().addDays(-1),
                                                                  QLocale::ShortFormat)));
        QVERIFY(v.text().endsWith(u']'));
    }

    void pathPanelFollowsTheWidth() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        v->resize(642, 400);
        QTRY_COMPARE(v->statusBar()->width(), 642);
        QCOMPARE(labelOf(*v, "pnlPath")->width(), 480);
        QCOMPARE(labelOf(*v, "pnlCaret")->width(), 70);
        // The problem count of an open log is shown whole; the path panel makes room for it.
        QVERIFY(v->documents().open(
            v.file(QStringLiteral("tools.log"), fixture(QStringLiteral("tools.log")))));
        QTRY_COMPARE(labelOf(*v, "pnlProblems")->text(), QStringLiteral("10 errors, 6 warnings"));
        QTRY_VERIFY(labelOf(*v, "pnlProblems")->width() >=
                    labelOf(*v, "pnlProblems")
                        ->fontMetrics()
                        .horizontalAdvance(labelOf(*v, "pnlProblems")->text()));
        QVERIFY(labelOf(*v, "pnlPath")->width() <= 480);
        QCOMPARE(labelOf(*v, "pnlCaret")->width(), 70);
    }

    void aboutBox() {
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Runwright Log Viewer"));
        // The one place the tests pin the viewer's version number; the rest take it from Version.h.
        QCOMPARE(labelOf(about, "lblVersion")->text(), QStringLiteral("Version: 2.1.1"));
        QCOMPARE(labelOf(about, "lblProgram")->text(), QStringLiteral("Runwright Log Viewer"));
        QCOMPARE(about.size(), QSize(281, 177));
        QVERIFY(!labelOf(about, "ProgramIcon")->pixmap().isNull());
        QTimer::singleShot(0, &about, [&about] { child<QPushButton>(&about, "cmdOK")->click(); });
        QCOMPARE(about.exec(), int(QDialog::Accepted));

        // About RWLV in the menu shows the box.
        Viewer v;
        bool shown = false;
        QTimer::singleShot(0, v.window.get(), [&] {
            if (auto* box = v->findChild<TfrmAbout*>()) {
                shown = box->isVisible() && box->isModal();
                child<QPushButton>(box, "cmdOK")->click();
            }
        });
        actionOf(*v, "cmdAboutRWLV")->trigger();
        QVERIFY(shown);
    }

    // Problem lines: those on screen carry a marker; all of them are counted, and F8 and
    // Shift+F8 go from one to the next.
    void problemLines() {
        Viewer v;
        const QByteArray tools = fixture(QStringLiteral("tools.log"));
        QVERIFY(v->documents().open(v.file(QStringLiteral("tools.log"), tools)));
        v->show();
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.window.get()));
        QTRY_COMPARE(labelOf(*v, "pnlProblems")->text(), QStringLiteral("10 errors, 6 warnings"));
        QTRY_COMPARE(int(editorOf(*v)->markedProblem(5)), int(TProblem::Error));
        QCOMPARE(int(editorOf(*v)->markedProblem(2)), int(TProblem::Warning));
        QCOMPARE(int(editorOf(*v)->markedProblem(0)), int(TProblem::None));
        // The marking never changes the bytes, nor counts as an edit.
        QVERIFY(!v->isModified());
        QVERIFY(editorOf(*v)->documentBytes() == tools);
        const auto caretLine = [&v] { return editorOf(*v)->lineAt(editorOf(*v)->caretPosition()); };
        for (const int expected : {2, 5, 7, 10}) {
            QTest::keyClick(v.window.get(), Qt::Key_F8);
            QCOMPARE(caretLine(), expected);
        }
        QTest::keyClick(v.window.get(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(caretLine(), 7);
        QCOMPARE(labelOf(*v, "pnlCaret")->text(), QStringLiteral("Ln 8, Col 1"));
        // Past the last one nothing moves: the fixture ends with a line end, so the end of the
        // text is the empty line 27, after the last problem on line 26.
        editorOf(*v)->goToEnd();
        QCOMPARE(caretLine(), 27);
        actionOf(*v, "cmdNextProblem")->trigger();
        QCOMPARE(caretLine(), 27);
        actionOf(*v, "cmdPreviousProblem")->trigger();
        QCOMPARE(caretLine(), 26);
        // Lines that appear further down (an edit, a follow) are counted again.
        editorOf(*v)->goToEnd();
        QTest::keyClick(editorOf(*v), Qt::Key_Return);
        v.type(QStringLiteral("WARN again"));
        QTRY_COMPARE(labelOf(*v, "pnlProblems")->text(), QStringLiteral("10 errors, 7 warnings"));
        const QString log = v.file(QStringLiteral("grow.log"), "ok\n");
        QVERIFY(v->documents().open(log));
        QTRY_COMPARE(labelOf(*v, "pnlProblems")->text(), QStringLiteral("0 errors, 0 warnings"));
        appendBytes(log, "error: one\n");
        v->follow().checkDisk();
        QTRY_COMPARE(labelOf(*v, "pnlProblems")->text(), QStringLiteral("1 error, 0 warnings"));
    }

    // The markers on screen follow the text: the last line is marked again when what the file
    // grows by completes it, and an edit that moves lines leaves no marker behind.
    void problemMarksFollowTheText() {
        Viewer v;
        const QString log = v.file(QStringLiteral("marks.log"), "ok\nerror: one\nWARN");
        QVERIFY(v->documents().open(log));
        v->show();
        const auto marks = [&v] {
            QList<int> result;
            for (int line = 0; line < editorOf(*v)->lineCountTotal(); ++line)
                result.append(int(editorOf(*v)->markedProblem(line)));
            return result;
        };
        const int none = int(TProblem::None);
        const int warning = int(TProblem::Warning);
        const int error = int(TProblem::Error);
        QTRY_COMPARE(marks(), (QList<int>{none, error, warning}));
        // "WARNED" is no warning.
        appendBytes(log, "ED fine\nok\nWARN three\n");
        v->follow().checkDisk();
        QTRY_COMPARE(marks(), (QList<int>{none, error, none, none, warning, none}));
        // Deleting "ok\nerr" joins the error line's marker to the first line, which is no
        // problem any more.
        v.select(0, 6);
        QTest::keyClick(editorOf(*v), Qt::Key_Delete);
        QCOMPARE(v.text(), QStringLiteral("or: one\nWARNED fine\nok\nWARN three\n"));
        QTRY_COMPARE(marks(), (QList<int>{none, none, none, warning, none}));
    }

    // The tool bar gets its pictures, and the window the program's icon, once the window is on
    // screen: Find always has one (Qt's own where the theme has none); a button without a
    // picture shows its caption.
    void toolBarPicturesAfterShowing() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        const auto drawn = [](QAction* action) {
            const QImage image = action->icon().pixmap(16, 16).toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) != 0)
                        return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(drawn(actionOf(*v, "cmdToolFind")));
        QVERIFY(!v->windowIcon().isNull());
        for (QAction* action :
             {actionOf(*v, "cmdToolNew"), actionOf(*v, "cmdToolOpen"), actionOf(*v, "cmdToolSave"),
              actionOf(*v, "cmdToolUndo"), actionOf(*v, "cmdToolCut"), actionOf(*v, "cmdToolCopy"),
              actionOf(*v, "cmdToolPaste"), actionOf(*v, "cmdToolFind"),
              actionOf(*v, "cmdToolReplace")}) {
            const auto* button = qobject_cast<QToolButton*>(toolBarOf(*v)->widgetForAction(action));
            QVERIFY(button);
            QVERIFY2(drawn(action) || button->toolButtonStyle() == Qt::ToolButtonTextOnly,
                     qPrintable(action->objectName()));
        }
    }
};

} // namespace

QTEST_MAIN(TestRwlvWindow)

#include "tst_rwlv_window.moc"

// Follow Log and the document's file on disk: appended, rewritten, deleted, and saved over.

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

class TestFollow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A log that grows while it is open: the new bytes are appended as they are, the view
    // follows the end when the caret is on the last line, and a Save writes them back unchanged.
    void followsAGrowingLog_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("caretAtEnd");
        QTest::addColumn<bool>("utf8After");
        QTest::newRow("caret on the last line follows")
            << QByteArray("one\r\ntwo\r\n") << QList<QByteArray>{"three\r\n", "fo", "ur\r\n"}
            << true << true;
        QTest::newRow("caret elsewhere stays")
            << QByteArray("one\r\ntwo\r\n") << QList<QByteArray>{"three\r\n"} << false << true;
        QTest::newRow("a byte that is not UTF-8 switches the view")
            << QByteArray("caf\xC3\xA9\n") << QList<QByteArray>{"\xE9t\xE9\n"} << true << false;
        QTest::newRow("a byte order mark stays in front")
            << QByteArray("\xEF\xBB\xBFx\n") << QList<QByteArray>{"y\n", "\xFF\n"} << true << false;
        QTest::newRow("lone CRs of progress output")
            << QByteArray("0%") << QList<QByteArray>{"\r50%", "\r100%\n"} << true << true;
    }

    void followsAGrowingLog() {
        QFETCH(QByteArray, before);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, caretAtEnd);
        QFETCH(bool, utf8After);
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), before);
        QVERIFY(v->documents().open(log));
        if (caretAtEnd)
            editorOf(*v)->goToEnd();
        QByteArray all = before;
        for (const QByteArray& piece : pieces) {
            appendBytes(log, piece);
            all += piece;
            v->follow().checkDisk();
            QVERIFY(!v->isModified());
            const qsizetype caret = editorOf(*v)->caretPosition();
            QCOMPARE(caret, caretAtEnd ? editorOf(*v)->length() : qsizetype(0));
        }
        QCOMPARE(editorOf(*v)->format().utf8, utf8After);
        QCOMPARE(editorOf(*v)->fileHead(all.size() + 1), all);
        QVERIFY(!editorOf(*v)->isUndoAvailable());
        // Nothing to save, and nothing asked: Save writes the same bytes.
        actionOf(*v, "cmdSave")->trigger();
        QVERIFY(v.questions().isEmpty());
        QVERIFY(readBytes(log) == all);
    }

    // With unsaved edits the appended lines stay out of the text, and the status bar says so.
    void growingLogWithUnsavedEdits() {
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "start\n");
        QVERIFY(v->documents().open(log));
        v.type(QStringLiteral("note "));
        QVERIFY(v->isModified());
        appendBytes(log, "compiling\n");
        v->follow().checkDisk();
        QCOMPARE(v.text(), QStringLiteral("note start\n"));
        QCOMPARE(labelOf(*v, "pnlPath")->text(),
                 QStringLiteral("build.log has grown on disk; new lines are not shown while the "
                                "text has unsaved changes."));
    }

    // The watcher and its polling bring appended lines in without being asked.
    void followsWithoutBeingAsked() {
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "start\n");
        QVERIFY(v->documents().open(log));
        appendBytes(log, "compiling\n");
        QTRY_COMPARE(v.text(), QStringLiteral("start\ncompiling\n"));
    }

    // A log that grows while it is still being loaded is followed once the load is done: the
    // bytes written during the load and after it all arrive, once each.
    void followsALogThatGrowsWhileItLoads() {
        Viewer v;
        QByteArray all;
        for (int i = 0; i < 500; ++i)
            all += "step " + QByteArray::number(i) + "\n";
        const QString log = v.file(QStringLiteral("build.log"), all);
        // A slow disk: the bytes are appended while the reading thread is still at work.
        editorOf(*v)->setLoadPiece(64, 1);
        QVERIFY(v->documents().open(log));
        QVERIFY(editorOf(*v)->isLoading());
        appendBytes(log, "written while loading\n");
        all += "written while loading\n";
        QTRY_VERIFY(!editorOf(*v)->isLoading());
        appendBytes(log, "written after\n");
        all += "written after\n";
        QTRY_COMPARE(editorOf(*v)->documentBytes(), all);
        QVERIFY(!v->isModified());
        actionOf(*v, "cmdSave")->trigger();
        QVERIFY(v.questions().isEmpty());
        QVERIFY(readBytes(log) == all);
    }

    // With unsaved changes nothing is appended, and Save asks before it writes over the file.
    void saveAsksWhenTheFileChanged_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        const int yes = int(Answer::Yes), no = int(Answer::No);
        QTest::newRow("unsaved changes, no") << true << true << no << false;
        QTest::newRow("unsaved changes, yes") << true << true << yes << true;
        QTest::newRow("follow log off, no") << false << false << no << false;
    }

    void saveAsksWhenTheFileChanged() {
        QFETCH(bool, edited);
        QFETCH(bool, follow);
        QFETCH(int, answer);
        QFETCH(bool, written);
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "start\n");
        QVERIFY(v->documents().open(log));
        if (edited)
            v.type(QStringLiteral("X"));
        if (!follow)
            actionOf(*v, "cmdFollowLog")->trigger();
        appendBytes(log, "appended by the tool\n");
        v->follow().checkDisk();
        const QString shown = v.text();
        QCOMPARE(shown, edited ? QStringLiteral("Xstart\n") : QStringLiteral("start\n"));
        v.dialogs.answers.push_back(Answer(answer));
        actionOf(*v, "cmdSave")->trigger();
        QCOMPARE(v.questions(),
                 QStringList{QStringLiteral("build.log has changed on disk. Overwrite it?")});
        QCOMPARE(readBytes(log),
                 written ? shown.toUtf8() : QByteArray("start\nappended by the tool\n"));
        QCOMPARE(v->isModified(), edited && !written);
    }

    // A file that is truncated or replaced: reloaded at once when nothing is unsaved, otherwise
    // only when the user agrees.
    void rewrittenOnDisk_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("unchanged document") << false << -1 << true;
        QTest::newRow("unsaved changes, yes") << true << int(Answer::Yes) << true;
        QTest::newRow("unsaved changes, no") << true << int(Answer::No) << false;
    }

    void rewrittenOnDisk() {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, reloaded);
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "old run, line 1\nline 2\n");
        QVERIFY(v->documents().open(log));
        if (edited)
            v.type(QStringLiteral("X"));
        if (answer >= 0)
            v.dialogs.answers.push_back(Answer(answer));
        writeBytes(log, "new run\n");
        v->follow().checkDisk();
        QCOMPARE(v.questions(), answer >= 0 ? QStringList{QStringLiteral(
                                                  "build.log has changed on disk. Reload it and "
                                                  "lose your changes?")}
                                            : QStringList{});
        QCOMPARE(v.text(), reloaded ? QStringLiteral("new run\n")
                                    : QStringLiteral("Xold run, line 1\nline 2\n"));
        QCOMPARE(v->isModified(), !reloaded);
        QCOMPARE(v->documentPath(), log);
        if (reloaded) {
            QCOMPARE(labelOf(*v, "pnlPath")->text(),
                     QStringLiteral("Reloaded: the file changed on disk."));
            QTRY_COMPARE_WITH_TIMEOUT(labelOf(*v, "pnlPath")->text(), log, 8000);
            QVERIFY(!editorOf(*v)->isUndoAvailable());
            return;
        }
        // Refused once: not asked again for the same file, and Save asks before overwriting.
        v->follow().checkDisk();
        QCOMPARE(v.questions().size(), 1);
        v.dialogs.answers.push_back(Answer::No);
        actionOf(*v, "cmdSave")->trigger();
        QCOMPARE(readBytes(log), QByteArray("new run\n"));
    }

    // Deleted: the document stays as it is; made anew, it is reloaded.
    void deletedOnDisk() {
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "first run\n");
        QVERIFY(v->documents().open(log));
        QVERIFY(QFile::remove(log));
        v->follow().checkDisk();
        QCOMPARE(v.text(), QStringLiteral("first run\n"));
        QVERIFY(v.questions().isEmpty());
        writeBytes(log, "second run\n");
        v->follow().checkDisk();
        QCOMPARE(v.text(), QStringLiteral("second run\n"));
    }

    // Follow Log is on unless turned off, and kept in the settings file only once changed.
    void followLogSetting() {
        Viewer v;
        QVERIFY(actionOf(*v, "cmdFollowLog")->isChecked());
        actionOf(*v, "cmdFollowLog")->trigger();
        const QString log = v.file(QStringLiteral("a.log"), "a\n");
        QVERIFY(v->documents().open(log));
        appendBytes(log, "b\n");
        v->follow().checkDisk();
        QCOMPARE(v.text(), QStringLiteral("a\n"));
        // Turned on again, it catches up.
        actionOf(*v, "cmdFollowLog")->trigger();
        QCOMPARE(v.text(), QStringLiteral("a\nb\n"));
        actionOf(*v, "cmdFollowLog")->trigger();
        QVERIFY(v->close());
        QVERIFY(
            readBytes(v.settingsPath()).contains("\r\nStatusBar = True\r\nFollowLog = False\r\n"));
        Viewer again({}, readBytes(v.settingsPath()));
        QVERIFY(!actionOf(*again, "cmdFollowLog")->isChecked());
    }
};

} // namespace

QTEST_MAIN(TestFollow)

#include "tst_follow.moc"

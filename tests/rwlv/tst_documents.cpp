// The document commands in the window: New, Open (the command line, a recent or a dropped file),
// Save and Save As, the questions about unsaved changes, background loading and byte-exact round
// trips.

#include "ViewerFixture.h"
#include "platform/qt/QtDialogs.h"
#include "rwlv/core/StatusText.h"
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

// Each slot builds its own Viewer fixture: v-> reaches the main window, and v.dialogs takes the
// answers and file names the test queues for the window's dialogs and keeps the requests made, so
// no real dialog opens.
class TestDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsUntitled() {
        Viewer v;
        QCOMPARE(v->windowTitle(), kUntitled);
        QCOMPARE(v->windowIconText(), kUntitled);
        QVERIFY(v->documentPath().isEmpty());
        QVERIFY(!v->isModified());
        QCOMPARE(v->settings().recentCount(), 8);
        // Save needs a document path and starts off, while the tool Save stays on because on an
        // untitled document it opens Save As, as saveAsThenNew shows.
        QVERIFY(!actionOf(*v, "cmdSave")->isEnabled());
        QVERIFY(actionOf(*v, "cmdToolSave")->isEnabled());
        // Undo and the selection and search commands start disabled, and a failure names the
        // action; Paste stays enabled.
        for (QAction* a :
             {actionOf(*v, "cmdUndo"), actionOf(*v, "cmdToolUndo"), actionOf(*v, "cmdPopUndo"),
              actionOf(*v, "cmdCut"), actionOf(*v, "cmdCopy"), actionOf(*v, "cmdDelete"),
              actionOf(*v, "cmdFindNext"), actionOf(*v, "cmdPopDelete")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(actionOf(*v, "cmdPaste")->isEnabled());
        // With nothing opened yet, the Recent Files submenu is hidden.
        QVERIFY(!menuOf(*v, "cmdRecentFiles")->menuAction()->isVisible());
        QCOMPARE(labelOf(*v, "pnlCaret")->text(), QStringLiteral("Ln 1, Col 1"));
        QCOMPARE(actionOf(*v, "cmdFindNext")->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(actionOf(*v, "cmdGoTo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(actionOf(*v, "cmdDateTime")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(editorOf(*v)->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(editorOf(*v)->font().pointSize(), 8);
        QCOMPARE(editorOf(*v)->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(v->geometry(), QRect(190, 134, 650, 500));
        // A plain start reports no error message at all.
        QVERIFY(v.errors().isEmpty());
    }

    // Each row names an argument set that commandLine builds and the one exact error it must give;
    // an empty error means the file opens.
    void commandLine_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("one existing file") << "existing" << QString();
        QTest::newRow("missing file")
            << "missing" << QStringLiteral("File not found: no such file.log");
        QTest::newRow("two arguments") << "two" << QStringLiteral("To many parameters.");
        QTest::newRow("relative path") << "relative" << QString();
        QTest::newRow("path with dot-dot") << "dotdot" << QString();
        // The message quotes the argument as typed, not the folder it resolves to.
        QTest::newRow("a folder is no file") << "folder" << QStringLiteral(". is not a file.");
        QTest::newRow("a device is no file")
            << "device" << QStringLiteral("/dev/zero is not a file.");
    }

    void commandLine() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir logs;
        // The sub folder must exist for sub/../build.log to resolve to the log.
        QVERIFY(QDir(logs.path()).mkdir(QStringLiteral("sub")));
        const QString log = QDir(logs.path()).filePath(QStringLiteral("build.log"));
        writeBytes(log, "log text\n");
        // Taken before the current folder changes; the window is expected to keep canonical paths,
        // so the relative and dot-dot rows must match this absolute one.
        const QString canonical = QFileInfo(log).canonicalFilePath();
        const QString previous = QDir::currentPath();
        // Relative arguments such as build.log and . resolve against the log folder; the old
        // folder is restored right after the window is built, before any check can return early
        // and leave it changed.
        QDir::setCurrent(logs.path());
        QStringList arguments;
        if (kind == u"existing")
            arguments = {log};
        else if (kind == u"missing")
            arguments = {QStringLiteral("no such file.log")};
        else if (kind == u"two")
            arguments = {log, log};
        else if (kind == u"relative")
            arguments = {QStringLiteral("build.log")};
        else if (kind == u"dotdot")
            arguments = {QDir(logs.path()).filePath(QStringLiteral("sub/../build.log"))};
        else if (kind == u"folder")
            arguments = {QStringLiteral(".")};
        else if (kind == u"device")
            arguments = {QStringLiteral("/dev/zero")};
        Viewer v(arguments);
        QDir::setCurrent(previous);
        QVERIFY(!v->isModified());
        // A rejected argument leaves the window untitled and empty, with exactly that one error.
        if (!error.isEmpty()) {
            QCOMPARE(v.errors(), QStringList{error});
            QCOMPARE(v->windowTitle(), kUntitled);
            QVERIFY(v->documentPath().isEmpty());
            QVERIFY(v.text().isEmpty());
            return;
        }
        QVERIFY(v.errors().isEmpty());
        QCOMPARE(v->documentPath(), canonical);
        QCOMPARE(v->windowTitle(), QStringLiteral("build.log - Runwright Log Viewer"));
        QCOMPARE(v.text(), QStringLiteral("log text\n"));
        QVERIFY(actionOf(*v, "cmdSave")->isEnabled());
        // Opening from the command line puts the canonical path alone in the recent list.
        QCOMPARE(v->settings().recentFiles(), QStringList{canonical});
    }

    // The save-changes question before New, Open, closing and a recent file.
    void questions_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");     // Answer, or -1 for none
        QTest::addColumn<QString>("saveAs"); // Save As answer: "" cancels, "bad" fails
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<QByteArray>("savedText"); // the titled file afterwards
        // Answers are stored as ints so that -1 can mark a row that queues none.
        const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
        // Every command gets the same seven rows, each tagged with the command name in front.
        for (const QString& command : {QStringLiteral("new"), QStringLiteral("open"),
                                       QStringLiteral("close"), QStringLiteral("recent")}) {
            const auto name = [&](const char* what) {
                return (command + u' ' + QString::fromLatin1(what)).toLatin1();
            };
            QTest::newRow(name("unchanged asks nothing").constData())
                << command << true << false << -1 << QString() << true << QByteArray("first\n");
            QTest::newRow(name("no discards").constData())
                << command << true << true << no << QString() << true << QByteArray("first\n");
            QTest::newRow(name("cancel keeps").constData())
                << command << true << true << cancel << QString() << false << QByteArray("first\n");
            // The X is typed at the caret, which sits at the start after opening, so the saved
            // file reads Xfirst.
            QTest::newRow(name("yes saves").constData())
                << command << true << true << yes << QString() << true << QByteArray("Xfirst\n");
            QTest::newRow(name("yes on untitled saves as").constData())
                << command << false << true << yes << QStringLiteral("saved.log") << true
                << QByteArray();
            QTest::newRow(name("yes, save as cancelled, keeps").constData())
                << command << false << true << yes << QString() << false << QByteArray();
            // bad turns into a path under first.log, which is a plain file, so the write fails
            // with one error and the command stops.
            QTest::newRow(name("yes, save as fails, keeps").constData())
                << command << false << true << yes << QStringLiteral("bad") << false
                << QByteArray();
        }
    }

    void questions() {
        QFETCH(QString, command);
        QFETCH(bool, titled);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, proceeds);
        QFETCH(QByteArray, savedText);
        Viewer v;
        const QString first = v.file(QStringLiteral("first.log"), "first\n");
        const QString second = v.file(QStringLiteral("second.log"), "second\n");
        // An untitled start still needs second.log in the recent list for the recent command to
        // have an entry.
        if (titled) {
            QVERIFY(v->documents().open(first));
        } else {
            v->settings().addRecentFile(second);
        }
        // Opening first.log put it in the recent list; adding second.log afterwards makes it the
        // newest entry, the first action of the submenu.
        if (command == u"recent" && titled)
            v->settings().addRecentFile(second);
        if (changed)
            v.type(QStringLiteral("X"));
        QCOMPARE(v->isModified(), changed);
        if (answer >= 0)
            v.dialogs.answers.push_back(Answer(answer));
        // File names are handed out in the order the window asks for them: the Save As target
        // comes before the Open dialog's choice, because the question comes before opening. An
        // empty name cancels Save As, and a titled Yes queues none because Save writes to the open
        // path.
        if (!saveAs.isEmpty()) {
            v.dialogs.files.push_back(saveAs == u"bad" ? v.path(QStringLiteral("first.log/x.log"))
                                                       : v.path(saveAs));
        } else if (answer == int(Answer::Yes) && !titled) {
            v.dialogs.files.push_back(QString()); // Save As cancelled
        }
        if (command == u"open")
            v.dialogs.files.push_back(second);

        // Going ahead means something different per command: New empties text and path, Open and
        // the recent entry switch to second.log, and closing gives the result of close().
        bool wentAhead = false;
        if (command == u"new") {
            actionOf(*v, "cmdNew")->trigger();
            wentAhead = v.text().isEmpty() && v->documentPath().isEmpty();
        } else if (command == u"open") {
            actionOf(*v, "cmdOpen")->trigger();
            wentAhead = v->documentPath() == second;
        } else if (command == u"close") {
            wentAhead = v->close();
        } else {
            QAction* entry = menuOf(*v, "cmdRecentFiles")->actions().constFirst();
            QCOMPARE(entry->data().toString(), second);
            entry->trigger();
            wentAhead = v->documentPath() == second;
        }
        QCOMPARE(wentAhead, proceeds);

        // A changed document gets exactly one question, naming the file or, when untitled, saying
        // so.
        const QString expectedQuestion = titled
                                             ? QStringLiteral("Save changes to first.log?")
                                             : QStringLiteral("Save changes to untitled log file?");
        QCOMPARE(v.questions(), changed ? QStringList{expectedQuestion} : QStringList{});
        if (titled)
            QCOMPARE(readBytes(first), savedText);
        // The untitled document held only the typed X.
        if (saveAs == u"saved.log")
            QCOMPARE(readBytes(v.path(saveAs)), QByteArray("X"));
        if (saveAs == u"bad")
            QCOMPARE(v.errors().size(), 1);
        // A cancel or a failed save leaves the typed text and the modified flag as they were.
        if (!proceeds) {
            QCOMPARE(v.text(), titled ? QStringLiteral("Xfirst\n") : QStringLiteral("X"));
            QVERIFY(v->isModified());
        } else if (command != u"close") {
            QVERIFY(!v->isModified());
        }
        // Closing writes the settings exactly when it goes ahead.
        if (command == u"close")
            QCOMPARE(QFileInfo::exists(v.settingsPath()), proceeds);
    }

    void saveAsThenNew() {
        Viewer v;
        v.type(QStringLiteral("abc"));
        // Queued for the Save As dialog, whose request is recorded with the options checked below.
        v.dialogs.files.push_back(v.path(QStringLiteral("out.log")));
        actionOf(*v, "cmdSaveAs")->trigger();
        QCOMPARE(v.dialogs.fileRequests.size(), 1);
        const auto& request = v.dialogs.fileRequests.constFirst();
        QVERIFY(request.save);
        QCOMPARE(request.options.title, QStringLiteral("Save Log File As"));
        // The filter pairs each label with its pattern, separated by bars.
        QCOMPARE(
            request.options.filter,
            QStringLiteral("All Files (*.*)|*.*|Log Files (*.log)|*.log|Text Files (*.txt)|*.txt"));
        QCOMPARE(request.options.defaultSuffix, QStringLiteral("log"));
        QCOMPARE(v->windowTitle(), QStringLiteral("out.log - Runwright Log Viewer"));
        QCOMPARE(v->documentPath(), v.path(QStringLiteral("out.log")));
        QVERIFY(actionOf(*v, "cmdSave")->isEnabled());
        QVERIFY(!v->isModified());
        QCOMPARE(readBytes(v.path(QStringLiteral("out.log"))), QByteArray("abc"));
        // Save As makes the new file the whole recent list.
        QCOMPARE(v->settings().recentFiles(), QStringList{v.path(QStringLiteral("out.log"))});

        actionOf(*v, "cmdNew")->trigger();
        // New drops the path, so Save turns off again.
        QVERIFY(!actionOf(*v, "cmdSave")->isEnabled());
        QCOMPARE(v->windowTitle(), kUntitled);
        // The Save tool button stays enabled and opens Save As on the untitled document, in
        // the folder of the newest recent file.
        actionOf(*v, "cmdToolSave")->trigger();
        QCOMPARE(v.dialogs.fileRequests.size(), 2);
        QVERIFY(v.dialogs.fileRequests.last().save);
        // out.log lies in v.folder, so that is where the second Save As dialog starts.
        QCOMPARE(v.dialogs.fileRequests.last().options.initialFolder, v.folder.path());
    }

    // Save on a titled document writes in place without a dialog and leaves the recent order
    // alone: other.log, added after the open, stays first.
    void saveOnTitledKeepsRecentList() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "a\n");
        QVERIFY(v->documents().open(log));
        v->settings().addRecentFile(v.path(QStringLiteral("other.log")));
        v.type(QStringLiteral("1"));
        actionOf(*v, "cmdSave")->trigger();
        QCOMPARE(readBytes(log), QByteArray("1a\n"));
        QCOMPARE(v->settings().recentFiles().constFirst(), v.path(QStringLiteral("other.log")));
        QVERIFY(v.dialogs.fileRequests.isEmpty());
    }

    // Save As to a path below a plain file fails: only the title takes the new name, while the
    // document path, modified flag, recent list and old file keep their state.
    void failedWriteChangesOnlyTheTitle() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "a\n");
        QVERIFY(v->documents().open(log));
        v.type(QStringLiteral("1"));
        const QString bad = v.path(QStringLiteral("a.log/b.log")); // a file is no folder
        v.dialogs.files.push_back(bad);
        actionOf(*v, "cmdSaveAs")->trigger();
        QCOMPARE(v.errors().size(), 1);
        QVERIFY2(v.errors().constFirst().contains(bad), qPrintable(v.errors().constFirst()));
        QCOMPARE(v->windowTitle(), QStringLiteral("b.log - Runwright Log Viewer"));
        QCOMPARE(v->documentPath(), log);
        QVERIFY(v->isModified());
        QCOMPARE(v->settings().recentFiles(), QStringList{log});
        QCOMPARE(readBytes(log), QByteArray("a\n"));
    }

    // Opening a missing file reports it and returns false, keeping the edited text, path, title,
    // modified flag and recent list.
    void failedReadKeepsTheDocument() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "content\n");
        QVERIFY(v->documents().open(log));
        v.type(QStringLiteral("Z"));
        const QString missing = v.path(QStringLiteral("gone.log"));
        QVERIFY(!v->documents().open(missing));
        QCOMPARE(v.errors().size(), 1);
        QVERIFY(v.errors().constFirst().contains(missing));
        QCOMPARE(v.text(), QStringLiteral("Zcontent\n"));
        QCOMPARE(v->documentPath(), log);
        QCOMPARE(v->windowTitle(), QStringLiteral("a.log - Runwright Log Viewer"));
        QVERIFY(v->isModified());
        QCOMPARE(v->settings().recentFiles(), QStringList{log});
        // Save still writes the text that is shown to the file it came from.
        actionOf(*v, "cmdSave")->trigger();
        QCOMPARE(readBytes(log), QByteArray("Zcontent\n"));
    }

    // A file dropped on the window opens after the save-changes question.
    void droppedFileOpens() {
        Viewer v;
        const QString log = v.file(QStringLiteral("dropped.log"), "dropped\n");
        v.type(QStringLiteral("unsaved"));
        // No discards the typed text so the dropped file can open.
        v.dialogs.answers.push_back(Answer::No);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(log)});
        // The editor's viewport must accept the drag enter before the drop is sent, as a real drag
        // needs.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(editorOf(*v)->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editorOf(*v)->viewport(), &drop);
        // The question and the open follow once the drop is over.
        QTRY_COMPARE(v->documentPath(), log);
        QCOMPARE(v.questions(), QStringList{QStringLiteral("Save changes to untitled log file?")});
        QCOMPARE(v.text(), QStringLiteral("dropped\n"));
    }

    // Opening and saving again gives the file back byte for byte.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Sample logs read by fixture(); only their names tell what each covers.
        for (const char* name : {"crlf.log", "mixed-line-ends.log", "no-final-line-end.log",
                                 "tabs-trailing-blanks.log", "utf8-bom.log", "latin1.log",
                                 "nul-byte.log", "utf8-no-bom.log", "bom-not-utf8.log"}) {
            QTest::newRow(name) << fixture(QString::fromLatin1(name));
        }
        // A 300000-byte line with a space at every 97th byte, from 0 to 299924, 3093 in all, set
        // between two short CRLF lines.
        QByteArray longLine(300000, 'x');
        for (qsizetype i = 0; i < longLine.size(); i += 97)
            longLine[i] = ' ';
        QTest::newRow("very long line") << QByteArray("short\r\n" + longLine + "\r\nend\r\n");
        QTest::newRow("empty") << QByteArray();
    }

    void roundTrip() {
        QFETCH(QByteArray, bytes);
        // Only the empty row may hold no bytes, so a fixture that reads as empty fails here
        // instead of passing trivially.
        QVERIFY(!bytes.isEmpty() || QTest::currentDataTag() == QByteArray("empty"));
        // Read whole at once, and in pieces of a few bytes in the background, which cut
        // characters, line ends and the byte order mark apart.
        for (const qint64 piece : {qint64(1) << 20, qint64(2), qint64(7)}) {
            roundTripIn(bytes, piece);
            // A failed check inside roundTripIn returns only from that function, so the test asks
            // whether it failed, names the piece size and stops.
            if (QTest::currentTestFailed()) {
                qWarning("read in pieces of %lld bytes", static_cast<long long>(piece));
                return;
            }
        }
    }

    // A fresh viewer per piece size; setLoadPiece sets how many bytes each background read takes.
    void roundTripIn(const QByteArray& bytes, qint64 piece) {
        Viewer v;
        editorOf(*v)->setLoadPiece(piece, 0);
        const QString in = v.file(QStringLiteral("in.log"), bytes);
        QVERIFY(v->documents().open(in));
        // QTRY_VERIFY waits for the background load to end, and the view must then be complete,
        // not partial.
        QTRY_VERIFY(!editorOf(*v)->isLoading());
        QVERIFY(!editorOf(*v)->isPartial());
        QVERIFY(actionOf(*v, "cmdSave")->isEnabled());
        QVERIFY(!v->isModified());
        // The same document as one whole read gives.
        const TLogBytes whole = scanLog(bytes);
        QCOMPARE(editorOf(*v)->documentBytes(), whole.text);
        QCOMPARE(editorOf(*v)->format(), whole.format);
        const QString out = v.path(QStringLiteral("out.log"));
        v.dialogs.files.push_back(out);
        actionOf(*v, "cmdSaveAs")->trigger();
        QVERIFY(readBytes(out) == bytes);
        // A second Save, now to the titled out.log, must write the same bytes again.
        actionOf(*v, "cmdSave")->trigger();
        QVERIFY(readBytes(out) == bytes);
    }

    // A load stopped with Esc leaves a marked, read-only partial view that nothing can save.
    void stoppedLoadSavesNothing() {
        Viewer v;
        QByteArray bytes;
        // Each line is 23 bytes plus the digits of its number, 52890 bytes in all, so pieces of
        // 500 bytes need 106 reads.
        for (int i = 0; i < 2000; ++i)
            bytes += "line " + QByteArray::number(i) + " ERROR something\r\n";
        const QString log = v.file(QStringLiteral("big.log"), bytes);
        // A slow disk: the load is still running when Esc comes.
        editorOf(*v)->setLoadPiece(500, 5);
        // The window is shown and active so that the Esc key click reaches the editor.
        v->show();
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.window.get()));
        QSignalSpy progress(editorOf(*v), &TLogEditor::loadProgress);
        QVERIFY(v->documents().open(log));
        // open returns while the background load is still running.
        QVERIFY(editorOf(*v)->isLoading());
        QVERIFY(labelOf(*v, "pnlProblems")->text().startsWith(QStringLiteral("Loading... ")));
        // While it loads, nothing edits, replaces or saves.
        for (QAction* action :
             {actionOf(*v, "cmdSave"), actionOf(*v, "cmdToolSave"), actionOf(*v, "cmdSaveAs"),
              actionOf(*v, "cmdReplace"), actionOf(*v, "cmdToolReplace"), actionOf(*v, "cmdPaste"),
              actionOf(*v, "cmdDateTime")})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        // Stopped once the background has read on.
        QVERIFY(progress.wait());
        editorOf(*v)->setFocus();
        QTest::keyClick(editorOf(*v), Qt::Key_Escape);
        QVERIFY(!editorOf(*v)->isLoading());
        QVERIFY(editorOf(*v)->isPartial());
        // The partial bytes also give the percentage below by integer division: 1000 of 52890
        // bytes would show 1%.
        const QByteArray partial = editorOf(*v)->documentBytes();
        QVERIFY(!partial.isEmpty() && partial.size() < bytes.size());
        QVERIFY(bytes.startsWith(partial));
        QVERIFY(v->windowTitle().contains(QStringLiteral("partial")));
        // The share of the file that was read, not of what the document holds.
        QCOMPARE(labelOf(*v, "pnlProblems")->text(),
                 QStringLiteral("Partial: %1% loaded, read-only")
                     .arg(partial.size() * 100 / bytes.size()));
        // Typing, Save (menu, tool button, key) and the question at closing write nothing.
        v.type(QStringLiteral("x"));
        // Typing is refused, so the bytes and the modified flag stay unchanged.
        QCOMPARE(editorOf(*v)->documentBytes(), partial);
        QVERIFY(!v->isModified());
        for (QAction* action : {actionOf(*v, "cmdSave"), actionOf(*v, "cmdToolSave"),
                                actionOf(*v, "cmdSaveAs"), actionOf(*v, "cmdReplace")})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        // The tool button and Ctrl+S are tried although disabled; save() itself returns false and
        // askSaveChanges() goes ahead without a question, and neither the file nor any message
        // changes.
        actionOf(*v, "cmdToolSave")->trigger();
        QTest::keyClick(v.window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!v->documents().save(log));
        QVERIFY(v->documents().askSaveChanges());
        QVERIFY(readBytes(log) == bytes);
        QVERIFY(v.dialogs.messages.isEmpty());
        // Opening it again loads it whole.
        editorOf(*v)->setLoadPiece(qint64(1) << 20, 0);
        QVERIFY(v->documents().open(log));
        QTRY_VERIFY(!editorOf(*v)->isLoading());
        QVERIFY(!editorOf(*v)->isPartial());
        QCOMPARE(editorOf(*v)->documentBytes(), bytes);
        // A whole load makes Save available again and drops the partial mark from the title.
        QVERIFY(actionOf(*v, "cmdSave")->isEnabled());
        QVERIFY(!v->windowTitle().contains(QStringLiteral("partial")));
    }

    // A line too long to wrap leaves the log unwrapped, with word wrap still chosen and the
    // reason in the status bar; the next log that has no such line is wrapped again.
    void aLineTooLongToWrapIsShownUnwrapped() {
        Viewer v;
        // One byte over kWrapLimit makes this the only line too long to wrap.
        const QByteArray longLine(TLogEditor::kWrapLimit + 1, 'x');
        const QString log = v.file(QStringLiteral("long.log"), "first\n" + longLine + "\nlast\n");
        const QString normal = v.file(QStringLiteral("normal.log"), "short\nlines\n");
        // Word wrap is turned on first, so the switch to no wrap can only come from the long line.
        actionOf(*v, "cmdWordWrap")->trigger();
        QCOMPARE(editorOf(*v)->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(v->documents().open(log));
        QTRY_VERIFY(!editorOf(*v)->isLoading());
        QCOMPARE(editorOf(*v)->documentBytes(), "first\n" + longLine + "\nlast\n");
        QCOMPARE(editorOf(*v)->wrapMode(), QsciScintilla::WrapNone);
        // The menu choice stays checked while the editor shows the log unwrapped.
        QVERIFY(actionOf(*v, "cmdWordWrap")->isChecked());
        // The path label gives the reason, built with wrapLimitedText from the long line's length
        // and the limit.
        QCOMPARE(labelOf(*v, "pnlPath")->text(),
                 wrapLimitedText(1, longLine.size(), TLogEditor::kWrapLimit));
        QVERIFY(v->documents().open(normal));
        QTRY_VERIFY(!editorOf(*v)->isLoading());
        QCOMPARE(editorOf(*v)->wrapMode(), QsciScintilla::WrapWord);
    }

    // A typed character changes exactly one place: the bytes around it stay as they were.
    void typedCharacter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line"); // the caret goes to the start of this line
        for (const char* name : {"mixed-line-ends.log", "utf8-bom.log", "latin1.log",
                                 "nul-byte.log", "no-final-line-end.log"})
            QTest::newRow(name) << QString::fromLatin1(name) << 1;
    }

    void typedCharacter() {
        QFETCH(QString, name);
        QFETCH(int, line);
        const QByteArray original = fixture(name);
        Viewer v;
        const QString path = v.file(name, original);
        QVERIFY(v->documents().open(path));
        editorOf(*v)->placeCaretAtLine(line);
        // The document bytes leave out a UTF-8 byte order mark, so three bytes are added to map
        // the caret to its offset in the file.
        const qsizetype at = v.selStart() + (editorOf(*v)->format().bom ? 3 : 0);
        v.type(QStringLiteral("X"));
        actionOf(*v, "cmdSave")->trigger();
        QByteArray expected = original;
        expected.insert(at, 'X');
        // The saved file must be the original with a single X inserted at that offset.
        QVERIFY(readBytes(path) == expected);
    }

    // A new line takes the file's most common line end, in a new document the platform's.
    void typedLineEnd_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("crlf majority")
            << fixture(QStringLiteral("mixed-line-ends.log")) << QByteArray("\r\n");
        // Two lone CRs against one CRLF, so CR wins 2 to 1.
        QTest::newRow("lone cr majority") << QByteArray("0%\r50%\r100%\r\n") << QByteArray("\r");
        QTest::newRow("lf file") << fixture(QStringLiteral("no-final-line-end.log"))
                                 << QByteArray("\n");
        // An empty file column means nothing is opened, and the new document expects LF.
        QTest::newRow("new document") << QByteArray() << QByteArray("\n");
    }

    void typedLineEnd() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, lineEnd);
        Viewer v;
        if (!file.isEmpty())
            QVERIFY(v->documents().open(v.file(QStringLiteral("a.log"), file)));
        // The caret is at the start, so Return puts one line end in front of the old text.
        QTest::keyClick(editorOf(*v), Qt::Key_Return);
        const QByteArray text = editorOf(*v)->documentBytes();
        QCOMPARE(text.left(lineEnd.size()), lineEnd);
        // The rest must equal the file, less the three byte-order-mark bytes that the document
        // bytes do not hold.
        QCOMPARE(text.mid(lineEnd.size()), editorOf(*v)->format().bom ? file.mid(3) : file);
    }
};

} // namespace

// The tests create widgets, so QTEST_MAIN sets up a full QApplication.
QTEST_MAIN(TestDocuments)

#include "tst_documents.moc"

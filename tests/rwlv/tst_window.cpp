/*
 * Drives the main window end to end through its actions, dialogs and editor. The platform is given
 * as recording objects: answers, file names, fonts and inputs are queued before the command that
 * asks for them, and every message, request, launched program and opened URL is recorded. Viewer
 * builds one window in a temporary program folder, writing the settings file there first when a
 * test needs one, because the window reads its settings and command line while it is constructed.
 * Tests then trigger actions, send keys or call checkDisk, and compare the editor text, the bytes
 * on disk, the title and the status panels. Tests that depend on focus, painting or key routing
 * first show the window and wait until it is exposed or active.
 */
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "platform/qt/QtDialogs.h"
#include "rwlv/gui/About.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Main.h"
#include "rwlv/gui/ReplaceDialog.h"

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
using rw::platform::Answer;
using rw::platform::FakeDialogs;
using Kind = rw::platform::FakeDialogs::Kind;

namespace {

// The title and icon text of a window with no document.
const QString kUntitled = QStringLiteral("Untitled - Runwright Log Viewer");

// A failed read returns a marker instead of empty bytes, so a missing file never matches an
// expected empty one.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// QVERIFY and QCOMPARE in a helper return from the helper only. The test is marked failed but goes
// on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes at the end of the existing file, growing it without touching earlier bytes. The
// growing-log tests rely on this.
void appendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The RW_TESTDATA macro names the fixture folder. A missing fixture comes back as the unreadable
// marker.
QByteArray fixture(const QString& name) {
    return readBytes(QStringLiteral(RW_TESTDATA "/") + name);
}

// A viewer in a program folder of its own, with dialogs that tests answer.
struct Viewer {
    // Members are destroyed in reverse order: the window first, then the objects it was built
    // with, and the folder last.
    QTemporaryDir folder;
    FakeDialogs dialogs;
    rw::platform::FakeShell shell;
    rw::platform::FakeSystem system;
    std::unique_ptr<TfrmMain> window;

    explicit Viewer(const QStringList& arguments = {}, const QByteArray& settings = {}) {
        // The system object reports the temporary folder as the program folder. The settings, the
        // help page and the program for cmdLaunchRW are all looked for inside it.
        system.folder = folder.path();
        // Settings must be on disk before the window is built, because the constructor reads them.
        // Config is created only here, so a test without settings starts with no Config folder at
        // all.
        if (!settings.isEmpty()) {
            QDir(folder.path()).mkpath(QStringLiteral("Config"));
            writeBytes(settingsPath(), settings);
        }
        window =
            std::make_unique<TfrmMain>(rw::platform::Platform{dialogs, shell, system}, arguments);
    }
    // Lets v->member reach the window directly.
    TfrmMain* operator->() const { return window.get(); }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("Config/rwlv.ini")); }
    // Writes the file into the program folder and returns its full path, ready to be opened.
    QString file(const QString& name, const QByteArray& bytes) const {
        writeBytes(path(name), bytes);
        return path(name);
    }
    QString text() const { return window->txtLog->text(); }
    void type(const QString& text) const { QTest::keyClicks(window->txtLog, text); }
    // Anchor and caret are set separately, so a caret before the anchor makes a backwards
    // selection. selStart and selEnd report it in order.
    void select(qsizetype anchor, qsizetype caret) const {
        window->txtLog->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                                      static_cast<unsigned long>(anchor), long(caret));
    }
    qsizetype selStart() const { return window->txtLog->selectionStartPosition(); }
    qsizetype selEnd() const { return window->txtLog->selectionEndPosition(); }
    // The recorded texts of error boxes and of confirmation questions, in the order they were
    // shown.
    QStringList errors() const { return dialogs.texts(Kind::Error); }
    QStringList questions() const { return dialogs.texts(Kind::Confirm); }
};

class TestWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Defaults with no settings file: eight recent entries, no wrap, a fixed font and geometry,
    // and no command enabled that needs a selection, an undo step or a search.
    void startsUntitled() {
        Viewer v;
        QCOMPARE(v->windowTitle(), kUntitled);
        QCOMPARE(v->windowIconText(), kUntitled);
        QVERIFY(v->documentPath().isEmpty());
        QVERIFY(!v->Modified);
        QCOMPARE(v->RecentCount(), 8);
        // The Save menu item needs a document path. The Save tool button stays enabled on an
        // untitled document and leads to Save As.
        QVERIFY(!v->cmdSave->isEnabled());
        QVERIFY(v->cmdToolSave->isEnabled());
        for (QAction* a : {v->cmdUndo, v->cmdToolUndo, v->cmdPopUndo, v->cmdCut, v->cmdCopy,
                           v->cmdDelete, v->cmdFindNext, v->cmdPopDelete})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        // Paste needs no selection, so it is enabled from the start.
        QVERIFY(v->cmdPaste->isEnabled());
        QVERIFY(!v->cmdRecentFiles->menuAction()->isVisible());
        QCOMPARE(v->pnlCaret->text(), QStringLiteral("Ln 1, Col 1"));
        QCOMPARE(v->cmdFindNext->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(v->cmdGoTo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(v->cmdDateTime->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(v->txtLog->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(v->txtLog->font().pointSize(), 8);
        QCOMPARE(v->txtLog->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(v->geometry(), QRect(190, 134, 650, 500));
        QVERIFY(v.errors().isEmpty());
    }

    // An empty error means the file must open. Otherwise exactly that one error is expected.
    void commandLine_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("one existing file") << "existing" << QString();
        QTest::newRow("missing file")
            << "missing" << QStringLiteral("File not found: no such file.log");
        QTest::newRow("two arguments") << "two" << QStringLiteral("To many parameters.");
        QTest::newRow("relative path") << "relative" << QString();
        QTest::newRow("path with dot-dot") << "dotdot" << QString();
        QTest::newRow("a folder is no file") << "folder" << QStringLiteral(". is not a file.");
        // The device path exists but is no regular file, so it is refused like a folder.
        QTest::newRow("a device is no file")
            << "device" << QStringLiteral("/dev/zero is not a file.");
    }
    // An error leaves the window untitled and empty. A success shows the file under its canonical
    // path and puts it in the recent list.
    void commandLine() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir logs;
        QVERIFY(QDir(logs.path()).mkdir(QStringLiteral("sub")));
        const QString log = QDir(logs.path()).filePath(QStringLiteral("build.log"));
        writeBytes(log, "log text\n");
        const QString canonical = QFileInfo(log).canonicalFilePath();
        const QString previous = QDir::currentPath();
        // Relative arguments such as build.log and . are resolved against the current folder,
        // which is the logs folder only while the window is built.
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
        // Restored right after construction, before any check, so a failing check cannot leave
        // later tests in the logs folder.
        QDir::setCurrent(previous);
        QVERIFY(!v->Modified);
        // On an error nothing is loaded: one error message, the untitled title, no path and no
        // text.
        if (!error.isEmpty()) {
            QCOMPARE(v.errors(), QStringList{error});
            QCOMPARE(v->windowTitle(), kUntitled);
            QVERIFY(v->documentPath().isEmpty());
            QVERIFY(v.text().isEmpty());
            return;
        }
        QVERIFY(v.errors().isEmpty());
        // The kept path is the canonical one, the same for an absolute, a relative or a dot-dot
        // argument.
        QCOMPARE(v->documentPath(), canonical);
        QCOMPARE(v->windowTitle(), QStringLiteral("build.log - Runwright Log Viewer"));
        QCOMPARE(v.text(), QStringLiteral("log text\n"));
        QVERIFY(v->cmdSave->isEnabled());
        QCOMPARE(v->RecentFiles(), QStringList{canonical});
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
        // The answers are stored as ints, so the table can hold -1 for "no answer queued".
        const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
        // Seven rows for each of the four commands, 28 in all.
        for (const QString& command : {QStringLiteral("new"), QStringLiteral("open"),
                                       QStringLiteral("close"), QStringLiteral("recent")}) {
            const auto name = [&](const char* what) {
                return (command + u' ' + QString::fromLatin1(what)).toLatin1();
            };
            QTest::newRow(name("unchanged asks nothing").constData())
                << command << true << false << -1 << QString() << true << QByteArray("first\n");
            // No discards the edit: the file keeps its text, and the command goes ahead.
            QTest::newRow(name("no discards").constData())
                << command << true << true << no << QString() << true << QByteArray("first\n");
            QTest::newRow(name("cancel keeps").constData())
                << command << true << true << cancel << QString() << false << QByteArray("first\n");
            // Yes saves first.log with the typed X in front, then goes ahead.
            QTest::newRow(name("yes saves").constData())
                << command << true << true << yes << QString() << true << QByteArray("Xfirst\n");
            // On an untitled document Yes leads to Save As. savedText stays empty, because
            // first.log is not checked there.
            QTest::newRow(name("yes on untitled saves as").constData())
                << command << false << true << yes << QStringLiteral("saved.log") << true
                << QByteArray();
            QTest::newRow(name("yes, save as cancelled, keeps").constData())
                << command << false << true << yes << QString() << false << QByteArray();
            // bad names a path under the file first.log, so the write fails and the command does
            // not go ahead.
            QTest::newRow(name("yes, save as fails, keeps").constData())
                << command << false << true << yes << QStringLiteral("bad") << false
                << QByteArray();
        }
    }
    // Builds the document as the row says, queues the question's answer and any file names, runs
    // the command, then checks whether it went ahead, what was asked and what was written.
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
        // A titled document is first.log. An untitled one still needs second.log in the recent
        // list for the recent command.
        if (titled) {
            QVERIFY(v->OpenLogFile(first));
        } else {
            v->AddRecentFile(second);
        }
        // Added after first.log was opened, so second.log is the newest entry and comes first in
        // the menu.
        if (command == u"recent" && titled)
            v->AddRecentFile(second);
        // Typing at the caret, which is at the start, makes the text Xfirst or just X and marks it
        // modified.
        if (changed)
            v.type(QStringLiteral("X"));
        QCOMPARE(v->Modified, changed);
        // -1 queues no answer: an unchanged document must not ask anything.
        if (answer >= 0)
            v.dialogs.answers.push_back(Answer(answer));
        if (!saveAs.isEmpty()) {
            // File names are queued in the order the dialogs come up: the Save As answer first,
            // then the file for Open.
            v.dialogs.files.push_back(saveAs == u"bad" ? v.path(QStringLiteral("first.log/x.log"))
                                                       : v.path(saveAs));
        } else if (answer == int(Answer::Yes) && !titled) {
            // An empty name is a cancelled Save As.
            v.dialogs.files.push_back(QString()); // Save As cancelled
        }
        if (command == u"open")
            v.dialogs.files.push_back(second);

        // Each command goes ahead when it ends with the state it aims for: an empty untitled
        // document, second.log open, or the window closed.
        bool wentAhead = false;
        if (command == u"new") {
            v->cmdNew->trigger();
            wentAhead = v.text().isEmpty() && v->documentPath().isEmpty();
        } else if (command == u"open") {
            v->cmdOpen->trigger();
            wentAhead = v->documentPath() == second;
        } else if (command == u"close") {
            // close returns whether the window agreed to close.
            wentAhead = v->close();
        } else {
            // The newest recent entry is the menu's first action, and its data holds the path.
            QAction* entry = v->cmdRecentFiles->actions().constFirst();
            QCOMPARE(entry->data().toString(), second);
            entry->trigger();
            wentAhead = v->documentPath() == second;
        }
        QCOMPARE(wentAhead, proceeds);

        const QString expectedQuestion = titled
                                             ? QStringLiteral("Save changes to first.log?")
                                             : QStringLiteral("Save changes to untitled log file?");
        // Exactly one question when there was a change, naming the file or the untitled log. None
        // otherwise.
        QCOMPARE(v.questions(), changed ? QStringList{expectedQuestion} : QStringList{});
        if (titled)
            QCOMPARE(readBytes(first), savedText);
        // Save As of the untitled text writes only the typed X.
        if (saveAs == u"saved.log")
            QCOMPARE(readBytes(v.path(saveAs)), QByteArray("X"));
        if (saveAs == u"bad")
            QCOMPARE(v.errors().size(), 1);
        // Declining to go ahead keeps the edited text and its modified state.
        if (!proceeds) {
            QCOMPARE(v.text(), titled ? QStringLiteral("Xfirst\n") : QStringLiteral("X"));
            QVERIFY(v->Modified);
        } else if (command != u"close") {
            QVERIFY(!v->Modified);
        }
        // Closing writes the settings exactly when it goes ahead.
        if (command == u"close")
            QCOMPARE(QFileInfo::exists(v.settingsPath()), proceeds);
    }

    // Save As records its request with the title, filter and default suffix. Afterwards the new
    // path is the document, the title and the only recent entry.
    void saveAsThenNew() {
        Viewer v;
        v.type(QStringLiteral("abc"));
        v.dialogs.files.push_back(v.path(QStringLiteral("out.log")));
        v->cmdSaveAs->trigger();
        QCOMPARE(v.dialogs.fileRequests.size(), 1);
        const auto& request = v.dialogs.fileRequests.constFirst();
        QVERIFY(request.save);
        QCOMPARE(request.options.title, QStringLiteral("Save Log File As"));
        QCOMPARE(
            request.options.filter,
            QStringLiteral("All Files (*.*)|*.*|Log Files (*.log)|*.log|Text Files (*.txt)|*.txt"));
        QCOMPARE(request.options.defaultSuffix, QStringLiteral("log"));
        QCOMPARE(v->windowTitle(), QStringLiteral("out.log - Runwright Log Viewer"));
        QCOMPARE(v->documentPath(), v.path(QStringLiteral("out.log")));
        QVERIFY(v->cmdSave->isEnabled());
        QVERIFY(!v->Modified);
        QCOMPARE(readBytes(v.path(QStringLiteral("out.log"))), QByteArray("abc"));
        // Save As puts the new path into the recent list.
        QCOMPARE(v->RecentFiles(), QStringList{v.path(QStringLiteral("out.log"))});

        v->cmdNew->trigger();
        QVERIFY(!v->cmdSave->isEnabled());
        QCOMPARE(v->windowTitle(), kUntitled);
        // The Save tool button stays enabled and opens Save As on the untitled document, in
        // the folder of the newest recent file.
        v->cmdToolSave->trigger();
        QCOMPARE(v.dialogs.fileRequests.size(), 2);
        QVERIFY(v.dialogs.fileRequests.last().save);
        // The newest recent file is out.log in the program folder, so that folder is offered.
        QCOMPARE(v.dialogs.fileRequests.last().options.initialFolder, v.folder.path());
    }

    // A plain Save writes in place, without a file dialog, and leaves the recent order alone:
    // other.log, added last, stays first.
    void saveOnTitledKeepsRecentList() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "a\n");
        QVERIFY(v->OpenLogFile(log));
        v->AddRecentFile(v.path(QStringLiteral("other.log")));
        v.type(QStringLiteral("1"));
        v->cmdSave->trigger();
        QCOMPARE(readBytes(log), QByteArray("1a\n"));
        QCOMPARE(v->RecentFiles().constFirst(), v.path(QStringLiteral("other.log")));
        QVERIFY(v.dialogs.fileRequests.isEmpty());
    }

    // A Save As to a path whose folder is a file fails with one error naming that path.
    void failedWriteChangesOnlyTheTitle() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "a\n");
        QVERIFY(v->OpenLogFile(log));
        v.type(QStringLiteral("1"));
        const QString bad = v.path(QStringLiteral("a.log/b.log")); // a file is no folder
        v.dialogs.files.push_back(bad);
        v->cmdSaveAs->trigger();
        QCOMPARE(v.errors().size(), 1);
        QVERIFY2(v.errors().constFirst().contains(bad), qPrintable(v.errors().constFirst()));
        // The title already shows the new name although the write failed. The path, the modified
        // state, the recent list and the file on disk all stay as they were.
        QCOMPARE(v->windowTitle(), QStringLiteral("b.log - Runwright Log Viewer"));
        QCOMPARE(v->documentPath(), log);
        QVERIFY(v->Modified);
        QCOMPARE(v->RecentFiles(), QStringList{log});
        QCOMPARE(readBytes(log), QByteArray("a\n"));
    }

    // Opening a missing file fails with one error naming it. The edited document, its path, title
    // and modified state stay.
    void failedReadKeepsTheDocument() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "content\n");
        QVERIFY(v->OpenLogFile(log));
        v.type(QStringLiteral("Z"));
        const QString missing = v.path(QStringLiteral("gone.log"));
        QVERIFY(!v->OpenLogFile(missing));
        QCOMPARE(v.errors().size(), 1);
        QVERIFY(v.errors().constFirst().contains(missing));
        QCOMPARE(v.text(), QStringLiteral("Zcontent\n"));
        QCOMPARE(v->documentPath(), log);
        QCOMPARE(v->windowTitle(), QStringLiteral("a.log - Runwright Log Viewer"));
        QVERIFY(v->Modified);
        QCOMPARE(v->RecentFiles(), QStringList{log});
        // Save still writes the text that is shown to the file it came from.
        v->cmdSave->trigger();
        QCOMPARE(readBytes(log), QByteArray("Zcontent\n"));
    }

    // Word wrap and a font change are view settings. The document stays unmodified, and close asks
    // nothing.
    void wordWrapAndFontKeepModified() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "text\n");
        QVERIFY(v->OpenLogFile(log));
        v->cmdWordWrap->trigger();
        QVERIFY(v->cmdWordWrap->isChecked());
        QCOMPARE(v->txtLog->wrapMode(), QsciScintilla::WrapWord);
        // Word wrap turns the horizontal scroll bar off. Turned off again, the bar is always on.
        QCOMPARE(v->txtLog->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QFont chosen(QStringLiteral("DejaVu Sans Mono"), 12);
        chosen.setUnderline(true);
        // The font dialog's answer is queued as the string form of a QFont.
        v.dialogs.fonts.push_back(chosen.toString());
        v->cmdFont->trigger();
        QCOMPARE(v->txtLog->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(v->txtLog->font().pointSize(), 12);
        // The underline the dialog returned is dropped.
        QVERIFY(!v->txtLog->font().underline());
        QVERIFY(!v->Modified);
        QVERIFY(v->close());
        QVERIFY(v.questions().isEmpty());
        // close has returned true, yet the object lives on in the Viewer, so the action can still
        // be triggered.
        v->cmdWordWrap->trigger();
        QCOMPARE(v->txtLog->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Where the named face is missing, the dialog opens on the one on screen, and OK without a
    // change keeps the font under its own name.
    void fontDialogOpensOnTheFaceShown() {
        // The settings file is INI text with CR LF line ends. The face it names does not exist.
        Viewer v({}, "[Font]\r\nFont = No Such Face\r\nSize = 10\r\n");
        QCOMPARE(v->txtLog->font().family(), QStringLiteral("No Such Face"));
        // QFontInfo gives the face actually used on screen, a substitute that differs from the
        // name kept.
        const QString shown = QFontInfo(v->txtLog->font()).family();
        QVERIFY(shown != u"No Such Face");
        QVERIFY(QFontInfo(v->txtLog->font()).fixedPitch());
        // The answer is the shown face at the same size, which amounts to no change.
        v.dialogs.fonts.push_back(QFont(shown, 10).toString());
        v->cmdFont->trigger();
        QCOMPARE(v.dialogs.fontRequests.size(), 1);
        QFont opened;
        QVERIFY(opened.fromString(v.dialogs.fontRequests.constFirst()));
        QCOMPARE(opened.family(), shown);
        QCOMPARE(opened.pointSize(), 10);
        // The font keeps the name from the settings, not the substitute's.
        QCOMPARE(v->txtLog->font().family(), QStringLiteral("No Such Face"));
        QVERIFY(v->close());
        // Closing writes the original name and size back to the settings.
        QVERIFY(readBytes(v.settingsPath()).contains("Font = No Such Face\r\nSize = 10\r\n"));
    }

    // The real dialog: it shows the face in use and offers no underline or strike-out.
    void realFontDialog() {
        // Builds a second window on the real Qt dialogs, so the font dialog is a genuine
        // QFontDialog, inspected from a timer.
        rw::platform::ProgramFacts facts;
        facts.name = QStringLiteral("RWLV");
        rw::platform::QtDialogs dialogs(facts);
        Viewer v;
        // Shares the Viewer's shell and system, but not its dialogs.
        TfrmMain window(rw::platform::Platform{dialogs, v.shell, v.system}, {});
        const QString shown = QFontInfo(window.txtLog->font()).family();
        QString opened;
        int visibleChecks = -1;
        // A zero-time timer fires once the modal dialog's own event loop runs. If no QFontDialog
        // is active, the values stay empty and -1, and the checks below fail.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->currentFont().family();
            visibleChecks = 0;
            // Counts only the check boxes visible in the dialog. The expected zero means the
            // effect boxes are hidden.
            for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
                visibleChecks += box->isVisibleTo(dialog) ? 1 : 0;
            // Accepting unchanged ends the modal loop, so trigger returns.
            dialog->accept();
        });
        window.cmdFont->trigger();
        QCOMPARE(opened, shown);
        QCOMPARE(visibleChecks, 0);
        // OK on what it showed changes nothing: same face, same style.
        QCOMPARE(window.txtLog->font().family(), QStringLiteral("Courier New"));
        QVERIFY(!window.txtLog->font().italic());
        QVERIFY(!window.txtLog->font().bold());
    }

    // Hiding the status bar and the tool bar does not affect saving. The typed b lands before the
    // a.
    void hiddenStatusBarStillSaves() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "a");
        QVERIFY(v->OpenLogFile(log));
        v->cmdStatusBar->trigger();
        QVERIFY(!v->cmdStatusBar->isChecked());
        QVERIFY(v->statMain->isHidden());
        v.type(QStringLiteral("b"));
        v->cmdSave->trigger();
        QCOMPARE(readBytes(log), QByteArray("ba"));
        v->cmdToolBar->trigger();
        QVERIFY(v->barMain->isHidden());
    }

    // Recent entries move to the front when a file is reopened, without a duplicate, and each menu
    // text shows the full path literally.
    void recentFilesMenu() {
        Viewer v;
        // The & in the name must appear in the menu as a literal character.
        const QString a = v.file(QStringLiteral("a&b.log"), "a");
        const QString b = v.file(QStringLiteral("b.log"), "b");
        QVERIFY(v->OpenLogFile(a));
        QVERIFY(v->OpenLogFile(b));
        // Reopening a moves it back to the front: the list is {a, b}.
        QVERIFY(v->OpenLogFile(a));
        QCOMPARE(v->RecentFiles(), (QStringList{a, b}));
        QVERIFY(v->cmdRecentFiles->menuAction()->isVisible());
        const QList<QAction*> entries = v->cmdRecentFiles->actions();
        QCOMPARE(entries.size(), 2);
        // The full path, shown literally, with an access key of the menu's own.
        QString shown = entries[0]->text();
        // The menu escapes the name's & as && and adds one & of its own as the access key. The
        // test parks && as \x01, checks that exactly one & remains, removes it, and turns \x01
        // back into &. What is left must be the path.
        QCOMPARE(shown.count(QStringLiteral("&&")), 1);
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        QCOMPARE(shown.count(u'&'), 1);
        shown.remove(u'&').replace(QStringLiteral("\x01"), QStringLiteral("&"));
        QCOMPARE(shown, a);
        // The action's data holds the raw path, without escapes.
        QCOMPARE(entries[1]->data().toString(), b);
    }

    // With a recent count of 0, the menu is hidden at first. After a file is opened it becomes
    // visible but stays empty.
    void recentCountZeroShowsAnEmptyMenu() {
        Viewer v({}, "RecentFiles = 0\r\n");
        QCOMPARE(v->RecentCount(), 0);
        QVERIFY(!v->cmdRecentFiles->menuAction()->isVisible());
        QVERIFY(v->OpenLogFile(v.file(QStringLiteral("a.log"), "a")));
        QVERIFY(v->cmdRecentFiles->menuAction()->isVisible());
        QVERIFY(v->cmdRecentFiles->actions().isEmpty());
    }

    // Reads every kind of setting from a fixture and writes the same file back on close.
    void settingsReadAndWrittenByTheWindow() {
        QTemporaryDir logs;
        const QString oldest = QDir(logs.path()).filePath(QStringLiteral("old.log"));
        const QString newest = QDir(logs.path()).filePath(QStringLiteral("new.log"));
        writeBytes(oldest, "o");
        writeBytes(newest, "n");
        QByteArray settings = fixture(QStringLiteral("rwlv.ini"));
        // The placeholders become real paths of existing files, so the recent entries are kept.
        settings.replace("@OLDEST@", oldest.toUtf8()).replace("@NEWEST@", newest.toUtf8());
        Viewer v({}, settings);
        QVERIFY(v.errors().isEmpty());
        // The count and order come from the fixture, newest first.
        QCOMPARE(v->RecentCount(), 5);
        QCOMPARE(v->RecentFiles(), (QStringList{newest, oldest}));
        QVERIFY(v->cmdRecentFiles->menuAction()->isVisible());
        QVERIFY(v->cmdWordWrap->isChecked());
        QCOMPARE(v->txtLog->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(!v->cmdToolBar->isChecked());
        QVERIFY(v->barMain->isHidden());
        QCOMPARE(v->txtLog->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(v->txtLog->font().pointSize(), 11);
        QVERIFY(v->txtLog->font().bold());
        QCOMPARE(v->geometry(), QRect(30, 40, 610, 420));
        QVERIFY(!v->Modified);
        QVERIFY(v->close());
        // Closing writes back, byte for byte, what was read, so keys, order and line ends all
        // survive.
        QCOMPARE(readBytes(v.settingsPath()), settings);
    }

    // With no settings file, closing creates Config and writes the defaults.
    void settingsWrittenOnCloseCreatesConfig() {
        Viewer v;
        QVERIFY(!QFileInfo::exists(v.path(QStringLiteral("Config"))));
        QVERIFY(v->close());
        const QByteArray written = readBytes(v.settingsPath());
        // The file is written in INI form with CR LF line ends, spaces around =, and True or False
        // for switches.
        QVERIFY(
            written.startsWith("[Runwright Log Viewer]\r\nRecentFiles = 8\r\nWordWrap = False"));
        QVERIFY(written.contains("\r\n[Size & Position]\r\nHeight = 500\r\nWidth = 650\r\n"
                                 "Top = 134\r\nLeft = 190\r\nWindowState = 0\r\n"));
        QVERIFY(written.contains("Font = Courier New\r\nSize = 8\r\n"));
        // An empty Recent Files section closes the file.
        QVERIFY(written.endsWith("[Recent Files]\r\n"));
    }

    // The settings write fails because a file stands where the Config folder belongs. The window
    // still closes, with one error.
    void unwritableSettingsDoNotKeepTheWindowOpen() {
        Viewer v;
        writeBytes(v.path(QStringLiteral("Config")), "a file where the folder belongs");
        QVERIFY(v->close());
        QCOMPARE(v.errors().size(), 1);
    }

    // A settings file that cannot be read stops the command-line file from opening.
    void unreadableSettingsSkipTheCommandLine() {
        QTemporaryDir logs;
        const QString log = QDir(logs.path()).filePath(QStringLiteral("a.log"));
        writeBytes(log, "a");
        Viewer v;
        // A folder where the settings file belongs cannot be read.
        QVERIFY(QDir(v.folder.path()).mkpath(QStringLiteral("Config/rwlv.ini")));
        FakeDialogs& dialogs = v.dialogs;
        // The second window is built after the settings folder appears, with a log on its command
        // line. It shares v's dialogs, so its error lands in v.dialogs.
        TfrmMain second(rw::platform::Platform{dialogs, v.shell, v.system}, {log});
        QCOMPARE(dialogs.texts(Kind::Error).size(), 1);
        QVERIFY(second.documentPath().isEmpty());
    }

    // cmdLaunchRW starts the program from the program folder.
    void launchRunwright() {
        Viewer v;
        v->cmdLaunchRW->trigger();
        // A missing program gives an error naming it, and nothing is started.
        const QString program = v.path(QStringLiteral("Runwright"));
        QCOMPARE(v.errors(), QStringList{program + QStringLiteral(" not found.")});
        QVERIFY(v.shell.programs.isEmpty());
        // The file is written without execute permission, and the launch is still recorded.
        writeBytes(program, "#!/bin/sh\n");
        v->cmdLaunchRW->trigger();
        QCOMPARE(v.shell.programs.size(), 1);
        QCOMPARE(v.shell.programs.constFirst().program, program);
        // The program is started with no arguments.
        QVERIFY(v.shell.programs.constFirst().arguments.isEmpty());
    }

    // A missing help page gives an error naming it. Once the page exists, it is opened as a file
    // URL through the shell.
    void onlineHelpOpensTheInstalledPage() {
        Viewer v;
        v->cmdOnlineHelp->trigger();
        const QString page = v.path(QStringLiteral("help/rwlv.html"));
        QCOMPARE(v.errors(), QStringList{page + QStringLiteral(" not found.")});
        QVERIFY(QDir(v.folder.path()).mkdir(QStringLiteral("help")));
        writeBytes(page, "<html></html>");
        v->cmdOnlineHelp->trigger();
        QCOMPARE(v.shell.openedUrls, QList<QUrl>{QUrl::fromLocalFile(page)});
    }

    // aaaa and aa: repeated Find Next selects 0, 1 and 2, the fourth search says not found.
    void findOverlapping() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("aaaa"));
        // Selecting aa makes it the find text when Find opens.
        v.select(0, 2);
        v->cmdFind->trigger();
        QCOMPARE(v->dlgFind->findText(), QStringLiteral("aa"));
        QVERIFY(v->dlgFind->isVisible());
        // The selection stays visible while the dialog is open.
        QVERIFY(!v->txtLog->hideSelection());
        for (qsizetype expected : {0, 1, 2}) {
            v->dlgFind->cmdFindNext->click();
            QCOMPARE(v.selStart(), expected);
            QCOMPARE(v.selEnd(), expected + 2);
        }
        QVERIFY(v->cmdFindNext->isEnabled());
        // The fourth click searches from 3, where only one a is left.
        v->dlgFind->cmdFindNext->click();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"aa\" not found.")});
        QVERIFY(!v->dlgFind->isVisible());
        // After a not-found the dialog hides, the selection is hidden again, and the session
        // position is reset to -1.
        QVERIFY(v->txtLog->hideSelection());
        QCOMPARE(v->searchSession().position(), -1);
        // The search text and options stay; F3 starts again from the beginning.
        QCOMPARE(v->dlgFind->findText(), QStringLiteral("aa"));
        QVERIFY(v->cmdFindNext->isEnabled());
        v->cmdFindNext->trigger();
        QCOMPARE(v.selStart(), 0);
        // The restart found a match, so no second message appears.
        QCOMPARE(v.dialogs.texts(Kind::Information).size(), 1);
    }

    void findStartsAtTheSelectionNotTheCaret() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("err x err y err"));
        // The selection is the err at 6, which becomes the find text.
        v.select(6, 9);
        v->cmdFind->trigger();
        // The selected err itself is the first match, because the search starts at the selection's
        // start.
        v->dlgFind->cmdFindNext->click();
        QCOMPARE(v.selStart(), 6);
        // Clicking elsewhere does not move the search start.
        v.select(0, 0);
        v->cmdFindNext->trigger();
        // F3 goes on from the last match to the err at 12, not from the caret at 0.
        QCOMPARE(v.selStart(), 12);
    }

    // Whole word skips errors, and match case skips ERR, leaving the err at 11.
    void findOptions() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("Errors ERR err"));
        v->cmdFind->trigger();
        v->dlgFind->txtFindWhat->setText(QStringLiteral("err"));
        v->dlgFind->chkWholeWord->setChecked(true);
        v->dlgFind->chkMatchCase->setChecked(true);
        v->dlgFind->cmdFindNext->click();
        QCOMPARE(v.selStart(), 11);
        // The direction defaults to Down.
        QVERIFY(v->dlgFind->optDown->isChecked());
    }

    void findWithNothingSelectedEmptiesTheText() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("abc old"));
        v.select(4, 7);
        v->cmdFind->trigger();
        v->dlgFind->cmdFindNext->click();
        // The first search starts from the selected old.
        QCOMPARE(v.selStart(), 4);
        v.select(1, 1);
        v->cmdFind->trigger();
        // With a collapsed selection, opening Find empties the find text rather than keeping the
        // old one, and the dialog's Find Next is disabled.
        QVERIFY(v->dlgFind->findText().isEmpty());
        QVERIFY(!v->dlgFind->cmdFindNext->isEnabled());
        v->dlgFind->close();
        // F3 with an empty search text finds nothing and says so.
        v->cmdFindNext->trigger();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"\" not found.")});
    }

    // Cancel turns selection hiding back off, whatever set it while the dialog was open.
    void closingTheFindDialogShowsTheSelection() {
        Viewer v;
        v->cmdFind->trigger();
        v->txtLog->setHideSelection(true);
        v->dlgFind->cmdCancel->click();
        QVERIFY(!v->dlgFind->isVisible());
        QVERIFY(!v->txtLog->hideSelection());
    }

    // Each opening of Find or Replace puts the focus in "Find what" with its text selected,
    // wherever the focus was when the dialog closed: what the user types replaces the text.
    void searchDialogOpensAtFindWhat_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Find") << false;
        QTest::newRow("Replace") << true;
    }
    void searchDialogOpensAtFindWhat() {
        QFETCH(bool, replace);
        Viewer v;
        // Focus checks need a shown window that has been exposed.
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        v->txtLog->setText(QStringLiteral("one two"));
        QAction* open = replace ? v->cmdReplace : v->cmdFind;
        // Both dialogs share TSearchDialog, so one test body serves both.
        TSearchDialog* dialog = replace ? static_cast<TSearchDialog*>(v->dlgReplace) : v->dlgFind;
        open->trigger();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Focus is moved away from Find what before the close, so the reopening has to move it
        // back.
        dialog->chkMatchCase->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->chkMatchCase);
        dialog->close();

        v.select(4, 7);
        open->trigger();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), dialog->txtFindWhat);
        QCOMPARE(dialog->findText(), QStringLiteral("two"));
        // The whole text is selected, so typing replaces it: one, not twoone.
        QCOMPARE(dialog->txtFindWhat->selectedText(), QStringLiteral("two"));
        QTest::keyClicks(dialog->txtFindWhat, QStringLiteral("one"));
        QCOMPARE(dialog->findText(), QStringLiteral("one"));
    }

    // Typed as a user types it: the text to find, Tab, the replacement, then Replace All.
    void replaceDialogTabsToReplaceWith() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        v->txtLog->setText(QStringLiteral("banana"));
        v->cmdReplace->trigger();
        QVERIFY(QTest::qWaitForWindowActive(v->dlgReplace));
        QTRY_COMPARE(QApplication::focusWidget(), v->dlgReplace->txtFindWhat);
        // Keys go to whatever widget has focus, as a user's would.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), v->dlgReplace->txtReplaceWith);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("aa"));
        v->dlgReplace->cmdReplaceAll->click();
        // banana with a replaced by aa: each of the three a's is doubled.
        QCOMPARE(v.text(), QStringLiteral("baanaanaa"));

        // On from there: the options, then the buttons.
        const QList<QWidget*> chain = {v->dlgReplace->chkWholeWord,  v->dlgReplace->chkMatchCase,
                                       v->dlgReplace->cmdFindNext,   v->dlgReplace->cmdReplace,
                                       v->dlgReplace->cmdReplaceAll, v->dlgReplace->cmdCancel};
        v->cmdReplace->trigger();
        QVERIFY(QTest::qWaitForWindowActive(v->dlgReplace));
        // The walk starts from Replace with.
        v->dlgReplace->txtReplaceWith->setFocus();
        for (QWidget* next : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // The editor's colours follow the palette, whether it is dark from the start or turns dark
    // while the window is open (a new desktop theme), and after a change of font.
    void editorFollowsPalette_data() {
        QTest::addColumn<bool>("darkFirst");
        QTest::newRow("dark at start") << true;
        QTest::newRow("turned dark") << false;
    }
    // Sets a dark palette before the window exists or after it is shown, then checks style colours
    // through Scintilla and the painted pixels of problem lines.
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
        // Restores the application palette when the function returns, even when a check fails
        // early, so later tests see the usual colours.
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore{light};
        if (darkFirst)
            QApplication::setPalette(dark);
        Viewer v;
        v->txtLog->setText(QStringLiteral("error: one\nwarning: two\nplain\n"));
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        if (!darkFirst)
            QApplication::setPalette(dark);
        // The font change comes last, so the colours must survive it.
        v->txtLog->setFont(QFont(QStringLiteral("Courier New"), 11));

        // Scintilla returns colours as a long with red in the low byte, then green, then blue: 30,
        // 30, 30 arrives as 0x1E1E1E.
        const auto colour = [&v](int message, int item) {
            const long bgr = v->txtLog->SendScintilla(message, static_cast<unsigned long>(item));
            return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
        };
        using Sci = QsciScintillaBase;
        // QTRY waits for the palette change to reach the editor through events.
        QTRY_COMPARE(colour(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT), QColor(30, 30, 30));
        QCOMPARE(colour(Sci::SCI_STYLEGETBACK, 0), QColor(30, 30, 30));
        QCOMPARE(colour(Sci::SCI_STYLEGETFORE, 0), QColor(230, 230, 230));
        QCOMPARE(colour(Sci::SCI_GETCARETFORE, 0), QColor(230, 230, 230));
        // The line-number margin takes the palette's window colour, not the base colour.
        QCOMPARE(colour(Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER), QColor(45, 45, 45));

        // As drawn: the problem lines' tints stay dark enough for light text and keep their hue.
        const int lineHeight = int(v->txtLog->SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul));
        // Grabs the viewport and samples a pixel four pixels from the right edge, in the middle of
        // the line, where only the line's background shows.
        const auto shown = [&](int line) {
            const QImage image = v->txtLog->viewport()->grab().toImage();
            return image.pixelColor(image.width() - 4, line * lineHeight + lineHeight / 2);
        };
        // An error line's tint must be dark and clearly red over green; a warning's must be dark
        // and clearly red over blue. A plain line is exactly the base colour.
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
        v->txtLog->setText(QString::fromLatin1(text));
        const qsizetype lastLine = 99 * 131;
        v.select(lastLine + 120, lastLine + 120);
        QCOMPARE(v->pnlCaret->text(), QStringLiteral("Ln 100, Col 121"));
        // The panel is at least as wide as its text needs, and it stays inside the status bar.
        QVERIFY2(v->pnlCaret->width() >= v->pnlCaret->sizeHint().width(),
                 qPrintable(QString::number(v->pnlCaret->width())));
        QVERIFY(v->pnlCaret->geometry().right() <= v->statMain->width());
        // Back at the start the panel keeps its width: it does not jump as the caret moves.
        const int wide = v->pnlCaret->width();
        v.select(0, 0);
        QCOMPARE(v->pnlCaret->width(), wide);
    }

    // a by aa in aXa: the search resumes after each inserted text and so ends.
    void replaceAllGrowing() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("aXa"));
        // Modified is cleared, so the check below sees only what Replace All changes.
        v->Modified = false;
        v.select(2, 2); // the caret does not matter: Replace All starts at the beginning
        v->cmdReplace->trigger();
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("a"));
        v->dlgReplace->txtReplaceWith->setText(QStringLiteral("aa"));
        v->dlgReplace->cmdReplaceAll->click();
        QCOMPARE(v.text(), QStringLiteral("aaXaa"));
        // A successful Replace All shows no message box.
        QVERIFY(v.dialogs.messages.isEmpty());
        QVERIFY(!v->dlgReplace->isVisible());
        QVERIFY(v->Modified);
        QVERIFY(v->cmdUndo->isEnabled());
        // The last inserted text stays selected.
        QCOMPARE(v.selStart(), 3);
        QCOMPARE(v.selEnd(), 5);
        // One undo step takes the whole run back.
        v->cmdUndo->trigger();
        QCOMPARE(v.text(), QStringLiteral("aXa"));
    }

    // Undo takes a whole Replace All back in one step, between the edits made before and after.
    void replaceAllIsOneUndoStep() {
        Viewer v;
        // The file mixes LF, CR LF and lone CR. The replacement leaves them untouched.
        QVERIFY(v->OpenLogFile(
            v.file(QStringLiteral("r.log"), "ERROR one\nERROR two\r\nok\rERROR three")));
        const QString before = v.text();
        v.select(0, 0);
        v.type(QStringLiteral("1"));
        v->cmdReplace->trigger();
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("ERROR"));
        v->dlgReplace->txtReplaceWith->setText(QStringLiteral("E"));
        v->dlgReplace->cmdReplaceAll->click();
        QCOMPARE(v.text(), QStringLiteral("1E one\nE two\r\nok\rE three"));
        v.type(QStringLiteral("2"));
        // The first undo takes back only the typed 2.
        v->cmdUndo->trigger();
        QCOMPARE(v.text(), QStringLiteral("1E one\nE two\r\nok\rE three"));
        // The second undo takes back the whole Replace All, leaving the typed 1.
        v->cmdUndo->trigger();
        QCOMPARE(v.text(), u'1' + before);
        QVERIFY(v->cmdUndo->isEnabled());
        v->cmdUndo->trigger();
        QCOMPARE(v.text(), before);
        // The third undo removes the 1. With nothing left to undo, Undo is disabled.
        QVERIFY(!v->cmdUndo->isEnabled());
        // Ctrl+Z in the editor is the same command.
        v->show();
        // The key goes to the editor, which needs an active window.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.window.get()));
        v->cmdReplace->trigger();
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("t"));
        v->dlgReplace->txtReplaceWith->setText(QStringLiteral("T"));
        v->dlgReplace->cmdReplaceAll->click();
        // The t's in two and three become T. No other t is in the text.
        QCOMPARE(v.text(), QStringLiteral("ERROR one\nERROR Two\r\nok\rERROR Three"));
        QTest::keyClick(v->txtLog, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(v.text(), before);
    }

    // No match: no message, the dialog closes, and nothing is marked modified.
    void replaceAllWithoutMatch() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("xyz"));
        v->Modified = false;
        v->cmdReplace->trigger();
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("q"));
        v->dlgReplace->cmdReplaceAll->click();
        QVERIFY(v.dialogs.messages.isEmpty());
        QVERIFY(!v->dlgReplace->isVisible());
        QCOMPARE(v.text(), QStringLiteral("xyz"));
        QVERIFY(!v->Modified);
    }

    // Case is ignored by default, so both case forms of the needle's character are replaced. The
    // plain e is kept, and the replacement is a character of several bytes.
    void replaceAllCharactersBeyondAscii() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("\u00E9-\u00C9-e"));
        v->cmdReplace->trigger();
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("\u00E9"));
        v->dlgReplace->txtReplaceWith->setText(QStringLiteral("\u20AC"));
        v->dlgReplace->cmdReplaceAll->click();
        QCOMPARE(v.text(), QStringLiteral("\u20AC-\u20AC-e"));
    }

    void replaceUsesTheSelectionAsItIs() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("hello world"));
        v->cmdReplace->trigger();
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("zzz"));
        v->dlgReplace->txtReplaceWith->setText(QStringLiteral("there"));
        // Nothing selected: nothing changes.
        v.select(3, 3);
        v->Modified = false;
        // Replace with an empty selection changes nothing and leaves the document unmodified.
        v->dlgReplace->cmdReplace->click();
        QCOMPARE(v.text(), QStringLiteral("hello world"));
        QVERIFY(!v->Modified);
        // A selection that is not the search text is replaced all the same, and selected.
        v.select(11, 6);
        v->dlgReplace->cmdReplace->click();
        QCOMPARE(v.text(), QStringLiteral("hello there"));
        QCOMPARE(v.selStart(), 6);
        QCOMPARE(v.selEnd(), 11);
        // The session resumes after the inserted text, at 11, the end of hello there.
        QCOMPARE(v->searchSession().position(), 11);
        QVERIFY(v.dialogs.messages.isEmpty());
        // No search follows: the next Find Next starts after the inserted text.
        v->dlgReplace->txtFindWhat->setText(QStringLiteral("e"));
        // From 11 nothing is left to search: both e's of there lie before it.
        v->dlgReplace->cmdFindNext->click();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"e\" not found.")});
        // After this not-found from the Replace dialog, F3 is disabled.
        QVERIFY(!v->cmdFindNext->isEnabled());
    }

    // Line starts in l1 l2 l3 l4 are 0, 3, 6 and 9. Each row gives the answer to the Go To input
    // and where the collapsed selection must end up.
    void goTo_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<qsizetype>("position");
        QTest::newRow("line 3") << std::optional<QString>(QStringLiteral("3")) << qsizetype(6);
        QTest::newRow("blanks around")
            << std::optional<QString>(QStringLiteral(" 4 ")) << qsizetype(9);
        // An answer that is no number, and a cancel, both leave the selection collapsed at 3, the
        // start of the line that held it.
        QTest::newRow("not a number")
            << std::optional<QString>(QStringLiteral("xyz")) << qsizetype(3);
        QTest::newRow("cancel") << std::optional<QString>() << qsizetype(3);
        QTest::newRow("zero goes to the first line")
            << std::optional<QString>(QStringLiteral("0")) << qsizetype(0);
        // Numbers past the last line go to the last line's start, 9. The most negative int goes to
        // the first line.
        QTest::newRow("beyond goes to the last line")
            << std::optional<QString>(QStringLiteral("99")) << qsizetype(9);
        QTest::newRow("lowest number")
            << std::optional<QString>(QStringLiteral("-2147483648")) << qsizetype(0);
    }
    void goTo() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(qsizetype, position);
        Viewer v;
        v->txtLog->setText(QStringLiteral("l1\nl2\nl3\nl4"));
        v.select(5, 4); // inside line 2, a selection made backwards
        // The input is queued as an optional: an empty one is a cancel.
        v.dialogs.inputs.push_back(answer);
        v->cmdGoTo->trigger();
        QCOMPARE(v.selStart(), position);
        QCOMPARE(v.selEnd(), position);
    }

    void caretPanel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("anchor");
        QTest::addColumn<qsizetype>("caret");
        QTest::addColumn<QString>("panel");
        // The third line starts at 8, so 12 is column 5.
        QTest::newRow("fifth character of the third line")
            << QStringLiteral("one\ntwo\nthree\n") << qsizetype(12) << qsizetype(12)
            << QStringLiteral("Ln 3, Col 5");
        QTest::newRow("backwards selection shows its start")
            << QStringLiteral("one\ntwo\nthree\n") << qsizetype(14) << qsizetype(9)
            << QStringLiteral("Ln 3, Col 2");
        // Positions are bytes. 9 is the byte after the four characters before x, while the column
        // counts characters: 5.
        QTest::newRow("characters, not bytes")
            << QStringLiteral("\u00E4\u00F6\u00FC\u20ACx") << qsizetype(9) << qsizetype(9)
            << QStringLiteral("Ln 1, Col 5");
        // Two tabs before x: byte 2 is column 3, with a tab counted as one column.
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
        v->txtLog->setText(text);
        v.select(anchor, caret);
        QCOMPARE(v->pnlCaret->text(), panel);
    }

    void caretPanelInALatin1File() {
        Viewer v;
        QVERIFY(
            v->OpenLogFile(v.file(QStringLiteral("l.log"), fixture(QStringLiteral("latin1.log")))));
        // The fixture is read one byte per character.
        QVERIFY(!v->txtLog->format().utf8);
        // Line 2 is "Stra\xDF" "e \xB5s ...": one byte per character.
        const qsizetype lineStart = QByteArray("Fehler in Datei \xC4nderung.c\r\n").size();
        v.select(lineStart + 7, lineStart + 7);
        QCOMPARE(v->pnlCaret->text(), QStringLiteral("Ln 2, Col 8"));
        // The editor's text shows the one-byte characters decoded.
        QCOMPARE(v.text().mid(int(lineStart), 6), QStringLiteral("Stra\u00DFe"));
    }

    // Undo items follow the undo history. Cut, Copy and Delete in the menu, tool bar and pop-up
    // menu follow whether text is selected.
    void enablingRules() {
        Viewer v;
        const QList<QAction*> selectionItems{v->cmdCut,     v->cmdCopy,     v->cmdDelete,
                                             v->cmdToolCut, v->cmdToolCopy, v->cmdPopCut,
                                             v->cmdPopCopy, v->cmdPopDelete};
        const QList<QAction*> undoItems{v->cmdUndo, v->cmdToolUndo, v->cmdPopUndo};
        v.type(QStringLiteral("abcd"));
        QVERIFY(v->Modified);
        for (QAction* a : undoItems)
            QVERIFY(a->isEnabled());
        v.select(1, 3);
        for (QAction* a : selectionItems)
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        // An empty selection disables every selection item.
        v.select(2, 2);
        for (QAction* a : selectionItems)
            QVERIFY(!a->isEnabled());
        // Delete goes through the editor's own key handling, after the handler has returned.
        v.select(1, 3);
        v->cmdDelete->trigger();
        QCOMPARE(v.text(), QStringLiteral("abcd"));
        // Delivers the posted key event to the editor, after which the two selected characters are
        // gone.
        QCoreApplication::sendPostedEvents(v->txtLog);
        QCOMPARE(v.text(), QStringLiteral("ad"));
        // Undo until nothing is left to undo disables the three Undo items.
        while (v->txtLog->isUndoAvailable())
            v->cmdPopUndo->trigger();
        QVERIFY(v.text().isEmpty());
        for (QAction* a : undoItems)
            QVERIFY(!a->isEnabled());
    }

    // Cut and paste through the actions mark the document modified and update the selection items
    // and the caret panel.
    void clipboardCommandsReportTheirChange() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("one two"));
        v->Modified = false;
        v.select(3, 7);
        v->cmdCut->trigger();
        QCOMPARE(v.text(), QStringLiteral("one"));
        QVERIFY(v->Modified);
        // Copy is disabled once the cut has removed the selection.
        QVERIFY(!v->cmdCopy->isEnabled());
        v.select(0, 0);
        v->cmdToolPaste->trigger();
        // Pasting " two" at 0 leaves the caret after the four pasted characters, at column 5.
        QCOMPARE(v.text(), QStringLiteral(" twoone"));
        QCOMPARE(v->pnlCaret->text(), QStringLiteral("Ln 1, Col 5"));
    }

    // A mouse context-menu event sent to the viewport opens mnuLog. The menu is closed again so no
    // popup outlives the test.
    void popUpMenuOnTheEditor() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                v->txtLog->viewport()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(v->txtLog->viewport(), &event);
        QTRY_VERIFY(v->mnuLog->isVisible());
        v->mnuLog->close();
    }

    // Without an assistive technology the editor offers no text interface: the wrapper's one
    // counts characters from the start of the document at every caret move.
    void noCostlyAccessibilityWithoutAssistiveTechnology() {
        // With an assistive technology active, the premise of the test does not hold, so the test
        // is skipped.
        if (QAccessible::isActive())
            QSKIP("an assistive technology is active");
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(v->txtLog);
        QVERIFY(iface);
        // The editor has an accessible interface, but no text interface.
        QVERIFY(!iface->textInterface());
    }

    // Select All on an empty document selects nothing and marks nothing. With text present, the
    // pop-up menu's Select All selects all of it and enables Copy.
    void selectAllOnAnEmptyDocumentDoesNothing() {
        Viewer v;
        v->cmdSelectAll->trigger();
        QVERIFY(!v->txtLog->hasSelectedText());
        QVERIFY(!v->Modified);
        v.type(QStringLiteral("xy"));
        v->cmdPopSelectAll->trigger();
        QCOMPARE(v.selStart(), 0);
        QCOMPARE(v.selEnd(), 2);
        QVERIFY(v->cmdCopy->isEnabled());
    }

    void tabIsText() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("one\ntwo\nthree"));
        v.select(0, 9); // over several lines: replaced, not indented
        QTest::keyClick(v->txtLog, Qt::Key_Tab);
        // 0..9 covers one, two and the t of three. One tab replaces it all, leaving a tab followed
        // by hree, written "\three".
        QCOMPARE(v.text(), QStringLiteral("\three"));
    }

    void dateTimeInsertsAtTheCaret() {
        Viewer v;
        v->txtLog->setText(QStringLiteral("[]"));
        v->Modified = false;
        v.select(1, 1);
        v->cmdDateTime->trigger();
        QVERIFY(v->Modified);
        // Today's or yesterday's short date is accepted, so a run that crosses midnight between
        // the insert and the check still passes.
        QVERIFY(
            v.text().startsWith(
                u'[' + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)) ||
            v.text().startsWith(u'[' + QLocale::system().toString(QDate::currentDate().addDays(-1),
                                                                  QLocale::ShortFormat)));
        // The insert goes in at the caret, so the closing bracket is still last.
        QVERIFY(v.text().endsWith(u']'));
    }

    void pathPanelFollowsTheWidth() {
        Viewer v;
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        v->resize(642, 400);
        QTRY_COMPARE(v->statMain->width(), 642);
        // At 642 pixels the path panel is 480 wide and the caret panel 70.
        QCOMPARE(v->pnlPath->width(), 480);
        QCOMPARE(v->pnlCaret->width(), 70);
        // The problem count of an open log is shown whole; the path panel makes room for it.
        QVERIFY(v->OpenLogFile(
            v.file(QStringLiteral("tools.log"), fixture(QStringLiteral("tools.log")))));
        QTRY_COMPARE(v->pnlProblems->text(), QStringLiteral("10 errors, 6 warnings"));
        // QTRY waits for the layout to widen the problem panel to its whole text.
        QTRY_VERIFY(v->pnlProblems->width() >=
                    v->pnlProblems->fontMetrics().horizontalAdvance(v->pnlProblems->text()));
        // The path panel gives way to the count and never grows beyond its earlier width.
        QVERIFY(v->pnlPath->width() <= 480);
        QCOMPARE(v->pnlCaret->width(), 70);
    }

    void aboutBox() {
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Runwright Log Viewer"));
        QCOMPARE(about.lblVersion->text(), QStringLiteral("Version: 2.1.1"));
        QCOMPARE(about.lblProgram->text(), QStringLiteral("Runwright Log Viewer"));
        QCOMPARE(about.size(), QSize(281, 177));
        QVERIFY(!about.ProgramIcon->pixmap().isNull());
        // The zero-time timer clicks OK once exec's loop runs, so exec returns Accepted.
        QTimer::singleShot(0, &about, [&about] { about.cmdOK->click(); });
        QCOMPARE(about.exec(), int(QDialog::Accepted));

        // About RWLV in the menu shows the box.
        Viewer v;
        bool shown = false;
        // Looks for the box among the main window's children while its modal loop runs. shown
        // stays false if no box is found.
        QTimer::singleShot(0, v.window.get(), [&] {
            if (auto* box = v->findChild<TfrmAbout*>()) {
                shown = box->isVisible() && box->isModal();
                box->cmdOK->click();
            }
        });
        v->cmdAboutRWLV->trigger();
        QVERIFY(shown);
    }

    // A log that grows while it is open: the new bytes are appended as they are, the view
    // follows the end when the caret is on the last line, and a Save writes them back unchanged.
    void followsAGrowingLog_data() {
        // before is the file at opening, pieces are appended one by one with a checkDisk after
        // each, and utf8After is the expected reading of the whole text at the end.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("caretAtEnd");
        QTest::addColumn<bool>("utf8After");
        // fo and ur split one line across two appends.
        QTest::newRow("caret on the last line follows")
            << QByteArray("one\r\ntwo\r\n") << QList<QByteArray>{"three\r\n", "fo", "ur\r\n"}
            << true << true;
        QTest::newRow("caret elsewhere stays")
            << QByteArray("one\r\ntwo\r\n") << QList<QByteArray>{"three\r\n"} << false << true;
        // The appended piece is not UTF-8, so the whole view switches to one byte per character.
        QTest::newRow("a byte that is not UTF-8 switches the view")
            << QByteArray("caf\xC3\xA9\n") << QList<QByteArray>{"\xE9t\xE9\n"} << true << false;
        // The byte order mark stays at the front. The last piece is not UTF-8 either.
        QTest::newRow("a byte order mark stays in front")
            << QByteArray("\xEF\xBB\xBFx\n") << QList<QByteArray>{"y\n", "\xFF\n"} << true << false;
        // Lone CRs are kept as they are, with no line added or joined.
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
        QVERIFY(v->OpenLogFile(log));
        // With the caret at the end the view follows the appends. Otherwise the caret stays at 0,
        // where opening put it.
        if (caretAtEnd)
            v->txtLog->goToEnd();
        QByteArray all = before;
        for (const QByteArray& piece : pieces) {
            appendBytes(log, piece);
            all += piece;
            // checkDisk looks at the file now, instead of waiting for the watcher.
            v->checkDisk();
            QVERIFY(!v->Modified);
            const qsizetype caret = v->txtLog->caretPosition();
            QCOMPARE(caret, caretAtEnd ? v->txtLog->length() : qsizetype(0));
        }
        QCOMPARE(v->txtLog->format().utf8, utf8After);
        // Asking fileHead for one byte more than the size returns the whole file, byte order mark
        // included, and nothing beyond it.
        QCOMPARE(v->txtLog->fileHead(all.size() + 1), all);
        // Appended text is no edit: there is nothing to undo.
        QVERIFY(!v->txtLog->isUndoAvailable());
        // Nothing to save, and nothing asked: Save writes the same bytes.
        v->cmdSave->trigger();
        QVERIFY(v.questions().isEmpty());
        QVERIFY(readBytes(log) == all);
    }

    // With unsaved edits the appended lines stay out of the text, and the status bar says so.
    void growingLogWithUnsavedEdits() {
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "start\n");
        QVERIFY(v->OpenLogFile(log));
        v.type(QStringLiteral("note "));
        QVERIFY(v->Modified);
        appendBytes(log, "compiling\n");
        v->checkDisk();
        // The typed text stays, and the appended line is left out.
        QCOMPARE(v.text(), QStringLiteral("note start\n"));
        QCOMPARE(v->pnlPath->text(),
                 QStringLiteral("build.log has grown on disk; new lines are not shown while the "
                                "text has unsaved changes."));
    }

    // The watcher and its polling bring appended lines in without being asked.
    void followsWithoutBeingAsked() {
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "start\n");
        QVERIFY(v->OpenLogFile(log));
        appendBytes(log, "compiling\n");
        // No checkDisk call: QTRY waits for the watcher or its polling.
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
        // Small load pieces keep the load running long enough for a write to land during it.
        v->txtLog->setLoadPiece(64, 0);
        QVERIFY(v->OpenLogFile(log));
        QVERIFY(v->txtLog->isLoading());
        appendBytes(log, "written while loading\n");
        all += "written while loading\n";
        QTRY_VERIFY(!v->txtLog->isLoading());
        appendBytes(log, "written after\n");
        all += "written after\n";
        // Exact equality means no byte arrived twice or went missing.
        QTRY_COMPARE(v->txtLog->documentBytes(), all);
        QVERIFY(!v->Modified);
        v->cmdSave->trigger();
        QVERIFY(v.questions().isEmpty());
        QVERIFY(readBytes(log) == all);
    }

    // With unsaved changes nothing is appended, and Save asks before it writes over the file.
    void saveAsksWhenTheFileChanged_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        // edited types an X first, follow false turns Follow Log off, answer goes to the overwrite
        // question, and written says whether the shown text ends up on disk.
        const int yes = int(Answer::Yes), no = int(Answer::No);
        QTest::newRow("unsaved changes, no") << true << true << no << false;
        QTest::newRow("unsaved changes, yes") << true << true << yes << true;
        // Follow Log off and no edit: the append is not shown. No keeps the tool's bytes on disk,
        // and nothing is modified.
        QTest::newRow("follow log off, no") << false << false << no << false;
    }
    void saveAsksWhenTheFileChanged() {
        QFETCH(bool, edited);
        QFETCH(bool, follow);
        QFETCH(int, answer);
        QFETCH(bool, written);
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "start\n");
        QVERIFY(v->OpenLogFile(log));
        if (edited)
            v.type(QStringLiteral("X"));
        if (!follow)
            v->cmdFollowLog->trigger();
        appendBytes(log, "appended by the tool\n");
        v->checkDisk();
        const QString shown = v.text();
        // Either way, nothing is appended to the text.
        QCOMPARE(shown, edited ? QStringLiteral("Xstart\n") : QStringLiteral("start\n"));
        v.dialogs.answers.push_back(Answer(answer));
        v->cmdSave->trigger();
        QCOMPARE(v.questions(),
                 QStringList{QStringLiteral("build.log has changed on disk. Overwrite it?")});
        QCOMPARE(readBytes(log),
                 written ? shown.toUtf8() : QByteArray("start\nappended by the tool\n"));
        // A document counts as modified afterwards only if it was edited and not written.
        QCOMPARE(v->Modified, edited && !written);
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
        QVERIFY(v->OpenLogFile(log));
        if (edited)
            v.type(QStringLiteral("X"));
        if (answer >= 0)
            v.dialogs.answers.push_back(Answer(answer));
        // The file is written anew and shorter, a rewrite rather than an append.
        writeBytes(log, "new run\n");
        v->checkDisk();
        QCOMPARE(v.questions(), answer >= 0 ? QStringList{QStringLiteral(
                                                  "build.log has changed on disk. Reload it and "
                                                  "lose your changes?")}
                                            : QStringList{});
        QCOMPARE(v.text(), reloaded ? QStringLiteral("new run\n")
                                    : QStringLiteral("Xold run, line 1\nline 2\n"));
        QCOMPARE(v->Modified, !reloaded);
        QCOMPARE(v->documentPath(), log);
        if (reloaded) {
            QCOMPARE(v->pnlPath->text(), QStringLiteral("Reloaded: the file changed on disk."));
            // The reload notice gives way to the path within eight seconds.
            QTRY_COMPARE_WITH_TIMEOUT(v->pnlPath->text(), log, 8000);
            // A reload leaves nothing to undo.
            QVERIFY(!v->txtLog->isUndoAvailable());
            return;
        }
        // Refused once: not asked again for the same file, and Save asks before overwriting.
        v->checkDisk();
        // Still one question: the refusal is remembered for this file. The save question comes
        // later.
        QCOMPARE(v.questions().size(), 1);
        v.dialogs.answers.push_back(Answer::No);
        v->cmdSave->trigger();
        // No to the overwrite question keeps the rewritten file.
        QCOMPARE(readBytes(log), QByteArray("new run\n"));
    }

    // Deleted: the document stays as it is; made anew, it is reloaded.
    void deletedOnDisk() {
        Viewer v;
        const QString log = v.file(QStringLiteral("build.log"), "first run\n");
        QVERIFY(v->OpenLogFile(log));
        QVERIFY(QFile::remove(log));
        // A deleted file leaves the document as it was, and no question is asked.
        v->checkDisk();
        QCOMPARE(v.text(), QStringLiteral("first run\n"));
        QVERIFY(v.questions().isEmpty());
        writeBytes(log, "second run\n");
        // A file made anew at the same path is reloaded.
        v->checkDisk();
        QCOMPARE(v.text(), QStringLiteral("second run\n"));
    }

    // Follow Log is on unless turned off, and kept in the settings file only once changed.
    void followLogSetting() {
        Viewer v;
        QVERIFY(v->cmdFollowLog->isChecked());
        // One trigger turns the default on off, so the append below is not shown.
        v->cmdFollowLog->trigger();
        const QString log = v.file(QStringLiteral("a.log"), "a\n");
        QVERIFY(v->OpenLogFile(log));
        appendBytes(log, "b\n");
        v->checkDisk();
        QCOMPARE(v.text(), QStringLiteral("a\n"));
        // Turned on again, it catches up.
        v->cmdFollowLog->trigger();
        // Turning it back on reads what was appended at once, without a checkDisk.
        QCOMPARE(v.text(), QStringLiteral("a\nb\n"));
        // Off again, so the setting differs from the default and is written to the settings file.
        v->cmdFollowLog->trigger();
        QVERIFY(v->close());
        QVERIFY(
            readBytes(v.settingsPath()).contains("\r\nStatusBar = True\r\nFollowLog = False\r\n"));
        // A new window built from the written settings starts with Follow Log off.
        Viewer again({}, readBytes(v.settingsPath()));
        QVERIFY(!again->cmdFollowLog->isChecked());
    }

    // Problem lines: those on screen carry a marker; all of them are counted, and F8 and
    // Shift+F8 go from one to the next.
    void problemLines() {
        Viewer v;
        const QByteArray tools = fixture(QStringLiteral("tools.log"));
        QVERIFY(v->OpenLogFile(v.file(QStringLiteral("tools.log"), tools)));
        v->show();
        v->activateWindow();
        // F8 is sent to the window, so it must be active.
        QVERIFY(QTest::qWaitForWindowActive(v.window.get()));
        QTRY_COMPARE(v->pnlProblems->text(), QStringLiteral("10 errors, 6 warnings"));
        // markedProblem takes a zero-based line. QTRY waits for the markers, which appear after
        // the load.
        QTRY_COMPARE(int(v->txtLog->markedProblem(5)), int(TProblem::Error));
        QCOMPARE(int(v->txtLog->markedProblem(2)), int(TProblem::Warning));
        QCOMPARE(int(v->txtLog->markedProblem(0)), int(TProblem::None));
        // The marking never changes the bytes, nor counts as an edit.
        QVERIFY(!v->Modified);
        QVERIFY(v->txtLog->documentBytes() == tools);
        const auto caretLine = [&v] { return v->txtLog->lineAt(v->txtLog->caretPosition()); };
        for (const int expected : {2, 5, 7, 10}) {
            QTest::keyClick(v.window.get(), Qt::Key_F8);
            QCOMPARE(caretLine(), expected);
        }
        QTest::keyClick(v.window.get(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(caretLine(), 7);
        QCOMPARE(v->pnlCaret->text(), QStringLiteral("Ln 8, Col 1"));
        // Past the last one nothing moves: the fixture ends with a line end, so the end of the
        // text is the empty line 27, after the last problem on line 26.
        v->txtLog->goToEnd();
        QCOMPARE(caretLine(), 27);
        v->cmdNextProblem->trigger();
        QCOMPARE(caretLine(), 27);
        v->cmdPreviousProblem->trigger();
        QCOMPARE(caretLine(), 26);
        // Lines that appear further down (an edit, a follow) are counted again.
        v->txtLog->goToEnd();
        // Return and WARN again add a line that counts as a new warning.
        QTest::keyClick(v->txtLog, Qt::Key_Return);
        v.type(QStringLiteral("WARN again"));
        QTRY_COMPARE(v->pnlProblems->text(), QStringLiteral("10 errors, 7 warnings"));
        const QString log = v.file(QStringLiteral("grow.log"), "ok\n");
        QVERIFY(v->OpenLogFile(log));
        // Opening another file resets the counts.
        QTRY_COMPARE(v->pnlProblems->text(), QStringLiteral("0 errors, 0 warnings"));
        appendBytes(log, "error: one\n");
        v->checkDisk();
        // One error is written in the singular.
        QTRY_COMPARE(v->pnlProblems->text(), QStringLiteral("1 error, 0 warnings"));
    }

    // The markers on screen follow the text: the last line is marked again when what the file
    // grows by completes it, and an edit that moves lines leaves no marker behind.
    void problemMarksFollowTheText() {
        Viewer v;
        // The last line, WARN, has no line end and is already marked as a warning.
        const QString log = v.file(QStringLiteral("marks.log"), "ok\nerror: one\nWARN");
        QVERIFY(v->OpenLogFile(log));
        v->show();
        const auto marks = [&v] {
            QList<int> result;
            for (int line = 0; line < v->txtLog->lineCountTotal(); ++line)
                result.append(int(v->txtLog->markedProblem(line)));
            return result;
        };
        const int none = int(TProblem::None);
        const int warning = int(TProblem::Warning);
        const int error = int(TProblem::Error);
        // One entry per line: none, error, warning.
        QTRY_COMPARE(marks(), (QList<int>{none, error, warning}));
        // "WARNED" is no warning.
        appendBytes(log, "ED fine\nok\nWARN three\n");
        v->checkDisk();
        // The appended ED completes WARN into WARNED fine, which is no warning. WARN three is one,
        // and the empty line after the final LF is none.
        QTRY_COMPARE(marks(), (QList<int>{none, error, none, none, warning, none}));
        // Deleting "ok\nerr" joins the error line's marker to the first line, which is no
        // problem any more.
        v.select(0, 6);
        // Deleting "ok\nerr" leaves the first line as "or: one".
        QTest::keyClick(v->txtLog, Qt::Key_Delete);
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
        // A picture counts as drawn if any pixel of its 16 by 16 pixmap is not fully transparent.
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
        // QTRY waits for the pictures, which are set after the window shows.
        QTRY_VERIFY(drawn(v->cmdToolFind));
        QVERIFY(!v->windowIcon().isNull());
        for (QAction* action :
             {v->cmdToolNew, v->cmdToolOpen, v->cmdToolSave, v->cmdToolUndo, v->cmdToolCut,
              v->cmdToolCopy, v->cmdToolPaste, v->cmdToolFind, v->cmdToolReplace}) {
            const auto* button = qobject_cast<QToolButton*>(v->barMain->widgetForAction(action));
            QVERIFY(button);
            // Each button either has a picture or shows only its caption.
            QVERIFY2(drawn(action) || button->toolButtonStyle() == Qt::ToolButtonTextOnly,
                     qPrintable(action->objectName()));
        }
    }

    // A match found far down is selected at once and scrolled into view, also when the column
    // is far to the right.
    void foundMatchComesIntoView() {
        Viewer v;
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i)
            bytes += "line " + QByteArray::number(i) +
                     (i == 2500 ? QByteArray(400, ' ') + "needle" : "") + '\n';
        QVERIFY(v->OpenLogFile(v.file(QStringLiteral("long.log"), bytes)));
        // The search waits until the whole file is loaded.
        QTRY_VERIFY(!v->txtLog->isLoading());
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.window.get()));
        v->cmdFind->trigger();
        v->dlgFind->txtFindWhat->setText(QStringLiteral("needle"));
        v->dlgFind->cmdFindNext->click();
        const qsizetype at = bytes.indexOf("needle");
        QCOMPARE(v.selStart(), at);
        QCOMPARE(v.selEnd(), at + 6);
        const auto onScreen = [&v] {
            const int first = v->txtLog->firstVisibleLine();
            const int lines = int(v->txtLog->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
            // The line is within the visible range, and the view has scrolled right (x offset
            // above 0).
            return first <= 2500 && 2500 < first + lines &&
                   v->txtLog->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0;
        };
        QTRY_VERIFY(onScreen());
    }

    // Find with the direction Up searches towards the start; F3 follows the dialog's direction.
    void findUp() {
        Viewer v;
        // err at 0 and 6, ERR at 12, and a caret at 17, the end of the text.
        v->txtLog->setText(QStringLiteral("err a err b ERR c"));
        v.select(17, 17);
        v->cmdFind->trigger();
        v->dlgFind->txtFindWhat->setText(QStringLiteral("err"));
        v->dlgFind->optUp->setChecked(true);
        // Upwards with case ignored: 12, 6, 0.
        for (const qsizetype expected : {12, 6, 0}) {
            v->dlgFind->cmdFindNext->click();
            QCOMPARE(v.selStart(), expected);
            QCOMPARE(v.selEnd(), expected + 3);
        }
        // A fourth search finds nothing before 0.
        v->dlgFind->cmdFindNext->click();
        QCOMPARE(v.dialogs.texts(Kind::Information),
                 QStringList{QStringLiteral("\"err\" not found.")});
        // After the failure F3 starts again from the end; with match case the capitals go.
        v->dlgFind->chkMatchCase->setChecked(true);
        // From the end upwards with match case, the ERR at 12 is skipped, so the search stops at
        // 6.
        v->cmdFindNext->trigger();
        QCOMPARE(v.selStart(), 6);
        // Down again: on from the match, not back to it.
        v->dlgFind->optDown->setChecked(true);
        // Down from just after the match at 6: no lowercase err follows, so a second not-found is
        // shown.
        v->cmdFindNext->trigger();
        QCOMPARE(v.dialogs.texts(Kind::Information).size(), 2);
    }

    // A file dropped on the window opens after the save-changes question.
    void droppedFileOpens() {
        Viewer v;
        const QString log = v.file(QStringLiteral("dropped.log"), "dropped\n");
        v.type(QStringLiteral("unsaved"));
        // No is queued for the save-changes question about the typed text.
        v.dialogs.answers.push_back(Answer::No);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(log)});
        // Drag enter must be accepted for the drop to reach the editor.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(v->txtLog->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v->txtLog->viewport(), &drop);
        // The question and the open follow once the drop is over.
        QTRY_COMPARE(v->documentPath(), log);
        // The untitled document's question came first, answered No.
        QCOMPARE(v.questions(), QStringList{QStringLiteral("Save changes to untitled log file?")});
        QCOMPARE(v.text(), QStringLiteral("dropped\n"));
    }

    // Opening and saving again gives the file back byte for byte.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Fixtures cover each line-end mix, byte order marks, one-byte characters and NUL bytes.
        for (const char* name : {"crlf.log", "mixed-line-ends.log", "no-final-line-end.log",
                                 "tabs-trailing-blanks.log", "utf8-bom.log", "latin1.log",
                                 "nul-byte.log", "utf8-no-bom.log", "bom-not-utf8.log"}) {
            QTest::newRow(name) << fixture(QString::fromLatin1(name));
        }
        // 300000 bytes with a blank every 97th byte: one line far longer than usual.
        QByteArray longLine(300000, 'x');
        for (qsizetype i = 0; i < longLine.size(); i += 97)
            longLine[i] = ' ';
        QTest::newRow("very long line") << QByteArray("short\r\n" + longLine + "\r\nend\r\n");
        // An empty file must round-trip too.
        QTest::newRow("empty") << QByteArray();
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        // Only the row named empty may be empty. Every other fixture must have been read.
        QVERIFY(!bytes.isEmpty() || QTest::currentDataTag() == QByteArray("empty"));
        // Read whole at once, and in pieces of a few bytes in the background, which cut
        // characters, line ends and the byte order mark apart.
        for (const qint64 piece : {qint64(1) << 20, qint64(2), qint64(7)}) {
            roundTripIn(bytes, piece);
            // A failure inside roundTripIn returns only from it, so the test stops here and
            // reports the piece size.
            if (QTest::currentTestFailed()) {
                qWarning("read in pieces of %lld bytes", static_cast<long long>(piece));
                return;
            }
        }
    }
    void roundTripIn(const QByteArray& bytes, qint64 piece) {
        Viewer v;
        // Loads in pieces of the given size, so the reads split characters, line ends and the byte
        // order mark.
        v->txtLog->setLoadPiece(piece, 5);
        const QString in = v.file(QStringLiteral("in.log"), bytes);
        QVERIFY(v->OpenLogFile(in));
        QTRY_VERIFY(!v->txtLog->isLoading());
        QVERIFY(!v->txtLog->isPartial());
        QVERIFY(v->cmdSave->isEnabled());
        QVERIFY(!v->Modified);
        // The same document as one whole read gives.
        const TLogBytes whole = scanLog(bytes);
        QCOMPARE(v->txtLog->documentBytes(), whole.text);
        QCOMPARE(v->txtLog->format(), whole.format);
        const QString out = v.path(QStringLiteral("out.log"));
        v.dialogs.files.push_back(out);
        v->cmdSaveAs->trigger();
        // Save As writes the original bytes, and a plain Save to the new path writes them again.
        QVERIFY(readBytes(out) == bytes);
        v->cmdSave->trigger();
        QVERIFY(readBytes(out) == bytes);
    }

    // A load stopped with Esc leaves a marked, read-only partial view that nothing can save.
    void stoppedLoadSavesNothing() {
        Viewer v;
        QByteArray bytes;
        // 2000 lines with CR LF, enough to load in many 1000-byte pieces.
        for (int i = 0; i < 2000; ++i)
            bytes += "line " + QByteArray::number(i) + " ERROR something\r\n";
        const QString log = v.file(QStringLiteral("big.log"), bytes);
        v->txtLog->setLoadPiece(1000, 0);
        v->show();
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.window.get()));
        // The spy waits for at least one progress report, so the stop falls in the middle of the
        // load.
        QSignalSpy progress(v->txtLog, &TLogEditor::loadProgress);
        QVERIFY(v->OpenLogFile(log));
        QVERIFY(v->txtLog->isLoading());
        // While loading, the problem panel shows the progress text.
        QVERIFY(v->pnlProblems->text().startsWith(QStringLiteral("Loading... ")));
        // While it loads, nothing edits, replaces or saves.
        for (QAction* action : {v->cmdSave, v->cmdToolSave, v->cmdSaveAs, v->cmdReplace,
                                v->cmdToolReplace, v->cmdPaste, v->cmdDateTime})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        // Stopped once the background has read on.
        QVERIFY(progress.wait());
        v->txtLog->setFocus();
        // Esc in the editor stops the load.
        QTest::keyClick(v->txtLog, Qt::Key_Escape);
        QVERIFY(!v->txtLog->isLoading());
        QVERIFY(v->txtLog->isPartial());
        const QByteArray partial = v->txtLog->documentBytes();
        QVERIFY(!partial.isEmpty() && partial.size() < bytes.size());
        // The partial document is a prefix of the file.
        QVERIFY(bytes.startsWith(partial));
        // The title marks the document as partial.
        QVERIFY(v->title().contains(QStringLiteral("partial")));
        // The share of the file that was read, not of what the document holds.
        QCOMPARE(v->pnlProblems->text(), QStringLiteral("Partial: %1% loaded, read-only")
                                             .arg(partial.size() * 100 / bytes.size()));
        // Typing, Save (menu, tool button, key) and the question at closing write nothing.
        v.type(QStringLiteral("x"));
        QCOMPARE(v->txtLog->documentBytes(), partial);
        QVERIFY(!v->Modified);
        for (QAction* action : {v->cmdSave, v->cmdToolSave, v->cmdSaveAs, v->cmdReplace})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        // Every route to saving is tried: the tool button, Ctrl+S, and a direct SaveLogFile call,
        // which returns false.
        v->cmdToolSave->trigger();
        QTest::keyClick(v.window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!v->SaveLogFile(log));
        // AskSaveChanges lets the caller go ahead without a question, since nothing can be saved.
        QVERIFY(v->AskSaveChanges());
        QVERIFY(readBytes(log) == bytes);
        // No message of any kind appears.
        QVERIFY(v.dialogs.messages.isEmpty());
        // Opening it again loads it whole.
        v->txtLog->setLoadPiece(qint64(1) << 20, 20);
        QVERIFY(v->OpenLogFile(log));
        QTRY_VERIFY(!v->txtLog->isLoading());
        QVERIFY(!v->txtLog->isPartial());
        QCOMPARE(v->txtLog->documentBytes(), bytes);
        QVERIFY(v->cmdSave->isEnabled());
        QVERIFY(!v->title().contains(QStringLiteral("partial")));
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
        QVERIFY(v->OpenLogFile(path));
        v->txtLog->placeCaretAtLine(line);
        // Editor positions are file offsets minus the three bytes of a byte order mark, so at is
        // where X lands in the file.
        const qsizetype at = v.selStart() + (v->txtLog->format().bom ? 3 : 0);
        v.type(QStringLiteral("X"));
        v->cmdSave->trigger();
        QByteArray expected = original;
        // The expected file is the original with one X inserted at that offset.
        expected.insert(at, 'X');
        QVERIFY(readBytes(path) == expected);
    }

    // A new line takes the file's most common line end, in a new document the platform's.
    void typedLineEnd_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("crlf majority")
            << fixture(QStringLiteral("mixed-line-ends.log")) << QByteArray("\r\n");
        // Two lone CRs outnumber the single CR LF, so Return inserts a CR.
        QTest::newRow("lone cr majority") << QByteArray("0%\r50%\r100%\r\n") << QByteArray("\r");
        QTest::newRow("lf file") << fixture(QStringLiteral("no-final-line-end.log"))
                                 << QByteArray("\n");
        // A new document gets LF.
        QTest::newRow("new document") << QByteArray() << QByteArray("\n");
    }
    void typedLineEnd() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, lineEnd);
        Viewer v;
        if (!file.isEmpty())
            QVERIFY(v->OpenLogFile(v.file(QStringLiteral("a.log"), file)));
        // Return at caret 0 puts the new line end at the front.
        QTest::keyClick(v->txtLog, Qt::Key_Return);
        const QByteArray text = v->txtLog->documentBytes();
        QCOMPARE(text.left(lineEnd.size()), lineEnd);
        // The rest must be the file unchanged. The document holds no byte order mark, so a marked
        // file is compared without its first three bytes.
        QCOMPARE(text.mid(lineEnd.size()), v->txtLog->format().bom ? file.mid(3) : file);
    }
};

} // namespace

// The window tests need widgets, so a full application object is created.
QTEST_MAIN(TestWindow)

#include "tst_window.moc"

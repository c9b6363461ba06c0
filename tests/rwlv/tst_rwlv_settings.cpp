// The settings file as the window reads and writes it, the recent files, the font, word wrap and
// the bars.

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

// Settings tests driven through the Viewer fixture: its fake dialogs supply answers, its folder
// holds the Config directory and settings file, and each test reads back what the window wrote on
// close.
class TestRwlvSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordWrapAndFontKeepModified() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "text\n");
        QVERIFY(v->documents().open(log));
        actionOf(*v, "cmdWordWrap")->trigger();
        QVERIFY(actionOf(*v, "cmdWordWrap")->isChecked());
        QCOMPARE(editorOf(*v)->wrapMode(), QsciScintilla::WrapWord);
        QCOMPARE(editorOf(*v)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QFont chosen(QStringLiteral("DejaVu Sans Mono"), 12);
        chosen.setUnderline(true);
        // The fake dialog answers the next font request with this string; underline is set on it
        // so the test can check that the window drops it.
        v.dialogs.fonts.push_back(chosen.toString());
        actionOf(*v, "cmdFont")->trigger();
        QCOMPARE(editorOf(*v)->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(editorOf(*v)->font().pointSize(), 12);
        QVERIFY(!editorOf(*v)->font().underline());
        // Word wrap and font are view state, not edits: the document stays unmodified, so closing
        // asks no questions.
        QVERIFY(!v->isModified());
        QVERIFY(v->close());
        QVERIFY(v.questions().isEmpty());
        // A second toggle after close turns wrap off again, and the horizontal scroll bar comes
        // back as always on.
        actionOf(*v, "cmdWordWrap")->trigger();
        QCOMPARE(editorOf(*v)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Where the named face is missing, the dialog opens on the one on screen, and OK without a
    // change keeps the font under its own name.
    void fontDialogOpensOnTheFaceShown() {
        // The settings text uses CRLF lines; the family is kept exactly as named even though no
        // such face is installed.
        Viewer v({}, "[Font]\r\nFont = No Such Face\r\nSize = 10\r\n");
        QCOMPARE(editorOf(*v)->font().family(), QStringLiteral("No Such Face"));
        // QFontInfo reports the face actually resolved for drawing, which must differ from the
        // missing name and be fixed pitch.
        const QString shown = QFontInfo(editorOf(*v)->font()).family();
        QVERIFY(shown != u"No Such Face");
        QVERIFY(QFontInfo(editorOf(*v)->font()).fixedPitch());
        v.dialogs.fonts.push_back(QFont(shown, 10).toString());
        actionOf(*v, "cmdFont")->trigger();
        // fontRequests records the font each dialog opened on, in the string form that
        // QFont::fromString reads back.
        QCOMPARE(v.dialogs.fontRequests.size(), 1);
        QFont opened;
        QVERIFY(opened.fromString(v.dialogs.fontRequests.constFirst()));
        QCOMPARE(opened.family(), shown);
        QCOMPARE(opened.pointSize(), 10);
        // Accepting the substituted face unchanged keeps the stored name, not the substitute's.
        QCOMPARE(editorOf(*v)->font().family(), QStringLiteral("No Such Face"));
        QVERIFY(v->close());
        // On close the settings file still carries the original name and size.
        QVERIFY(readBytes(v.settingsPath()).contains("Font = No Such Face\r\nSize = 10\r\n"));
    }

    // The real dialog: it shows the face in use and offers no underline or strike-out.
    void realFontDialog() {
        rw::platform::ProgramFacts facts;
        facts.name = QStringLiteral("RWLV");
        // A real Qt dialog layer, while the window still takes the fixture's shell and system.
        rw::platform::QtDialogs dialogs(facts);
        Viewer v;
        TfrmMain window(rw::platform::Platform{dialogs, v.shell, v.system}, {});
        const QString shown = QFontInfo(editorOf(window)->font()).family();
        QString opened;
        int visibleChecks = -1;
        // A zero timer fires once the modal font dialog's event loop runs; if no font dialog is
        // active, opened stays empty and visibleChecks stays -1, so both comparisons below fail.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->currentFont().family();
            visibleChecks = 0;
            // Effects such as underline and strike-out appear as check boxes, so none may be
            // visible within the dialog.
            for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
                visibleChecks += box->isVisibleTo(dialog) ? 1 : 0;
            dialog->accept();
        });
        actionOf(window, "cmdFont")->trigger();
        QCOMPARE(opened, shown);
        QCOMPARE(visibleChecks, 0);
        // OK on what it showed changes nothing: same face, same style.
        QCOMPARE(editorOf(window)->font().family(), QStringLiteral("Courier New"));
        QVERIFY(!editorOf(window)->font().italic());
        QVERIFY(!editorOf(window)->font().bold());
    }

    void hiddenStatusBarStillSaves() {
        Viewer v;
        const QString log = v.file(QStringLiteral("a.log"), "a");
        QVERIFY(v->documents().open(log));
        actionOf(*v, "cmdStatusBar")->trigger();
        QVERIFY(!actionOf(*v, "cmdStatusBar")->isChecked());
        QVERIFY(v->statusBar()->isHidden());
        // Typing at the caret, which is at the start, puts "b" before "a"; the save proves the
        // hidden status bar did not block it.
        v.type(QStringLiteral("b"));
        actionOf(*v, "cmdSave")->trigger();
        QCOMPARE(readBytes(log), QByteArray("ba"));
        // The tool bar toggle hides its bar the same way.
        actionOf(*v, "cmdToolBar")->trigger();
        QVERIFY(toolBarOf(*v)->isHidden());
    }

    void recentFilesMenu() {
        Viewer v;
        const QString a = v.file(QStringLiteral("a&b.log"), "a");
        const QString b = v.file(QStringLiteral("b.log"), "b");
        QVERIFY(v->documents().open(a));
        QVERIFY(v->documents().open(b));
        // Opening a again moves it to the front instead of adding a duplicate, leaving two
        // entries.
        QVERIFY(v->documents().open(a));
        QCOMPARE(v->settings().recentFiles(), (QStringList{a, b}));
        QVERIFY(menuOf(*v, "cmdRecentFiles")->menuAction()->isVisible());
        const QList<QAction*> entries = menuOf(*v, "cmdRecentFiles")->actions();
        QCOMPARE(entries.size(), 2);
        // The full path, shown literally, with an access key of the menu's own.
        QString shown = entries[0]->text();
        // The ampersand in the file name is doubled so the menu shows it literally; exactly one
        // single ampersand remains as the access key.
        QCOMPARE(shown.count(QStringLiteral("&&")), 1);
        // Doubled ampersands are parked as \x01 so the lone access-key ampersand can be counted
        // and removed, then restored as single ones; for "a&b.log" the result must equal the path
        // a.
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        QCOMPARE(shown.count(u'&'), 1);
        shown.remove(u'&').replace(QStringLiteral("\x01"), QStringLiteral("&"));
        QCOMPARE(shown, a);
        // Each entry's data holds the plain path, without menu escaping.
        QCOMPARE(entries[1]->data().toString(), b);
    }

    void recentCountZeroShowsAnEmptyMenu() {
        // A count of zero hides the menu only while no file has been opened; once a file opens the
        // menu shows but keeps no entries.
        Viewer v({}, "RecentFiles = 0\r\n");
        QCOMPARE(v->settings().recentCount(), 0);
        QVERIFY(!menuOf(*v, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(v->documents().open(v.file(QStringLiteral("a.log"), "a")));
        QVERIFY(menuOf(*v, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(menuOf(*v, "cmdRecentFiles")->actions().isEmpty());
    }

    void settingsReadAndWrittenByTheWindow() {
        QTemporaryDir logs;
        const QString oldest = QDir(logs.path()).filePath(QStringLiteral("old.log"));
        const QString newest = QDir(logs.path()).filePath(QStringLiteral("new.log"));
        writeBytes(oldest, "o");
        writeBytes(newest, "n");
        // The fixture holds placeholders, replaced with paths of files created here so both recent
        // entries exist.
        QByteArray settings = fixture(QStringLiteral("rwlv.ini"));
        settings.replace("@OLDEST@", oldest.toUtf8()).replace("@NEWEST@", newest.toUtf8());
        Viewer v({}, settings);
        QVERIFY(v.errors().isEmpty());
        QCOMPARE(v->settings().recentCount(), 5);
        // The order of the list as read is kept, newest first.
        QCOMPARE(v->settings().recentFiles(), (QStringList{newest, oldest}));
        QVERIFY(menuOf(*v, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(actionOf(*v, "cmdWordWrap")->isChecked());
        QCOMPARE(editorOf(*v)->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(!actionOf(*v, "cmdToolBar")->isChecked());
        QVERIFY(toolBarOf(*v)->isHidden());
        QCOMPARE(editorOf(*v)->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(editorOf(*v)->font().pointSize(), 11);
        QVERIFY(editorOf(*v)->font().bold());
        QCOMPARE(v->geometry(), QRect(30, 40, 610, 420));
        QVERIFY(!v->isModified());
        QVERIFY(v->close());
        // The file written on close equals the one read byte for byte, so every key the fixture
        // holds round-trips.
        QCOMPARE(readBytes(v.settingsPath()), settings);
    }

    void settingsWrittenOnCloseCreatesConfig() {
        Viewer v;
        // No Config folder exists beforehand; closing must create it and write the defaults
        // checked below.
        QVERIFY(!QFileInfo::exists(v.path(QStringLiteral("Config"))));
        QVERIFY(v->close());
        const QByteArray written = readBytes(v.settingsPath());
        QVERIFY(
            written.startsWith("[Runwright Log Viewer]\r\nRecentFiles = 8\r\nWordWrap = False"));
        QVERIFY(written.contains("\r\n[Size & Position]\r\nHeight = 500\r\nWidth = 650\r\n"
                                 "Top = 134\r\nLeft = 190\r\nWindowState = 0\r\n"));
        QVERIFY(written.contains("Font = Courier New\r\nSize = 8\r\n"));
        // Nothing was opened, so the recent files section comes last and is empty.
        QVERIFY(written.endsWith("[Recent Files]\r\n"));
    }

    void unwritableSettingsDoNotKeepTheWindowOpen() {
        Viewer v;
        // A plain file named Config keeps the folder from being created; close still succeeds and
        // reports exactly one error.
        writeBytes(v.path(QStringLiteral("Config")), "a file where the folder belongs");
        QVERIFY(v->close());
        QCOMPARE(v.errors().size(), 1);
    }

    void unreadableSettingsSkipTheCommandLine() {
        QTemporaryDir logs;
        const QString log = QDir(logs.path()).filePath(QStringLiteral("a.log"));
        writeBytes(log, "a");
        Viewer v;
        // A folder where the settings file belongs cannot be read.
        QVERIFY(QDir(v.folder.path()).mkpath(QStringLiteral("Config/rwlv.ini")));
        FakeDialogs& dialogs = v.dialogs;
        // A second window on the same fake dialogs is given the log on its command line; after the
        // read error it opens nothing.
        TfrmMain second(rw::platform::Platform{dialogs, v.shell, v.system}, {log});
        QCOMPARE(dialogs.texts(Kind::Error).size(), 1);
        QVERIFY(second.documentPath().isEmpty());
    }
};

} // namespace

// QTEST_MAIN provides the main that runs this one test class.
QTEST_MAIN(TestRwlvSettings)

#include "tst_rwlv_settings.moc"

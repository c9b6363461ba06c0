// View > Problems: the pane that lists the log's diagnostics and opens their sources.

#include "ViewerFixture.h"
#include "platform/qt/QtShell.h"
#include "rwlv/gui/Handover.h"
#include "rwlv/gui/ProblemsCommands.h"

#include <QAbstractItemModel>
#include <QDockWidget>
#include <QMutex>
#include <QThread>
#include <QTreeView>

using namespace rwlv;
using namespace rwlv::testing;

namespace {

QTreeView* listOf(const TfrmMain& window) {
    return child<QTreeView>(&window, "lstProblems");
}

// Each row of the pane as "severity|file|line|col|message".
QStringList rows(const TfrmMain& window) {
    const QAbstractItemModel* model = listOf(window)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        texts << cells.join(u'|');
    }
    return texts;
}

void choose(const TfrmMain& window, int row) {
    QTreeView* list = listOf(window);
    Q_EMIT list->activated(list->model()->index(row, 0));
}

// A log of a build under make in the viewer's folder: a source in a sub-folder make entered,
// one named relative to the log's folder that is not there, the linker, a line with no place.
struct Build {
    QString sub;
    QString source;
    QString log;

    explicit Build(const Viewer& v) {
        QDir(v.folder.path()).mkpath(QStringLiteral("sub"));
        sub = v.path(QStringLiteral("sub"));
        source = v.file(QStringLiteral("sub/a.c"), "int a;\nint b;\nint c = x;\n");
        log = v.file(QStringLiteral("build.log"),
                     "make[1]: Entering directory '" + sub.toUtf8() +
                         "'\n"
                         "a.c:3:9: error: 'x' undeclared here (not in a function)\n"
                         "a.c:1:5: note: earlier\n"
                         "make[1]: Leaving directory '" +
                         sub.toUtf8() +
                         "'\n"
                         "missing.c:1:1: warning: gone\n"
                         "link.c:(.text+0x5): undefined reference to `f'\n"
                         "plain ERROR\n");
    }
};

class TestProblems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The viewers' sockets of this run live in a folder of its own.
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // The pane lists what the problem lines say; a click shows the line in the log, Enter opens
    // the source in a new viewer at its line and column; a missing source or a line without
    // one says so in the status bar.
    void listsAndOpensSources() {
        Viewer v;
        const Build build(v);
        QVERIFY(v->documents().open(build.log));
        actionOf(*v, "cmdProblems")->trigger();
        QVERIFY(child<QDockWidget>(v.window.get(), "pnlProblemList")->isVisibleTo(v.window.get()));
        QTRY_COMPARE(rows(*v),
                     (QStringList{
                         QStringLiteral("error|a.c|3|9|'x' undeclared here (not in a function)"),
                         QStringLiteral("   note|a.c|1|5|earlier"),
                         QStringLiteral("warning|missing.c|1|1|gone"),
                         QStringLiteral("error|link.c|||undefined reference to `f'"),
                         QStringLiteral("error||||plain ERROR"),
                     }));

        QTreeView* list = listOf(*v);
        Q_EMIT list->clicked(list->model()->index(2, 0));
        QCOMPARE(v.editor()->lineAt(v.editor()->caretPosition()), 4);

        choose(*v, 0);
        QCOMPARE(v.shell.programs.size(), 1);
        QCOMPARE(v.shell.programs.last().program, v.path(QStringLiteral("RWLV")));
        QCOMPARE(v.shell.programs.last().arguments,
                 (QStringList{QStringLiteral("--goto=3:9"), build.source}));

        const auto path = labelOf(*v, "pnlPath");
        choose(*v, 2);
        QCOMPARE(path->text(),
                 QStringLiteral("Source not found: ") + v.path(QStringLiteral("missing.c")));
        choose(*v, 4);
        QCOMPARE(path->text(), QStringLiteral("This line names no source file."));
        QCOMPARE(v.shell.programs.size(), 1);
        QVERIFY(!v->isModified());

        // Hidden, the pane lists nothing and the count lists nothing more.
        actionOf(*v, "cmdProblems")->trigger();
        QCOMPARE(listOf(*v)->model()->rowCount(), 0);
    }

    // A log that grows brings its new diagnostics in, below the ones listed.
    void followsAGrowingLog() {
        Viewer v;
        const QString log = v.file(QStringLiteral("grow.log"), "x.c:1:1: error: first\n");
        QVERIFY(v->documents().open(log));
        actionOf(*v, "cmdProblems")->trigger();
        QTRY_COMPARE(rows(*v).size(), 1);
        QTreeView* list = listOf(*v);
        list->setCurrentIndex(list->model()->index(0, 0));
        appendBytes(log, "ok\ny.c:2:3: warning: second\n");
        v->follow().checkDisk();
        QTRY_COMPARE(rows(*v).size(), 2);
        QCOMPARE(rows(*v).last(), QStringLiteral("warning|y.c|2|3|second"));
        QCOMPARE(list->currentIndex().row(), 0);
    }

    // A viewer started on a file with a place puts its caret there.
    void opensAtThePlaceAsked() {
        QTemporaryDir folder;
        const QString source = QDir(folder.path()).filePath(QStringLiteral("a.c"));
        writeBytes(source, "int a;\nint b;\n\tint c = x;\n");
        Viewer v({QStringLiteral("--goto=3:6"), source});
        QCOMPARE(v->documentPath(), source);
        QTRY_COMPARE(v.editor()->lineAt(v.editor()->caretPosition()), 2);
        QCOMPARE(v.editor()->columnAt(v.editor()->caretPosition()), 5);
        QVERIFY(v.errors().isEmpty());
    }

    // The viewer that already shows the source goes to the place; no other one starts.
    void theViewerShowingTheSourceGoesThere() {
        Viewer v;
        const Build build(v);
        QVERIFY(v->documents().open(build.log));

        // The other viewer answers on a thread of its own, as another program would.
        QThread thread;
        QMutex mutex;
        std::optional<TPlace> asked;
        const QString source = build.source;
        auto* other = new Handover([source] { return source; },
                                   [&mutex, &asked](std::optional<TPlace> place) {
                                       const QMutexLocker lock(&mutex);
                                       asked = place;
                                   });
        other->moveToThread(&thread);
        connect(&thread, &QThread::finished, other, &QObject::deleteLater);
        thread.start();
        bool listening = false;
        QMetaObject::invokeMethod(
            other, [&] { listening = other->listen(source); }, Qt::BlockingQueuedConnection);
        QVERIFY(listening);

        actionOf(*v, "cmdProblems")->trigger();
        QTRY_COMPARE(rows(*v).size(), 5);
        choose(*v, 1);
        thread.quit();
        thread.wait();
        QVERIFY(v.shell.programs.isEmpty());
        QVERIFY(asked.has_value());
        QCOMPARE(asked->line, 1);
        QCOMPARE(asked->column, 5);
    }

    // Through the editor command the source opens in the user's editor: the command is split
    // into words without a shell, and the file's name, whatever it holds, is one argument.
    void opensThroughTheEditorCommand() {
        QTemporaryDir folder;
        const QString record = QDir(folder.path()).filePath(QStringLiteral("arguments"));
        const QString editor = QDir(folder.path()).filePath(QStringLiteral("my editor"));
        writeBytes(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                               record.toUtf8() + ".part'\nmv '" + record.toUtf8() + ".part' '" +
                               record.toUtf8() + "'\n");
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString source =
            QDir(folder.path()).filePath(QStringLiteral("odd $(touch pwned); 'name'.c"));
        writeBytes(source, "int x;\n");
        const QString log = QDir(folder.path()).filePath(QStringLiteral("b.log"));
        writeBytes(log, "odd $(touch pwned); 'name'.c:1:5: warning: w\n");

        QTemporaryDir programFolder;
        rw::platform::FakeDialogs dialogs;
        rw::platform::QtShell shell;
        rw::platform::FakeSystem system;
        system.folder = programFolder.path();
        TfrmMain window({dialogs, shell, system}, {log});
        dialogs.inputs.push_back(QLatin1Char('"') + editor + QStringLiteral("\" --line=%l +%c %f"));
        actionOf(window, "cmdSourceEditor")->trigger();
        actionOf(window, "cmdProblems")->trigger();
        QTRY_COMPARE(listOf(window)->model()->rowCount(), 1);
        choose(window, 0);
        QTRY_VERIFY(QFileInfo::exists(record));
        QCOMPARE(readBytes(record), "--line=1\n+5\n" + source.toUtf8() + "\n");
        QVERIFY(!QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("pwned"))));
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));

        // The command is kept in the settings file, and only once set.
        const QString ini = QDir(programFolder.path()).filePath(QStringLiteral("Config/rwlv.ini"));
        window.close();
        QVERIFY(readBytes(ini).contains("EditorCommand = \"" + editor.toUtf8() + "\" --line=%l"));
    }

private:
    QTemporaryDir m_runtime;
};

} // namespace

QTEST_MAIN(TestProblems)

#include "tst_problems.moc"

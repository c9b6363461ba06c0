// The window's queue of inputs on real runs: inputs added from the dialog and dropped, Run over
// the queue with a number of jobs, each input's state and run, Rerun Failed, Stop and closing
// during a queue, and the one input that stays the input file's.

#include "platform/ProcessTree.h"
#include "platform/fake/FakeDialogs.h"
#include "runwright/core/run/QueueListModel.h"
#include "runwright/core/script/WorkspaceScript.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/gui/batch/QueueCommands.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/run/QueuePanel.h"
#include "runwright/gui/run/RunPanel.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace rw;
using rw::platform::Answer;
using rw::platform::FakeDialogs;

namespace {

// Two stages; the viewer line comes after them, as View Log After Compile writes it.
const char* const specification = R"(setup = Queue
{
filter = Text Files (*.txt)|*.txt
layout:
$ClassEXE=one "$FilePath/$FileName.$FileExt"
$ClassEXE=two >> "$FilePath/$FileName.log"
setsid -f "$RWLV" "$FilePath/$FileName.log" < /dev/null > /dev/null 2>&1
}
group = one
{
requireexe = true
checkbox = Flag
{
param = -f
}
}
group = two
{
requireexe = true
checkbox = Flag
{
param = -f
}
}
)";

// The first stage's tool notes when it starts and ends for which input in "times" beside it,
// waits as long as the file "delay" says, and fails with status 3 for an input whose name holds
// "bad" while the file "bad-fails" is there.
const QByteArray oneText = "folder=${0%/*}\n"
                           "name=${1##*/}\n"
                           "echo \"start $name $(date +%s%N)\" >> \"$folder/times\"\n"
                           "echo \"$name\" >> \"$folder/ran\"\n"
                           "echo \"one works on $name\"\n"
                           "sleep \"$(cat \"$folder/delay\")\"\n"
                           "echo \"end $name $(date +%s%N)\" >> \"$folder/times\"\n"
                           "echo \"one read $name\"\n"
                           "case $name in *bad*) [ -e \"$folder/bad-fails\" ] && exit 3;; esac\n"
                           "exit 0\n";

struct Window : test::MainHarness {
    explicit Window(bool withInputFile = true) {
        tool(QStringLiteral("one"), oneText);
        tool(QStringLiteral("two"), "echo two logs\n");
        test::writeAll(prog() + QStringLiteral("/Config/queue.path"),
                       (QStringLiteral("one = ") + bin(QStringLiteral("one")) +
                        QStringLiteral("\r\ntwo = ") + bin(QStringLiteral("two")))
                           .toLocal8Bit());
        test::writeAll(bin(QStringLiteral("delay")), "0.3");
        test::writeAll(bin(QStringLiteral("bad-fails")), "");
        test::writeAll(dir.filePath(QStringLiteral("queue.rws")), specification);
        test::writeAll(input(QStringLiteral("notes.txt")), "text\n");
        create();
        main->LoadSpecification(dir.filePath(QStringLiteral("queue.rws")));
        if (withInputFile)
            main->SetInputFile(input(QStringLiteral("notes.txt")));
        tickStage(QStringLiteral("one"));
        tickStage(QStringLiteral("two"));
        main->show();
    }

    QString bin(const QString& name) const { return dir.filePath(QStringLiteral("bin/") + name); }
    QString input(const QString& name) const { return dir.filePath(QStringLiteral("in/") + name); }
    QStringList inputs(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) {
            paths << input(name);
            test::writeAll(paths.constLast(), name.toUtf8());
        }
        return paths;
    }

    void tool(const QString& name, const QByteArray& body) {
        test::writeAll(bin(name), "#!/bin/sh\n" + body);
        QFile::setPermissions(bin(name), QFile::permissions(bin(name)) | QFile::ExeOwner);
    }

    QueueCommands& queue() const { return *main->findChild<QueueCommands*>(); }
    QueuePanel& panel() const { return *queue().panel(); }
    RunPanel& inputRun() const { return *panel().runPanel; }

    // File > Add Files, answered with paths.
    void addFiles(const QStringList& paths) {
        dialogs.fileLists.push_back(paths);
        action("cmdAddFiles")->trigger();
    }
    void setJobs(int jobs) {
        TfrmOptions& options = test::optionsDialog(*main);
        options.Fill();
        options.numJobs->setValue(jobs);
        options.cmdOK->click();
    }
    void drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main.get(), &dropped);
    }
    bool waitForQueue() const {
        QSignalSpy finished(&queue(), &QueueCommands::queueFinished);
        return !queue().isRunning() || finished.wait(30000);
    }
    // The list's rows as it shows them, the time of each ending cut off.
    QStringList rows() const {
        QStringList texts;
        const QAbstractItemModel* model = panel().inputList->model();
        for (int k = 0; k < model->rowCount(); ++k)
            texts << model->index(k, 0)
                         .data()
                         .toString()
                         .section(QStringLiteral(" after "), 0, 0)
                         .section(QStringLiteral(" in "), 0, 0);
        return texts;
    }
    void select(int row) const {
        panel().inputList->setCurrentIndex(panel().inputList->model()->index(row, 0));
    }
};

} // namespace

class TestQueueWindow : public QObject {
    Q_OBJECT

private slots:
    // Three inputs added to the input file's, one of which fails, run two at a time: each ends
    // alone, the summary tells it in red, and each input's run shows when it is selected. The
    // script beside the program is not written and no viewer starts per input; Rerun Failed
    // runs the failed one alone.
    void queueRunsTheInputs() {
        Window w;
        const QString viewer = w.prog() + QStringLiteral("/RWLV");
        QVERIFY(test::writeAll(viewer, "#!/bin/sh\necho \"$@\" >> \"$0.arguments\"\n"));
        QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner);
        w.action("cmdViewLogAfterCompile")->setChecked(true);
        w.setJobs(2);
        QVERIFY(!w.panel().isVisible());
        w.addFiles(w.inputs(test::L({"a.txt", "bad.txt", "c.txt"})));
        QVERIFY(w.panel().isVisible());
        QVERIFY(!w.control<QPlainTextEdit>("txtDetails")->isVisible());
        QCOMPARE(w.rows(), test::L({"notes.txt — waiting", "a.txt — waiting", "bad.txt — waiting",
                                    "c.txt — waiting"}));

        w.control<QPushButton>("cmdCompile")->click();
        QVERIFY(w.queue().isRunning());
        QCOMPARE(w.control<QToolButton>("cmdToolRun")->toolTip(), QStringLiteral("Stop"));
        QVERIFY(w.waitForQueue());
        QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.value(0).text));
        QCOMPARE(w.rows(),
                 test::L({"notes.txt — done", "a.txt — done", "bad.txt — failed", "c.txt — done"}));
        QVERIFY(w.panel()
                    .inputList->model()
                    ->index(2, 0)
                    .data(run::QueueListModel::ProblemRole)
                    .toBool());
        QCOMPARE(test::mostAtOnce(test::readAll(w.bin(QStringLiteral("times")))), 2);
        const QString summary = w.panel().progressLabel->text();
        QVERIFY2(summary.startsWith(QStringLiteral("3 done, 1 failed in ")), qPrintable(summary));
        QVERIFY(w.panel().progressLabel->styleSheet().contains(QStringLiteral("#c00000")));
        QCOMPARE(w.panel().progressBar->value(), 4);
        QVERIFY(!QFileInfo::exists(ScriptPath(w.system.fileLocations())));
        QVERIFY(!QFileInfo::exists(viewer + QStringLiteral(".arguments")));

        // Each input's run as it ended, with what it printed and what its log gained.
        w.select(2);
        QVERIFY2(
            w.inputRun().outputView->toPlainText().contains(QStringLiteral("one read bad.txt")),
            qPrintable(w.inputRun().outputView->toPlainText()));
        QVERIFY(w.inputRun().statusLabel->text().startsWith(
            QStringLiteral("failed in one (exit status 3) after ")));
        QVERIFY(w.inputRun().stageList->item(0)->text().startsWith(
            QStringLiteral("one: failed (exit status 3)")));
        w.select(1);
        const QString output = w.inputRun().outputView->toPlainText();
        QVERIFY2(output.contains(QStringLiteral("one read a.txt")) &&
                     output.contains(QStringLiteral("two logs")) &&
                     !output.contains(QStringLiteral("bad.txt")),
                 qPrintable(output));
        QVERIFY(w.inputRun().statusLabel->styleSheet().isEmpty());

        // The log opens from the list, in the viewer.
        w.panel().logButton->click();
        QCOMPARE(w.shell.programs.size(), 1);
        QCOMPARE(w.shell.programs[0].arguments, QStringList{w.input(QStringLiteral("a.log"))});

        QFile::remove(w.bin(QStringLiteral("ran")));
        QFile::remove(w.bin(QStringLiteral("bad-fails")));
        QVERIFY(w.action("cmdRerunFailed")->isEnabled());
        w.action("cmdRerunFailed")->trigger();
        QVERIFY(w.waitForQueue());
        QCOMPARE(test::readAll(w.bin(QStringLiteral("ran"))), QByteArray("bad.txt\n"));
        QVERIFY(w.panel().progressLabel->text().startsWith(QStringLiteral("4 done in ")));
        QVERIFY(w.panel().progressLabel->styleSheet().isEmpty());
        QVERIFY(!w.action("cmdRerunFailed")->isEnabled());
    }

    // Stop, from the tool bar or the selected input's panel, and closing the window with Yes end
    // every running input at once and start no more; closing with No leaves them running.
    void stopEndsEveryInput_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the tool bar's Stop") << "toolbar";
        QTest::newRow("the panel's Stop") << "panel";
        QTest::newRow("closing the window") << "close";
    }
    void stopEndsEveryInput() {
        QFETCH(QString, how);
        Window w;
        test::writeAll(w.bin(QStringLiteral("delay")), "60");
        w.setJobs(2);
        w.addFiles(w.inputs(test::L({"a.txt", "b.txt", "c.txt"})));
        w.control<QPushButton>("cmdCompile")->click();
        const run::RunQueue& queue = w.queue().queue();
        QTRY_COMPARE(queue.progress().running, 2);
        QList<qint64> groups;
        for (int k = 0; k < queue.count(); ++k) {
            if (const run::ScriptRun* running = queue.runOf(k))
                groups << running->processGroup();
        }
        QCOMPARE(groups.size(), 2);
        QTRY_COMPARE(test::readAll(w.bin(QStringLiteral("ran"))).count('\n'), 2);

        // The panel follows the first input that started, live; selecting the other running
        // input shows what that one printed so far, and only that.
        const QPlainTextEdit& shown = *w.inputRun().outputView;
        QTRY_VERIFY2(shown.toPlainText().contains(QStringLiteral("one works on notes.txt")),
                     qPrintable(shown.toPlainText()));
        w.select(1);
        QTRY_VERIFY2(shown.toPlainText().contains(QStringLiteral("one works on a.txt")),
                     qPrintable(shown.toPlainText()));
        QVERIFY(!shown.toPlainText().contains(QStringLiteral("notes.txt")));
        QVERIFY(w.inputRun().statusLabel->text().startsWith(QStringLiteral("Running for ")));

        if (how == u"toolbar") {
            w.control<QToolButton>("cmdToolRun")->click();
        } else if (how == u"panel") {
            QTRY_VERIFY(w.inputRun().stopButton->isEnabled());
            w.inputRun().stopButton->click();
        } else {
            w.dialogs.answers = {Answer::No};
            QVERIFY(!w.main->close());
            QVERIFY(w.main->isVisible());
            QCOMPARE(queue.progress().running, 2);
            w.dialogs.answers = {Answer::Yes};
            QVERIFY(w.main->close());
            QCOMPARE(w.dialogs.texts(FakeDialogs::Kind::Confirm),
                     QStringList(2, QStringLiteral("Inputs of the queue are still running. Stop "
                                                   "them and close?")));
        }
        QVERIFY(w.waitForQueue());
        for (const qint64 group : groups)
            QVERIFY(platform::ProcessTree(group).empty());
        QCOMPARE(test::readAll(w.bin(QStringLiteral("ran"))).count('\n'), 2);
        QCOMPARE(queue.progress().stopped, 2);
        QVERIFY2(queue.summaryText().startsWith(QStringLiteral("0 done, 2 stopped, 2 not started")),
                 qPrintable(queue.summaryText()));
    }

    // A dropped folder gives its files that match the input filter; one dropped file with no
    // input file is the input file, with no queue; removing all inputs but one gives it back to
    // the input-file box, and the details box comes back.
    void droppedInputs() {
        Window w(false);
        QVERIFY(!w.control<QPushButton>("cmdCompile")->isEnabled());
        w.drop({w.input(QStringLiteral("notes.txt"))});
        QCOMPARE(w.ws().InputPath, w.input(QStringLiteral("notes.txt")));
        QVERIFY(!w.panel().isVisible());

        const QString folder = w.dir.filePath(QStringLiteral("pictures"));
        for (const char* name : {"b10.txt", "b9.txt", "skip.log", ".hidden.txt"})
            QVERIFY(test::writeAll(folder + u'/' + QLatin1String(name), "x"));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("inner.txt")));
        w.drop({folder});
        QVERIFY(w.panel().isVisible());
        QCOMPARE(w.rows(),
                 test::L({"notes.txt — waiting", "b9.txt — waiting", "b10.txt — waiting"}));
        QVERIFY(w.control<QPushButton>("cmdCompile")->isEnabled());

        QItemSelectionModel* selection = w.panel().inputList->selectionModel();
        const QAbstractItemModel* model = w.panel().inputList->model();
        selection->select(model->index(0, 0), QItemSelectionModel::Select);
        selection->select(model->index(2, 0), QItemSelectionModel::Select);
        w.panel().removeButton->click();
        QVERIFY(!w.panel().isVisible());
        QVERIFY(w.control<QPlainTextEdit>("txtDetails")->isVisible());
        QCOMPARE(w.ws().InputPath, folder + QStringLiteral("/b9.txt"));
        QCOMPARE(w.control<QLineEdit>("txtFile")->text(), folder + QStringLiteral("/b9.txt"));
    }
};

QTEST_MAIN(TestQueueWindow)
#include "tst_queue_window.moc"

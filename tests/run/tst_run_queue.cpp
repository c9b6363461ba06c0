// A queue of inputs run for real: shell scripts whose tool notes when it starts and ends, real
// process groups, real files deleted under the queue.

#include "runwright/core/run/QueueInputs.h"
#include "runwright/core/run/QueueListModel.h"
#include "runwright/core/run/RunFolder.h"
#include "runwright/core/run/RunQueue.h"
#include "runwright/core/run/ScriptRun.h"
#include "tests/support/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace rw::run;

namespace {

// The tool every queued script runs: it notes "start NAME NS" and "end NAME NS" in the file
// "times" of the test's folder, works for the time the file "delay" says, and fails with status
// 3 for an input whose name holds "bad" while the file "bad-fails" exists. It also starts a
// helper that leaves the run's process group (setsid) and notes its process id in "NAME.pids".
const QByteArray toolText = "#!/bin/sh\n"
                            "folder=${0%/*}\n"
                            "name=${1##*/}\n"
                            "echo \"start $name $(date +%s%N)\" >> \"$folder/times\"\n"
                            "echo \"$name\" >> \"$folder/ran\"\n"
                            "setsid sleep 60 < /dev/null > /dev/null 2>&1 &\n"
                            "echo $! >> \"$folder/$name.pids\"\n"
                            "echo $$ >> \"$folder/$name.pids\"\n"
                            "sleep \"$(cat \"$folder/delay\")\"\n"
                            "kill $! 2>/dev/null\n"
                            "echo \"end $name $(date +%s%N)\" >> \"$folder/times\"\n"
                            "echo \"$name worked\"\n"
                            "case $name in *bad*) [ -e \"$folder/bad-fails\" ] && exit 3;; esac\n"
                            "exit 0\n";

// A process's state letter and its process group, from /proc; empty when there is none.
std::pair<QByteArray, qint64> processStat(const QString& pid) {
    const QByteArray stat = rw::test::readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // After "pid (name) ": the state, the parent, the group.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 3)
        return {};
    return {fields[0], fields[2].toLongLong()};
}

// Gone, or a zombie that whoever adopted it has not collected yet: nothing runs any more.
bool processGone(qint64 pid) {
    const auto [state, group] = processStat(QString::number(pid));
    return state.isEmpty() || state == "Z";
}

bool groupGone(qint64 group) {
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const auto [state, itsGroup] = processStat(pid);
        if (itsGroup == group && state != "Z")
            return false;
    }
    return true;
}

} // namespace

class TestRunQueue : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString tool;
    QStringList scriptsSeen; // the script paths the runs were given, from the scripts themselves

    QString path(const QString& name) const { return dir.filePath(name); }

    // Inputs named name.txt in the test's folder.
    QStringList inputs(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) {
            rw::test::writeAll(path(name + QStringLiteral(".txt")), name.toUtf8());
            paths.append(path(name + QStringLiteral(".txt")));
        }
        return paths;
    }

    // Scripts of one stage, "work", that runs the tool on the input; the script notes its own
    // path ($0) first.
    void useTool(RunQueue& queue) {
        queue.setScriptMaker([this](const QString& input) {
            InputScript script;
            script.bytes = "echo \"$0\" >> '" + path(QStringLiteral("scripts")).toUtf8() + "'\n'" +
                           tool.toUtf8() + "' '" + input.toUtf8() +
                           "' || (exit $?)\necho finished\n";
            script.stageNames = {QStringLiteral("work")};
            script.lineStages = {-1, 0, -1};
            script.fileName = QStringLiteral("compile.sh");
            return script;
        });
    }

    static QStringList states(const RunQueue& queue) {
        QStringList words;
        for (int k = 0; k < queue.count(); ++k)
            words << InputStateText(queue.input(k)).section(u' ', 0, 0);
        return words;
    }

    void setDelay(const char* seconds) {
        QVERIFY(rw::test::writeAll(path(QStringLiteral("delay")), seconds));
    }

private slots:
    void init() {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        tool = path(QStringLiteral("tool"));
        QVERIFY(rw::test::writeAll(tool, toolText));
        QVERIFY(QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner));
        setDelay("0.5");
        QVERIFY(rw::test::writeAll(path(QStringLiteral("bad-fails")), ""));
    }

    // Never more inputs at once than Jobs, and as many as Jobs while enough wait; each input's
    // script in a run folder of its own below the run folders' place, gone at the end.
    void jobsBoundTheRunsAtOnce_data() {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("two at once") << 2;
        QTest::newRow("more jobs than inputs") << 8;
    }

    void jobsBoundTheRunsAtOnce() {
        QFETCH(int, jobs);
        RunQueue queue;
        useTool(queue);
        queue.setOptions({jobs, false, {}});
        QCOMPARE(queue.add(inputs(rw::test::L({"a", "b", "c", "d", "e"}))), 5);
        QSignalSpy finished(&queue, &RunQueue::finished);
        int mostRunning = 0;
        connect(&queue, &RunQueue::progressChanged, this,
                [&] { mostRunning = std::max(mostRunning, queue.progress().running); });
        QVERIFY(queue.start());
        QVERIFY(finished.wait(30000));

        QCOMPARE(states(queue), rw::test::L({"done", "done", "done", "done", "done"}));
        QVERIFY(queue.allDone());
        QVERIFY(queue.summaryText().startsWith(QStringLiteral("5 done in ")));
        const int expected = std::min(jobs, 5);
        QCOMPARE(rw::test::mostAtOnce(rw::test::readAll(path(QStringLiteral("times")))), expected);
        QCOMPARE(mostRunning, expected);

        const QStringList scripts =
            QString::fromUtf8(rw::test::readAll(path(QStringLiteral("scripts"))))
                .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(scripts.size(), 5);
        QStringList folders;
        for (const QString& script : scripts) {
            QVERIFY2(script.startsWith(RunFolderBase() + u'/'), qPrintable(script));
            QCOMPARE(QFileInfo(script).fileName(), QStringLiteral("compile.sh"));
            QVERIFY2(!QFileInfo::exists(QFileInfo(script).path()), qPrintable(script));
            folders << QFileInfo(script).path();
        }
        folders.removeDuplicates();
        QCOMPARE(folders.size(), 5);
    }

    // A failed input, a missing one and one deleted while it waited fail alone; with Stop at
    // the first failure no input starts after the first failure, and the running ones finish.
    void failuresFailAlone_data() {
        QTest::addColumn<bool>("stopAtFirstFailure");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("summary");
        QTest::newRow("the others go on")
            << false << 2 << rw::test::L({"done", "failed", "done", "missing", "deleted", "done"})
            << QStringLiteral("3 done, 3 failed in ");
        QTest::newRow("stop at the first failure, one at a time")
            << true << 1
            << rw::test::L({"done", "failed", "waiting", "waiting", "waiting", "waiting"})
            << QStringLiteral("1 done, 1 failed, 4 not started in ");
    }

    void failuresFailAlone() {
        QFETCH(bool, stopAtFirstFailure);
        QFETCH(int, jobs);
        QFETCH(QStringList, expected);
        QFETCH(QString, summary);
        setDelay("0.2");
        RunQueue queue;
        useTool(queue);
        queue.setOptions({jobs, stopAtFirstFailure, {}});
        QStringList paths = inputs(rw::test::L({"a", "bad", "b", "deleted", "c"}));
        paths.insert(3, path(QStringLiteral("missing.txt")));
        QCOMPARE(queue.add(paths), 6);
        // The first input's end takes away an input that still waits.
        connect(&queue, &RunQueue::inputChanged, this, [&](int index) {
            if (index == 0 && queue.input(0).state != InputState::Running)
                QFile::remove(path(QStringLiteral("deleted.txt")));
        });
        QSignalSpy finished(&queue, &RunQueue::finished);
        QVERIFY(queue.start());
        QVERIFY(finished.wait(30000));

        QStringList got;
        for (int k = 0; k < queue.count(); ++k) {
            const QueuedInput& input = queue.input(k);
            QString word = InputStateText(input).section(u' ', 0, 0);
            if (input.state == InputState::NotFound) {
                QCOMPARE(InputStateText(input), input.path + QStringLiteral(" not found."));
                word = QFileInfo(input.path).baseName();
            }
            got << word;
        }
        QCOMPARE(got, expected);
        const QueuedInput& bad = queue.input(1);
        QCOMPARE(bad.failedStage, QStringLiteral("work"));
        QCOMPARE(bad.exitStatus, 3);
        QVERIFY(InputStateText(bad).startsWith(QStringLiteral("failed in work (exit status 3)")));
        QVERIFY2(queue.summaryText().startsWith(summary), qPrintable(queue.summaryText()));
        QVERIFY(!queue.allDone());
        QCOMPARE(queue.progress().failed, stopAtFirstFailure ? 1 : 3);
    }

    // Stop ends every running input, the processes that left their group too, and starts no
    // more; a rerun then runs only what did not end done, and the failed input again.
    void stopThenRerunTheRest() {
        setDelay("30");
        RunQueue queue;
        useTool(queue);
        queue.setOptions({2, false, {}});
        QCOMPARE(queue.add(inputs(rw::test::L({"a", "bad", "c", "d"}))), 4);
        QSignalSpy finished(&queue, &RunQueue::finished);
        QVERIFY(queue.start());
        // Both running tools have started their helper and noted the ids.
        QTRY_VERIFY_WITH_TIMEOUT(
            rw::test::readAll(path(QStringLiteral("a.txt.pids"))).count('\n') == 2 &&
                rw::test::readAll(path(QStringLiteral("bad.txt.pids"))).count('\n') == 2,
            20000);
        QCOMPARE(queue.progress().running, 2);
        QList<qint64> groups;
        for (int k = 0; k < 2; ++k) {
            QVERIFY(queue.runOf(k));
            groups << queue.runOf(k)->processGroup();
        }
        QVERIFY(!queue.runOf(2));
        QList<qint64> pids;
        for (const char* name : {"a.txt.pids", "bad.txt.pids"}) {
            for (const QByteArray& pid :
                 rw::test::readAll(path(QString::fromLatin1(name))).split('\n'))
                if (!pid.isEmpty())
                    pids << pid.toLongLong();
        }
        QCOMPARE(pids.size(), 4);

        queue.stop();
        QVERIFY(finished.wait(20000));
        QCOMPARE(states(queue), rw::test::L({"stopped", "stopped", "waiting", "waiting"}));
        QVERIFY2(queue.summaryText().startsWith(QStringLiteral("0 done, 2 stopped, 2 not started")),
                 qPrintable(queue.summaryText()));
        for (const qint64 group : groups)
            QVERIFY2(groupGone(group), qPrintable(QString::number(group)));
        for (const qint64 pid : pids)
            QVERIFY2(processGone(pid), qPrintable(QString::number(pid)));
        // The two that ran side by side, in whichever order they began.
        QStringList ran = QString::fromUtf8(rw::test::readAll(path(QStringLiteral("ran"))))
                              .split(u'\n', Qt::SkipEmptyParts);
        ran.sort();
        QCOMPARE(ran, rw::test::L({"a.txt", "bad.txt"}));

        // The rerun: all four run (none ended done), the bad one fails.
        setDelay("0.1");
        QVERIFY(queue.rerun());
        QVERIFY(finished.wait(30000));
        QCOMPARE(states(queue), rw::test::L({"done", "failed", "done", "done"}));

        // Mended, a second rerun runs the failed input alone.
        QFile::remove(path(QStringLiteral("bad-fails")));
        QFile::remove(path(QStringLiteral("ran")));
        QVERIFY(queue.rerun());
        QVERIFY(finished.wait(30000));
        QCOMPARE(rw::test::readAll(path(QStringLiteral("ran"))), QByteArray("bad.txt\n"));
        QVERIFY(queue.allDone());
        QVERIFY(queue.summaryText().startsWith(QStringLiteral("4 done in ")));
    }

    // The same file named twice, through "..", through a link or relative to the current
    // folder, is kept once.
    void sameFileKeptOnce() {
        const QStringList made = inputs(rw::test::L({"a", "b"}));
        QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
        QVERIFY(QFile::link(made[0], path(QStringLiteral("link.txt"))));
        RunQueue queue;
        QSignalSpy added(&queue, &RunQueue::inputsAdded);
        QCOMPARE(queue.add(made), 2);
        QDir::setCurrent(dir.path());
        QCOMPARE(queue.add({made[0], path(QStringLiteral("sub/../a.txt")),
                            path(QStringLiteral("link.txt")), QStringLiteral("b.txt"),
                            QStringLiteral("./a.txt")}),
                 0);
        QCOMPARE(queue.add({path(QStringLiteral("new.txt")), path(QStringLiteral("new.txt"))}), 1);
        QCOMPARE(queue.paths(), QStringList({made[0], made[1], path(QStringLiteral("new.txt"))}));
        QCOMPARE(added.size(), 2);
        QVERIFY(queue.remove(0));
        QCOMPARE(queue.add({path(QStringLiteral("link.txt"))}), 1);
        QCOMPARE(queue.add({path(QStringLiteral("new.txt"))}), 0);
        QCOMPARE(queue.count(), 3);
        QVERIFY(queue.clear());
        QCOMPARE(queue.add(made), 2);
    }

    // A dropped or added folder gives its own files that match the input filter's first entry,
    // in name order; a file named by the user goes in whatever its name.
    void foldersExpand_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected"); // below the test's folder
        QTest::newRow("first entry only, any letter case")
            << QStringLiteral("Pictures (*.png;*.jpg)|*.png;*.jpg|All Files (*.*)|*.*")
            << rw::test::L({"pics/a2.png", "pics/a10.PNG", "pics/b.jpg", "notes.txt", "gone.png"});
        QTest::newRow("every file") << QStringLiteral("All Files (*.*)|*.*")
                                    << rw::test::L({"pics/a2.png", "pics/a10.PNG", "pics/b.jpg",
                                                    "pics/readme", "notes.txt", "gone.png"});
        QTest::newRow("no filter") << QString()
                                   << rw::test::L({"pics/a2.png", "pics/a10.PNG", "pics/b.jpg",
                                                   "pics/readme", "notes.txt", "gone.png"});
    }

    void foldersExpand() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        for (const char* name : {"pics/a10.PNG", "pics/a2.png", "pics/b.jpg", "pics/readme",
                                 "pics/.hidden.png", "pics/sub/deeper.png", "notes.txt"})
            QVERIFY(rw::test::writeAll(folder.filePath(QString::fromLatin1(name)), "x"));
        const QStringList got = ExpandInputPaths({folder.filePath(QStringLiteral("pics")),
                                                  folder.filePath(QStringLiteral("notes.txt")),
                                                  folder.filePath(QStringLiteral("gone.png"))},
                                                 InputFilterPatterns(filter));
        QStringList relative;
        for (const QString& path : got)
            relative << QDir(folder.path()).relativeFilePath(path);
        QCOMPARE(relative, expected);
    }

    // The list model: many inputs added at once are one insertion; a state change is one row's
    // change; removing and clearing keep the model as consistent as the model tester demands.
    void listModelFollowsTheQueue_data() {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<bool>("tested"); // under the model tester, which checks every row often
        QTest::newRow("ten thousand") << 10000 << false;
        QTest::newRow("a few, under the model tester") << 20 << true;
    }

    void listModelFollowsTheQueue() {
        QFETCH(int, inputs);
        QFETCH(bool, tested);
        RunQueue queue;
        QueueListModel model(queue);
        std::unique_ptr<QAbstractItemModelTester> tester;
        if (tested)
            tester = std::make_unique<QAbstractItemModelTester>(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QStringList many;
        for (int k = 0; k < inputs; ++k)
            many << path(QStringLiteral("many/%1.txt").arg(k));
        QCOMPARE(queue.add(many), inputs);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 0);
        QCOMPARE(inserted[0][2].toInt(), inputs - 1);
        QCOMPARE(model.rowCount(), inputs);
        QCOMPARE(model.index(7).data(QueueListModel::PathRole).toString(), many[7]);
        QCOMPARE(model.index(7).data().toString(), QStringLiteral("7.txt — waiting"));

        // None of them exists: each fails alone, its row told.
        useTool(queue);
        QVERIFY(queue.start());
        QTRY_VERIFY(!queue.isRunning());
        QCOMPARE(changed.size(), inputs);
        const QModelIndex last = model.index(inputs - 1);
        QCOMPARE(last.data().toString(), QStringLiteral("%1.txt — not found").arg(inputs - 1));
        QVERIFY(last.data(QueueListModel::ProblemRole).toBool());
        QCOMPARE(queue.summaryText().section(u' ', 0, 3),
                 QStringLiteral("0 done, %1 failed").arg(inputs));

        QVERIFY(queue.remove(3));
        QCOMPARE(model.rowCount(), inputs - 1);
        QCOMPARE(model.index(3).data(QueueListModel::PathRole).toString(), many[4]);
        QVERIFY(queue.clear());
        QCOMPARE(model.rowCount(), 0);
    }

    void durations_data() {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(12400) << QStringLiteral("12.4 s");
        QTest::newRow("just under a minute") << qint64(59949) << QStringLiteral("59.9 s");
        QTest::newRow("minutes") << qint64(72000) << QStringLiteral("1 min 12 s");
        QTest::newRow("hours") << qint64(7500000) << QStringLiteral("2 h 5 min");
    }

    void durations() {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(DurationText(milliseconds), text);
    }
};

QTEST_GUILESS_MAIN(TestRunQueue)
#include "tst_run_queue.moc"

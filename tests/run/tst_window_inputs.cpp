// The window's inputs: when added files make a queue and when they stay the input file, what a
// removal leaves, and the output kept of each queued input's run, within its bounds.

#include "runwright/core/run/RunQueue.h"
#include "runwright/core/run/WindowInputs.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace rw::run;

namespace {

// Lists the queue's inputs by file name only, in queue order, so rows can name files without the
// temporary folder's path.
QStringList names(const RunQueue& queue) {
    QStringList listed;
    for (int k = 0; k < queue.count(); ++k)
        listed << QFileInfo(queue.input(k).path).fileName();
    return listed;
}

} // namespace

class TestWindowInputs : public QObject {
    Q_OBJECT

private:
    // One temporary folder holds every test's files and lives as long as the test object.
    QTemporaryDir dir;

    // An empty name stays an empty string, so a row's empty box or single column means no file
    // rather than a path in the folder.
    QString file(const QString& name) const {
        return name.isEmpty() ? QString() : dir.filePath(name);
    }
    QStringList files(const QStringList& list) const {
        QStringList paths;
        for (const QString& name : list)
            paths << file(name);
        return paths;
    }

private slots:
    // Each of a to d holds its own name as content, for the adding and removing tests.
    void initTestCase() {
        for (const char* name : {"a", "b", "c", "d"})
            QVERIFY(rw::test::writeAll(dir.filePath(QLatin1String(name)), name));
    }

    // queued: the queue before; box: the input-file box's file; added: the paths added.
    void addingInputs_data() {
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("one file and no input file: it is the input file")
            << QStringList() << QString() << rw::test::L({"a"}) << QStringLiteral("a")
            << QStringList();
        // Adding the box's own file, even twice, makes no queue and keeps it as the single input.
        QTest::newRow("the input file itself again: still one input")
            << QStringList() << QStringLiteral("a") << rw::test::L({"a", "a"})
            << QStringLiteral("a") << QStringList();
        QTest::newRow("a second file: the input file and it make a queue")
            << QStringList() << QStringLiteral("a") << rw::test::L({"b"}) << QString()
            << rw::test::L({"a", "b"});
        // Duplicates among the added paths are dropped and the first order is kept, so c, b, c
        // becomes c, b.
        QTest::newRow("several files without an input file")
            << QStringList() << QString() << rw::test::L({"c", "b", "c"}) << QString()
            << rw::test::L({"c", "b"});
        // Once a queue exists the box's file is ignored and the already queued b is skipped, so
        // only d is appended and added is 1.
        QTest::newRow("an existing queue takes the added files only")
            << rw::test::L({"b", "c"}) << QStringLiteral("a") << rw::test::L({"d", "b"})
            << QString() << rw::test::L({"b", "c", "d"});
    }
    void addingInputs() {
        QFETCH(QStringList, queued);
        QFETCH(QString, box);
        QFETCH(QStringList, added);
        QFETCH(QString, single);
        QFETCH(QStringList, after);
        RunQueue queue;
        queue.add(files(queued));
        const AddedInputs result = AddWindowInputs(queue, file(box), files(added));
        QCOMPARE(result.single, file(single));
        QCOMPARE(names(queue), after);
        // added counts only the inputs that are new to the queue; in the last row that is 3 after
        // minus 2 queued, which gives 1.
        QCOMPARE(result.added, after.size() - queued.size());
    }

    void removingInputs_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("one of three") << QList<int>{1} << QString() << rw::test::L({"a", "c"});
        // Row 0 is given twice. Removing rows 0 and 2 leaves b alone, so b leaves the queue and is
        // returned as the input file.
        QTest::newRow("two of three, in any order: the last one is the input file")
            << QList<int>{0, 2, 0} << QStringLiteral("b") << QStringList();
        // Removing every row leaves an empty queue and no input file.
        QTest::newRow("all of them") << QList<int>{2, 1, 0} << QString() << QStringList();
    }
    void removingInputs() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, single);
        QFETCH(QStringList, after);
        RunQueue queue;
        queue.add(files(rw::test::L({"a", "b", "c"})));
        // The return value is the path that becomes the input file, or empty when no file does.
        QCOMPARE(RemoveWindowInputs(queue, rows), file(single));
        QCOMPARE(names(queue), after);
    }

    // Each input keeps the end of what it printed; past the total, the outputs of the inputs
    // that ended first go, and say so; a rerun starts an input's output afresh.
    void outputsKeptWithinBounds() {
        RunQueue queue;
        // Each input's script only prints its file, so an input's output is exactly that file's
        // bytes.
        queue.setScriptMaker([](const QString& input) {
            InputScript script;
            script.bytes = "cat '" + input.toUtf8() + "'\n";
            return script;
        });
        QStringList inputs;
        for (const char* name : {"one", "two", "three"}) {
            inputs << dir.filePath(QLatin1String(name));
            QVERIFY(rw::test::writeAll(inputs.constLast(), QByteArray(name).repeated(4)));
        }
        // "one" prints 12 bytes, "two" 12, "three" 20: each keeps 10 at most, 25 in all.
        QueueOutputs outputs(queue, {10, 25});
        queue.add(inputs);
        queue.setOptions({1, false, {}});
        QSignalSpy finished(&queue, &RunQueue::finished);
        QVERIFY(queue.start());
        QVERIFY(finished.wait(20000));
        // Each output keeps its last 10 bytes, 30 in all, which is over the 25 total. Dropping the
        // output of one, which ended first, leaves 20, and that output is marked cut.
        QCOMPARE(outputs.of(0), QByteArray());
        QVERIFY(outputs.isCut(0));
        // These are the last 10 bytes of twotwotwotwo; its earlier bytes were dropped, so it is
        // marked cut too.
        QCOMPARE(outputs.of(1), QByteArray("otwotwotwo"));
        QVERIFY(outputs.isCut(1));
        QCOMPARE(outputs.of(2), QByteArray("threethree"));
        QVERIFY(outputs.isCut(2));
        QCOMPARE(outputs.keptBytes(), 20);

        QVERIFY(rw::test::writeAll(inputs[0], "short"));
        QVERIFY(queue.start());
        QVERIFY(finished.wait(20000));
        // Five bytes fit within the 10-byte bound, so this output is whole and not marked cut.
        QCOMPARE(outputs.of(0), QByteArray("short"));
        QVERIFY(!outputs.isCut(0));
        // After the rerun only the 25-byte total is checked, not an exact figure.
        QVERIFY(outputs.keptBytes() <= 25);
        QVERIFY(queue.clear());
        // Clearing the queue drops every kept output.
        QCOMPARE(outputs.keptBytes(), 0);
    }

    void progressText_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("stopped");
        QTest::addColumn<qint64>("estimate");
        QTest::addColumn<QString>("text");
        // An estimate of -1 adds no time-left part, and with no failures or stops neither count is
        // shown. 2500 ms elapsed reads 2.5 s.
        QTest::newRow("before any input ended")
            << 0 << 0 << 0 << qint64(-1) << QStringLiteral("0/5 ended, 2.5 s so far");
        // The ended count sums done, failed and stopped: 2 + 1 + 0 = 3. 75000 ms left reads 1 min
        // 15 s, and the zero stopped count is left out.
        QTest::newRow("with failures and an estimate")
            << 2 << 1 << 0 << qint64(75000)
            << QStringLiteral("3/5 ended, 1 failed, 2.5 s so far, about 1 min 15 s left");
        // Here 1 + 0 + 2 = 3 ended, and 4000 ms reads 4.0 s, with one decimal as for the elapsed
        // time.
        QTest::newRow("stopped ones")
            << 1 << 0 << 2 << qint64(4000)
            << QStringLiteral("3/5 ended, 2 stopped, 2.5 s so far, about 4.0 s left");
    }
    void progressText() {
        QFETCH(int, done);
        QFETCH(int, failed);
        QFETCH(int, stopped);
        QFETCH(qint64, estimate);
        QFETCH(QString, text);
        QueueProgress progress;
        progress.total = 5;
        progress.done = done;
        progress.failed = failed;
        progress.stopped = stopped;
        progress.elapsed = 2500;
        progress.estimateLeft = estimate;
        QCOMPARE(QueueProgressText(progress), text);
    }
};

QTEST_GUILESS_MAIN(TestWindowInputs)
#include "tst_window_inputs.moc"

// The followed log: what a read gives when a tool adds more than one read may carry.

#include "runwright/core/run/LogFollower.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rw::run;

class TestLogFollower : public QObject {
    Q_OBJECT

private slots:
    // At most the limit comes in one read: the last part, from a whole line where there is one,
    // after a line saying how much was left out. What the log had at the start is never shown.
    void readsAtMostTheLimit_data() {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("added");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("within the limit")
            << QByteArray() << QByteArray("one\ntwo\n") << QByteArray("one\ntwo\n");
        QTest::newRow("lines beyond it")
            << QByteArray() << QByteArray("first line\nsecond\nthird\n")
            << LogFollower::LeftOutLine(11) + "second\nthird\n";
        QTest::newRow("one long line")
            << QByteArray() << QByteArray("abcdefghijklmnopqrstuvwxyz0123456")
            << LogFollower::LeftOutLine(17) + "rstuvwxyz0123456";
        QTest::newRow("after a line left open")
            << QByteArray("partial") << QByteArray("first line\nsecond\nthird\n")
            << "partial\n" + LogFollower::LeftOutLine(11) + "second\nthird\n";
    }

    void readsAtMostTheLimit() {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, added);
        QFETCH(QByteArray, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tool.log"));
        QVERIFY(rw::test::writeAll(path, "from an earlier run\n"));
        LogFollower log(path, 16);
        QByteArray read;
        const auto append = [&path](const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        if (!open.isEmpty()) {
            append(open);
            read += log.readNew();
        }
        append(added);
        read += log.readNew();
        QCOMPARE(read, shown);
        QVERIFY(log.readNew().isEmpty());
    }
};

QTEST_MAIN(TestLogFollower)
#include "tst_log_follower.moc"

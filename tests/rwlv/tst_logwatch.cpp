/*
 * Tests TLogWatch against a real file in a temporary folder. Each case writes a first content and
 * hands the watch that content's size, head and tail samples, UTF-8 flag and disk stamp, so the
 * watch starts in step with the file. The test then appends to, rewrites or deletes the file and
 * checks what check() reports. It also checks that readAppended hands over exactly the new bytes
 * and moves the known size on, and that the changed signal fires without check() being called.
 */
#include "rwlv/core/LogWatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rwlv;

namespace {

// A failing QVERIFY or QCOMPARE here returns only from this helper, so the calling test goes on,
// but QTest still records the failure.
void writeBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    QVERIFY(file.open(mode));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A watch over a file whose whole content the document holds.
struct Watched {
    QTemporaryDir folder;
    QString path = QDir(folder.path()).filePath(QStringLiteral("build.log"));
    TLogWatch watch;

    // The watch is set up as if a viewer had just loaded these exact bytes, so its first check()
    // must report None.
    Watched(const QByteArray& bytes, bool utf8) {
        writeBytes(path, bytes, QIODevice::WriteOnly);
        // reportsChanges raises this to 100 when changes must be noticed without calling check().
        watch.setPollInterval(0);
        // left() and right() return the whole array when it is shorter than kSampleSize, so for a
        // small file both samples are its full content.
        watch.watch(path, bytes.size(), bytes.left(TLogWatch::kSampleSize),
                    bytes.right(TLogWatch::kSampleSize), utf8, diskStamp(path));
    }
};

class TestLogWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void change_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("how"); // append, write (replace the whole file), delete
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("change");
        const QByteArray log = "line 1\r\nline 2\r\n";
        // Three samples long, so the head sample and the tail sample cover different bytes.
        QByteArray big(3 * TLogWatch::kSampleSize, 'x');
        QTest::newRow("grown") << log << "append" << QByteArray("line 3\r\n")
                               << int(TDiskChange::Grown);
        QTest::newRow("nothing appended")
            << log << "append" << QByteArray() << int(TDiskChange::None);
        QTest::newRow("truncated")
            << log << "write" << QByteArray("line") << int(TDiskChange::Rewritten);
        QTest::newRow("emptied") << log << "write" << QByteArray() << int(TDiskChange::Rewritten);
        QTest::newRow("a new run, longer")
            << log << "write" << QByteArray("LINE 1\r\nline 2\r\nline 3\r\n")
            << int(TDiskChange::Rewritten);
        QTest::newRow("same size, other start")
            << log << "write" << QByteArray("LINE 1\r\nline 2\r\n") << int(TDiskChange::Rewritten);
        // The size grows by 4 and the first kSampleSize bytes are unchanged, so only the changed
        // last byte of the old content tells this apart from an append.
        QTest::newRow("same start, other end of a big file")
            << big << "write" << QByteArray(big).replace(big.size() - 1, 1, "y") + "more"
            << int(TDiskChange::Rewritten);
        // The time moves forward here but the bytes are equal, so a newer time alone does not make
        // a rewrite.
        QTest::newRow("rewritten with the same bytes")
            << log << "write" << log << int(TDiskChange::None);
        QTest::newRow("deleted") << log << "delete" << QByteArray() << int(TDiskChange::Deleted);
        // With empty samples and size 0, any growth counts as an append.
        QTest::newRow("empty file grows")
            << QByteArray() << "append" << QByteArray("first\n") << int(TDiskChange::Grown);
    }
    void change() {
        QFETCH(QByteArray, before);
        QFETCH(QString, how);
        QFETCH(QByteArray, bytes);
        QFETCH(int, change);
        Watched w(before, true);
        // A fresh watch reports None, so any later report comes from the change made below.
        QCOMPARE(int(w.watch.check()), int(TDiskChange::None));
        QVERIFY(!w.watch.changedOnDisk());
        if (how == u"append")
            writeBytes(w.path, bytes, QIODevice::Append);
        else if (how == u"write") {
            writeBytes(w.path, bytes, QIODevice::WriteOnly | QIODevice::Truncate);
            // A later run writes later: the time shows the change even where the size does not.
            QFile file(w.path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Two seconds ahead keeps the new time apart from the stamp taken at setup, even where
            // file times are stored coarsely.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(2),
                                     QFileDevice::FileModificationTime));
        } else
            QVERIFY(QFile::remove(w.path));
        // check() compares the disk with the state given at setup. changedOnDisk is not asserted
        // for None rows, where a rewrite with the same bytes still moved the time.
        QCOMPARE(int(w.watch.check()), change);
        // The test before a save goes by size and time.
        if (change != int(TDiskChange::None))
            QVERIFY(w.watch.changedOnDisk());
    }

    // Appended bytes come in order, each once, and the UTF-8 rule of opening holds for them.
    void appended_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("leavesAt"); // the piece after which the view leaves UTF-8, or -1
        QTest::newRow("ascii") << QByteArray("a\n") << true << QList<QByteArray>{"b\r\n", "c\rd"}
                               << -1;
        // The first piece stops inside a three-byte sequence and the second completes it, so the
        // view must not leave UTF-8 on the broken tail.
        QTest::newRow("a character split over two appends")
            << QByteArray("\xC3\xA9\n") << true << QList<QByteArray>{"\xE2\x82", "\xAC\n"} << -1;
        // Piece 1 holds bytes that are not UTF-8 and flips leavesUtf8. Piece 2 reports false
        // again, so the switch is reported once.
        QTest::newRow("a byte that is not UTF-8")
            << QByteArray("\xC3\xA9\n") << true << QList<QByteArray>{"ok\n", "\xE9t\xE9\n", "x"}
            << 1;
        QTest::newRow("already one byte per character")
            << QByteArray("\xE9\n") << false << QList<QByteArray>{"\xFF"} << -1;
        // Built with an explicit length of 3, because a plain literal would stop at the first NUL.
        QTest::newRow("NUL bytes")
            << QByteArray("a") << true << QList<QByteArray>{QByteArray("\0\0b", 3)} << -1;
    }
    void appended() {
        QFETCH(QByteArray, before);
        QFETCH(bool, utf8);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, leavesAt);
        Watched w(before, utf8);
        QByteArray all = before;
        // Each round appends, expects Grown, reads exactly that piece, and then expects None. This
        // shows that readAppended moves the watch's known state to the new end.
        for (int i = 0; i < pieces.size(); ++i) {
            writeBytes(w.path, pieces[i], QIODevice::Append);
            QCOMPARE(int(w.watch.check()), int(TDiskChange::Grown));
            QString error;
            const auto got = w.watch.readAppended(&error);
            QVERIFY2(got, qPrintable(error));
            QCOMPARE(got->bytes, pieces[i]);
            // Only the piece at leavesAt reports true. Pieces before and after it report false.
            QCOMPARE(got->leavesUtf8, i == leavesAt);
            all += pieces[i];
            QCOMPARE(w.watch.knownSize(), all.size());
            QCOMPARE(int(w.watch.check()), int(TDiskChange::None));
            QVERIFY(!w.watch.changedOnDisk());
        }
    }

    // The watcher (or the polling behind it) reports a change without being asked.
    void reportsChanges() {
        Watched w("start\n", true);
        // Polling every 100 ms lets the watch notice the append by itself.
        w.watch.setPollInterval(100);
        QSignalSpy spy(&w.watch, &TLogWatch::changed);
        writeBytes(w.path, "more\n", QIODevice::Append);
        QTRY_VERIFY(spy.count() > 0);
        QCOMPARE(int(w.watch.check()), int(TDiskChange::Grown));
        // Deleted and made anew under the same name: still watched.
        QVERIFY(QFile::remove(w.path));
        QTRY_COMPARE(int(w.watch.check()), int(TDiskChange::Deleted));
        spy.clear();
        // The path is still watched after the delete. New content under the same name is
        // Rewritten, not Grown.
        writeBytes(w.path, "new run\n", QIODevice::WriteOnly);
        QTRY_VERIFY(spy.count() > 0);
        QCOMPARE(int(w.watch.check()), int(TDiskChange::Rewritten));
    }
};

} // namespace

// QTEST_GUILESS_MAIN gives a QCoreApplication event loop, which QSignalSpy and the QTRY macros
// need.
QTEST_GUILESS_MAIN(TestLogWatch)

#include "tst_logwatch.moc"

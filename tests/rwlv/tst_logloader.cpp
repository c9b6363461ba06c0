#include "rwlv/core/LogLoader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rwlv;

namespace {

// A sink that keeps what the loader hands it.
struct Recorder final : TLoadSink {
    int begins = 0;
    QByteArray bytes;
    std::vector<qint64> reserved;
    bool bomSeen = false;
    bool notUtf8Seen = false;
    std::optional<bool> endedWhole;
    TLogFormat endFormat;

    void loadBegins() override {
        ++begins;
        bytes.clear();
        endedWhole.reset();
    }
    void loadReserve(qint64 room) override { reserved.push_back(room); }
    void loadBytes(QByteArrayView piece) override { bytes.append(piece); }
    void loadFormat(bool bom, bool utf8SoFar) override {
        bomSeen = bomSeen || bom;
        notUtf8Seen = notUtf8Seen || !utf8SoFar;
    }
    void loadEnds(bool whole, const TLogFormat& format) override {
        endedWhole = whole;
        endFormat = format;
    }
};

struct Files {
    QTemporaryDir folder;
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
};

QByteArray manyLines(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "line " + QByteArray::number(i) + " of the log\r\n";
    return bytes;
}

class TestLogLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever the size of the pieces, the sink receives what a whole-file scan makes of the
    // file, and the format it works out.
    void loadsWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("piece");
        const QByteArray bom = utf8Bom().toByteArray();
        const QByteArray mixed = "one\r\ntwo\r\nthree\nfour\r\n";
        for (const qint64 piece : {qint64(1), qint64(3), qint64(4096)}) {
            const QByteArray size = QByteArray::number(piece);
            QTest::addRow("empty, %s", size.constData()) << QByteArray() << piece;
            QTest::addRow("CR LF split, %s", size.constData()) << mixed << piece;
            QTest::addRow("UTF-8 with mark, %s", size.constData()) << bom + "caf\xC3\xA9\n"
                                                                   << piece;
            QTest::addRow("mark over Latin-1, %s", size.constData()) << bom + "caf\xE9\n" << piece;
            QTest::addRow("UTF-8 cut short at the end, %s", size.constData())
                << QByteArray("ok\n\xC3") << piece;
        }
        QTest::newRow("many pieces") << manyLines(500) << qint64(1000);
    }

    void loadsWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, piece);
        Files files;
        const QString path = files.write(QStringLiteral("a.log"), bytes);
        Recorder sink;
        TLogLoader loader(sink);
        loader.setPiece(piece, 0);
        QSignalSpy finished(&loader, &TLogLoader::finished);
        QString error;
        QVERIFY(loader.start(path, &error));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QVERIFY(!loader.loading());
        QVERIFY(!loader.partial());
        QCOMPARE(sink.begins, 1);
        QCOMPARE(sink.endedWhole, std::optional(true));

        const TLogBytes whole = scanLog(bytes);
        QCOMPARE(sink.endFormat, whole.format);
        // A mark in front of bytes that are not UTF-8 is held back; the sink was told of it and
        // puts it back itself.
        QByteArray expected = whole.text;
        if (!whole.format.utf8 && bytes.startsWith(utf8Bom())) {
            QVERIFY(sink.bomSeen);
            expected.remove(0, utf8Bom().size());
        }
        QCOMPARE(sink.bytes, expected);
        QCOMPARE(sink.notUtf8Seen, !whole.format.utf8 && bytes.endsWith("\xE9\n"));
        // Room for the whole file and the first edits, asked for once.
        const qint64 total = bytes.size();
        QCOMPARE(sink.reserved, std::vector<qint64>{total + total / 64 + (qint64(1) << 20)});
    }

    // Stopped part way, what was read stays, and the share is that of the whole file.
    void cancelKeepsWhatWasRead() {
        Files files;
        const QByteArray bytes = manyLines(1000);
        const QString path = files.write(QStringLiteral("big.log"), bytes);
        Recorder sink;
        TLogLoader loader(sink);
        loader.setPiece(100, 0);
        QSignalSpy progress(&loader, &TLogLoader::progress);
        QSignalSpy finished(&loader, &TLogLoader::finished);
        QVERIFY(loader.start(path, nullptr));
        QVERIFY(loader.loading());
        QVERIFY(progress.wait());
        const qint64 read = loader.readBytes();
        QVERIFY(read > 100 && read < bytes.size());
        QCOMPARE(loader.totalBytes(), bytes.size());
        loader.cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QCOMPARE(sink.endedWhole, std::optional(false));
        QVERIFY(!loader.loading());
        QVERIFY(loader.partial());
        QCOMPARE(loader.totalBytes(), bytes.size());
        QCOMPARE(sink.bytes, bytes.left(read));
        // Another document on show: nothing is partial any more.
        loader.clearPartial();
        QVERIFY(!loader.partial());
    }

    // A file that cannot be opened changes nothing: a load that runs goes on.
    void failedStartLeavesTheRunningLoad() {
        Files files;
        const QByteArray bytes = manyLines(1000);
        const QString path = files.write(QStringLiteral("big.log"), bytes);
        Recorder sink;
        TLogLoader loader(sink);
        loader.setPiece(100, 0);
        QSignalSpy finished(&loader, &TLogLoader::finished);
        QVERIFY(loader.start(path, nullptr));
        const QString missing = QDir(files.folder.path()).filePath(QStringLiteral("gone.log"));
        QString error;
        QVERIFY(!loader.start(missing, &error));
        QVERIFY(error.contains(QDir::toNativeSeparators(missing)) || error.contains(missing));
        QVERIFY(loader.loading());
        QCOMPARE(sink.begins, 1);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(sink.bytes, bytes);
    }

    // A new load ends the one that runs, as stopped, before the sink begins anew.
    void startWhileLoadingEndsThePrevious() {
        Files files;
        const QString big = files.write(QStringLiteral("big.log"), manyLines(1000));
        const QString small = files.write(QStringLiteral("small.log"), "small\n");
        Recorder sink;
        TLogLoader loader(sink);
        loader.setPiece(100, 0);
        QSignalSpy finished(&loader, &TLogLoader::finished);
        QVERIFY(loader.start(big, nullptr));
        QVERIFY(loader.start(small, nullptr));
        QCOMPARE(finished.size(), 2); // the small file is whole at once
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(1).at(0).toBool(), true);
        QCOMPARE(sink.begins, 2);
        QCOMPARE(sink.bytes, QByteArray("small\n"));
        QVERIFY(!loader.partial());
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestLogLoader)

#include "tst_logloader.moc"

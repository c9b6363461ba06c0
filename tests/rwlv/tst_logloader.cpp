#include "rwlv/core/LogLoader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rwlv;

namespace {

// Where the reading thread builds the document: keeps what it is given.
struct RecordedTarget final : TLoadTarget {
    QByteArray bytes;
    std::vector<qint64> reserved;

    bool reserve(qint64 room) override {
        reserved.push_back(room);
        return true;
    }
    bool add(QByteArrayView piece) override {
        bytes.append(piece);
        return true;
    }
};

// A sink that keeps what the loader hands it: the first piece shown at once, and the document
// the reading thread built.
struct Recorder final : TLoadSink {
    int begins = 0;
    QByteArray shown;
    bool bomSeen = false;
    bool notUtf8Seen = false;
    std::optional<bool> endedWhole;
    TLogFormat endFormat;
    QByteArray endLeading;
    std::unique_ptr<TLoadTarget> built;

    RecordedTarget* target() const { return static_cast<RecordedTarget*>(built.get()); }
    // What the document holds in the end.
    QByteArray bytes() const { return endLeading + (built ? target()->bytes : QByteArray()); }

    void loadBegins() override {
        ++begins;
        shown.clear();
        endedWhole.reset();
        built.reset();
    }
    void loadBytes(QByteArrayView piece) override { shown.append(piece); }
    void loadFormat(bool bom, bool utf8SoFar) override {
        bomSeen = bomSeen || bom;
        notUtf8Seen = notUtf8Seen || !utf8SoFar;
    }
    std::unique_ptr<TLoadTarget> loadTarget() override {
        return std::make_unique<RecordedTarget>();
    }
    void loadEnds(bool whole, const TLogFormat& format, const QByteArray& leading,
                  std::unique_ptr<TLoadTarget> target) override {
        endedWhole = whole;
        endFormat = format;
        endLeading = leading;
        built = std::move(target);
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
    // file, and the format it works out; the first piece is shown meanwhile.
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
        // A mark in front of bytes that are not UTF-8 is held back and handed over to go in
        // front in the end.
        QCOMPARE(sink.bytes(), whole.text);
        QCOMPARE(sink.endLeading.isEmpty(), whole.format.utf8 || !bytes.startsWith(utf8Bom()));
        // The first piece was shown, without a byte order mark it may begin with (the first
        // three bytes wait until it is known whether they are one).
        const QByteArray firstPiece = bytes.left(piece);
        const QByteArray shown = piece < 3                          ? QByteArray()
                                 : firstPiece.startsWith(utf8Bom()) ? firstPiece.mid(3)
                                                                    : firstPiece;
        QCOMPARE(sink.shown, shown);
        QCOMPARE(sink.bomSeen, bytes.startsWith(utf8Bom()) && piece >= 3);
        QCOMPARE(sink.notUtf8Seen, !whole.format.utf8 && firstPiece.endsWith("\xE9\n"));
        // Room for the whole file and the first edits, asked for once.
        const qint64 total = bytes.size();
        QCOMPARE(sink.target()->reserved,
                 std::vector<qint64>{total + total / 64 + (qint64(1) << 20)});
    }

    // Stopped part way, what was read stays, and the share is that of the whole file.
    void cancelKeepsWhatWasRead() {
        Files files;
        const QByteArray bytes = manyLines(1000);
        const QString path = files.write(QStringLiteral("big.log"), bytes);
        Recorder sink;
        TLogLoader loader(sink);
        // A slow disk: a hundred bytes every 2 ms.
        loader.setPiece(100, 2);
        QSignalSpy progress(&loader, &TLogLoader::progress);
        QSignalSpy finished(&loader, &TLogLoader::finished);
        QVERIFY(loader.start(path, nullptr));
        QVERIFY(loader.loading());
        QCOMPARE(sink.shown, bytes.left(100));
        QTRY_VERIFY(loader.readBytes() > 100);
        QVERIFY(progress.wait());
        const qint64 read = loader.readBytes();
        QVERIFY(read < bytes.size());
        QCOMPARE(loader.totalBytes(), bytes.size());
        loader.cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QCOMPARE(sink.endedWhole, std::optional(false));
        QVERIFY(!loader.loading());
        QVERIFY(loader.partial());
        QCOMPARE(loader.totalBytes(), bytes.size());
        // At least what had been read when it was stopped, and not all of it.
        QVERIFY(sink.bytes().size() >= read && sink.bytes().size() < bytes.size());
        QCOMPARE(sink.bytes(), bytes.left(sink.bytes().size()));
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
        loader.setPiece(100, 1);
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
        QCOMPARE(sink.bytes(), bytes);
    }

    // A new load ends the one that runs, as stopped, before the sink begins anew.
    void startWhileLoadingEndsThePrevious() {
        Files files;
        const QString big = files.write(QStringLiteral("big.log"), manyLines(1000));
        const QString small = files.write(QStringLiteral("small.log"), "small\n");
        Recorder sink;
        TLogLoader loader(sink);
        loader.setPiece(100, 1);
        QSignalSpy finished(&loader, &TLogLoader::finished);
        QVERIFY(loader.start(big, nullptr));
        QVERIFY(loader.start(small, nullptr));
        QCOMPARE(finished.size(), 2); // the small file is whole at once
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(1).at(0).toBool(), true);
        QCOMPARE(sink.begins, 2);
        QCOMPARE(sink.bytes(), QByteArray("small\n"));
        QVERIFY(!loader.partial());
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestLogLoader)

#include "tst_logloader.moc"

/*
 * Checks the log scanning functions against known bytes. rwlv::scanLog decides whether a file is
 * UTF-8, whether it begins with a byte order mark, and which line end is most common, and
 * fileBytes must turn its text and format back into the same file. TLogScanner, fed the file in
 * small pieces and then finished, must agree with a whole-file scan. TLineEndCounter must count
 * line ends correctly when pieces cut them apart. readLogFile hands a file to a sink in pieces and
 * fails with the path in its error, and firstLineLongerThan finds the first line over a byte
 * limit.
 */
#include "rwlv/core/LogDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rwlv;

// Lets LineEnd be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(rwlv::LineEnd)

namespace {

class TestLogDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scanLog_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<LineEnd>("lineEnd");
        QTest::addColumn<QByteArray>("text");
        // Expected whenever the counts name no single winner: no line ends at all, or a tie.
        const LineEnd platform = platformLineEnd();
        QTest::newRow("empty") << QByteArray() << true << false << platform << QByteArray();
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << true << false << LineEnd::CrLf
                              << QByteArray("a\r\nb\r\n");
        // The CR before the LF is counted as part of a CR LF, so this gives two lone CRs against
        // one CR LF and one LF, and Cr wins.
        QTest::newRow("lone cr wins") << QByteArray("1\r2\r3\r\n4\n") << true << false
                                      << LineEnd::Cr << QByteArray("1\r2\r3\r\n4\n");
        QTest::newRow("lf majority over crlf") << QByteArray("a\nb\nc\r\n") << true << false
                                               << LineEnd::Lf << QByteArray("a\nb\nc\r\n");
        // One CR LF, one LF and one lone CR tie, so the platform's line end is taken.
        QTest::newRow("tie takes the platform's")
            << QByteArray("a\r\nb\nc\r") << true << false << platform << QByteArray("a\r\nb\nc\r");
        QTest::newRow("no line end")
            << QByteArray("one line") << true << false << platform << QByteArray("one line");
        QTest::newRow("bom kept aside") << QByteArray("\xEF\xBB\xBFx\r\n") << true << true
                                        << LineEnd::CrLf << QByteArray("x\r\n");
        QTest::newRow("bom alone")
            << QByteArray("\xEF\xBB\xBF") << true << true << platform << QByteArray();
        // The bytes after the mark are not valid UTF-8, so the three mark bytes are not treated as
        // a mark and stay in the text.
        QTest::newRow("bom before latin-1 stays text")
            << QByteArray("\xEF\xBB\xBF\xE9\n") << false << false << LineEnd::Lf
            << QByteArray("\xEF\xBB\xBF\xE9\n");
        QTest::newRow("latin-1") << QByteArray("Stra\xDF"
                                               "e\n")
                                 << false << false << LineEnd::Lf
                                 << QByteArray("Stra\xDF"
                                               "e\n");
        // The byte count is passed because the NUL would otherwise end the literal.
        QTest::newRow("nul is valid utf-8")
            << QByteArray("a\0b\n", 4) << true << false << LineEnd::Lf << QByteArray("a\0b\n", 4);
        QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << true << false
                                             << platform << QByteArray("\xF0\x9F\x98\x80");
        // These rows are byte sequences that are not valid UTF-8: overlong forms, a surrogate, a
        // code point above U+10FFFF and a sequence cut short. Each one makes utf8 false and leaves
        // the text unchanged.
        QTest::newRow("overlong slash")
            << QByteArray("\xC0\xAF") << false << false << platform << QByteArray("\xC0\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false << false
                                              << platform << QByteArray("\xE0\x80\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false << false << platform
                                   << QByteArray("\xED\xA0\x80");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << false
                                        << platform << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("cut short at the end")
            << QByteArray("ok \xE2\x82") << false << false << platform << QByteArray("ok \xE2\x82");
        // Only two of the mark's three bytes are present, so this is neither a mark nor valid
        // UTF-8.
        QTest::newRow("short file")
            << QByteArray("\xEF\xBB") << false << false << platform << QByteArray("\xEF\xBB");
    }
    void scanLog() {
        QFETCH(QByteArray, file);
        QFETCH(bool, utf8);
        QFETCH(bool, bom);
        QFETCH(LineEnd, lineEnd);
        QFETCH(QByteArray, text);
        const TLogBytes scanned = rwlv::scanLog(file);
        QCOMPARE(scanned.format.utf8, utf8);
        QCOMPARE(scanned.format.bom, bom);
        QCOMPARE(scanned.format.lineEnd, lineEnd);
        // The text leaves out the mark, which is recorded in format.bom.
        QCOMPARE(scanned.text, text);
        // Writing the document back gives the file again.
        QCOMPARE(fileBytes(scanned.text, scanned.format), file);
    }

    // Pieces of any size give the same result as the whole file: sequences, CR LF pairs and the
    // byte order mark may all be cut apart.
    void piecesGiveTheSameResult_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("bom and crlf") << QByteArray("\xEF\xBB\xBFK\xC3\xB6ln\r\nx\r\ny\r");
        QTest::newRow("latin-1") << QByteArray("a\xE9\r\n\r\n\rb");
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80\r\n\xF0\x9F\x98");
    }
    void piecesGiveTheSameResult() {
        QFETCH(QByteArray, file);
        const TLogBytes whole = rwlv::scanLog(file);
        // Piece sizes 1 to 4 cut a four-byte sequence, a CR LF and the three-byte mark at every
        // possible offset.
        for (qsizetype pieceSize = 1; pieceSize <= 4; ++pieceSize) {
            QByteArray text;
            // Returns true so that feeding goes on.
            const TByteSink collect = [&text](QByteArrayView piece) {
                text.append(piece);
                return true;
            };
            TLogScanner scanner;
            for (qsizetype at = 0; at < file.size(); at += pieceSize)
                QVERIFY(scanner.feed(
                    QByteArrayView(file).sliced(at).first(std::min(pieceSize, file.size() - at)),
                    collect));
            QByteArray leading;
            // Bytes held back at the start come back in leading, because they belong in front of
            // everything already sent to collect.
            const TLogFormat format = scanner.finish(collect, &leading);
            QCOMPARE(leading + text, whole.text);
            QCOMPARE(format, whole.format);
        }
    }

    void lineEndsSplitAcrossPieces() {
        TLineEndCounter counter;
        // The CR that ends this piece pairs with the LF that starts the next, which gives one CR
        // LF. The CR after "b" is lone because "c" follows it, and the last CR also counts as lone
        // even though no piece follows.
        counter.feed("a\r");
        counter.feed("\nb\r");
        counter.feed("c\r");
        QCOMPARE(counter.count(LineEnd::CrLf), 1);
        QCOMPARE(counter.count(LineEnd::Cr), 2);
        QCOMPARE(counter.count(LineEnd::Lf), 0);
        // Two lone CRs beat one CR LF, so the argument, which is only the choice for a tie, is not
        // used.
        QCOMPARE(counter.mostCommon(LineEnd::Lf), LineEnd::Cr);
    }

    // Long runs of CR, LF and other bytes, cut anywhere, against a count one byte at a time.
    void lineEndsCountedInAnyPieces() {
        quint32 seed = 7;
        const auto next = [&seed] {
            // A linear congruential generator with a fixed seed, so every run draws the same bytes
            // and cuts.
            seed = seed * 1103515245u + 12345u;
            return seed >> 16;
        };
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes;
            const int length = int(next() % 90);
            for (int i = 0; i < length; ++i)
                bytes += "\r\nab"[next() % (round % 2 ? 3 : 4)];
            std::array<qsizetype, 3> expected{};
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                // The reference count: a CR followed by an LF is one CR LF, and the LF is skipped
                // so it is not counted again.
                if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++expected[std::size_t(LineEnd::CrLf)], ++i;
                else if (bytes[i] == '\r')
                    ++expected[std::size_t(LineEnd::Cr)];
                else if (bytes[i] == '\n')
                    ++expected[std::size_t(LineEnd::Lf)];
            }
            // Pieces are 1 to 20 bytes long.
            const qsizetype piece = 1 + qsizetype(next() % 20);
            TLineEndCounter counter;
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                counter.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            for (const LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr})
                QVERIFY2(counter.count(lineEnd) == expected[std::size_t(lineEnd)],
                         qPrintable(QString::fromLatin1(bytes.toPercentEncoding()) +
                                    QStringLiteral(" in pieces of %1").arg(piece)));
        }
    }

    void readLogFileReadsInPieces() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.log"));
        // Larger than one piece, so that the reading loop runs more than once.
        QByteArray bytes;
        // Fills at least 9 MiB; the test then expects the sink to be called at least three times.
        while (bytes.size() < (qsizetype(9) << 20))
            bytes.append("line of a log \xC3\xA9\r\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QByteArray text;
        int pieces = 0;
        QByteArray leading;
        QString error;
        const auto format = readLogFile(
            path,
            [&](QByteArrayView piece) {
                ++pieces;
                text.append(piece);
                return true;
            },
            &leading, &error);
        QVERIFY(format);
        QVERIFY(pieces >= 3);
        QVERIFY(text == bytes);
        QVERIFY(format->utf8);
        QCOMPARE(format->lineEnd, LineEnd::CrLf);
    }

    void readLogFileFailures_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.log");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("empty path") << QString();
    }
    void readLogFileFailures() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        // The empty row passes an empty path, not the folder's path.
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);
        QString error;
        bool called = false;
        const auto format = readLogFile(
            path,
            [&](QByteArrayView) {
                called = true;
                return true;
            },
            nullptr, &error);
        QVERIFY(!format);
        QVERIFY(!called);
        // The error must name the path with native separators, and the sink must not have been
        // called.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    }

    // The first line longer than the limit (here 4 bytes), whatever its line ends; every line
    // end splits, a lone CR too.
    void firstLineLongerThan_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        // A start of -1 means no line is longer than the limit; the length is then not checked.
        QTest::newRow("empty") << QByteArray() << qsizetype(-1) << qsizetype(0);
        // Lines of exactly 4 bytes are not longer than the limit.
        QTest::newRow("lines of the limit")
            << QByteArray("abcd\nabcd") << qsizetype(-1) << qsizetype(0);
        QTest::newRow("first line") << QByteArray("abcde\nab") << qsizetype(0) << qsizetype(5);
        QTest::newRow("last line, no end")
            << QByteArray("ab\nabcde") << qsizetype(3) << qsizetype(5);
        // "ab\r\n" takes 4 bytes, so the long line starts at 4; its length of 6 leaves out the CR
        // LF.
        QTest::newRow("CR LF") << QByteArray("ab\r\nabcdef\r\nx") << qsizetype(4) << qsizetype(6);
        QTest::newRow("lone CRs split")
            << QByteArray("abc\rdefg\rhij\n") << qsizetype(-1) << qsizetype(0);
        // After "abc\r", the line "defgh" starts at 4 and is 5 bytes long.
        QTest::newRow("ends at a lone CR")
            << QByteArray("abc\rdefgh\rxy\n") << qsizetype(4) << qsizetype(5);
        // "ab\n\n\n" takes 5 bytes, so "abcdefgh" starts at 5 with length 8.
        QTest::newRow("ends at an LF after a CR further on")
            << QByteArray("ab\n\n\nabcdefgh\nx\r") << qsizetype(5) << qsizetype(8);
        // A thousand "a\n" lines take 2000 bytes, so the long line starts there.
        QTest::newRow("after a long run of short lines")
            << QByteArray("a\n").repeated(1000) + "abcdef" << qsizetype(2000) << qsizetype(6);
    }

    void firstLineLongerThan() {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        const TLineSpan line = rwlv::firstLineLongerThan(text, 4);
        QCOMPARE(line.start, start);
        // The length is compared only when a line was found.
        if (start >= 0)
            QCOMPARE(line.length, length);
    }

    void readLogFileStopsWhenTheSinkRefuses() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.log"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("some text\n");
        file.close();
        QString error;
        const auto format = readLogFile(
            path, [](QByteArrayView) { return false; }, nullptr, &error);
        // A sink that refuses its first piece makes readLogFile fail, with an error that names the
        // path.
        QVERIFY(!format);
        QVERIFY(error.contains(path));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestLogDocument)

#include "tst_logdocument.moc"

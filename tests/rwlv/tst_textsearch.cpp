#include "rwlv/core/TextSearch.h"

#include <QTest>

using namespace rwlv;

namespace {

class TestTextSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<qsizetype>("position"); // -1: no match
        QTest::addColumn<qsizetype>("length");

        const QString aa = QStringLiteral("aa");
        QTest::newRow("overlapping 0") << QByteArray("aaaa") << qsizetype(0) << aa << false << false
                                       << true << qsizetype(0) << qsizetype(2);
        QTest::newRow("overlapping 1") << QByteArray("aaaa") << qsizetype(1) << aa << false << false
                                       << true << qsizetype(1) << qsizetype(2);
        QTest::newRow("overlapping 2") << QByteArray("aaaa") << qsizetype(2) << aa << false << false
                                       << true << qsizetype(2) << qsizetype(2);
        QTest::newRow("overlapping end") << QByteArray("aaaa") << qsizetype(3) << aa << false
                                         << false << true << qsizetype(-1) << qsizetype(0);
        QTest::newRow("from beyond the end") << QByteArray("aaaa") << qsizetype(9) << aa << false
                                             << false << true << qsizetype(-1) << qsizetype(0);
        QTest::newRow("case ignored")
            << QByteArray("An ERROR here") << qsizetype(0) << QStringLiteral("error") << false
            << false << true << qsizetype(3) << qsizetype(5);
        QTest::newRow("case matched")
            << QByteArray("An ERROR, an error") << qsizetype(0) << QStringLiteral("error") << false
            << true << true << qsizetype(13) << qsizetype(5);
        QTest::newRow("whole word skips a part")
            << QByteArray("errors err") << qsizetype(0) << QStringLiteral("err") << true << false
            << true << qsizetype(7) << qsizetype(3);
        QTest::newRow("whole word, underscore is a word character")
            << QByteArray("a_err err") << qsizetype(0) << QStringLiteral("err") << true << true
            << true << qsizetype(6) << qsizetype(3);
        QTest::newRow("whole word looks before from")
            << QByteArray("xerr") << qsizetype(1) << QStringLiteral("err") << true << false << true
            << qsizetype(-1) << qsizetype(0);
        QTest::newRow("whole word, punctuation around")
            << QByteArray("(err).") << qsizetype(0) << QStringLiteral("err") << true << true << true
            << qsizetype(1) << qsizetype(3);
        QTest::newRow("whole word after a letter beyond ASCII")
            << QByteArray("\xC3\xA9"
                          "err err")
            << qsizetype(0) << QStringLiteral("err") << true << false << true << qsizetype(6)
            << qsizetype(3);
        QTest::newRow("utf-8 case folding")
            << QByteArray("x \xC3\x84RGER") << qsizetype(0) << QStringLiteral("\u00E4rger") << false
            << false << true << qsizetype(2) << qsizetype(6);
        QTest::newRow("utf-8 match case refuses other case")
            << QByteArray("\xC3\x84RGER") << qsizetype(0) << QStringLiteral("\u00E4rger") << false
            << true << true << qsizetype(-1) << qsizetype(0);
        QTest::newRow("kelvin sign folds to k")
            << QByteArray("o\xE2\x84\xAA") << qsizetype(0) << QStringLiteral("ok") << false << false
            << true << qsizetype(0) << qsizetype(4);
        QTest::newRow("long s folds to s")
            << QByteArray("a \xC5\xBFtop") << qsizetype(0) << QStringLiteral("STOP") << false
            << false << true << qsizetype(2) << qsizetype(5);
        QTest::newRow("first letter often, second rarely")
            << QByteArray("eeeeeeeeeeeeeeeeeeeeeeeeEeEeEeEEERROR") << qsizetype(0)
            << QStringLiteral("eRr") << false << false << true << qsizetype(32) << qsizetype(3);
        QTest::newRow("latin-1 case folding")
            << QByteArray("x \xC4RGER") << qsizetype(0) << QStringLiteral("\u00E4rger") << false
            << false << false << qsizetype(2) << qsizetype(5);
        QTest::newRow("latin-1 cannot hold the needle")
            << QByteArray("price: 5 ?") << qsizetype(0) << QStringLiteral("\u20AC") << false
            << false << false << qsizetype(-1) << qsizetype(0);
        QTest::newRow("nul in the text")
            << QByteArray("a\0b ab", 6) << qsizetype(0) << QStringLiteral("ab") << false << true
            << true << qsizetype(4) << qsizetype(2);
        QTest::newRow("empty needle") << QByteArray("abc") << qsizetype(0) << QString() << false
                                      << false << true << qsizetype(-1) << qsizetype(0);
    }
    void findText() {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, from);
        QFETCH(QString, needle);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(bool, utf8);
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, length);
        // Also amid blanks, so that the match lies in and across the blocks a fast search
        // reads at a time.
        for (const qsizetype pad : {0, 15, 40}) {
            const QByteArray blanks(pad, ' ');
            const auto match = rwlv::findText(blanks + text + blanks, from + pad, needle,
                                              {wholeWord, matchCase}, utf8);
            const QByteArray where = "padded by " + QByteArray::number(pad);
            if (position < 0) {
                QVERIFY2(!match, where.constData());
                continue;
            }
            QVERIFY2(match, where.constData());
            QCOMPARE(match->position, position + pad);
            QCOMPARE(match->length, length);
        }
    }

    // Replace All in one pass gives what replacing match by match gives, each search starting
    // right after the text put in.
    void replaceAllInOnePass_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("expected");
        const auto row = [](const char* name, const char* text, const char* needle,
                            const char* replacement, bool wholeWord, bool matchCase,
                            const char* expected, bool utf8 = true) {
            QTest::newRow(name) << QByteArray(text) << QString::fromUtf8(needle)
                                << QString::fromUtf8(replacement) << wholeWord << matchCase << utf8
                                << QByteArray(expected);
        };
        row("growing", "aXa", "a", "aa", false, false, "aaXaa");
        row("no overlap", "aaaaa", "aa", "b", false, true, "bba");
        row("no match", "xyz", "q", "r", false, false, "xyz");
        row("empty replacement", "abcABC", "b", "", false, false, "acAC");
        row("match case", "abcABC", "b", "", false, true, "acABC");
        row("whole word", "log logs log_ log.", "log", "LOG", true, false, "LOG logs log_ LOG.");
        // The character before a match right after a replacement is the replacement's last.
        row("replacement ends in a letter", "--", "-", "x", true, true, "x-");
        row("replacement ends in a sign", "-a-a", "-a", "+", true, true, "++");
        row("case folded beyond ASCII", "\xC3\x89-\xC3\xA9-e", "\xC3\xA9", "\xE2\x82\xAC", false,
            false, "\xE2\x82\xAC-\xE2\x82\xAC-e");
        row("one byte per character", "\xE9x\xC9", "\xC3\xA9", "e", false, false, "exe", false);
        row("CR LF kept", "a\r\nb\rc\n", "b", "BB", false, true, "a\r\nBB\rc\n");
    }
    void replaceAllInOnePass() {
        QFETCH(QByteArray, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, expected);
        const TSearchOptions options{wholeWord, matchCase};
        const QByteArray bytes = utf8 ? replacement.toUtf8() : replacement.toLatin1();
        const auto matches = replaceAllMatches(text, needle, bytes, options, utf8);
        QByteArray result;
        QVERIFY(writeReplaced(text, matches, bytes, [&result](QByteArrayView piece) {
            result.append(piece);
            return true;
        }));
        QCOMPARE(result, expected);
        QCOMPARE(replacedSize(text, matches, bytes), expected.size());
        // The same as one replacement after the other.
        QByteArray loop = text;
        qsizetype from = 0;
        while (const auto match = rwlv::findText(loop, from, needle, options, utf8)) {
            loop.replace(match->position, match->length, bytes);
            from = match->position + bytes.size();
        }
        QCOMPARE(result, loop);
    }

    void nextCharacterSkipsWholeCharacters() {
        const QByteArray text("\xC3\xA9"
                              "a\xF0\x9F\x98\x80"
                              "b");
        QCOMPARE(nextCharacter(text, 0, true), 2);
        QCOMPARE(nextCharacter(text, 2, true), 3);
        QCOMPARE(nextCharacter(text, 3, true), 7);
        QCOMPARE(nextCharacter(text, 0, false), 1);
        QCOMPARE(characterCount(text, true), 4);
        QCOMPARE(characterCount(text, false), 8);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestTextSearch)

#include "tst_textsearch.moc"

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
        const auto match = rwlv::findText(text, from, needle, {wholeWord, matchCase}, utf8);
        if (position < 0) {
            QVERIFY2(!match, match ? qPrintable(QString::number(match->position)) : "");
            return;
        }
        QVERIFY(match);
        QCOMPARE(match->position, position);
        QCOMPARE(match->length, length);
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

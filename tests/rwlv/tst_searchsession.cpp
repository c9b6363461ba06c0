#include "MemoryBytes.h"
#include "rwlv/core/SearchSession.h"

#include <QTest>

using namespace rwlv;

namespace {

using test::Bytes;

class TestSearchSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A run of searches as the find dialog makes it: each match becomes the selection; a search
    // that finds nothing ends the run, and the next one starts over.
    void runOfSearches_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("up");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<QList<qsizetype>>("found"); // match positions, -1 for none

        using L = QList<qsizetype>;
        const QString a = QStringLiteral("a");
        QTest::newRow("down") << QByteArray("aXaXa") << a << false << qsizetype(0)
                              << L{0, 2, 4, -1, 0};
        QTest::newRow("down from the selection")
            << QByteArray("aXaXa") << a << false << qsizetype(1) << L{2, 4, -1, 0};
        QTest::newRow("down overlapping") << QByteArray("aaaa") << QStringLiteral("aa") << false
                                          << qsizetype(0) << L{0, 1, 2, -1, 0};
        QTest::newRow("down by characters")
            << QByteArray("\xC3\xA9\xC3\xA9x") << QStringLiteral("\u00E9") << false << qsizetype(0)
            << L{0, 2, -1, 0};
        // Up: before the selected match, not only before the position after its start.
        QTest::newRow("up") << QByteArray("aXaXa") << a << true << qsizetype(5)
                            << L{4, 2, 0, -1, 4};
        QTest::newRow("up overlapping") << QByteArray("aaaa") << QStringLiteral("aa") << true
                                        << qsizetype(4) << L{2, 1, 0, -1, 2};
        QTest::newRow("nothing") << QByteArray("xyz") << a << false << qsizetype(0) << L{-1, -1};
    }

    void runOfSearches() {
        QFETCH(QByteArray, text);
        QFETCH(QString, needle);
        QFETCH(bool, up);
        QFETCH(qsizetype, start);
        QFETCH(QList<qsizetype>, found);
        Bytes document;
        document.data = text;
        TSearchSession session;
        session.startAt(start);
        std::optional<qsizetype> selection;
        QList<qsizetype> got;
        for (qsizetype i = 0; i < found.size(); ++i) {
            const auto match =
                session.search(document, needle, {},
                               up ? TSearchDirection::Up : TSearchDirection::Down, selection);
            got << (match ? match->position : -1);
            if (match)
                selection = match->position;
            QCOMPARE(session.position(), match ? nextCharacterIn(document, match->position) : -1);
        }
        QCOMPARE(got, found);
    }

    // The bytes beside where a search starts or ends still decide whether a match is a word.
    void wholeWordLooksBeyondTheSearchedPart() {
        Bytes document;
        document.data = "xab ab";
        TSearchOptions word;
        word.wholeWord = true;
        const QString ab = QStringLiteral("ab");
        QCOMPARE(findIn(document, 1, ab, word), std::optional(TTextMatch{4, 2}));
        document.data = "abx ab";
        QCOMPARE(findBackwardIn(document, 1, ab, word), std::nullopt);
        QCOMPARE(findBackwardIn(document, 6, ab, word), std::optional(TTextMatch{4, 2}));
        QCOMPARE(findIn(document, 7, ab, {}), std::nullopt);
    }

    // With wrap around the run goes on from the other end instead of ending, and says it did;
    // a text without a match still ends it.
    void wrapAround_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<QList<qsizetype>>("found");
        QTest::addColumn<QList<bool>>("wrapped");
        QTest::newRow("down") << false << qsizetype(3) << QList<qsizetype>{4, 0, 2, 4}
                              << QList<bool>{false, true, false, false};
        QTest::newRow("up") << true << qsizetype(1) << QList<qsizetype>{0, 4, 2, 0}
                            << QList<bool>{false, true, false, false};
    }
    void wrapAround() {
        QFETCH(bool, up);
        QFETCH(qsizetype, start);
        QFETCH(QList<qsizetype>, found);
        QFETCH(QList<bool>, wrapped);
        Bytes document;
        document.data = "aXaXa";
        TSearchSession session;
        session.startAt(start);
        std::optional<qsizetype> selection;
        for (qsizetype i = 0; i < found.size(); ++i) {
            const auto match =
                session.search(document, QStringLiteral("a"), {},
                               up ? TSearchDirection::Up : TSearchDirection::Down, selection, true);
            QVERIFY(match);
            QCOMPARE(match->position, found[i]);
            QCOMPARE(session.wrapped(), wrapped[i]);
            selection = match->position;
        }
        QVERIFY(
            !session.search(document, QStringLiteral("b"), {}, TSearchDirection::Down, {}, true));
        QCOMPARE(session.position(), -1);
    }

    // A replacement moves the run on past the text put in; Replace All ends the run with a
    // search from after its last replacement, or, with none, from beyond the end.
    void replacementsMoveTheRunOn() {
        Bytes document;
        document.data = "a a a";
        TSearchSession session;
        session.replaced(1, 3);
        QCOMPARE(session.position(), 4);
        QCOMPARE(session.search(document, QStringLiteral("a"), {}, TSearchDirection::Down, {}),
                 std::optional(TTextMatch{4, 1}));

        session.replacedAll(3, 2, document.data.size());
        QCOMPARE(session.position(), 2);
        session.replacedAll(0, 2, document.data.size());
        QCOMPARE(session.position(), document.data.size() + 1);
        QCOMPARE(session.search(document, QStringLiteral("a"), {}, TSearchDirection::Down, {}),
                 std::nullopt);
        QCOMPARE(session.position(), -1);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestSearchSession)

#include "tst_searchsession.moc"

// Regular-expression searches in a document's bytes: by lines, with positions in bytes, with
// captures in replacements, and a pattern that backtracks without end stopped with a message.

#include "MemoryBytes.h"
#include "rwlv/core/RegexSearch.h"
#include "rwlv/core/SearchSession.h"

#include <QElapsedTimer>
#include <QTest>

using namespace rwlv;

namespace {

using test::Bytes;

TSearchOptions regexOptions(bool matchCase = false, bool wholeWord = false) {
    TSearchOptions options;
    options.regularExpression = true;
    options.matchCase = matchCase;
    options.wholeWord = wholeWord;
    return options;
}

class TestRegexSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row: the first match from a position and the last one before a position, in bytes.
    void find_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("position"); // -1 for none
        QTest::addColumn<qsizetype>("length");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("digits") << QByteArray("ab 123 x") << QStringLiteral("\\d+") << false << false << true
                      << qsizetype(0) << qsizetype(3) << qsizetype(3);
        row("from inside a match") << QByteArray("ab 123 x") << QStringLiteral("\\d+") << false
                                   << false << true << qsizetype(4) << qsizetype(4) << qsizetype(2);
        row("case folded") << QByteArray("x ERROR y") << QStringLiteral("err\\w+") << false << false
                           << true << qsizetype(0) << qsizetype(2) << qsizetype(5);
        row("match case") << QByteArray("x ERROR y") << QStringLiteral("err\\w+") << true << false
                          << true << qsizetype(0) << qsizetype(-1) << qsizetype(0);
        row("line start on a later line")
            << QByteArray("a foo\r\nfoo b") << QStringLiteral("^foo") << false << false << true
            << qsizetype(0) << qsizetype(7) << qsizetype(3);
        row("line end before CR") << QByteArray("ab\r\nxy") << QStringLiteral("b$") << false
                                  << false << true << qsizetype(0) << qsizetype(1) << qsizetype(1);
        row("line start after a CR alone")
            << QByteArray("x\rfoo") << QStringLiteral("^foo") << false << false << true
            << qsizetype(0) << qsizetype(2) << qsizetype(3);
        row("no match across lines")
            << QByteArray("a\nb") << QStringLiteral("a\\s*b") << false << false << true
            << qsizetype(0) << qsizetype(-1) << qsizetype(0);
        row("empty matches skipped")
            << QByteArray("xxaxa") << QStringLiteral("a*") << false << false << true << qsizetype(0)
            << qsizetype(2) << qsizetype(1);
        row("byte positions after UTF-8")
            << QByteArray("\xc3\xa9t\xc3\xa9 9") << QStringLiteral("\\d") << false << false << true
            << qsizetype(0) << qsizetype(6) << qsizetype(1);
        row("after an invalid byte")
            << QByteArray("\xff\xfe 7") << QStringLiteral("\\d") << false << false << true
            << qsizetype(0) << qsizetype(3) << qsizetype(1);
        row("one byte per character")
            << QByteArray("\xe9t\xe9 9") << QStringLiteral("\xe9.") << false << false << false
            << qsizetype(1) << qsizetype(2) << qsizetype(2);
        row("whole word") << QByteArray("cats cat") << QStringLiteral("cat|dog") << false << true
                          << true << qsizetype(0) << qsizetype(5) << qsizetype(3);
        row("whole word looks before from")
            << QByteArray("xcat") << QStringLiteral("cat") << false << true << true << qsizetype(1)
            << qsizetype(-1) << qsizetype(0);
    }
    void find() {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, utf8);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, length);
        TRegexSearch search(pattern, regexOptions(matchCase, wholeWord));
        QVERIFY(search.isValid());
        const TRegexFind found = search.find(text, from, utf8);
        QCOMPARE(found.problem, TRegexProblem::None);
        QCOMPARE(found.match.has_value(), position >= 0);
        if (position >= 0)
            QCOMPARE(*found.match, (TTextMatch{position, length}));
        // Backwards from the end the same match is found when it is the text's last one.
        if (position >= 0 && !search.find(text, position + 1, utf8).match) {
            const TRegexFind back = search.findBackward(text, text.size(), utf8);
            QCOMPARE(back.match, found.match);
        }
    }

    // The texts every match holds: plain characters outside what may be left out, none when
    // the pattern's alternatives or its own options make none sure.
    void requiredLiteralsOfPatterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("literals");
        const auto row = [](const char* pattern, std::initializer_list<const char*> literals) {
            QStringList texts;
            for (const char* literal : literals)
                texts << QString::fromUtf8(literal);
            QTest::newRow(pattern) << QString::fromUtf8(pattern) << texts;
        };
        row("unit_[0-9]+5\\.c", {"unit_", "5.c"});
        row("colou?r", {"colo", "r"});
        row("ab+c", {"ab", "c"});
        row("ab*c", {"a", "c"});
        row("x{2}yz", {"yz"});
        row("x{ 2 }yz", {"yz"});
        row("^err(or)?: \\d+ files", {"err", ": ", " files"});
        row("a\\.b\\x41cd", {"a.b"});
        row("\\bfail\\b", {"fail"});
        row("\\d+ms \\g{-1}x\\cAy\\12z", {"ms ", "y", "z"});
        row("(?:warn|err)ing", {"ing"});
        row("[]x]yz[^]a]w", {"yz", "w"});
        row("caf\u00E9s", {"caf", "s"});
        row("err|warn", {});
        row("(?i)Error", {});
        row("\\Qa.b\\E", {});
        row("(*CR)abc", {});
        row("a(b", {});
    }
    void requiredLiteralsOfPatterns() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, literals);
        QCOMPARE(requiredLiterals(pattern), literals);
    }

    void findBackwardTakesTheLastBefore() {
        TRegexSearch search(QStringLiteral("a\\d"), regexOptions());
        const QByteArray text("a1 a2\na3 a4");
        QCOMPARE(search.findBackward(text, 9, true).match, (TTextMatch{6, 2}));
        QCOMPARE(search.findBackward(text, 6, true).match, (TTextMatch{3, 2}));
        QCOMPARE(search.findBackward(text, 3, true).match, (TTextMatch{0, 2}));
        QCOMPARE(search.findBackward("a1\r\n\r\nx", 7, true).match, (TTextMatch{0, 2}));
        QVERIFY(!search.findBackward(text, 0, true).match);
    }

    void replaceAllExpandsCaptures() {
        TRegexSearch search(QStringLiteral("(\\w+)=(\\d+)"), regexOptions());
        std::vector<TRegexReplacement> replacements;
        const QByteArray text("a=1 b=22\r\nc=x d=3");
        QCOMPARE(
            search.replaceAll(text, QStringLiteral("\\2:\\1 \\\\ \\0 \\q"), true, replacements),
            TRegexProblem::None);
        QCOMPARE(replacements.size(), std::size_t(3));
        QCOMPARE(replacements[0].match, (TTextMatch{0, 3}));
        QCOMPARE(replacements[0].bytes, QByteArray("1:a \\ a=1 \\q"));
        QCOMPARE(replacements[1].match, (TTextMatch{4, 4}));
        QCOMPARE(replacements[1].bytes, QByteArray("22:b \\ b=22 \\q"));
        QCOMPARE(replacements[2].match, (TTextMatch{14, 3}));
        // The selection found by a search gets the same replacement; one that is no match none.
        QCOMPARE(search.replacementAt(text, 4, 4, QStringLiteral("<\\2>"), true),
                 std::optional(QByteArray("<22>")));
        QCOMPARE(search.replacementAt(text, 5, 3, QStringLiteral("<\\2>"), true), std::nullopt);
    }

    void invalidPatternSaysWhyAndFindsNothing() {
        Bytes document;
        document.data = "a(b";
        QString problem;
        QVERIFY(!findIn(document, 0, QStringLiteral("a(b"), regexOptions(), &problem));
        QVERIFY2(problem.contains(QStringLiteral("not valid")) &&
                     problem.contains(QStringLiteral("at character 4")),
                 qPrintable(problem));
        // As plain text the same needle is found.
        TSearchOptions plain;
        QCOMPARE(findIn(document, 0, QStringLiteral("a(b"), plain), (TTextMatch{0, 3}));
    }

    // Nested repetitions that fail on each of many lines: stopped with the message well before
    // the seconds that matching every line would take.
    void catastrophicPatternIsStopped() {
        QByteArray text;
        for (int i = 0; i < 2000; ++i)
            text += QByteArray(40, 'a') + "!\n";
        text += "aa";
        Bytes document;
        document.data = text;
        TSearchSession session;
        QElapsedTimer timer;
        timer.start();
        const auto match = session.search(document, QStringLiteral("(a|aa)+$"), regexOptions(),
                                          TSearchDirection::Down, std::nullopt);
        QVERIFY(!match);
        QCOMPARE(session.problem(), TRegexSearch::stoppedMessage());
        QCOMPARE(session.position(), 0); // the run stays where it was
        TRegexSearch search(QStringLiteral("(a|aa)+$"), regexOptions());
        std::vector<TRegexReplacement> replacements;
        QCOMPARE(search.replaceAll(text, QStringLiteral("x"), true, replacements),
                 TRegexProblem::Stopped);
        // The same pattern on lines that do match is quick and found.
        TRegexSearch quick(QStringLiteral("(a|aa)+$"), regexOptions());
        QCOMPARE(quick.find("xx\naa", 0, true).match, (TTextMatch{3, 2}));
    }

    // On a busy machine a line may take long on the wall clock while the viewer did not run:
    // that is no reason to stop. Played with clocks where every line takes 10 ms of wall time,
    // of which the program ran the given share.
    void busyMachineStopsNothing_data() {
        QTest::addColumn<int>("share");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("the processor was elsewhere") << 0 << false;
        QTest::newRow("a tenth of it") << 10 << false;
        QTest::newRow("all of it: the pattern is slow") << 100 << true;
    }
    void busyMachineStopsNothing() {
        QFETCH(int, share);
        QFETCH(bool, stopped);
        static qint64 wall = 0;
        static int runningShare = 0;
        wall = 0;
        runningShare = share;
        QByteArray text;
        for (int i = 0; i < 2000; ++i)
            text += "aaaa\n";
        TRegexSearch search(QStringLiteral("b"), regexOptions());
        // Each reading of the wall clock is 5 ms after the one before: a line, read twice,
        // takes 10 ms.
        search.setClocks([] { return wall += 5000000; }, [] { return wall / 100 * runningShare; });
        const TRegexFind found = search.find(text, 0, true);
        QVERIFY(!found.match);
        QCOMPARE(found.problem == TRegexProblem::Stopped, stopped);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestRegexSearch)

#include "tst_regexsearch.moc"

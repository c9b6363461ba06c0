// The filter: the numbers of the lines that match, found a piece at a time and following a log
// as it grows.

#include "rwlv/core/LineFilter.h"

#include <QRegularExpression>
#include <QTest>

using namespace rwlv;

namespace {

using Lines = std::vector<quint32>;

TSearchOptions filterOptions(bool regularExpression, bool matchCase) {
    TSearchOptions options;
    options.regularExpression = regularExpression;
    options.matchCase = matchCase;
    return options;
}

// Runs filter to the end of text in steps of budget bytes.
TFilterStep scanToEnd(TLineFilter& filter, QByteArrayView text, qsizetype budget) {
    TFilterStep step = TFilterStep::More;
    for (int guard = 0; step == TFilterStep::More && guard < 100000; ++guard)
        step = filter.scan(text, budget, true);
    return step;
}

class TestLineFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchingLines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("plain, any case")
            << QByteArray("error a\nok\nERROR b\nerr\n") << QStringLiteral("error") << false
            << false << Lines{0, 2};
        QTest::newRow("plain, match case") << QByteArray("error a\nok\nERROR b\n")
                                           << QStringLiteral("ERROR") << false << true << Lines{2};
        QTest::newRow("one entry for a line of many matches")
            << QByteArray("x x x\ny\nx") << QStringLiteral("x") << false << false << Lines{0, 2};
        QTest::newRow("CR LF and CR alone end lines")
            << QByteArray("a\r\nx\rb\nx\r\n\r\nx") << QStringLiteral("x") << false << false
            << Lines{1, 3, 5};
        QTest::newRow("regular expression")
            << QByteArray("a.c:3:1: error: x\n  note\nb.c:12:4: warning: y\n")
            << QStringLiteral("^\\w+\\.c:\\d+") << true << false << Lines{0, 2};
        QTest::newRow("regular expression, match case")
            << QByteArray("Warn\nwarn\n") << QStringLiteral("^w") << true << true << Lines{1};
        QTest::newRow("nothing") << QByteArray("a\nb\n") << QStringLiteral("z") << false << false
                                 << Lines{};
    }

    // The same lines whether the text is scanned at once or a line at a time.
    void matchingLines() {
        QFETCH(QByteArray, text);
        QFETCH(QString, needle);
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(Lines, lines);
        for (const qsizetype budget : {qsizetype(1) << 30, qsizetype(1), qsizetype(3)}) {
            TLineFilter filter(needle, filterOptions(regex, matchCase));
            QCOMPARE(scanToEnd(filter, text, budget), TFilterStep::Done);
            QCOMPARE(filter.lines(), lines);
        }
    }

    // A regular expression looked for through a text its matches hold finds the same lines as
    // the expression tried on every line: in any letter case (also a character beyond ASCII
    // that folds to the text's), with anchors, repetitions that may leave characters out, and
    // patterns that hold no sure text at all.
    void regularExpressionFindsEveryMatchingLine_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        const char* const patterns[] = {"unit_[0-9]+5\\.c",
                                        "^err",
                                        "ERR(or)?: \\d",
                                        "colou?r",
                                        "ab+c",
                                        "x{2}y",
                                        "k\\d",
                                        "a\\.b",
                                        "(?i)warn",
                                        "err|warn",
                                        "\\bok$",
                                        "[a-c]{2,}z"};
        for (const char* pattern : patterns) {
            for (const bool matchCase : {false, true})
                QTest::addRow("%s, %s", pattern, matchCase ? "match case" : "any case")
                    << QString::fromLatin1(pattern) << matchCase;
        }
    }
    void regularExpressionFindsEveryMatchingLine() {
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        const QByteArray text = "unit_15.c unit_25.c\r\nunit_5.c 15.c\nUNIT_35.C\n"
                                "err here\r  err indented\rERROR: 3 Err\nErr: 4\nERR: 5\n"
                                "color colour COLOR\rcolr\nabbbc ac ABC\nxxy XXY xy\n"
                                "k1 K2 \xE2\x84\xAA"
                                "3\na.b aXb A.B\nWarn\nwarning\n"
                                "ok\nnot ok\nnot okay\nabz aaz abcz Z\n\xC3\xA9rr err\ncolor\nac\n"
                                "K\xE2\x84\xAA"
                                "4\n";
        QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
        if (!matchCase)
            flags |= QRegularExpression::CaseInsensitiveOption;
        const QRegularExpression expression(pattern, flags);
        QVERIFY(expression.isValid());
        Lines expected;
        const QStringList lines =
            QString::fromUtf8(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (expression.match(lines[i]).hasMatch())
                expected.push_back(quint32(i));
        }
        QVERIFY(!expected.empty());
        for (const qsizetype budget : {qsizetype(1) << 30, qsizetype(7)}) {
            TLineFilter filter(pattern, filterOptions(true, matchCase));
            QCOMPARE(scanToEnd(filter, text, budget), TFilterStep::Done);
            QCOMPARE(filter.lines(), expected);
        }
    }

    // A growing log: appended lines that match appear and others do not, a line that grows
    // until it matches appears once it does, and a CR LF split between two appends is one line
    // end. After each append the lines are those of the whole text filtered afresh.
    void followsAGrowingLog() {
        const QList<QByteArray> appends = {
            "boot ok\nerror one\n", "warn", "ing two\r", "\nfine\n", "", "error th", "ree\nok\n"};
        TLineFilter filter(QStringLiteral("error|warning"), filterOptions(true, false));
        QByteArray text;
        QList<Lines> seen;
        for (const QByteArray& piece : appends) {
            text += piece;
            QCOMPARE(scanToEnd(filter, text, 4), TFilterStep::Done);
            TLineFilter fresh(QStringLiteral("error|warning"), filterOptions(true, false));
            QCOMPARE(scanToEnd(fresh, text, qsizetype(1) << 30), TFilterStep::Done);
            QCOMPARE(filter.lines(), fresh.lines());
            seen << filter.lines();
        }
        QCOMPARE(seen.first(), (Lines{1}));
        QCOMPARE(seen[1], (Lines{1}));    // "warn" is no match yet
        QCOMPARE(seen[2], (Lines{1, 2})); // "warning two" is
        QCOMPARE(seen.last(), (Lines{1, 2, 4}));
        // Another text altogether: restart and the old lines are gone.
        filter.restart();
        QCOMPARE(scanToEnd(filter, "ok\nerror\n", 100), TFilterStep::Done);
        QCOMPARE(filter.lines(), (Lines{1}));
    }

    void regularExpressionProblems() {
        TLineFilter invalid(QStringLiteral("a(b"), filterOptions(true, false));
        QCOMPARE(invalid.scan("a(b\n", 100, true), TFilterStep::Invalid);
        QVERIFY(!invalid.error().isEmpty());
        QByteArray text;
        for (int i = 0; i < 2000; ++i)
            text += QByteArray(40, 'a') + "!\n";
        TLineFilter slow(QStringLiteral("(a|aa)+$"), filterOptions(true, false));
        QCOMPARE(slow.scan(text, text.size(), true), TFilterStep::Stopped);
        QVERIFY(slow.lines().empty());
    }

    void countText() {
        QCOMPARE(filterCountText(756, 1350174), QStringLiteral("756 of 1,350,174 lines"));
        QCOMPARE(filterCountText(0, 1), QStringLiteral("0 of 1 line"));
        QCOMPARE(filterCountText(1000, 2500), QStringLiteral("1,000 of 2,500 lines"));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestLineFilter)

#include "tst_linefilter.moc"

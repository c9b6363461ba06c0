/*
 * Table-driven checks of the status bar's text and width helpers: each data slot feeds rows of
 * inputs and exact expected results to one helper, with no window involved.
 */
#include "rwlv/core/StatusText.h"

#include <QTest>

using namespace rwlv;

namespace {

class TestStatusText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pathPanelWidth_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        // The rows show the path panel taking at most three quarters of the bar (800 gives 600)
        // and no more than the bar minus the caret panel, the count and the last argument: 800 -
        // 70 - 250 - 40 = 440. The result never drops below zero.
        QTest::newRow("three quarters") << 800 << 70 << 0 << 600;
        // Here the result is 486. 650 - 70 - 40 = 540 is larger, so the three-quarter limit is the
        // one that decides.
        QTest::newRow("three quarters, uneven") << 650 << 70 << 0 << 486;
        QTest::newRow("the count needs room") << 800 << 70 << 250 << 440;
        // 100 - 70 - 100 - 40 is negative, so the width is 0.
        QTest::newRow("nothing left") << 100 << 70 << 100 << 0;
        QTest::newRow("no bar") << 0 << 70 << 0 << 0;
    }

    void pathPanelWidth() {
        QFETCH(int, bar);
        QFETCH(int, caret);
        QFETCH(int, count);
        QFETCH(int, width);
        QCOMPARE(rwlv::pathPanelWidth(bar, caret, count, 40), width);
    }

    // The expected string is a run of nines with as many digits as lines has, and at least one
    // digit. So 0 and 9 both give one nine, and 1,000,000 gives seven.
    void widestLineNumber_data() {
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<QString>("widest");
        QTest::newRow("empty") << qint64(0) << QStringLiteral("9");
        QTest::newRow("9") << qint64(9) << QStringLiteral("9");
        QTest::newRow("10") << qint64(10) << QStringLiteral("99");
        QTest::newRow("999,999") << qint64(999999) << QStringLiteral("999999");
        QTest::newRow("1,000,000") << qint64(1000000) << QStringLiteral("9999999");
    }

    void widestLineNumber() {
        QFETCH(qint64, lines);
        QFETCH(QString, widest);
        QCOMPARE(rwlv::widestLineNumber(lines), widest);
    }

    void texts() {
        // Caret line and column are passed from zero and shown from one.
        QCOMPARE(caretText(0, 0), QStringLiteral("Ln 1, Col 1"));
        QCOMPARE(caretText(99, 4), QStringLiteral("Ln 100, Col 5"));
        QCOMPARE(loadingText(50, 200), QStringLiteral("Loading... 25% (Esc stops)"));
        // Rounded down: a load is never said to be whole before it is.
        QCOMPARE(loadingText(199, 200), QStringLiteral("Loading... 99% (Esc stops)"));
        // A zero total gives 0%.
        QCOMPARE(loadingText(0, 0), QStringLiteral("Loading... 0% (Esc stops)"));
        QCOMPARE(partialText(1, 3), QStringLiteral("Partial: 33% loaded, read-only"));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestStatusText)

#include "tst_statustext.moc"

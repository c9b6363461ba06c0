#include "common/DateTimeText.h"

#include <QTest>
#include <QTimeZone>

using namespace rw;

namespace {

class TestDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The locale's short date and long time without the time zone; midnight gives the date alone.
    void text_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("afternoon, US")
            << us << QTime(13, 5, 9) << QStringLiteral("3/5/24 1:05:09 PM");
        QTest::newRow("afternoon, German")
            << de << QTime(13, 5, 9) << QStringLiteral("05.03.24 13:05:09");
        QTest::newRow("midnight") << us << QTime(0, 0) << QStringLiteral("3/5/24");
        QTest::newRow("one second after midnight")
            << de << QTime(0, 0, 1) << QStringLiteral("05.03.24 00:00:01");
    }
    void text() {
        QFETCH(QLocale, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        // A zone far from the machine's, to show that the zone's name never reaches the text.
        const QDateTime moment(QDate(2024, 3, 5), time, QTimeZone("Asia/Kathmandu"));
        QCOMPARE(dateTimeText(moment, locale), expected);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestDateTime)

#include "tst_datetime.moc"

// The plain rules of the fields, without a page.
#include "tests/fields/FieldsTest.h"

// Each slot calls free functions directly, with no Fixture or widgets.
class TestFieldRules : public QObject {
    Q_OBJECT

private slots:
    // --- Plain rules -----------------------------------------------------------------------

    void formatGeneral_data() {
        // formatGeneral prints up to 15 significant digits. It uses fixed notation from 0.0001 up
        // to just below 1E15, and E notation with no plus sign outside that range; -0 prints as
        // "0". For example, 0.1 + 0.2 is 0.30000000000000004, which becomes "0.3" at 15 digits.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 1000.0 << "1000";
        QTest::newRow("fraction") << 123.456 << "123.456";
        QTest::newRow("negative") << -1.5 << "-1.5";
        QTest::newRow("sum error rounded away") << 0.1 + 0.2 << "0.3";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("128/255") << 128.0 / 255.0 << "0.501960784313725";
        QTest::newRow("1/255") << 1.0 / 255.0 << "0.00392156862745098";
        QTest::newRow("smallest fixed") << 0.0001 << "0.0001";
        QTest::newRow("below fixed") << 0.00001 << "1E-5";
        QTest::newRow("negative exponent with fraction") << -2.5e-7 << "-2.5E-7";
        QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
        QTest::newRow("rounds up into exponent form") << 999999999999999.9 << "1E15";
        QTest::newRow("1E15") << 1e15 << "1E15";
        QTest::newRow("large") << 1.7e308 << "1.7E308";
        QTest::newRow("long large") << 123456789012345678.0 << "1.23456789012346E17";
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min()
                                  << "4.94065645841247E-324";
    }
    void formatGeneral() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(rw::formatGeneral(value), text);
    }

    void numberBoxExit_data() {
        // Each row gives the typed text, Min, Max, RoundTo and the expected text. RoundTo is a
        // power of ten: -8 keeps 8 places, 0 gives integers, and 2 gives hundreds. Halves go to
        // the even neighbour, so 2.5 becomes 2, 3.5 becomes 4 and 1250 becomes 1200. The defaults
        // make Min 0. When Min is above Max, every number gives Max. The overflow rows and the
        // out-of-range RoundTo rows keep the typed text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("roundTo");
        QTest::addColumn<QString>("shown");
        const TValue d;
        QTest::newRow("rounded to 8 places")
            << "3.14159265358979" << d.Min << d.Max << -8 << "3.14159265";
        QTest::newRow("exponent") << "1e3" << d.Min << d.Max << -8 << "1000";
        QTest::newRow("blanks around") << "  12.5 " << d.Min << d.Max << -8 << "12.5";
        QTest::newRow("empty gives default") << "" << d.Min << d.Max << -8 << "dflt";
        QTest::newRow("no number gives default") << "xyz" << d.Min << d.Max << -8 << "dflt";
        QTest::newRow("comma is no separator") << "12,5" << d.Min << d.Max << -8 << "dflt";
        QTest::newRow("negative raised to min") << "-5" << d.Min << d.Max << -8 << "0";
        QTest::newRow("zero raised to min") << "0" << d.Min << d.Max << -8 << "0";
        QTest::newRow("underflow is zero") << "1e-400" << -1.0 << d.Max << -8 << "0";
        QTest::newRow("underflow raised to min") << "1e-400" << 3.0 << d.Max << -8 << "3";
        QTest::newRow("small into exponent form") << "1e-5" << d.Min << d.Max << -8 << "1E-5";
        QTest::newRow("int half down to even") << "2.5" << d.Min << d.Max << 0 << "2";
        QTest::newRow("int half up to even") << "3.5" << d.Min << d.Max << 0 << "4";
        QTest::newRow("int") << "7.2" << d.Min << d.Max << 0 << "7";
        QTest::newRow("negative half to even") << "-2.5" << -10.0 << d.Max << 0 << "-2";
        QTest::newRow("negative min keeps") << "-5" << -10.0 << d.Max << -8 << "-5";
        QTest::newRow("hundreds") << "1250" << d.Min << d.Max << 2 << "1200";
        QTest::newRow("max with roundto 30") << "2e38" << d.Min << 1.7e38 << 30 << "1.7E38";
        QTest::newRow("min above max: low") << "1" << 10.0 << 5.0 << -8 << "5";
        QTest::newRow("min above max: between") << "7" << 10.0 << 5.0 << -8 << "5";
        QTest::newRow("min above max: high") << "20" << 10.0 << 5.0 << -8 << "5";
        QTest::newRow("overflow keeps typed text") << "1e12" << d.Min << d.Max << -8 << "1e12";
        QTest::newRow("overflow after max keeps text")
            << "1e300" << d.Min << d.Max << -8 << "1e300";
        QTest::newRow("huge roundto keeps text") << "5" << d.Min << d.Max << 400 << "5";
        QTest::newRow("tiny roundto keeps text") << "5" << d.Min << d.Max << -400 << "5";
    }
    void numberBoxExit() {
        QFETCH(QString, typed);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, roundTo);
        QFETCH(QString, shown);
        TValue value;
        value.Min = min;
        value.Max = max;
        value.RoundTo = roundTo;
        // The value is marked as a number so the exit validates it; "dflt" makes the default easy
        // to tell apart from any computed text.
        value.IsString = false;
        value.Default = QStringLiteral("dflt");
        QCOMPARE(numberBoxExitText(typed, value), shown);
    }

    void colorFractions_data() {
        // Each component is divided by 255 and printed with formatGeneral, red first, from the low
        // byte. The second comparison checks the round trip back.
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("fractions");
        QTest::newRow("black") << 0 << "0 0 0";
        QTest::newRow("pure red") << 0x0000FF << "1 0 0";
        QTest::newRow("pure blue") << 0xFF0000 << "0 0 1";
        QTest::newRow("white") << 0xFFFFFF << "1 1 1";
        QTest::newRow("128 64 0") << (128 | 64 << 8) << "0.501960784313725 0.250980392156863 0";
        QTest::newRow("one") << 1 << "0.00392156862745098 0 0";
    }
    void colorFractions() {
        QFETCH(int, color);
        QFETCH(QString, fractions);
        QCOMPARE(rw::colorFractions(color), fractions);
        QCOMPARE(rw::colorFromFractions(fractions), color);
    }

    void colorFromFractions_data() {
        // Up to three blank-separated parts become red, green and blue, and anything that is not a
        // number counts as 0. Each part is scaled by 255 and rounded to the nearest integer: 0.5
        // gives 128, 0.002 gives 1 and 0.998 gives 254. The sum is masked to 24 bits, so "2 0 0"
        // gives 510, "-1 0 0" gives 0xFFFF01 and "0 0 2" gives 0xFE0000. In "0 0 1 1", the third
        // part "1 1" is not a number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not numbers count as 0") << "x 1 y" << 0x00FF00;
        QTest::newRow("only one part") << "1" << 0x0000FF;
        QTest::newRow("two parts") << "1 1" << 0x00FFFF;
        QTest::newRow("rest after second blank is one part") << "0 0 1 1" << 0;
        QTest::newRow("empty middle part") << "1  1" << 0xFF00FF;
        QTest::newRow("nearest integer") << "0.5 0.002 0.998" << (128 | 1 << 8 | 254 << 16);
        QTest::newRow("above 1 carries, masked") << "2 0 0" << 510;
        QTest::newRow("negative masked") << "-1 0 0" << 0xFFFF01;
        QTest::newRow("blue beyond 24 bits dropped") << "0 0 2" << 0xFE0000;
        QTest::newRow("huge number") << "1e300 0 0" << 0;
    }
    void colorFromFractions() {
        QFETCH(QString, text);
        QFETCH(int, color);
        QCOMPARE(rw::colorFromFractions(text), color);
    }

    void everyComponentSurvivesAPreset() {
        for (int c = 0; c <= 255; ++c) {
            // Each value from 0 to 255 passes through every channel: red c, green 255 - c and blue
            // c / 2.
            const int color = c | (255 - c) << 8 | (c / 2) << 16;
            QCOMPARE(rw::colorFromFractions(rw::colorFractions(color)), color);
        }
    }

    void splitFieldGroups_data() {
        // The text is split at commas, and each piece is trimmed and lowercased. Empty pieces at
        // the start or in the middle are kept, a trailing one is dropped, and an empty text gives
        // no groups.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("trimmed and lowered") << " Csg , LINK " << list({"csg", "link"});
        QTest::newRow("empty piece kept") << "a,,b" << list({"a", "", "b"});
        QTest::newRow("trailing comma") << "a," << list({"a"});
        QTest::newRow("leading comma") << " , a" << list({"", "a"});
    }
    void splitFieldGroups() {
        QFETCH(QString, text);
        QFETCH(QStringList, groups);
        QCOMPARE(rw::splitFieldGroups(text), groups);
    }
};

QTEST_MAIN(TestFieldRules)
#include "tst_field_rules.moc"

// The rules of the Options dialog that need no window.
#include "runwright/core/settings/OptionsRules.h"

#include <QTest>

using namespace rw;

// Each _data slot adds the columns and rows that its same-named slot fetches, so every row runs as
// its own case.
class TestOptionsRules : public QObject {
    Q_OBJECT

private slots:
    void recentCountText_data();
    void recentCountText();
    void presetNames_data();
    void presetNames();
};

void TestOptionsRules::recentCountText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Whole-number text gives that number, even when it is above the up-down's range or negative;
    // only an empty text, letters, or a number followed by other text give the 4 of the last three
    // rows.
    QTest::newRow("digit") << QStringLiteral("7") << 7;
    QTest::newRow("beyond the up-down") << QStringLiteral("20") << 20;
    QTest::newRow("negative") << QStringLiteral("-2") << -2;
    QTest::newRow("empty") << QString() << 4;
    QTest::newRow("letters") << QStringLiteral("x") << 4;
    QTest::newRow("number and text") << QStringLiteral("5 files") << 4;
}

void TestOptionsRules::recentCountText() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(RecentCountFromText(text), count);
}

void TestOptionsRules::presetNames_data() {
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("present");
    // In these rows a match is a whole file name, letter case aside, in any folder: a folder named
    // One.rwp does not count, and neither does One.rwp.old.
    const QStringList two = {QStringLiteral("/a/One.rwp"), QStringLiteral("/b/two.rwp")};
    QTest::newRow("same name, other folder") << two << QStringLiteral("/c/One.rwp") << true;
    QTest::newRow("other letter case") << two << QStringLiteral("/c/ONE.RWP") << true;
    QTest::newRow("the very entry") << two << QStringLiteral("/b/two.rwp") << true;
    QTest::newRow("name of a folder") << two << QStringLiteral("/One.rwp/three.rwp") << false;
    QTest::newRow("longer name") << two << QStringLiteral("/a/One.rwp.old") << false;
    QTest::newRow("other name") << two << QStringLiteral("/a/three.rwp") << false;
    // An empty list holds no name, so the answer is false whatever the path.
    QTest::newRow("empty list") << QStringList() << QStringLiteral("/a/One.rwp") << false;
}

void TestOptionsRules::presetNames() {
    QFETCH(QStringList, presets);
    QFETCH(QString, path);
    QFETCH(bool, present);
    QCOMPARE(HasPresetNamed(presets, path), present);
}

// Runs with a QCoreApplication, so these rules are checked without a display.
QTEST_GUILESS_MAIN(TestOptionsRules)
#include "tst_options_rules.moc"

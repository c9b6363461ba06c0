// Which stage each line of a written script belongs to.

#include "runwright/core/run/ScriptMarkers.h"
#include "runwright/core/script/ScriptText.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

using namespace rw;
using rw::test::L;

namespace {

// Builds the context both tests use; between rows only the csg group's tick changes. The pack
// group's parameters hold CR LF breaks, which the tests expect to fill three script lines.
BatchContext context(bool csgTicked) {
    BatchContext c;
    c.paths = {QStringLiteral("/base"), QStringLiteral("/in"), QStringLiteral("c"),
               QStringLiteral("hello"), QStringLiteral("/dest")};
    c.RWLVPath = QStringLiteral("/prog/RWLV");
    c.ViewLogAfterCompile = true;
    c.groups = {
        {QStringLiteral("csg"), true, csgTicked, QStringLiteral("/t/one"), QStringLiteral("-a")},
        {QStringLiteral("csg2"), true, true, QStringLiteral("/t/two"), QStringLiteral("-b")},
        {QStringLiteral("pack"), true, true, QStringLiteral("/t/pack"),
         QStringLiteral("-x\r\n-y\r\n-z")},
        {QStringLiteral("opts"), false, false, QString(), QStringLiteral("-o")},
    };
    return c;
}

} // namespace

class TestScriptMap : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a layout and the expected stage of every written script line.
    void fullScript_data() {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<bool>("csgTicked");
        QTest::addColumn<QList<int>>("stages");
        const QStringList layout =
            L({"echo start > $FilePath/$FileName.log", "\"$ClassEXE=csg\" $ClassParam=csg",
               "'$ClassEXE=PACK' $ClassParam=pack", "$ClassParam=opts", "nohup $RWLV &"});
        QTest::newRow("every stage ticked") << layout << true << QList<int>{-1, 0, 2, 2, 2, -1, -1};
        // With csg unticked its line is dropped, so the map is one entry shorter and the pack
        // entries move up.
        QTest::newRow("an unticked stage's line is left out")
            << layout << false << QList<int>{-1, 2, 2, 2, -1, -1};
        // The first group's form wins, as it does when the tool is filled in.
        QTest::newRow("a name that begins another")
            << L({"$ClassEXE=csg2 -v", "$ClassEXE=csg2 $ClassEXE=csg"}) << true << QList<int>{0, 0};
    }

    void fullScript() {
        QFETCH(QStringList, layout);
        QFETCH(bool, csgTicked);
        QFETCH(QList<int>, stages);
        const BatchContext c = context(csgTicked);
        // Each entry is the stage of one written script line, or -1 for a line that belongs to no
        // stage.
        const QList<int> map = FullScriptLineStages(layout, c);
        QCOMPARE(map, stages);
        // The map must hold one entry per line of the script that the same layout and context
        // produce, joined with plain line feeds.
        QCOMPARE(map.size(), run::ScriptLineCount(ScriptBytes(FullScriptLines(layout, c), "\n")));
    }

    void stageScript() {
        const QStringList layout = L({"echo start", "\"$ClassEXE=csg\" $ClassParam=csg",
                                      "\"$ClassEXE=pack\" $ClassParam=pack \"$ClassEXE=csg\"",
                                      "$ClassParam=opts", "nohup $RWLV &"});
        const BatchContext c = context(false);
        // The line that names both tools belongs to the stage that runs, and its parameters'
        // line breaks make three script lines.
        const QList<int> map = StageScriptLineStages(layout, c, 2);
        // Five entries: the echo line's -1, three for the pack line and its split parameters, and
        // one -1 after them.
        QCOMPARE(map, (QList<int>{-1, 2, 2, 2, -1}));
        QCOMPARE(map.size(),
                 run::ScriptLineCount(ScriptBytes(StageScriptLines(layout, c, 2), "\n")));
    }
};

QTEST_GUILESS_MAIN(TestScriptMap)
#include "tst_script_map.moc"

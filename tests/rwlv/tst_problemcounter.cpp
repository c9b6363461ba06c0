#include "MemoryBytes.h"
#include "rwlv/core/ProblemCounter.h"

#include <QSignalSpy>
#include <QTest>

using namespace rwlv;

namespace {

using test::Bytes;

const QByteArray kLog = "start\n"
                        "file.c:1:2: error: missing\r\n"
                        "ok\n"
                        "warning: unused\r"
                        "ERROR here\n"
                        "end";

class TestProblemCounter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However the slices cut the lines, the count is that of the whole text.
    void countsInSlices_data() {
        QTest::addColumn<qsizetype>("slice");
        for (const qsizetype slice : {1, 2, 7, 1 << 20})
            QTest::addRow("%lld", static_cast<long long>(slice)) << slice;
    }

    void countsInSlices() {
        QFETCH(qsizetype, slice);
        Bytes document;
        document.data = kLog;
        TProblemCounter counter(document);
        counter.setSlice(slice);
        QSignalSpy counted(&counter, &TProblemCounter::counted);
        counter.restart(0);
        QVERIFY(!counter.done());
        QVERIFY(counted.wait());
        QVERIFY(counter.done());
        QCOMPARE(counter.errors(), 2);
        QCOMPARE(counter.warnings(), 1);
        QCOMPARE(counter.nearest(0, true), 1);
        QCOMPARE(counter.nearest(1, true), 3);
        QCOMPARE(counter.nearest(4, false), 3);
        QCOMPARE(counter.nearest(4, true), -1);
    }

    // Bytes appended at the end are counted on; a count that was not complete up to where they
    // start is left to the restart an edit brings.
    void appendedBytesAreCountedOn() {
        Bytes document;
        document.data = kLog;
        TProblemCounter counter(document);
        QSignalSpy counted(&counter, &TProblemCounter::counted);
        counter.restart(0);
        QVERIFY(counted.wait());
        const qsizetype before = document.data.size();
        document.data += " fatal error: more\nwarning: again\n";
        counter.grew(before);
        QVERIFY(!counter.done());
        QVERIFY(counted.wait());
        // The last line of the first count ("end") went on with the appended bytes.
        QCOMPARE(counter.errors(), 3);
        QCOMPARE(counter.warnings(), 2);
        QCOMPARE(counter.nearest(0, false), -1);
        QCOMPARE(counter.nearest(5, true), 6);

        counter.grew(before); // not where the count ended: nothing to go on with
        QVERIFY(counter.done());
    }

    // Going to a problem counts what is still uncounted at once.
    void nearestDoesNotWaitForTheCount() {
        Bytes document;
        document.data = kLog;
        TProblemCounter counter(document);
        counter.setSlice(1);
        counter.restart(60000);
        QCOMPARE(counter.nearest(2, true), 3);
        QVERIFY(counter.done());
        QCOMPARE(counter.errors(), 2);
    }

    // With the list on, the count reads the diagnostics too, and a growing log's new lines are
    // added to them, the last line's while it has no line end yet.
    void listsDiagnosticsAsTheLogGrows() {
        Bytes document;
        document.data = kLog;
        TProblemCounter counter(document);
        QSignalSpy counted(&counter, &TProblemCounter::counted);
        QVERIFY(counter.diagnostics().empty());
        counter.setListing(true);
        QVERIFY(counted.wait());
        const auto places = [&counter] {
            QStringList result;
            for (const TDiagnostic& entry : counter.diagnostics())
                result << QStringLiteral("%1:%2 %3")
                              .arg(entry.file)
                              .arg(entry.line)
                              .arg(entry.message);
            return result;
        };
        const QStringList before{QStringLiteral("file.c:1 missing"),
                                 QStringLiteral(":0 warning: unused"),
                                 QStringLiteral(":0 ERROR here")};
        QCOMPARE(places(), before);
        const qsizetype from = document.data.size();
        document.data += "\nb.c:4:1: warning: late";
        counter.grew(from);
        QVERIFY(counted.wait());
        QCOMPARE(places(), before + QStringList{QStringLiteral("b.c:4 late")});
        counter.setListing(false);
        QVERIFY(counter.diagnostics().empty());
    }

    void offCountsNothing() {
        Bytes document;
        document.data = kLog;
        TProblemCounter counter(document);
        counter.setEnabled(false);
        QCoreApplication::processEvents();
        QVERIFY(!counter.done());
        QCOMPARE(counter.nearest(0, true), -1);
        QCOMPARE(counter.errors(), 0);
        counter.setEnabled(true);
        QSignalSpy counted(&counter, &TProblemCounter::counted);
        QVERIFY(counted.wait());
        QCOMPARE(counter.errors(), 2);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestProblemCounter)

#include "tst_problemcounter.moc"

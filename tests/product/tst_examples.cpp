// The bundled examples, run for real: each specification of SpecFiles/ with its preset from
// examples/, made ready by examples/prepare.sh exactly as scripts/run.sh makes them ready, and
// opened the way the program opens a preset named on its command line.
#include "common/Version.h"
#include "runwright/gui/fields/BrowseBox.h"
#include "runwright/gui/fields/Group.h"
#include "tests/product/ExampleFolder.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace rw;
using test::Example;
using test::missingTools;
using test::readAll;
using test::writeAll;

class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void examplePresetIsWhatTheProgramWrites_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("stages");
        QTest::newRow("hello-c") << QStringLiteral("hello-c/hello.rwp")
                                 << QStringList{QStringLiteral("compile"), QStringLiteral("strip"),
                                                QStringLiteral("pack")};
        QTest::newRow("image-tools")
            << QStringLiteral("image-tools/sample.rwp")
            << QStringList{QStringLiteral("resize"), QStringLiteral("colours"),
                           QStringLiteral("border")};
    }

    // A preset that names a field the specification lacks, or lacks one it has, would come
    // back different: so the bundled presets and specifications cannot drift apart.
    void examplePresetIsWhatTheProgramWrites() {
        QFETCH(QString, preset);
        QFETCH(QStringList, stages);
        Example example;
        QVERIFY2(example.prepare(), qPrintable(example.error));
        example.start(preset);
        QVERIFY2(example.dialogs.messages.isEmpty(), qPrintable(example.messages()));
        QCOMPARE(example.main->windowTitle(),
                 QFileInfo(preset).fileName() + QStringLiteral(" - Runwright"));
        QVERIFY(example.control<QPushButton>("cmdCompile")->isEnabled());
        QStringList ticked;
        for (int row = 0; row < example.control<QListWidget>("lstStages")->count(); ++row) {
            if (example.control<QListWidget>("lstStages")->item(row)->checkState() == Qt::Checked)
                ticked.append(example.control<QListWidget>("lstStages")->item(row)->text());
        }
        QCOMPARE(ticked, stages);

        const QString written = example.path(QStringLiteral("written.rwp"));
        example.saveAs(written);
        QCOMPARE(example.ws().PresetFile, written);
        QCOMPARE(QString::fromLocal8Bit(readAll(written)),
                 QString::fromLocal8Bit(readAll(example.work(preset))));
    }

    // Laying the examples out again keeps what the user changed and saved, and brings back
    // only what is missing.
    void preparingAgainKeepsWhatTheUserSaved() {
        Example example;
        QVERIFY2(example.prepare(), qPrintable(example.error));
        const QString preset = example.work(QStringLiteral("hello-c/hello.rwp"));
        const QString input = example.work(QStringLiteral("hello-c/hello.c"));
        const QString toolPaths = example.prog() + QStringLiteral("/Config/hello-c.path");
        const QString other = example.work(QStringLiteral("image-tools/sample.rwp"));
        const QByteArray bundledOther = readAll(other);
        QVERIFY(!bundledOther.isEmpty());
        for (const QString& path : {preset, input, toolPaths})
            QVERIFY(writeAll(path, readAll(path) + "\n# the user's own\n"));
        QVERIFY(QFile::remove(other));

        QVERIFY2(example.prepare(), qPrintable(example.error));
        for (const QString& path : {preset, input, toolPaths})
            QVERIFY2(readAll(path).endsWith("\n# the user's own\n"), qPrintable(path));
        QCOMPARE(readAll(other), bundledOther);
    }

    void exampleChainRuns_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("tools");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("logMarks");
        // Stand-ins for the C chain's tools: the real chain runs in the command line's test.
        QTest::newRow("hello-c") << QStringLiteral("hello-c/hello.rwp") << QString()
                                 << QStringLiteral("hello-c/hello.c")
                                 << QStringList{QStringLiteral("hello"), QStringLiteral("hello.gz")}
                                 << QStringList{QStringLiteral("compile: done"),
                                                QStringLiteral("strip: done"),
                                                QStringLiteral("pack: done")};
        QTest::newRow("image-tools")
            << QStringLiteral("image-tools/sample.rwp") << QStringLiteral("convert identify")
            << QStringLiteral("image-tools/sample.png")
            << QStringList{QStringLiteral("sample-edited.png")}
            << QStringList{QStringLiteral("resize: done"), QStringLiteral("colours: done"),
                           QStringLiteral("border: done"), QStringLiteral("Result:")};
    }

    // Run with View Log After Compile: every ticked stage does its work, the log beside the
    // input tells so in order, and the script starts the viewer on that log.
    void exampleChainRuns() {
        QFETCH(QString, preset);
        QFETCH(QString, tools);
        QFETCH(QString, input);
        QFETCH(QStringList, results);
        QFETCH(QStringList, logMarks);
        const QString missing = missingTools(tools.split(u' ', Qt::SkipEmptyParts));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(missing + QStringLiteral(" missing (scripts/setup.sh "
                                                     "installs what the examples need)")));
        Example example;
        QVERIFY2(example.prepare(), qPrintable(example.error));
        if (tools.isEmpty())
            QVERIFY(test::writeAll(example.prog() + QStringLiteral("/Config/hello-c.path"),
                                   test::writeStandInTools(example.path(QStringLiteral("tools")))
                                       .join(QStringLiteral("\r\n"))
                                       .toLocal8Bit()));
        example.start(preset);
        example.action("cmdViewLogAfterCompile")->setChecked(true);
        example.control<QPushButton>("cmdCompile")->click();
        QVERIFY2(example.dialogs.messages.isEmpty(), qPrintable(example.messages()));
        QCOMPARE(example.panelRuns, 1);
        const int status = example.waitForPanelRun();

        const QFileInfo inputFile(example.work(input));
        const QString log =
            inputFile.absolutePath() + u'/' + inputFile.completeBaseName() + QStringLiteral(".log");
        const QByteArray logText = readAll(log);
        QVERIFY2(status == 0, logText.constData());
        QVERIFY2(logText.startsWith("Runwright " + runwrightVersion().toLocal8Bit() + ": " +
                                    inputFile.fileName().toLocal8Bit() + " at "),
                 logText.constData());
        qsizetype previous = 0;
        for (const QString& mark : logMarks) {
            const qsizetype at = logText.indexOf(mark.toLocal8Bit(), previous);
            QVERIFY2(at > previous,
                     qPrintable(mark + QStringLiteral(" missing or out of order:\n") +
                                QString::fromLocal8Bit(logText)));
            previous = at;
        }
        for (const QString& result : results) {
            const QFileInfo made(inputFile.absolutePath() + u'/' + result);
            QVERIFY2(made.isFile() && made.size() > 0, qPrintable(made.filePath()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromLocal8Bit(readAll(example.viewerArguments())),
                                  log + u'\n', 10000);
    }

    // The three fractions of each colour box reach convert as the colour they stand for: the
    // frame has exactly the border colour, and the flat middle of the sun is moved 30 percent of
    // the way towards the tint colour.
    void imageExampleDrawsWithTheChosenColours() {
        QVERIFY2(missingTools({QStringLiteral("convert")}).isEmpty(), "convert is needed");
        Example example;
        QVERIFY2(example.prepare(), qPrintable(example.error));
        example.start(QStringLiteral("image-tools/sample.rwp"));
        example.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(example.waitForPanelRun(), 0);

        const QImage result(example.work(QStringLiteral("image-tools/sample-edited.png")));
        QVERIFY(!result.isNull());
        // 120 x 90 scaled to 96 wide, then a frame of 6 on every side.
        QCOMPARE(result.size(), QSize(108, 84));
        for (const QPoint at : {QPoint(0, 0), QPoint(107, 83), QPoint(3, 40)})
            QCOMPARE(QColor(result.pixel(at)), QColor(40, 60, 90));
        // The sun (255, 244, 192) at (84, 30) of the sample: 0.8 of that, plus the frame.
        const QColor sun(result.pixel(6 + 67, 6 + 24));
        const auto near = [](int value, double expected) { return qAbs(value - expected) <= 3; };
        QVERIFY2(near(sun.red(), 255) && near(sun.green(), 244 * 0.7 + 140 * 0.3) &&
                     near(sun.blue(), 192 * 0.7),
                 qPrintable(sun.name()));
        QVERIFY(
            readAll(example.work(QStringLiteral("image-tools/sample.log"))).contains("PNG 108x84"));
    }

    // The palette browse box, ticked, limits the colours stage to the palette's colours; run
    // alone from the tool bar's stage menu, the stage works on the input itself.
    void imagePaletteStageRunsAlone() {
        QVERIFY2(missingTools({QStringLiteral("convert")}).isEmpty(), "convert is needed");
        Example example;
        QVERIFY2(example.prepare(), qPrintable(example.error));
        example.start(QStringLiteral("image-tools/sample.rwp"));
        TRWGroup* colours = example.group(QStringLiteral("colours"));
        QVERIFY(colours && colours->BrowseBoxes().size() == 1);
        TRWBrowseBox& palette = *colours->BrowseBoxes().front();
        const QString paletteFile = example.work(QStringLiteral("image-tools/palette.png"));
        QCOMPARE(palette.Edit()->text(), paletteFile);
        palette.Check()->click();
        QVERIFY(palette.Edit()->isEnabled());

        const QList<QAction*> stages = example.menu("mnuRunStages")->actions();
        QCOMPARE(stages.size(), 3);
        QCOMPARE(stages[1]->text(), QStringLiteral("colours"));
        stages[1]->trigger();
        QCOMPARE(example.waitForPanelRun(), 0);
        const QByteArray log = readAll(example.work(QStringLiteral("image-tools/sample.log")));
        QVERIFY2(log.contains("colours: done") && !log.contains("resize: done") &&
                     !log.contains("border: done"),
                 log.constData());

        const QImage paletteImage(paletteFile);
        QSet<QRgb> allowed;
        for (int x = 0; x < paletteImage.width(); ++x)
            allowed.insert(paletteImage.pixel(x, 0));
        QCOMPARE(allowed.size(), 8);
        const QImage result(example.work(QStringLiteral("image-tools/sample-edited.png")));
        QCOMPARE(result.size(), QSize(120, 90));
        QSet<QRgb> used;
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x)
                used.insert(result.pixel(x, y));
        }
        QVERIFY2(allowed.contains(used), qPrintable(QString::number(used.size())));
    }
};

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"

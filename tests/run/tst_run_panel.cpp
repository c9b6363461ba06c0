// The run panel with real runs: what it shows, Stop and Esc.

#include "platform/ProcessTree.h"
#include "platform/fake/FakeDialogs.h"
#include "runwright/core/run/RunOutput.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/run/RunPanel.h"
#include "tests/support/TestFiles.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using namespace rw;

class TestRunPanel : public QObject {
    Q_OBJECT

private:
    // A single folder serves the whole test object, and plan writes panel.sh there again for each
    // case.
    QTemporaryDir dir;

    // Writes the script and maps its three lines, one each, to compile, strip and pack; with
    // stopAtFailure a failing line keeps the later stages from running.
    run::RunPlan plan(const QByteArray& script, bool stopAtFailure = false) {
        const QString path = dir.filePath(QStringLiteral("panel.sh"));
        rw::test::writeAll(path, script);
        run::RunPlan p;
        p.scriptPath = path;
        p.stageNames = rw::test::L({"compile", "strip", "pack"});
        p.lineStages = {0, 1, 2};
        p.stopAtFirstFailure = stopAtFailure;
        return p;
    }

    static QStringList rows(const RunPanel& panel) {
        QStringList texts;
        for (int k = 0; k < panel.stageList->count(); ++k)
            texts << panel.stageList->item(k)->text();
        return texts;
    }

private slots:
    void showsAFinishedRun() {
        RunPanel panel;
        panel.show();
        QSignalSpy finished(&panel, &RunPanel::finished);
        // The second line prints to standard error with CR LF; both streams land in the one view,
        // and the carriage return leaves no mark.
        QVERIFY(panel.start(plan("echo compiling\nprintf 'stripping\\r\\n' >&2\necho packed\n")));
        QVERIFY(panel.stopButton->isEnabled());
        QVERIFY(finished.wait(20000));
        // The final line feed comes from the empty open line after packed.
        QCOMPARE(panel.outputView->toPlainText(), QStringLiteral("compiling\nstripping\npacked\n"));
        // Tools line their output up in columns.
        QCOMPARE(panel.outputView->font().family(),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        const QStringList texts = rows(panel);
        QCOMPARE(texts.size(), 3);
        for (const QString& text : texts)
            QVERIFY2(text.contains(QStringLiteral(": done in ")), qPrintable(text));
        QVERIFY(panel.statusLabel->text().startsWith(QStringLiteral("Finished in ")));
        QVERIFY(!panel.stopButton->isEnabled());
        QVERIFY(panel.closeButton->isEnabled());
    }

    // Colour codes colour the text and progress counters overwrite their line, as in a terminal.
    void showsColoursAndProgressAsATerminal() {
        RunPanel panel;
        panel.show();
        QSignalSpy finished(&panel, &RunPanel::finished);
        QVERIFY(panel.start(plan("printf '\\033[31mred\\033[0m plain\\n'\n"
                                 "printf '10%%\\r50%%\\r100%%\\n'\n")));
        QVERIFY(finished.wait(20000));
        QCOMPARE(panel.outputView->toPlainText(), QStringLiteral("red plain\n100%\n"));
        // The first block holds red plain; colourAt finds the fragment that covers a position and
        // gives its foreground.
        const QTextBlock first = panel.outputView->document()->firstBlock();
        const auto colourAt = [&first](int position) {
            for (auto it = first.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (position >= fragment.position() &&
                    position < fragment.position() + fragment.length())
                    return fragment.charFormat().foreground();
            }
            return QBrush();
        };
        // Position 1 lies inside red, after the colour code.
        QCOMPARE(colourAt(1).color(), QColor(0xc0, 0x1c, 0x28));
        // Position 5 lies inside plain, after the reset, and has no foreground brush at all.
        QCOMPARE(colourAt(5).style(), Qt::NoBrush);
    }

    // A tool that prints a line of 50 MB and then 200 MB of short lines: the window goes on
    // answering (its timers run between every two pieces of output), the panel holds a bounded
    // tail and shows the long line cut, and Stop ends the run.
    void staysResponsiveWhateverAToolPrints() {
        RunPanel panel;
        panel.resize(600, 200);
        panel.show();
        QSignalSpy finished(&panel, &RunPanel::finished);
        // 50 << 20 bytes is 50 MiB of x on one line, ended by the echo after it; sleep 60 keeps
        // the run going until Stop.
        constexpr qint64 longLine = 50 << 20;
        QVERIFY(panel.start(plan("head -c " + QByteArray::number(longLine) +
                                 " /dev/zero | tr '\\0' x\necho\n"
                                 "yes 'a short line of output' | head -c 209715200\n"
                                 "echo all printed\nsleep 60\n")));
        // The default limits, against which the bounds below are checked.
        const run::RunOutput::Limits limits;
        qint64 ticks = 0;
        qint64 ticksAtLastPiece = -1;
        qint64 pieces = 0;
        qint64 starved = 0;
        qint64 mostCharacters = 0;
        qsizetype mostKept = 0;
        // A zero-interval timer fires whenever the event loop reaches it, and each tick samples
        // the view's size and the kept bytes.
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, &ticker, [&] {
            ++ticks;
            mostCharacters =
                qMax<qint64>(mostCharacters, panel.outputView->document()->characterCount());
            mostKept = qMax(mostKept, panel.output().keptBytes());
        });
        ticker.start();
        // A piece that arrives with no tick since the previous piece counts as starved, meaning
        // the loop ran no timers between the two.
        connect(&panel.lastRun(), &run::ScriptRun::output, &ticker, [&] {
            ++pieces;
            if (ticks == ticksAtLastPiece)
                ++starved;
            ticksAtLastPiece = ticks;
        });
        QTRY_VERIFY_WITH_TIMEOUT(
            panel.outputView->toPlainText().contains(QStringLiteral("all printed")), 280000);
        ticker.stop();
        // sleep 60 still runs, so the run must still be going.
        QVERIFY(panel.isRunning());
        // Enough pieces for the count of starved ones to mean something (the pipe holds 1 MiB).
        QVERIFY2(pieces > 100, qPrintable(QString::number(pieces)));
        QVERIFY2(starved == 0, qPrintable(QStringLiteral("%1 of %2").arg(starved).arg(pieces)));
        QVERIFY2(mostKept <= limits.keptBytes + 3 * limits.lineBytes,
                 qPrintable(QString::number(mostKept)));
        QVERIFY2(mostCharacters <= 2 * limits.keptBytes,
                 qPrintable(QString::number(mostCharacters)));
        // The long line, if it is still in the tail, shows its start and end and what was left
        // out; the short lines come whole.
        QCOMPARE(panel.output().line(0).text,
                 panel.output().firstKept() > 0
                     ? QString()
                     : QString(limits.lineBytes / 2, u'x') +
                           run::RunOutput::LeftOutNote(longLine - limits.lineBytes) +
                           QString(limits.lineBytes / 2, u'x'));
        // The text ends with all printed and the empty open line, so the third item from the end
        // is the last short line.
        const QStringList lines = panel.outputView->toPlainText().split(u'\n');
        QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("a short line of output"));

        QTest::mouseClick(panel.stopButton, Qt::LeftButton);
        QVERIFY(finished.wait(20000));
        QVERIFY(panel.statusLabel->text().startsWith(QStringLiteral("Stopped after ")));
    }

    void marksTheFailedStage_data() {
        QTest::addColumn<bool>("stopAtFailure");
        QTest::addColumn<QString>("third");
        QTest::newRow("every line runs") << false << "pack: done in";
        QTest::newRow("stop at the first failure") << true << "pack: not run";
    }

    void marksTheFailedStage() {
        QFETCH(bool, stopAtFailure);
        QFETCH(QString, third);
        RunPanel panel;
        panel.show();
        QSignalSpy finished(&panel, &RunPanel::finished);
        panel.start(plan("echo one\nsh -c 'exit 2'\nexit 0\n", stopAtFailure));
        QVERIFY(finished.wait(20000));
        const QListWidgetItem* strip = panel.stageList->item(1);
        QCOMPARE(strip->text(), QStringLiteral("strip: failed (exit status 2)"));
        // The failed row is red, while rows that did not fail have no brush.
        QCOMPARE(strip->foreground().color(), QColor(0xC0, 0x00, 0x00));
        QCOMPARE(panel.stageList->item(0)->foreground().style(), Qt::NoBrush);
        QVERIFY(rows(panel)[2].startsWith(third));
        // The status reports the failure only when the run stops there; otherwise the final exit 0
        // ends the script.
        QCOMPARE(panel.statusLabel->text().startsWith(QStringLiteral("Failed (exit status 2)")),
                 stopAtFailure);
    }

    void stopsByButtonAndEsc_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Stop button") << false;
        QTest::newRow("Esc") << true;
    }

    void stopsByButtonAndEsc() {
        QFETCH(bool, byEsc);
        RunPanel panel;
        panel.show();
        QSignalSpy finished(&panel, &RunPanel::finished);
        // sleep 60 holds the run in strip, so echo never must never run.
        panel.start(plan("echo waiting\nsleep 60\necho never\n"));
        QTRY_VERIFY(panel.outputView->toPlainText().contains(QStringLiteral("waiting")));
        // Stop comes only once the running status shows.
        QTRY_VERIFY(panel.statusLabel->text().startsWith(QStringLiteral("Running for ")));
        if (byEsc)
            QTest::keyClick(&panel, Qt::Key_Escape);
        else
            QTest::mouseClick(panel.stopButton, Qt::LeftButton);
        QVERIFY(finished.wait(20000));
        QVERIFY(panel.statusLabel->text().startsWith(QStringLiteral("Stopped after ")));
        const QStringList texts = rows(panel);
        // compile ended before the stop, strip was running, and pack never began.
        QVERIFY(texts[0].startsWith(QStringLiteral("compile: done in ")));
        QCOMPARE(texts.mid(1), rw::test::L({"strip: stopped", "pack: not run"}));
        QVERIFY(!panel.outputView->toPlainText().contains(QStringLiteral("never")));
    }

    // One run at a time: a second run and closing the window ask first; No leaves the run
    // going, Yes ends its whole group. The tool-bar button reads Stop meanwhile.
    void oneRunAtATime_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("run again") << false;
        QTest::newRow("close the window") << true;
    }

    void oneRunAtATime() {
        QFETCH(bool, closing);
        QWidget window;
        // The panel will take this view's place, so a fixed geometry gives something to compare
        // against.
        auto* details = new QPlainTextEdit(&window);
        details->setGeometry(8, 408, 689, 113);
        auto* runButton = new QToolButton(&window);
        runButton->setToolTip(QStringLiteral("Run"));
        // The fake dialogs answer from the answers list and record what they asked.
        rw::platform::FakeDialogs dialogs;
        RunController controller({details, runButton, nullptr, &dialogs, {}, {}});
        window.show();
        QVERIFY(controller.start(plan("sleep 60\n")));
        QVERIFY(controller.panel()->isVisible());
        QVERIFY(!details->isVisible());
        QCOMPARE(controller.panel()->geometry(), details->geometry());
        QCOMPARE(runButton->toolTip(), QStringLiteral("Stop"));
        // The run's process group, watched from outside, reads as empty once none of its processes
        // remains.
        const platform::ProcessTree group(controller.panel()->lastRun().processGroup());
        // Waits until the script's process has joined the group.
        QTRY_VERIFY(!group.empty());

        const auto ask = [&] {
            return closing ? controller.readyToClose() : controller.readyForNewRun();
        };
        const QString question = closing
                                     ? QStringLiteral("A run is still going on. Stop it and close?")
                                     : QStringLiteral("A run is still going on. Stop it and start "
                                                      "again?");
        // No leaves the run going, and the ask returns false.
        dialogs.answers = {rw::platform::Answer::No};
        QVERIFY(!ask());
        QVERIFY(controller.isRunning());
        // Yes stops the run, and by the time the ask returns true the whole group has gone.
        dialogs.answers = {rw::platform::Answer::Yes};
        QVERIFY(ask());
        QVERIFY(!controller.isRunning());
        QVERIFY(group.empty());
        // One confirmation per ask, both with the same question.
        QCOMPARE(dialogs.texts(rw::platform::FakeDialogs::Kind::Confirm),
                 QStringList({question, question}));
        QCOMPARE(runButton->toolTip(), QStringLiteral("Run"));
        // Nothing to ask once no run goes on.
        QVERIFY(ask());
        // The count of messages is still two, so the third ask showed nothing.
        QCOMPARE(dialogs.messages.size(), 2);
        // showDetails swaps back: the details view shows and the panel hides.
        controller.showDetails();
        QVERIFY(details->isVisible());
        QVERIFY(!controller.panel()->isVisible());
    }
};

QTEST_MAIN(TestRunPanel)
#include "tst_run_panel.moc"

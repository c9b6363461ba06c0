// Runs started from the main window's commands, shown in its run panel: real scripts with small
// stand-in tools, the one-run-at-a-time question, Stop from the tool bar, closing during a run.

#include "platform/ProcessTree.h"
#include "platform/fake/FakeDialogs.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/specification/FolderWatch.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/persistence/WindowSettings.h"
#include "runwright/gui/run/RunController.h"
#include "runwright/gui/run/RunPanel.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/ClientSize.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <unistd.h>

using namespace rw;
using rw::platform::Answer;
using rw::platform::FakeDialogs;

namespace {

// Three stages; the second one's tool writes to the input's log instead of its own output.
const char* const specification = R"(setup = Runs
{
filter = Text Files (*.txt)|*.txt
layout:
$ClassEXE=one
$ClassEXE=two >> "$FilePath/$FileName.log"
$ClassEXE=three
setsid -f "$RWLV" "$FilePath/$FileName.log" < /dev/null > /dev/null 2>&1
}
group = one
{
requireexe = true
checkbox = Flag
{
param = -f
}
}
group = two
{
requireexe = true
checkbox = Flag
{
param = -f
}
}
group = three
{
requireexe = true
checkbox = Flag
{
param = -f
}
editbox = Note
{
param = -n
type = string
}
}
)";

// A test window built on MainHarness. It makes three executable shell scripts as the stage tools
// and a runs.path entry for each of them. It then writes the specification and a one-line input,
// creates the main window, loads both, ticks every stage and shows the window. Each test runs
// against its own copy.
struct Window : test::MainHarness {
    // The stand-in tools' scripts, by stage.
    explicit Window(const QByteArray& one = "echo one says hello\n",
                    const QByteArray& two = "echo two logs\n",
                    const QByteArray& three = "echo three done\n") {
        // Each tool() call overwrites bin/<name>, so the script body a test passes here is exactly
        // what that stage runs.
        tool(QStringLiteral("one"), one);
        tool(QStringLiteral("two"), two);
        tool(QStringLiteral("three"), three);
        test::writeAll(prog() + QStringLiteral("/Config/runs.path"),
                       (QStringLiteral("one = ") + bin(QStringLiteral("one")) +
                        QStringLiteral("\r\ntwo = ") + bin(QStringLiteral("two")) +
                        QStringLiteral("\r\nthree = ") + bin(QStringLiteral("three")))
                           .toLocal8Bit());
        test::writeAll(dir.filePath(QStringLiteral("runs.rws")), specification);
        test::writeAll(input(), "text\n");
        create();
        main->LoadSpecification(dir.filePath(QStringLiteral("runs.rws")));
        main->SetInputFile(input());
        // Ticking all three stages makes a plain Compile run every stage. The tests that expect
        // three stage rows in the panel depend on this.
        for (const char* name : {"one", "two", "three"})
            tickStage(QLatin1String(name));
        // Showing the window makes the isVisible checks meaningful: Qt reports every child of a
        // hidden top-level window as not visible.
        main->show();
    }

    QString bin(const QString& name) const { return dir.filePath(QStringLiteral("bin/") + name); }
    // The input sits in in/, so the specification's "$FilePath/$FileName.log" lines resolve to
    // log(). viewerOutlivesTheRun checks this against the viewer's arguments.
    QString input() const { return dir.filePath(QStringLiteral("in/notes.txt")); }
    QString log() const { return dir.filePath(QStringLiteral("in/notes.log")); }

    // The "#!/bin/sh" line is prepended, and the owner-execute bit is added to the file's existing
    // permissions so the window can run the script directly.
    void tool(const QString& name, const QByteArray& body) {
        test::writeAll(bin(name), "#!/bin/sh\n" + body);
        QFile::setPermissions(bin(name), QFile::permissions(bin(name)) | QFile::ExeOwner);
    }

    RunPanel* panel() const { return &test::runPanel(*main); }
    // Returns the panel's stage rows in order, for example "one: done in …", so tests can compare
    // each stage's final state by prefix.
    QStringList stages() const {
        QStringList texts;
        for (int k = 0; k < panel()->stageList->count(); ++k)
            texts << panel()->stageList->item(k)->text();
        return texts;
    }
    // Returns true at once when no run is going. Otherwise it waits up to 20000 ms for
    // RunPanel::finished and returns false on timeout, which fails the QVERIFY around every call.
    bool waitForEnd() const {
        QSignalSpy finished(panel(), &RunPanel::finished);
        return !panel()->isRunning() || finished.wait(20000);
    }
};

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that its namesake
// fetches with QFETCH.
class TestRunWindow : public QObject {
    Q_OBJECT

private slots:
    // Each row gives stage two's script, the stop-at-first-failure option and the expected
    // prefixes of stage two's row, stage three's row and the status label.
    void runsInThePanel_data() {
        QTest::addColumn<QByteArray>("two");
        QTest::addColumn<bool>("stopAtFailure");
        QTest::addColumn<QString>("twoState");
        QTest::addColumn<QString>("threeState");
        QTest::addColumn<QString>("result");
        // This script logs first and only then exits with 3, so the log text is still expected
        // when the stage fails.
        const QByteArray fails("echo two logs\nexit 3\n");
        QTest::newRow("a chain that succeeds")
            << QByteArray("echo two logs\n") << false << "two: done in"
            << "three: done in"
            << "Finished in ";
        // Every line runs: the script's status is its last line's, the failed stage is named.
        QTest::newRow("the second stage fails") << fails << false << "two: failed (exit status 3)"
                                                << "three: done in"
                                                << "Finished in ";
        // With the option on, the run ends at stage two. Stage three is never started and the
        // status names stage two's exit status.
        QTest::newRow("it fails, stop at the first failure")
            << fails << true << "two: failed (exit status 3)"
            << "three: not run"
            << "Failed (exit status 3) after ";
    }

    void runsInThePanel() {
        QFETCH(QByteArray, two);
        QFETCH(bool, stopAtFailure);
        QFETCH(QString, twoState);
        QFETCH(QString, threeState);
        QFETCH(QString, result);
        // Only stage two's script varies; stages one and three keep the constructor's defaults.
        Window w("echo one says hello\n", two);
        // The second argument is the in-terminal option. Leaving it off keeps the run inside the
        // panel instead of handing it to the shell.
        w.setRunOptions(stopAtFailure, false);
        QVERIFY(!w.panel()->isVisible());
        w.control<QPushButton>("cmdCompile")->click();
        QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.value(0).text));
        // No script reached the fake shell, so the run happened in the panel rather than in a
        // terminal.
        QVERIFY(w.shell.scripts.isEmpty());
        QVERIFY(w.panel()->isVisible());
        // The run panel and the details box take turns: while the panel shows, txtDetails is
        // hidden.
        QVERIFY(!w.control<QPlainTextEdit>("txtDetails")->isVisible());
        QVERIFY(w.waitForEnd());

        // This is read once the run has ended. Text that arrives through the followed log may come
        // later, hence the QTRY_VERIFY2 that follows.
        const QString output = w.panel()->outputView->toPlainText();
        QVERIFY2(output.contains(QStringLiteral("one says hello\n")), qPrintable(output));
        // What the tool appended to the log arrives through the followed log.
        QTRY_VERIFY2(w.panel()->outputView->toPlainText().contains(QStringLiteral("two logs")),
                     qPrintable(w.panel()->outputView->toPlainText()));
        // Stage three's output appears only when every line runs. For example, the stop row
        // expects it to be absent.
        QCOMPARE(output.contains(QStringLiteral("three done\n")), !stopAtFailure);
        const QStringList stages = w.stages();
        QCOMPARE(stages.size(), 3);
        QVERIFY2(stages[0].startsWith(QStringLiteral("one: done in")), qPrintable(stages[0]));
        QVERIFY2(stages[1].startsWith(twoState), qPrintable(stages[1]));
        QVERIFY2(stages[2].startsWith(threeState), qPrintable(stages[2]));
        // The second row is drawn in red (0xC0, 0, 0) exactly when its expected state says failed.
        QCOMPARE(w.panel()->stageList->item(1)->foreground().color() == QColor(0xC0, 0x00, 0x00),
                 twoState.contains(QStringLiteral("failed")));
        const QString status = w.panel()->statusLabel->text();
        QVERIFY2(status.startsWith(result), qPrintable(status));
        // The " s; 1 stage failed" ending appears only when a stage failed and the run still went
        // on. Only the second data row gives true here; the stop row's status begins "Failed …"
        // instead.
        QCOMPARE(status.endsWith(QStringLiteral(" s; 1 stage failed")),
                 twoState.contains(QStringLiteral("failed")) && !stopAtFailure);
        // A style sheet is set on the status label only when the run saw a failure.
        QCOMPARE(w.panel()->statusLabel->styleSheet().isEmpty(),
                 !twoState.contains(QStringLiteral("failed")));

        // The panel's Details button brings the details box back.
        QTest::mouseClick(w.panel()->closeButton, Qt::LeftButton);
        // The details box is back after the click on closeButton, and the panel is gone.
        QVERIFY(w.control<QPlainTextEdit>("txtDetails")->isVisible());
        QVERIFY(!w.panel()->isVisible());
    }

    // A run refused because the input file is gone leaves no earlier result on show as if it
    // were its own.
    void refusedRunHidesTheLastResult() {
        // This first run succeeds, so the panel shows a finished result that the refused run must
        // not leave on screen.
        Window w;
        w.control<QPushButton>("cmdCompile")->click();
        QVERIFY(w.waitForEnd());
        QVERIFY(w.panel()->isVisible());
        // Renaming the input makes the next Compile find no input file.
        QVERIFY(QFile::rename(w.input(), w.input() + QStringLiteral(".old")));
        w.control<QPushButton>("cmdCompile")->click();
        // Exactly one error box appears, and its text is the input path followed by " not found.".
        QCOMPARE(w.dialogs.texts(FakeDialogs::Kind::Error),
                 QStringList{w.input() + QStringLiteral(" not found.")});
        QVERIFY(!w.panel()->isVisible());
        QVERIFY(w.control<QPlainTextEdit>("txtDetails")->isVisible());
    }

    // A run that cannot start says why in a box, with the system's reason, and runs nothing.
    void runThatCannotStartSaysWhy() {
        // "$0" is the script's own path, so bin/one.ran appears only if stage one ever ran.
        Window w("touch \"$0.ran\"\n");
        const QString notAFolder = w.path(QStringLiteral("not-a-folder"));
        // A plain file stands where a folder is expected.
        QVERIFY(test::writeAll(notAFolder, "x"));
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // TMPDIR is pointed at that file only for the click, then restored right away so later
        // tests are not affected.
        qputenv("TMPDIR", notAFolder.toLocal8Bit());
        w.control<QPushButton>("cmdCompile")->click();
        qputenv("TMPDIR", tmpdir);
        // No run started, so this returns at once.
        QVERIFY(w.waitForEnd());
        const QStringList errors = w.dialogs.texts(FakeDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        // The box carries the system's own reason text for a path that is a file where a folder is
        // needed.
        QVERIFY2(errors[0].contains(QStringLiteral("Not a directory")), qPrintable(errors[0]));
        QVERIFY(!QFile::exists(w.bin(QStringLiteral("one")) + QStringLiteral(".ran")));
    }

    // With Show Details off the details box is cut off; a run still shows: the window grows to
    // show the panel, and keeps it until the panel's Details button, when it is short again.
    void runShowsWithDetailsOff() {
        // Stage two exits with 3, so the run ends with a failure result on the panel.
        Window w("echo one says hello\n", "exit 3\n");
        // Triggering the action toggles Show Details from on to off; the next line confirms it is
        // off.
        w.action("cmdShowDetails")->trigger();
        QVERIFY(!w.action("cmdShowDetails")->isChecked());
        // This is the window height with the details box cut off, and it is compared again after
        // the panel is closed.
        const int shortHeight = w.main->height();
        w.control<QPushButton>("cmdCompile")->click();
        QVERIFY(w.panel()->isVisible());
        const QWidget* client = w.control<QWidget>("client");
        // The client area grows to ClientHeightWithDetails as soon as the run starts, and the
        // panel lies fully inside it.
        QCOMPARE(client->height(), ClientHeightWithDetails);
        QVERIFY(w.panel()->geometry().bottom() < client->height());
        QVERIFY(w.waitForEnd());
        QVERIFY(w.panel()->isVisible());
        QCOMPARE(client->height(), ClientHeightWithDetails);
        // Growing the window for the run leaves the Show Details option itself off.
        QVERIFY(!w.action("cmdShowDetails")->isChecked());

        QTest::mouseClick(w.panel()->closeButton, Qt::LeftButton);
        // Closing the panel restores both the short window height and the short client height.
        QCOMPARE(w.main->height(), shortHeight);
        QCOMPARE(client->height(), ClientHeightWithoutDetails);
    }

    // A stage's own entry of the run-stage menu runs that stage's lines alone.
    void runsOneStageFromItsMenu() {
        Window w;
        // The test takes the third entry to be stage three's, so at least three entries are
        // required.
        const QList<QAction*> entries = w.menu("mnuRunStages")->actions();
        QVERIFY(entries.size() >= 3);
        entries[2]->trigger(); // three
        QVERIFY(w.waitForEnd());
        QCOMPARE(w.stages().size(), 1);
        QVERIFY(w.stages()[0].startsWith(QStringLiteral("three: done in")));
        // The output is exactly stage three's one line, with nothing from stages one or two.
        QCOMPARE(w.panel()->outputView->toPlainText(), QStringLiteral("three done\n"));
    }

    // The tool-bar Run button reads Stop during a run and ends the run's whole group.
    void stopsFromTheToolBar() {
        // The background sleep is a second process in the run's group. Stop must end the whole
        // group, not only the shell, for group.empty() to hold later.
        Window w("echo waiting\nsleep 60 &\nsleep 60\n");
        // The tooltip is kept so it can be compared once the run is over and the button reads Run
        // again.
        const QString runTip = w.control<QToolButton>("cmdToolRun")->toolTip();
        w.control<QToolButton>("cmdToolRun")->click();
        QVERIFY(w.panel()->isRunning());
        QCOMPARE(w.control<QToolButton>("cmdToolRun")->toolTip(), QStringLiteral("Stop"));
        // The group is captured from the run's process group id while it runs, and its empty() is
        // checked after the stop.
        const platform::ProcessTree group(w.panel()->lastRun().processGroup());
        // Waiting for "waiting" means the script has reached its sleeps before Stop is clicked.
        QTRY_VERIFY(w.panel()->outputView->toPlainText().contains(QStringLiteral("waiting")));
        w.control<QToolButton>("cmdToolRun")->click();
        QVERIFY(w.waitForEnd());
        // A stop raises no message box; the result is told only in the status label.
        QVERIFY(w.dialogs.messages.isEmpty());
        QVERIFY(w.panel()->statusLabel->text().startsWith(QStringLiteral("Stopped after ")));
        // Only the stages after the first are compared, since stage one's row text depends on when
        // it was stopped.
        QCOMPARE(w.stages().mid(1), test::L({"two: not run", "three: not run"}));
        QVERIFY(group.empty());
        QCOMPARE(w.control<QToolButton>("cmdToolRun")->toolTip(), runTip);
    }

    // An edit to the specification during a run is read once the run has ended: the run's pages
    // and stage rows stay what the run shows.
    void specificationEditWaitsForTheRun() {
        // Stage one polls every 0.05 s for bin/one.go, so the run stays going until the test
        // creates that file.
        Window w("while [ ! -e \"$0.go\" ]; do sleep 0.05; done\necho one released\n");
        w.control<QPushButton>("cmdCompile")->click();
        QVERIFY(w.panel()->isRunning());
        auto* watch = w.main->findChild<SpecificationWatch*>();
        QVERIFY(watch);
        QSignalSpy changed(watch, &SpecificationWatch::fileChanged);
        QByteArray edited(specification);
        // Renaming the edit box lets the field lookups tell which specification the window shows.
        edited.replace("editbox = Note", "editbox = Comment");
        test::writeAll(w.dir.filePath(QStringLiteral("runs.rws")), edited);
        // The watch has reported the change while the run is still going.
        QVERIFY(changed.wait());
        // The old field is still there, so nothing was reloaded during the run.
        QVERIFY(w.field(QStringLiteral("three"), QStringLiteral("Note")));

        // Creating the file releases stage one's loop so the run can end.
        test::writeAll(w.bin(QStringLiteral("one")) + QStringLiteral(".go"), "");
        QVERIFY(w.waitForEnd());
        // The reload comes after the run's end and may be queued, hence QTRY_VERIFY.
        QTRY_VERIFY(w.field(QStringLiteral("three"), QStringLiteral("Comment")));
        QVERIFY(!w.field(QStringLiteral("three"), QStringLiteral("Note")));
        QVERIFY(w.dialogs.messages.isEmpty());
    }

    // Esc stops a run while the focus is in the run panel, which takes it when Run is pressed;
    // in a box the user types in, Esc is the box's and the run goes on.
    void escStopsFromThePanel_data() {
        // Each row decides whether the focus is in a line edit when the run starts.
        QTest::addColumn<bool>("typing");
        QTest::newRow("Run pressed") << false;
        QTest::newRow("typing in a box") << true;
    }

    void escStopsFromThePanel() {
        QFETCH(bool, typing);
        // The sleep keeps the run going while Esc is pressed.
        Window w("echo waiting\nsleep 60\n");
        // An active window is needed for focus and the key click to reach the widgets the test
        // expects.
        QVERIFY(QTest::qWaitForWindowActive(w.main.get()));
        QLineEdit* box = nullptr;
        if (typing) {
            QVERIFY(
                w.setField(QStringLiteral("three"), QStringLiteral("Note"), QStringLiteral("x")));
            // The tab at index 2 is shown before a line edit is looked up in group three's frame
            // and focused.
            w.main->findChild<PageTabs*>(QStringLiteral("tabMain"))->setCurrentIndex(2);
            box = w.group(QStringLiteral("three"))->Frame()->findChild<QLineEdit*>();
            QVERIFY(box);
            box->setFocus(Qt::MouseFocusReason);
            QVERIFY(box->hasFocus());
            // The run is started through the action rather than the button, so focus stays in the
            // box.
            w.action("cmdRunBatchFile")->trigger();
        } else {
            QTest::mouseClick(w.control<QPushButton>("cmdCompile"), Qt::LeftButton);
        }
        QVERIFY(w.panel()->isRunning());
        QTRY_VERIFY(w.panel()->outputView->toPlainText().contains(QStringLiteral("waiting")));
        // The panel takes focus only in the row where Run was pressed with the mouse.
        QCOMPARE(w.panel()->isAncestorOf(QApplication::focusWidget()), !typing);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // In the Run-pressed row, Esc has either begun the stop or already ended the run. In the
        // typing row it has done neither.
        QCOMPARE(w.panel()->lastRun().isStopping() || !w.panel()->isRunning(), !typing);
        if (typing) {
            QCOMPARE(QApplication::focusWidget(), box);
            // The run is stopped directly so both rows end with the same "Stopped after" status.
            w.panel()->stop();
        }
        QVERIFY(w.waitForEnd());
        QVERIFY(w.panel()->statusLabel->text().startsWith(QStringLiteral("Stopped after ")));
    }

    // Run and closing the window during a run ask first: No leaves the run going, Yes ends it.
    void asksDuringARun_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("run again") << false;
        QTest::newRow("close the window") << true;
    }

    void asksDuringARun() {
        QFETCH(bool, closing);
        // The sleep keeps the first run going through both questions.
        Window w("sleep 60\n");
        w.saveAs(w.path(QStringLiteral("runs.rwp")));
        w.control<QPushButton>("cmdCompile")->click();
        // The QTRY waits until the first run's group really holds a process before the window is
        // asked to act.
        const platform::ProcessTree first(w.panel()->lastRun().processGroup());
        QTRY_VERIFY(!first.empty());
        const auto act = [&] {
            if (closing)
                w.main->close();
            else
                w.action("cmdRunBatchFile")->trigger();
        };
        // Only one answer is queued, for the one confirmation that act() is expected to ask.
        w.dialogs.answers = {Answer::No};
        act();
        QVERIFY(w.panel()->isRunning());
        QVERIFY(w.main->isVisible());
        // After No, the same run is still going, in the same process group.
        QCOMPARE(w.panel()->lastRun().processGroup(), first.leader());

        w.dialogs.answers = {Answer::Yes};
        act();
        // After Yes, the first run's group is already empty when act() returns.
        QVERIFY(first.empty());
        const QString question = closing ? QStringLiteral("A run is still going on. Stop it and "
                                                          "close?")
                                         : QStringLiteral("A run is still going on. Stop it and "
                                                          "start again?");
        // Exactly two confirmations were asked, both with the same question.
        QCOMPARE(w.dialogs.texts(FakeDialogs::Kind::Confirm), QStringList({question, question}));
        if (closing) {
            QVERIFY(!w.main->isVisible());
            QVERIFY(!w.panel()->isRunning());
        } else {
            // The new run has started in the old one's place.
            QVERIFY(w.panel()->isRunning());
            // A new process group shows that a different run has replaced the first.
            QVERIFY(w.panel()->lastRun().processGroup() != first.leader());
            // The new run is stopped so the test does not leave a 60-second sleep behind.
            w.panel()->stopButton->click();
            QVERIFY(w.waitForEnd());
        }
    }

    // A run in a terminal, and one that must outlive the program, start detached.
    void detachedRuns_data() {
        // Each row combines the in-terminal, close-on-run and stop-at-first-failure options.
        QTest::addColumn<bool>("inTerminal");
        QTest::addColumn<bool>("closeOnRun");
        QTest::addColumn<bool>("stopAtFailure");
        QTest::newRow("in a terminal") << true << false << false;
        QTest::newRow("in a terminal, stop at the first failure") << true << false << true;
        QTest::newRow("in a terminal, closing") << true << true << true;
        QTest::newRow("closing") << false << true << false;
        QTest::newRow("closing, stop at the first failure") << false << true << true;
    }

    // In every row the run is handed to the fake shell, detached, instead of running in the panel.
    void detachedRuns() {
        QFETCH(bool, inTerminal);
        QFETCH(bool, closeOnRun);
        QFETCH(bool, stopAtFailure);
        Window w;
        w.setRunOptions(stopAtFailure, inTerminal);
        w.action("cmdCloseProgramOnRun")->setChecked(closeOnRun);
        w.saveAs(w.path(QStringLiteral("runs.rwp")));
        w.control<QPushButton>("cmdCompile")->click();
        // No panel run starts for a detached run, and the panel stays hidden.
        QVERIFY(!w.panel()->isRunning());
        QVERIFY(!w.panel()->isVisible());
        const QString script = w.prog() + QStringLiteral("/compile.sh");
        if (inTerminal) {
            // In a terminal, the script goes to the shell once, with the stop option passed along,
            // and no program is started.
            QCOMPARE(w.shell.scripts, QStringList{script});
            QCOMPARE(w.shell.scriptOptions.size(), 1);
            QCOMPARE(w.shell.scriptOptions[0].stopAtFirstFailure, stopAtFailure);
            QVERIFY(w.shell.programs.isEmpty());
        } else {
            QVERIFY(w.shell.scripts.isEmpty());
            QCOMPARE(w.shell.programs.size(), 1);
            // Otherwise /bin/sh runs the script, with -e added in front only when stopping at the
            // first failure. For example, the "closing, stop at the first failure" row expects
            // {"-e", script}.
            QCOMPARE(w.shell.programs[0].program, QStringLiteral("/bin/sh"));
            QCOMPARE(w.shell.programs[0].arguments,
                     stopAtFailure ? QStringList({QStringLiteral("-e"), script})
                                   : QStringList{script});
        }
        // The window closes only in the rows with close-on-run.
        QCOMPARE(w.main->isVisible(), !closeOnRun);
    }

    // Every mode runs the script as "sh compile.sh" (or "sh -e compile.sh") would: a failed
    // "tool && echo done" line goes on under -e too, a plain failed line stops it. And the script
    // on disk stays the bytes Save Batch As writes, whatever the mode.
    void everyModeRunsAsShDoes_data() {
        QTest::addColumn<bool>("inTerminal");
        QTest::addColumn<bool>("stopAtFailure");
        QTest::newRow("panel, stop at the first failure") << false << true;
        QTest::newRow("panel, every line runs") << false << false;
        QTest::newRow("terminal, stop at the first failure") << true << true;
        QTest::newRow("terminal, every line runs") << true << false;
    }

    void everyModeRunsAsShDoes() {
        QFETCH(bool, inTerminal);
        QFETCH(bool, stopAtFailure);
        // Stage one exits with 3, stage two with 4, and stage three leaves bin/three.ran to show
        // it ran.
        Window w("exit 3\n", "exit 4\n", "touch \"$0.ran\"\n");
        QByteArray text(specification);
        // Under sh -e, a failing command on the left of && does not end the script. So the stop
        // comes at stage two's plain line, with status 4.
        text.replace("$ClassEXE=one\n", "$ClassEXE=one && echo one done\n");
        QVERIFY(test::writeAll(w.dir.filePath(QStringLiteral("runs.rws")), text));
        // The edited specification is loaded again, then the input and stage ticks are set again
        // as the constructor set them.
        w.main->LoadSpecification(w.dir.filePath(QStringLiteral("runs.rws")));
        w.main->SetInputFile(w.input());
        for (const char* name : {"one", "two", "three"})
            w.tickStage(QLatin1String(name));
        w.setRunOptions(stopAtFailure, inTerminal);
        // This makes the fake shell really execute terminal scripts and record lastScriptExitCode.
        w.shell.runScripts = true;
        const QString saved = w.path(QStringLiteral("saved.sh"));
        // This queues the file name that the save dialog will return.
        w.dialogs.files.push_back(saved);
        w.action("cmdSaveBatchAs")->trigger();

        w.control<QPushButton>("cmdCompile")->click();
        // A terminal run's status comes from the fake shell, and a panel run's status comes from
        // its last run. Without -e every line runs and the expected status is 0.
        int status = w.shell.lastScriptExitCode;
        if (!inTerminal) {
            QVERIFY(w.waitForEnd());
            status = w.panel()->lastRun().exitStatus();
        }
        QCOMPARE(w.shell.scripts.size(), inTerminal ? 1 : 0);
        QCOMPARE(QFile::exists(w.bin(QStringLiteral("three")) + QStringLiteral(".ran")),
                 !stopAtFailure);
        QCOMPARE(status, stopAtFailure ? 4 : 0);
        const QByteArray script = test::readAll(w.prog() + QStringLiteral("/compile.sh"));
        QVERIFY(!script.isEmpty());
        // compile.sh matches the Save Batch As bytes in every mode.
        QCOMPARE(script, test::readAll(saved));
    }

    // The two run options live in the settings file, written only when they are on, so that a
    // file from before them is written back as it was.
    void runOptionsAreKept_data() {
        QTest::addColumn<bool>("stopAtFailure");
        QTest::addColumn<bool>("inTerminal");
        QTest::newRow("neither") << false << false;
        QTest::newRow("stop at the first failure") << true << false;
        QTest::newRow("in a terminal") << false << true;
    }

    void runOptionsAreKept() {
        QFETCH(bool, stopAtFailure);
        QFETCH(bool, inTerminal);
        // A settings file without either run option, in CR LF lines, that must be written back
        // unchanged when both options stay off.
        const QByteArray old("[Runwright]\r\nRecentFiles = 4\r\nOpacity = 255\r\n"
                             "ViewLogAfterCompile = True\r\nCloseProgramOnRun = False\r\n"
                             "ShowDetails = True\r\n\r\n[Position]\r\nTop = 90\r\nLeft = 282\r\n"
                             "\r\n[Recent Presets]\r\n\r\n[Recent Files]\r\n\r\n[Presets]\r\n");
        test::MainHarness h;
        // The settings path follows the portable layout under prog(), the same file the created
        // window reads.
        const QString config = SettingsPath(FileLocations::portable(h.prog()));
        QVERIFY(test::writeAll(config, old));
        {
            TfrmMain& main = h.create();
            QVERIFY(!main.workspace().StopAtFirstFailure && !main.workspace().RunInTerminal);
            TfrmOptions& options = test::optionsDialog(main);
            options.Fill();
            QVERIFY(!options.chkStopAtFirstFailure->isChecked());
            options.chkStopAtFirstFailure->setChecked(stopAtFailure);
            options.chkRunInTerminal->setChecked(inTerminal);
            options.cmdOK->click();
            QCOMPARE(options.result(), int(QDialog::Accepted));
            // The file is read only after this close, within the block where the first window
            // lives.
            QVERIFY(main.close());
        }
        const QByteArray written = test::readAll(config);
        // Each key is present only when its option was turned on.
        QCOMPARE(written.contains("StopAtFirstFailure = True\r\n"), stopAtFailure);
        QCOMPARE(written.contains("RunInTerminal = True\r\n"), inTerminal);
        // With both options off, the file must be byte-for-byte the one written before.
        if (!stopAtFailure && !inTerminal)
            QCOMPARE(written, old);
        // A second window created from the same file must read both options back.
        TfrmMain& again = h.create();
        QCOMPARE(again.workspace().StopAtFirstFailure, stopAtFailure);
        QCOMPARE(again.workspace().RunInTerminal, inTerminal);
        TfrmOptions& options = test::optionsDialog(again);
        options.Fill();
        QCOMPARE(options.chkStopAtFirstFailure->isChecked(), stopAtFailure);
        QCOMPARE(options.chkRunInTerminal->isChecked(), inTerminal);
    }

    // View Log After Compile: the viewer the script starts outlives the run, outside its group.
    void viewerOutlivesTheRun() {
        Window w;
        const QString viewer = w.prog() + QStringLiteral("/RWLV");
        // The viewer records its arguments and its pid, then execs sleep. exec keeps the same
        // process, so the recorded pid stays alive for 30 s.
        QVERIFY(test::writeAll(viewer, "#!/bin/sh\necho \"$@\" > \"$0.arguments\"\n"
                                       "echo $$ > \"$0.pid\"\nexec sleep 30\n"));
        QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner);
        w.action("cmdViewLogAfterCompile")->setChecked(true);
        w.control<QPushButton>("cmdCompile")->click();
        // The group id is read right after the click, while the run holds it.
        const qint64 group = w.panel()->lastRun().processGroup();
        QVERIFY(w.waitForEnd());
        QVERIFY2(w.panel()->statusLabel->text().startsWith(QStringLiteral("Finished in ")),
                 qPrintable(w.panel()->statusLabel->text()));
        // The viewer makes its file before it writes its id there: wait for the id itself.
        QTRY_VERIFY(test::readAll(viewer + QStringLiteral(".pid")).trimmed().toInt() > 0);
        const pid_t pid = test::readAll(viewer + QStringLiteral(".pid")).trimmed().toInt();
        QCOMPARE(test::readAll(viewer + QStringLiteral(".arguments")),
                 w.log().toLocal8Bit() + '\n');
        // The run's group is empty, yet the viewer is still alive. So the viewer was never part of
        // that group.
        QVERIFY(platform::ProcessTree(group).empty());
        QCOMPARE(::kill(pid, 0), 0);  // still there after the run
        // setsid -f in the script gives the viewer a session of its own, which makes its session
        // id equal its pid.
        QCOMPARE(::getsid(pid), pid); // a session of its own
        ::kill(pid, SIGKILL);
    }

    // The end of a run while the window is in the tray is told there; a click restores.
    void trayMessageRestores() {
        Window w;
        // The tray is reported as available, so Send to Tray hides the window instead of doing
        // nothing.
        w.main->setSystemTrayAvailable([] { return true; });
        w.action("cmdSendToTray")->trigger();
        QVERIFY(!w.main->isVisible());
        // The run is started from the tray's own Compile entry while the window is hidden.
        w.action("cmdTrayCompile")->trigger();
        QVERIFY(w.waitForEnd());
        // This emits the click on the end-of-run message as if the user had clicked the
        // notification.
        emit test::trayIcon(*w.main).messageClicked();
        // Not inside the click: Qt sends it from the notification's own event handler.
        QVERIFY(!w.main->isVisible());
        // The restore arrives later from the event loop, hence QTRY_VERIFY.
        QTRY_VERIFY(w.main->isVisible());
        QVERIFY(!test::trayIcon(*w.main).isVisible());
    }
};

// QTEST_MAIN creates the QApplication and runs every slot. The .moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestRunWindow)
#include "tst_run_window.moc"

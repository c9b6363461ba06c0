// The main window on the real platform layer: real message boxes and file dialogs, answered by
// the test as a user would, while the window sits hidden in the tray.
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace rw;
using rw::test::action;
using rw::test::control;

namespace {

// The real system, but with its program folder in a temporary folder: no viewer beside it, and
// the settings file goes there.
class FolderSystem final : public platform::System {
public:
    explicit FolderSystem(QString folder)
        : m_folder(std::move(folder)) {}
    QString programFolder() const override { return m_folder; }
    QRect workArea() const override { return m_real.workArea(); }
    QString systemVersionText() const override { return m_real.systemVersionText(); }
    bool registerDocumentType(const QString& programPath, QString* error) override {
        return m_real.registerDocumentType(programPath, error);
    }

private:
    QString m_folder;
    platform::QtSystem m_real{runwrightFacts()};
};

struct RealWindow {
    QTemporaryDir dir;
    platform::QtDialogs dialogs{runwrightFacts()};
    platform::QtShell shell;
    FolderSystem system{dir.filePath(QStringLiteral("prog"))};
    std::unique_ptr<TfrmMain> main;

    RealWindow() {
        QDir().mkpath(system.programFolder());
        main =
            std::make_unique<TfrmMain>(platform::Platform{dialogs, shell, system}, QStringList{});
        // The offscreen platform has no notification area; the window goes to the tray anyway.
        main->setSystemTrayAvailable([] { return true; });
    }

    QString configFile() const {
        return system.programFolder() + QStringLiteral("/Config/config.ini");
    }
};

// A change of the user's: a specification chosen and one of its stages ticked.
void makeChange(TfrmMain& main) {
    main.LoadSpecification(QStringLiteral(RW_SOURCE_DIR "/tests/batch/testdata/chain.rws"));
    control<QListWidget>(main, "lstStages")->item(0)->setCheckState(Qt::Checked);
    QVERIFY(main.workspace().Modified);
}

// Answers the next modal dialog once it shows: a message box by the button a user clicks, a file
// dialog by Cancel. Its title goes to *title.
void answerNextDialog(QMessageBox::StandardButton button, QString* title) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, title] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        *title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (QAbstractButton* answer = box->button(button))
                answer->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->reject();
        }
    });
    poll->start(10);
}

// Runs the event loop as the program does, sends the window to the tray, carries out command
// with a dialog answered, then gives the program time to end. The loop's exit code: 0 when the
// program ended, 42 when it still ran.
int runInTray(TfrmMain& main, QMessageBox::StandardButton answer,
              const std::function<void()>& command, QString* title) {
    main.show();
    QTimer::singleShot(0, &main, [&main, answer, command, title] {
        action(main, "cmdSendToTray")->trigger();
        answerNextDialog(answer, title);
        command();
        QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(42); });
    });
    return QApplication::exec();
}

} // namespace

class TestReal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trayOutlivesItsDialogs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("Launch RWLV, viewer missing, OK")
            << "viewer" << int(QMessageBox::Ok) << "Error";
        QTest::newRow("Run with a missing tool, OK") << "run" << int(QMessageBox::Ok) << "Error";
        QTest::newRow("Exit with changes, Cancel")
            << "exit" << int(QMessageBox::Cancel) << "Confirm";
        QTest::newRow("Open Preset, Cancel")
            << "open" << int(QMessageBox::Cancel) << "Open Preset File";
    }
    void trayOutlivesItsDialogs() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(QString, title);
        RealWindow w;
        TfrmMain& main = *w.main;
        std::function<void()> run;
        if (command == u"viewer") {
            run = [&main] { action(main, "cmdLaunchRWLV")->trigger(); };
        } else if (command == u"run") {
            main.LoadSpecification(QStringLiteral(RW_SOURCE_DIR "/tests/batch/testdata/chain.rws"));
            const QString input = w.dir.filePath(QStringLiteral("hello.c"));
            QVERIFY(test::writeAll(input, "int main(void) { return 0; }\n"));
            main.SetInputFile(input);
            control<QListWidget>(main, "lstStages")
                ->item(0)
                ->setCheckState(Qt::Checked); // a stage without its tool
            run = [&main] { control<QPushButton>(main, "cmdCompile")->click(); };
        } else if (command == u"exit") {
            // Changes made after the first show, which starts with none.
            run = [&main] {
                makeChange(main);
                action(main, "cmdExit")->trigger();
            };
        } else {
            run = [&main] { action(main, "cmdOpenPreset")->trigger(); };
        }
        QString shown;
        QCOMPARE(runInTray(main, QMessageBox::StandardButton(answer), run, &shown), 42);
        QCOMPARE(shown, title);
        QVERIFY(!main.isVisible());
        if (command == u"exit")
            QVERIFY(QFileInfo(w.configFile()).isFile());
    }

    void exitFromTheTrayStillEnds() {
        RealWindow w;
        TfrmMain& main = *w.main;
        const auto exit = [&main] {
            makeChange(main);
            action(main, "cmdExit")->trigger();
        };
        QString shown;
        QCOMPARE(runInTray(main, QMessageBox::No, exit, &shown), 0);
        QCOMPARE(shown, QStringLiteral("Confirm"));
        QVERIFY(QFileInfo(w.configFile()).isFile());
    }
};

QTEST_MAIN(TestReal)
#include "tst_real.moc"

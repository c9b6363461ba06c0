// Not a test: draws the main window, its menus and the About box into PNG files so that a person
// can look at them. Run under a real X server, for example
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bin/grab_window /tmp/shots
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/About.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

using rw::PageTabs;
using rw::test::action;
using rw::test::control;
using rw::test::menu;

namespace {

void save(const QPixmap& pixmap, const QString& folder, const QString& name) {
    pixmap.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QPixmap screenShot() {
    // Window 0 is the whole primary screen, so popups and separate dialogs, which main.grab()
    // would miss, appear in the shot.
    return QGuiApplication::primaryScreen()->grabWindow(0);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The first argument is the output folder, and the current folder is used without one; it is
    // made when missing.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

    rw::platform::QtDialogs dialogs(rw::runwrightFacts());
    rw::platform::QtShell shell;
    rw::platform::QtSystem system(rw::runwrightFacts());
    // This uses the real platform objects rather than the fakes, so the window reads the real
    // program folder and shows real dialogs.
    rw::TfrmMain main({dialogs, shell, system}, {});
    main.show();
    // Exits with 1 when the window never appears, as happens without a display.
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    save(main.grab(), folder, QStringLiteral("0-start"));

    const QList<QAction*> specifications = menu(main, "cmdSpecificationsMenu")->actions();
    // The first specification is loaded when there is one; otherwise the pages stay empty.
    if (!specifications.isEmpty())
        specifications.first()->trigger();
    main.SetInputFile(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.c"));
    // The waits let the event loop lay out and paint before each grab.
    QTest::qWait(200);
    save(main.grab(), folder, QStringLiteral("1-loaded"));
    // Page 0 is already in "1-loaded", so the loop starts at 1.
    for (int page = 1; page < control<PageTabs>(main, "tabMain")->count(); ++page) {
        control<PageTabs>(main, "tabMain")->setCurrentIndex(page);
        QTest::qWait(100);
        save(main.grab(), folder, QStringLiteral("1-loaded-page%1").arg(page));
    }
    control<PageTabs>(main, "tabMain")->setCurrentIndex(0);

    const auto popup = [&](QMenu* menu, const QString& name, QPoint at) {
        menu->popup(at);
        // A popup opens through the event loop; after two seconds the program notes the failure on
        // stderr and saves a shot anyway.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            std::fprintf(stderr, "%s did not open\n", qPrintable(name));
        QTest::qWait(300);
        save(screenShot(), folder, name);
        menu->hide();
        QTest::qWait(200);
    };
    int index = 0;
    QMenuBar* bar = main.menuBar();
    for (QAction* menuAction : bar->actions()) {
        // Only visible menu bar entries with a menu are drawn; index counts just those, so the
        // file numbers have no gaps.
        if (menuAction->menu() && menuAction->isVisible())
            popup(menuAction->menu(), QStringLiteral("2-menu%1").arg(index++),
                  bar->mapToGlobal(bar->actionGeometry(menuAction).bottomLeft()));
    }
    popup(menu(main, "mnuTray"), QStringLiteral("3-tray"), main.geometry().center());
    popup(menu(main, "mnuTab"), QStringLiteral("3-tab"),
          control<PageTabs>(main, "tabMain")->mapToGlobal(QPoint(100, 100)));
    popup(menu(main, "mnuRunStages"), QStringLiteral("3-runstages"),
          control<QToolButton>(main, "cmdToolRun")->mapToGlobal(QPoint(0, 22)));

    action(main, "cmdShowDetails")->trigger();
    QTest::qWait(200);
    save(screenShot(), folder, QStringLiteral("4-no-details"));
    // The second trigger shows the details again.
    action(main, "cmdShowDetails")->trigger();

    // The timer is set before the trigger so that it fires while the About box is up, even if the
    // trigger waits for the box to close; it takes the shot and then presses OK.
    QTimer::singleShot(500, &main, [&] {
        save(screenShot(), folder, QStringLiteral("5-about"));
        main.findChild<rw::TfrmAbout*>()->cmdOKClick();
    });
    action(main, "cmdAboutRunwright")->trigger();
    QTest::qWait(100);

    for (int page = 0; page < 3; ++page) {
        // page is captured by value because the loop moves on. Each pass opens Options, shows one
        // page, takes a shot and rejects, so no option is changed.
        QTimer::singleShot(500, &main, [&, page] {
            rw::TfrmOptions& options = rw::test::optionsDialog(main);
            options.tabMain->setCurrentIndex(page);
            QTest::qWait(100);
            save(screenShot(), folder, QStringLiteral("7-options-page%1").arg(page));
            options.reject();
        });
        action(main, "cmdSetup")->trigger();
    }
    // A last shot of the whole screen after every dialog has closed.
    save(screenShot(), folder, QStringLiteral("6-screen"));
    return 0;
}

/*
 * Checks PageTabs against QTabWidget and against what users and assistive tools expect of tabs.
 * One test puts a QTabWidget and a PageTabs with the same tabs in one window and requires the same
 * page size and offset, the same tab rectangles and identical pixels. The other tests drive
 * PageTabs through its tab-widget calls, mouse clicks, Ctrl+Tab, Alt access keys, deleted pages,
 * the accessibility interface of its strip, and 20000 tabs. The helpers fill, difference and
 * clickAt are shared by all of these slots.
 */
#include "runwright/gui/widgets/PageTabs.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace rw;

namespace {

// Works for both QTabWidget and PageTabs, since it needs only addTab with a page and a text; each
// tab gets a new empty page.
template <typename Tabs> void fill(Tabs& tabs, const QStringList& texts) {
    for (const QString& text : texts)
        tabs.addTab(new QWidget, text);
}

// How far apart two images are: the most any colour channel of any pixel differs.
int difference(const QImage& a, const QImage& b, QPoint* where) {
    // Loops over a's size, so b must be at least that large. For example, p = (10,20,30) and q =
    // (12,20,25) give d = max(2,0,5) = 5.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = qMax(qAbs(qRed(p) - qRed(q)),
                               qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
            // The point is written only when a larger difference turns up, so it keeps its old
            // value when the images match.
            if (d > worst) {
                worst = d;
                *where = QPoint(x, y);
            }
        }
    }
    return worst;
}

// A click where the user would click: on whatever child is under that point.
void clickAt(QWidget& widget, const QPoint& point) {
    // The point is in widget's coordinates; mapFrom turns it into the target's own coordinates
    // before the click.
    QWidget* target = widget.childAt(point);
    if (!target)
        target = &widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&widget, point));
}

} // namespace

class PagesTest : public QObject {
    Q_OBJECT

private slots:
    // The pages look like a tab widget with the same tabs, and their pages get the same room:
    // the groups' frames are sized from it.
    void looksAndMeasuresAsATabWidget_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("current");
        QTest::addColumn<QSize>("size");
        // Three rows share 577x345 and move the current tab from first to middle; the last row is
        // smaller and has single and doubled ampersands in its texts.
        QTest::newRow("one tab") << QStringList{QStringLiteral("compile")} << 0 << QSize(577, 345);
        QTest::newRow("first of three")
            << QStringList{QStringLiteral("compile"), QStringLiteral("strip"),
                           QStringLiteral("pack")}
            << 0 << QSize(577, 345);
        QTest::newRow("middle of three")
            << QStringList{QStringLiteral("compile"), QStringLiteral("strip"),
                           QStringLiteral("pack")}
            << 1 << QSize(577, 345);
        QTest::newRow("last of four, access keys")
            << QStringList{QStringLiteral("&Compile"), QStringLiteral("S&trip"),
                           QStringLiteral("Pack && ship"), QStringLiteral("Notes")}
            << 3 << QSize(400, 200);
    }
    void looksAndMeasuresAsATabWidget() {
        QFETCH(QStringList, texts);
        QFETCH(int, current);
        QFETCH(QSize, size);
        QWidget window;
        // Both tab widgets are children of one window, stacked: the expected one at the top, the
        // actual one just below it, in a window twice as tall.
        QTabWidget expected(&window);
        PageTabs actual(&window);
        fill(expected, texts);
        fill(actual, texts);
        expected.setCurrentIndex(current);
        actual.setCurrentIndex(current);
        expected.setGeometry(QRect(QPoint(0, 0), size));
        actual.setGeometry(QRect(QPoint(0, size.height()), size));
        // Known before the pages are first shown and laid out.
        const QSize early = actual.pageSize();
        window.resize(size.width(), 2 * size.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(actual.widget(current)->size(), expected.widget(current)->size());
        QCOMPARE(early, expected.widget(current)->size());
        QCOMPARE(actual.widget(current)->mapTo(&actual, QPoint()),
                 expected.widget(current)->mapTo(&expected, QPoint()));
        // QTabWidget gives tab rectangles in its tab bar's coordinates, so they are moved by the
        // bar's position to compare them with PageTabs::tabRect in widget coordinates.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(actual.tabRect(i),
                     expected.tabBar()->tabRect(i).translated(expected.tabBar()->pos()));

        // Both grabs are converted to one pixel format, so difference compares like with like; any
        // nonzero worst fails with a message such as "3 shades apart at 10,4".
        const QImage a = actual.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage e = expected.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPoint where;
        const int worst = difference(a, e, &where);
        QVERIFY2(worst == 0, qPrintable(QStringLiteral("%1 shades apart at %2,%3")
                                            .arg(worst)
                                            .arg(where.x())
                                            .arg(where.y())));
    }

    void usedAsATabWidget() {
        PageTabs tabs;
        tabs.resize(400, 200);
        QSignalSpy changed(&tabs, &PageTabs::currentChanged);
        // With no pages there is no current one; the first addTab makes page 0 current, and only
        // that change is signalled, so three adds leave one signal.
        QCOMPARE(tabs.currentIndex(), -1);
        fill(tabs, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        QCOMPARE(tabs.count(), 3);
        QCOMPARE(tabs.currentIndex(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tabs.tabText(2), QStringLiteral("three"));
        QCOMPARE(tabs.indexOf(tabs.widget(1)), 1);
        QCOMPARE(tabs.currentWidget(), tabs.widget(0));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));

        // A click on a tab, then Ctrl+Tab round the end and Ctrl+Shift+Tab back.
        clickAt(tabs, tabs.tabRect(2).center());
        QCOMPARE(tabs.currentIndex(), 2);
        QCOMPARE(tabs.currentWidget(), tabs.widget(2));
        QCOMPARE(changed.last().at(0).toInt(), 2);
        // From the last tab, Ctrl+Tab wraps round to 0, and Ctrl+Shift+Tab from 0 wraps back to 2.
        QTest::keyClick(&tabs, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs.currentIndex(), 0);
        QTest::keyClick(&tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs.currentIndex(), 2);

        // Deleting a page takes its tab with it; deleting the current one moves to another.
        delete tabs.widget(0);
        // With "three" current at index 2, deleting page 0 shifts it to index 1, and it stays
        // current.
        QCOMPARE(tabs.count(), 2);
        QCOMPARE(tabs.tabText(0), QStringLiteral("two"));
        QCOMPARE(tabs.currentIndex(), 1);
        // Deleting the current page "three" leaves "two" current at 0 and signals 0; deleting the
        // last page brings back -1.
        delete tabs.widget(1);
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(tabs.currentIndex(), 0);
        QCOMPARE(changed.last().at(0).toInt(), 0);
        delete tabs.widget(0);
        QCOMPARE(tabs.count(), 0);
        QCOMPARE(tabs.currentIndex(), -1);
    }

    // A tab's access key chooses it, as in a tab bar; tabs that share a key take turns, and a
    // tab that goes takes its key with it.
    void accessKeysChooseTabs_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("chosen");
        // The tabs are 0 &Kilo, 1 Lima, 2 &Mike, 3 &kite, 4 &November, 5 P&&Q, with 1 current.
        // Alt+K matches 0 and 3, letter case aside, and each press moves to the next match after
        // the current tab: 3, then 0, then 3. Alt+L and Alt+P match nothing, so 1 stays current.
        QTest::newRow("one tab a key") << QList<int>{Qt::Key_M, Qt::Key_N} << QList<int>{2, 4};
        QTest::newRow("shared key in turns")
            << QList<int>{Qt::Key_K, Qt::Key_K, Qt::Key_K} << QList<int>{3, 0, 3};
        QTest::newRow("no access key, or a doubled ampersand")
            << QList<int>{Qt::Key_L, Qt::Key_P} << QList<int>{1, 1};
    }
    void accessKeysChooseTabs() {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, chosen);
        PageTabs tabs;
        tabs.resize(400, 200);
        fill(tabs, {QStringLiteral("&Kilo"), QStringLiteral("Lima"), QStringLiteral("&Mike"),
                    QStringLiteral("&kite"), QStringLiteral("&November"), QStringLiteral("P&&Q")});
        tabs.setCurrentIndex(1);
        tabs.show();
        // Waits until the window is active, not only exposed, before the Alt key presses are sent
        // to it.
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        for (qsizetype k = 0; k < keys.size(); ++k) {
            QTest::keyClick(&tabs, Qt::Key(keys[k]), Qt::AltModifier);
            QCOMPARE(tabs.currentIndex(), chosen[k]);
        }
        // With the first tab gone, "&kite" is the one tab of its key, now third.
        delete tabs.widget(0);
        // With one tab left for K, pressing it again keeps the same tab current instead of
        // cycling.
        for (int k = 0; k < 2; ++k) {
            QTest::keyClick(&tabs, Qt::Key_K, Qt::AltModifier);
            QCOMPARE(tabs.currentIndex(), 2);
        }
    }

    // Assistive tools see a list of page tabs: each with its text, the current one selected,
    // and pressing one chooses it.
    void tellsAssistiveTools() {
        PageTabs tabs;
        tabs.resize(400, 200);
        fill(tabs,
             {QStringLiteral("&Kilo"), QStringLiteral("Lima"), QStringLiteral("Pack && ship")});
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabs.strip());
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), 3);
        QStringList names;
        for (int i = 0; i < strip->childCount(); ++i) {
            QAccessibleInterface* tab = strip->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->parent(), strip);
            QCOMPARE(strip->indexOfChild(tab), i);
            QCOMPARE(tab->state().selected, i == 0);
            // The accessible rectangles are in screen coordinates, so tabRect is mapped to global
            // before comparing, and childAt is asked with screen coordinates too.
            QCOMPARE(tab->rect(),
                     QRect(tabs.mapToGlobal(tabs.tabRect(i).topLeft()), tabs.tabRect(i).size()));
            QCOMPARE(strip->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
            names << tab->text(QAccessible::Name);
        }
        // The accessible names drop the single ampersand and turn a doubled one into one &.
        QCOMPARE(names, QStringList({QStringLiteral("Kilo"), QStringLiteral("Lima"),
                                     QStringLiteral("Pack & ship")}));
        // Only &Kilo has an access key here, shown as Alt+K in the platform's own key text.
        QCOMPARE(strip->child(0)->text(QAccessible::Accelerator),
                 QKeySequence(Qt::ALT | Qt::Key_K).toString(QKeySequence::NativeText));
        QAccessibleActionInterface* press = strip->child(2)->actionInterface();
        QVERIFY(press);
        // The press action works like a click: tab 2 becomes current and the selected state moves
        // from tab 0 to tab 2.
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs.currentIndex(), 2);
        QVERIFY(strip->child(2)->state().selected);
        QVERIFY(!strip->child(0)->state().selected);
    }

    // More tabs than fit: the strip scrolls to the current tab, whichever it is.
    void manyTabsScrollToTheCurrentOne() {
        PageTabs tabs;
        tabs.resize(577, 345);
        QStringList texts;
        for (int i = 0; i < 20000; ++i)
            texts.append(QStringLiteral("group %1").arg(i));
        fill(tabs, texts);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        // At first the strip shows the start, so tab 0 has a rectangle and tab 19999 has an empty
        // one.
        QVERIFY(!tabs.tabRect(0).isEmpty());
        QVERIFY(tabs.tabRect(19999).isEmpty());
        // The order 19999, 10000, 0 makes the strip scroll forward first and then back; each
        // current tab must lie inside the widget and take a click.
        for (int index : {19999, 10000, 0}) {
            tabs.setCurrentIndex(index);
            const QRect rect = tabs.tabRect(index);
            QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(index)));
            QVERIFY2(tabs.rect().contains(rect), qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                                                .arg(index)
                                                                .arg(rect.x())
                                                                .arg(rect.y())
                                                                .arg(rect.width())
                                                                .arg(rect.height())));
            clickAt(tabs, rect.center());
            QCOMPARE(tabs.currentIndex(), index);
        }
    }
};

// Creates a QApplication, which widgets, window exposure and grabs need.
QTEST_MAIN(PagesTest)
#include "tst_pages.moc"

/*
 * Shows a strip of tabs over a stack of pages and draws both through the style as a tab widget
 * would, while adding a page costs the same however many came before. PageTabs owns a PageStrip
 * and a QStackedWidget; every change of the current page goes through PageTabs::setCurrentIndex,
 * which moves the stack and the strip together and emits currentChanged. The strip keeps only tab
 * texts and measures their widths on demand into running start positions. Layout is posted as one
 * LayoutRequest per run of changes. A removed page reaches the strip through the stack's
 * widgetRemoved signal. Accessible interfaces for the strip and each tab come from a factory
 * installed once.
 */
#include "runwright/gui/widgets/PageTabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace rw {

namespace {

// The access key of a tab's text ("&Kilo": Alt+K); empty when it has none.
QKeySequence accessKeyOf(const QString& text) {
    // The '&' check skips the mnemonic search for the usual text that has none.
    return text.contains(u'&') ? QKeySequence::mnemonic(text) : QKeySequence();
}

// A tab's text as a screen reader says it: without the access key's "&", "&&" as "&".
QString withoutAccessKey(const QString& text) {
    // "&Kilo" gives "Kilo"; "R&&D" gives "R&D", because the second '&' is appended after the first
    // is skipped; a trailing lone '&' is kept.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain.append(text[i]);
    }
    return plain;
}

// Declared here for the strip's constructor; it is defined below, after the accessible classes
// that need the strip's full type.
void installAccessibleFactory();

} // namespace

// The strip of tabs. Tabs are kept as texts; their widths and places are measured in one pass
// when first needed after a change, so adding n tabs costs O(n), not O(n²).
//
// A tab whose text has an access key ("&Kilo") is chosen with it (Alt+K), as in a tab bar. Tabs
// that share a key take turns. The strip registers one shortcut per key, not per tab, so that
// adding a tab costs the same whatever the number before it.
class PageStrip final : public QWidget {
    Q_OBJECT

public:
    explicit PageStrip(PageTabs* tabs)
        : QWidget(tabs)
        , m_tabs(tabs)
        , m_left(new QToolButton(this))    // owned by the strip
        , m_right(new QToolButton(this)) { // owned by the strip
        // WA_Hover sends the HoverLeave that clears the hover highlight; mouse tracking sends
        // moves without a pressed button, so hovering updates m_hover.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        // The buttons stay hidden until placeButtons finds the tabs wider than the strip;
        // auto-repeat keeps scrolling while one is held, and NoFocus keeps focus on the strip.
        for (QToolButton* button : {m_left, m_right}) {
            button->setAutoRepeat(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->hide();
        }
        m_left->setArrowType(Qt::LeftArrow);
        m_right->setArrowType(Qt::RightArrow);
        connect(m_left, &QToolButton::clicked, this, [this] { scrollBy(-1); });
        connect(m_right, &QToolButton::clicked, this, [this] { scrollBy(1); });
        // Safe to call for every strip: the factory is installed only on the first call.
        installAccessibleFactory();
    }

    PageTabs* tabs() const { return m_tabs; }

    int count() const { return static_cast<int>(m_texts.size()); }
    int current() const { return m_current; }
    // value() gives an empty string for an index out of range.
    QString text(int index) const { return m_texts.value(index); }

    // The tabs measured so far stay measured: a run of additions is measured once, whatever
    // is asked of the strip in between.
    void append(const QString& text) {
        // m_starts is left as it is, so measure() continues from the first tab not yet measured.
        m_texts.append(text);
        addAccessKey(text);
        m_measured = false;
        updateGeometry();
        update();
    }
    // index must be valid. A current tab after the removed one shifts down one; a current at the
    // old last index steps back. With five tabs and current 4, removing 4 leaves current 3;
    // removing the only tab leaves -1.
    void remove(int index) {
        removeAccessKey(m_texts[index]);
        m_texts.removeAt(index);
        if (m_current > index || m_current >= count())
            --m_current;
        if (m_hover >= count())
            m_hover = -1;
        // The widths after index now belong to other tabs, so everything is measured again.
        invalidate();
    }
    // The index is not range-checked: makeVisible ignores one out of range, and accessibility
    // events are sent only for index 0 and above.
    void setCurrent(int index) {
        m_current = index;
        makeVisible(index);
        update();
        if (QAccessible::isActive() && index >= 0) {
            if (hasFocus()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(index);
                QAccessible::updateAccessibility(&focus);
            }
            QAccessibleEvent selection(this, QAccessible::Selection);
            selection.setChild(index);
            QAccessible::updateAccessibility(&selection);
        }
    }

    // A tab's place in the strip, scrolled; empty when out of sight or not a tab.
    QRect tabRect(int index) const {
        if (index < 0 || index >= count())
            return {};
        measure();
        const QRect rect(m_starts[index] - m_scroll, 0, m_starts[index + 1] - m_starts[index],
                         m_height);
        return rect.intersects(tabArea()) ? rect : QRect();
    }

    // The width is the end of the last tab; the height is 0 without tabs, so an empty strip takes
    // no room.
    QSize sizeHint() const override {
        measure();
        return {m_starts.back(), count() ? m_height : 0};
    }
    // Room for the two scroll buttons: narrower than that, the tabs cannot be scrolled to.
    QSize minimumSizeHint() const override {
        measure();
        return {count() ? buttonWidth() * 2 : 0, count() ? m_height : 0};
    }

    // Called by the pages when their font or style changed, and when a tab went.
    void invalidate() {
        // Keeping only the leading 0 makes the next measure start from tab 0, which also resets
        // the height.
        m_starts.resize(1);
        m_measured = false;
        updateGeometry();
        update();
    }

    // The buttons sit at the right end. Their visibility must be set before clampScroll and
    // makeVisible, because tabArea() reads it.
    void placeButtons() {
        measure();
        const bool scrolls = m_starts.back() > width();
        const int extent = buttonWidth();
        m_left->setGeometry(width() - 2 * extent, 0, extent, height());
        m_right->setGeometry(width() - extent, 0, extent, height());
        m_left->setVisible(scrolls);
        m_right->setVisible(scrolls);
        if (!scrolls)
            m_scroll = 0;
        clampScroll();
        makeVisible(m_current);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        measure();
        QStylePainter painter(this);
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = QTabBar::RoundedNorth;
        base.documentMode = false;
        base.rect = rect();
        base.selectedTabRect = tabRect(m_current);
        base.tabBarRect = tabArea().intersected(QRect(-m_scroll, 0, m_starts.back(), m_height));

        // Clipping to tabArea keeps tabs from being drawn under the scroll buttons; only the range
        // in sight is drawn.
        painter.save();
        painter.setClipRect(tabArea());
        const auto [first, last] = visibleRange();
        for (int index = first; index <= last; ++index) {
            if (index != m_current)
                painter.drawControl(QStyle::CE_TabBarTab, tabOption(index));
        }
        // The current tab last, on top of its neighbours.
        if (m_current >= first && m_current <= last)
            painter.drawControl(QStyle::CE_TabBarTab, tabOption(m_current));
        painter.restore();

        // Tear marks where a tab is cut by the scrolled edge.
        if (m_left->isVisible()) {
            // The first tab in sight starts left of the scrolled edge, so it is cut on the left.
            if (first >= 0 && m_starts[first] < m_scroll) {
                QStyleOptionTab cut = tabOption(first);
                cut.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &cut, this);
                painter.drawPrimitive(QStyle::PE_IndicatorTabTearLeft, cut);
            }
            // tabArea().right() + 1 is the first x past the area, so a last tab ending beyond it
            // is cut on the right.
            if (last >= 0 && m_starts[last + 1] - m_scroll > tabArea().right() + 1) {
                QStyleOptionTab cut = tabOption(last);
                cut.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &cut, this);
                painter.drawPrimitive(QStyle::PE_IndicatorTabTearRight, cut);
            }
        }
    }

    // Other buttons are ignored so the parent gets them. The choice goes through PageTabs so the
    // stack and the signal follow.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        const int index = tabAt(event->position().toPoint());
        if (index >= 0)
            m_tabs->setCurrentIndex(index);
    }

    // Repaints only when the tab under the pointer changes.
    void mouseMoveEvent(QMouseEvent* event) override {
        const int index = tabAt(event->position().toPoint());
        if (index != m_hover) {
            m_hover = index;
            update();
        }
        QWidget::mouseMoveEvent(event);
    }

    // Shortcut events come from the access keys grabbed in addAccessKey; they are consumed here.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            chooseByAccessKey(static_cast<QShortcutEvent*>(event)->shortcutId());
            return true;
        }
        if (event->type() == QEvent::HoverLeave && m_hover >= 0) {
            m_hover = -1;
            update();
        }
        return QWidget::event(event);
    }

    // Vertical wheel movement wins over horizontal. A positive delta (up or left) picks the
    // previous tab, and the index is clamped, so it stops at either end without wrapping.
    void wheelEvent(QWheelEvent* event) override {
        const int delta =
            event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        if (delta == 0 || count() == 0)
            return;
        m_tabs->setCurrentIndex(std::clamp(m_current + (delta > 0 ? -1 : 1), 0, count() - 1));
    }

    // Left and Right swap in right-to-left layouts and stop at the ends. Other keys are ignored,
    // so Ctrl+Tab and the like reach PageTabs.
    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || count() == 0) {
            event->ignore();
            return;
        }
        if (layoutDirection() == Qt::RightToLeft)
            m_tabs->setCurrentIndex(std::clamp(m_current - step, 0, count() - 1));
        else
            m_tabs->setCurrentIndex(std::clamp(m_current + step, 0, count() - 1));
    }

    void resizeEvent(QResizeEvent*) override { placeButtons(); }

private:
    // A count of tabs per key, so one shortcut serves every tab sharing it.
    struct AccessKey {
        int shortcut = 0; // its id in the window's shortcuts
        int tabs = 0;     // how many tabs have it
    };

    // The first tab with a key grabs a window-wide shortcut; each later one only raises the count.
    void addAccessKey(const QString& text) {
        const QKeySequence key = accessKeyOf(text);
        if (key.isEmpty())
            return;
        AccessKey& use = m_accessKeys[key[0].toCombined()];
        if (use.tabs++ == 0)
            use.shortcut = grabShortcut(key, Qt::WindowShortcut);
    }

    // A text with no key, or a key that is not counted, changes nothing; the shortcut is released
    // when its last tab goes.
    void removeAccessKey(const QString& text) {
        const QKeySequence key = accessKeyOf(text);
        const auto found = m_accessKeys.find(key.isEmpty() ? 0 : key[0].toCombined());
        if (key.isEmpty() || found == m_accessKeys.end())
            return;
        if (--found->tabs == 0) {
            releaseShortcut(found->shortcut);
            m_accessKeys.erase(found);
        }
    }

    // The next tab after the current one, round the end, that has the key of that shortcut.
    void chooseByAccessKey(int shortcut) {
        // Maps the shortcut id back to its key by a pass over the distinct keys.
        for (auto it = m_accessKeys.cbegin(); it != m_accessKeys.cend(); ++it) {
            if (it->shortcut == shortcut) {
                chooseByKey(it.key());
                return;
            }
        }
    }

public:
    // The next tab after the current one, round the end, whose access key is combined.
    bool chooseByKey(int combined) {
        // Searches from the tab after the current one. With tabs "&Alpha", "&Apple", "&Beta" and
        // current 0, Alt+A picks 1; from 1 it skips 2 and wraps to 0. A lone tab with the key is
        // found last, at its own index, and setCurrentIndex then does nothing, yet true is
        // returned. With no current tab the search starts at index 1 and reaches 0 last.
        if (!m_accessKeys.contains(combined))
            return false;
        for (int step = 1; step <= count(); ++step) {
            const int index = (std::max(m_current, 0) + step) % count();
            const QKeySequence key = accessKeyOf(m_texts[index]);
            if (!key.isEmpty() && key[0].toCombined() == combined) {
                m_tabs->setCurrentIndex(index);
                return true;
            }
        }
        return false;
    }

private:
    int buttonWidth() const {
        return style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
    }

    // Where tabs are drawn: all of the strip, less the scroll buttons when they show.
    QRect tabArea() const {
        // Depends on the buttons' visibility, which placeButtons sets.
        return m_left->isVisible() ? QRect(0, 0, width() - 2 * buttonWidth(), height()) : rect();
    }

    // The style's option for a tab, as a tab bar inside a tab widget fills it in.
    QStyleOptionTab tabOption(int index) const {
        QStyleOptionTab option;
        option.initFrom(this);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.rect =
            QRect(m_starts[index] - m_scroll, 0, m_starts[index + 1] - m_starts[index], m_height);
        option.row = 0;
        if (index == m_current) {
            option.state |= QStyle::State_Selected;
            if (hasFocus())
                option.state |= QStyle::State_HasFocus;
        }
        if (isActiveWindow())
            option.state |= QStyle::State_Active;
        if (index == m_hover)
            option.state |= QStyle::State_MouseOver;
        option.shape = QTabBar::RoundedNorth;
        option.text = m_texts[index];
        option.iconSize = QSize();
        option.documentMode = false;
        // Tells the style which neighbour of this tab is selected, so it can draw the edge they
        // share.
        if (index > 0 && index - 1 == m_current)
            option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (index + 1 < count() && index + 1 == m_current)
            option.selectedPosition = QStyleOptionTab::NextIsSelected;
        else
            option.selectedPosition = QStyleOptionTab::NotAdjacent;
        const bool beginning = index == 0;
        const bool end = index == count() - 1;
        option.position = beginning && end ? QStyleOptionTab::OnlyOneTab
                          : beginning      ? QStyleOptionTab::Beginning
                          : end            ? QStyleOptionTab::End
                                           : QStyleOptionTab::Middle;
        option.features |= QStyleOptionTab::HasFrame;
        option.tabIndex = index;
        return option;
    }

    // Every tab's width from the style, as a tab bar measures its tabs; one pass over the tabs
    // not measured yet.
    void measure() const {
        // m_starts holds the prefix sums of tab widths: widths 60 and 70 give {0, 60, 130}. from
        // is the first tab not yet measured; when it is 0 all are measured again, so the height
        // starts over. The flag is mutable so const getters can measure.
        if (m_measured)
            return;
        m_measured = true;
        const qsizetype from = m_starts.size() - 1;
        if (from == 0)
            m_height = 0;
        m_starts.resize(m_texts.size() + 1);
        const QFontMetrics metrics = fontMetrics();
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.features |= QStyleOptionTab::HasFrame;
        const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
        const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        for (qsizetype i = from; i < m_texts.size(); ++i) {
            option.text = m_texts[i];
            option.tabIndex = static_cast<int>(i);
            // TextShowMnemonic measures the text as drawn, with the access key underlined rather
            // than its '&' shown.
            const QSize contents(metrics.size(Qt::TextShowMnemonic, m_texts[i]).width() + hframe,
                                 metrics.height() + vframe);
            const QSize size =
                style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
            m_starts[i + 1] = m_starts[i] + size.width();
            m_height = std::max(m_height, size.height());
        }
    }

    // The first and last tab in sight; (-1, -1) when there is none.
    std::pair<int, int> visibleRange() const {
        // at() finds the tab holding x by an upper bound over every start but the end, clamped
        // into range. With starts {0, 60, 130}, scroll 50 and area 0 to 99: at(50) gives 0 and
        // at(149) gives 1 after clamping.
        if (count() == 0)
            return {-1, -1};
        const QRect area = tabArea();
        const auto at = [this](int x) {
            const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend() - 1, x);
            return std::clamp(static_cast<int>(next - m_starts.cbegin()) - 1, 0, count() - 1);
        };
        return {at(area.left() + m_scroll), at(area.right() + m_scroll)};
    }

    // -1 outside the tab area, below the tabs, or past the last tab. Otherwise x = 75 with starts
    // {0, 60, 130} has upper bound 2, so tab 1.
    int tabAt(const QPoint& point) const {
        measure();
        if (!tabArea().contains(point) || point.y() >= m_height)
            return -1;
        const int x = point.x() + m_scroll;
        if (count() == 0 || x >= m_starts.back())
            return -1;
        const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), x);
        return static_cast<int>(next - m_starts.cbegin()) - 1;
    }

    // Keeps the scroll between 0 and the total width less the room in sight.
    void clampScroll() {
        const int room = tabArea().width();
        m_scroll = std::clamp(m_scroll, 0, std::max(0, m_starts.back() - room));
    }

    // Does nothing while the buttons are hidden, since every tab is then in sight. Otherwise it
    // scrolls the least amount that brings the tab wholly into view.
    void makeVisible(int index) {
        if (index < 0 || index >= count() || !m_left->isVisible())
            return;
        measure();
        const int room = tabArea().width();
        if (m_starts[index] < m_scroll)
            m_scroll = m_starts[index];
        else if (m_starts[index + 1] > m_scroll + room)
            m_scroll = m_starts[index + 1] - room;
        clampScroll();
        update();
    }

    // Scrolls so that the next tab to the left or right is wholly in sight.
    void scrollBy(int direction) {
        // Reveals a cut edge tab first, else the next one. Starts {0, 60, 130, 200}, room 100,
        // scroll 0: the last tab in sight, 1, ends at 130, past 100, so scroll becomes 30. The
        // next click finds tab 1 whole and moves to tab 2: 200 - 100 = 100.
        const auto [first, last] = visibleRange();
        if (first < 0)
            return;
        const int room = tabArea().width();
        if (direction < 0) {
            const int index = m_starts[first] < m_scroll ? first : std::max(first - 1, 0);
            m_scroll = m_starts[index];
        } else {
            const int index =
                m_starts[last + 1] > m_scroll + room ? last : std::min(last + 1, count() - 1);
            m_scroll = m_starts[index + 1] - room;
        }
        clampScroll();
        update();
    }

    PageTabs* m_tabs;
    QToolButton* m_left;
    QToolButton* m_right;
    QStringList m_texts;
    // -1 while there are no tabs.
    int m_current = -1;
    int m_hover = -1;
    // Pixels by which the tabs are shifted left.
    int m_scroll = 0;
    mutable bool m_measured = false;
    // count() + 1 entries once measured; shorter until then.
    mutable QList<int> m_starts{0}; // where each tab starts; the last entry is where all end
    mutable int m_height = 0;
    // Keyed by the key's combined int.
    QHash<int, AccessKey> m_accessKeys; // by key
};

namespace {

// One tab of the strip for assistive tools: a page tab with its text, selected when current,
// pressed to choose it.
class AccessibleTab final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(PageStrip* strip, int index)
        : m_strip(strip)
        , m_index(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // The tab is known only by its index, so after removals it stands for whichever tab now holds
    // that index.
    bool isValid() const override { return m_index < m_strip->count(); }
    // A tab is not a QObject of its own.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_strip->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_strip);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        const QString text = m_strip->text(m_index);
        if (kind == QAccessible::Name)
            return withoutAccessKey(text);
        if (kind == QAccessible::Accelerator)
            return accessKeyOf(text).toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // PageTabs::tabRect lays out first and gives the place in its own coordinates, which are
        // then mapped to the screen.
        const QRect place = m_strip->tabs()->tabRect(m_index);
        return place.isEmpty() ? QRect()
                               : QRect(m_strip->tabs()->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    // A tab scrolled out of sight reports as invisible and offscreen.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        const bool current = m_strip->current() == m_index;
        state.selected = current;
        state.focused = current && m_strip->hasFocus();
        state.invisible = rect().isEmpty();
        state.offscreen = state.invisible;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (isValid() && name == pressAction())
            m_strip->tabs()->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        const QString key = text(QAccessible::Accelerator);
        return name == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList();
    }

private:
    // The strip's own interface deletes its tabs' as it goes, before the strip is gone.
    PageStrip* m_strip;
    // Checked against count() by isValid before use.
    int m_index;
};

// The strip for assistive tools: a list of page tabs. Each tab's interface is made when first
// asked for and kept, with its number, for the strip's life.
class AccessibleStrip final : public QAccessibleWidget {
public:
    explicit AccessibleStrip(PageStrip* strip)
        : QAccessibleWidget(strip, QAccessible::PageTabList) {}
    // Tab interfaces are registered by id and deleted with the strip's interface.
    ~AccessibleStrip() override {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return strip()->count(); }
    // Each tab's interface is created on first request, registered, and cached by index for later
    // calls.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= strip()->count())
            return nullptr;
        if (const auto found = m_tabs.constFind(index); found != m_tabs.cend())
            return QAccessible::accessibleInterface(*found);
        auto* tab = new AccessibleTab(strip(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A linear pass over the tabs made so far; a tab never asked for is not found.
        for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
            if (QAccessible::accessibleInterface(*it) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Checks every tab's place on screen; tabs out of sight have empty places and are skipped.
        for (int index = 0; index < strip()->count(); ++index) {
            const QRect place = strip()->tabs()->tabRect(index);
            if (!place.isEmpty() &&
                QRect(strip()->tabs()->mapToGlobal(place.topLeft()), place.size()).contains(x, y))
                return child(index);
        }
        return nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        // The strip is named after its current tab, without the access key's '&'.
        if (kind == QAccessible::Name && strip()->current() >= 0)
            return withoutAccessKey(strip()->text(strip()->current()));
        return QAccessibleWidget::text(kind);
    }

private:
    PageStrip* strip() const { return static_cast<PageStrip*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface* accessibleStrip(const QString& className, QObject* object) {
    // Answers only for the strip's class and leaves every other object to the other factories.
    if (className == QLatin1String(PageStrip::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessibleStrip(static_cast<PageStrip*>(object));
    return nullptr;
}

void installAccessibleFactory() {
    // A static local is initialized only once, so the factory is installed only once, however many
    // strips are made.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleStrip);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace

PageTabs::PageTabs(QWidget* parent)
    : QWidget(parent)
    , m_strip(new PageStrip(this))        // owned by this widget
    , m_stack(new QStackedWidget(this)) { // owned by this widget
    setFocusPolicy(Qt::TabFocus);
    // Focus given to PageTabs goes to the strip.
    setFocusProxy(m_strip);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // By the time this runs the stack has already dropped the page. The strip drops its text and
    // follows the stack's current index. The signal fires when the current index changed, or when
    // the removed page was the current one, since its index may now hold a different page.
    connect(m_stack, &QStackedWidget::widgetRemoved, this, [this](int index) {
        const int before = m_strip->current();
        m_strip->remove(index);
        requestLayout();
        if (m_strip->current() != m_stack->currentIndex())
            m_strip->setCurrent(m_stack->currentIndex());
        if (m_strip->current() != before || index == before)
            emit currentChanged(m_strip->current());
    });
}

PageTabs::~PageTabs() = default;

int PageTabs::addTab(QWidget* page, const QString& text) {
    // The strip starts with no current tab; the first page is made current here and announced.
    const int index = m_stack->addWidget(page);
    m_strip->append(text);
    if (index == 0) {
        m_strip->setCurrent(0);
        emit currentChanged(0);
    }
    requestLayout();
    return index;
}

int PageTabs::count() const {
    return m_strip->count();
}

int PageTabs::currentIndex() const {
    return m_strip->current();
}

void PageTabs::setCurrentIndex(int index) {
    // Out-of-range and unchanged indexes do nothing and emit nothing.
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    // Lays out any pending change first, so the strip has its width and buttons before setCurrent
    // scrolls the tab into sight.
    ensureLayout();
    m_stack->setCurrentIndex(index);
    m_strip->setCurrent(index);
    update(); // the frame's gap under the current tab
    emit currentChanged(index);
}

QWidget* PageTabs::widget(int index) const {
    return m_stack->widget(index);
}

QWidget* PageTabs::currentWidget() const {
    return m_stack->currentWidget();
}

int PageTabs::indexOf(const QWidget* page) const {
    return m_stack->indexOf(page);
}

QString PageTabs::tabText(int index) const {
    return m_strip->text(index);
}

QRect PageTabs::tabRect(int index) const {
    ensureLayout();
    const QRect rect = m_strip->tabRect(index);
    // From strip coordinates to this widget's.
    return rect.isEmpty() ? rect : rect.translated(m_strip->pos());
}

bool PageTabs::chooseByAccessKey(const QKeySequence& key) {
    // Only the first key of the sequence counts.
    return !key.isEmpty() && m_strip->chooseByKey(key[0].toCombined());
}

QWidget* PageTabs::strip() const {
    return m_strip;
}

QStyleOptionTabWidgetFrame PageTabs::frameOption() const {
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.shape = QTabBar::RoundedNorth;
    option.leftCornerWidgetSize = QSize(0, 0);
    option.rightCornerWidgetSize = QSize(0, 0);
    // The strip's full width, but never wider than this widget, and no corner widgets.
    option.tabBarSize = count() ? m_strip->sizeHint() : QSize(0, 0);
    option.tabBarSize.setWidth(std::min(option.tabBarSize.width(), width()));
    option.tabBarRect = QRect(QPoint(), option.tabBarSize);
    return option;
}

QSize PageTabs::pageSize() const {
    // Worked out from the style alone, without laying anything out.
    QStyleOptionTabWidgetFrame option = frameOption();
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).size();
}

// Tabs come and go in runs (a whole specification's groups at once); the strip is measured
// and placed once after the run, not after each of them.
void PageTabs::requestLayout() {
    // One posted request serves a whole run of changes; layOut clears the flag.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

// For callers that need geometry before the posted event arrives; const_cast lets const tabRect
// use it.
void PageTabs::ensureLayout() const {
    if (m_layoutPending)
        const_cast<PageTabs*>(this)->layOut();
}

// The strip gets its geometry before placeButtons, which reads its width and height.
void PageTabs::layOut() {
    m_layoutPending = false;
    QStyleOptionTabWidgetFrame option = frameOption();
    m_strip->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this));
    m_stack->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
    m_strip->placeButtons();
    update();
}

QSize PageTabs::sizeHint() const {
    const QSize strip = m_strip->sizeHint();
    const QSize page = m_stack->sizeHint();
    // The strip stacked above the largest page.
    return {std::max(strip.width(), page.width()), strip.height() + page.height()};
}

QSize PageTabs::minimumSizeHint() const {
    // Only the strip's minimum: two scroll buttons.
    return m_strip->minimumSizeHint();
}

bool PageTabs::event(QEvent* event) {
    // Every LayoutRequest lays out, including the one posted by requestLayout.
    if (event->type() == QEvent::LayoutRequest)
        layOut();
    return QWidget::event(event);
}

void PageTabs::showEvent(QShowEvent* event) {
    // Lays out before the first paint, so nothing is drawn at stale places.
    layOut();
    QWidget::showEvent(event);
}

void PageTabs::paintEvent(QPaintEvent*) {
    ensureLayout();
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option = frameOption();
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    // Lets the style leave the frame's gap under the current tab.
    option.selectedTabRect = tabRect(currentIndex());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void PageTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// Ctrl+Tab and Ctrl+Shift+Tab (and Ctrl+PgDown, Ctrl+PgUp) go round the pages, as in a tab
// widget.
void PageTabs::keyPressEvent(QKeyEvent* event) {
    // Unlike the strip's arrow keys these wrap: with three pages and current 0, a step of -1 gives
    // (0 - 1 + 3) % 3 = 2. Focus then moves to the strip.
    const bool control = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (control && (event->key() == Qt::Key_Backtab ||
                    (event->key() == Qt::Key_Tab && event->modifiers() & Qt::ShiftModifier)))
        step = -1;
    else if (control && event->key() == Qt::Key_Tab)
        step = 1;
    else if (control && event->key() == Qt::Key_PageUp)
        step = -1;
    else if (control && event->key() == Qt::Key_PageDown)
        step = 1;
    // With fewer than two pages there is nowhere to go, so the key passes on.
    if (step == 0 || count() < 2) {
        event->ignore();
        return;
    }
    setCurrentIndex((currentIndex() + step + count()) % count());
    m_strip->setFocus(Qt::TabFocusReason);
}

void PageTabs::changeEvent(QEvent* event) {
    // Tab widths depend on the font and style, so every tab is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_strip->invalidate();
        layOut();
    }
    QWidget::changeEvent(event);
}

} // namespace rw

#include "PageTabs.moc"

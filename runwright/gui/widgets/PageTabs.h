#pragma once

#include <QWidget>

class QKeySequence;
class QStackedWidget;
class QStyleOptionTabWidgetFrame;

namespace rw {

class PageStrip;

// Pages with a strip of tabs above them, drawn by the style exactly as a tab widget draws its own,
// but adding a page costs the same whatever the number of pages before it: the strip measures its
// tabs only when it is next laid out or painted, and paints only the tabs in sight. A
// specification of many thousand groups opens in time that grows with its size.
//
// The members a window needs of a tab widget, under the same names.
class PageTabs final : public QWidget {
    Q_OBJECT

public:
    explicit PageTabs(QWidget* parent = nullptr);
    ~PageTabs() override;

    // Adds the page (taking ownership) with the tab's text; the first page added becomes current.
    // Deleting a page removes its tab.
    int addTab(QWidget* page, const QString& text);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* widget(int index) const;
    QWidget* currentWidget() const;
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    // The tab's place in this widget's coordinates; empty while it is scrolled out of sight.
    QRect tabRect(int index) const;

    // Chooses the next page after the current one whose tab has that access key, as the key
    // itself does; false when no tab has it.
    bool chooseByAccessKey(const QKeySequence& key);

    // The strip of tabs. In the tab order the current page's controls come right after it.
    QWidget* strip() const;

    // The size a page has once laid out, known before the widget is first shown.
    QSize pageSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStyleOptionTabWidgetFrame frameOption() const;
    void requestLayout();
    void ensureLayout() const;
    void layOut();

    PageStrip* m_strip;      // owned by this widget
    QStackedWidget* m_stack; // owned by this widget
    bool m_layoutPending = false;
};

} // namespace rw

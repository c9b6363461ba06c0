#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace rw {

// Keeps controls at the places they were drawn for in a usual size of an area: a larger area
// gives its extra width and height to the controls that grow with it, and moves those that keep
// to its right or bottom edge. An area smaller than the usual size leaves every control at its
// place (a scroll area around it keeps all of them reachable).
//
// The controls may sit in other widgets inside the area (the pages of a tab widget that grows
// with it): each moves and grows by the area's extra size, in its own parent.
class ClientLayout final : public QObject {
public:
    enum Anchor { Fixed = 0, MoveRight = 1, GrowRight = 2, GrowDown = 4, MoveDown = 8 };

    ClientLayout(QWidget* area, QSize usual);

    // Adds widget at its present place, which is its place in the usual size.
    void add(QWidget* widget, int anchors);
    // Adds widget at the place and with the anchors of like, which was added before.
    void addLike(QWidget* widget, const QWidget* like);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect place; // in the usual size
        int anchors;
    };

    void layOut(QSize size);

    QSize m_usual;
    std::vector<Item> m_items;
};

} // namespace rw

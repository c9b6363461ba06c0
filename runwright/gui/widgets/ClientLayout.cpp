/*
 * Moves and stretches an area's controls as the area resizes. Each added widget's geometry at
 * adding time is kept with its anchor flags. On every Resize of the area, each widget is offset or
 * grown by how far the area exceeds the usual size.
 */
#include "runwright/gui/widgets/ClientLayout.h"

#include <QResizeEvent>
#include <QWidget>

namespace rw {

ClientLayout::ClientLayout(QWidget* area, QSize usual)
    : QObject(area)
    , m_usual(usual) {
    area->installEventFilter(this);
}

void ClientLayout::add(QWidget* widget, int anchors) {
    m_items.push_back({widget, widget->geometry(), anchors});
}

// If like was never added, nothing happens and widget is not laid out.
void ClientLayout::addLike(QWidget* widget, const QWidget* like) {
    for (const Item& item : m_items) {
        if (item.widget == like) {
            m_items.push_back({widget, item.place, item.anchors});
            widget->setGeometry(like->geometry());
            return;
        }
    }
}

bool ClientLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        layOut(static_cast<QResizeEvent*>(event)->size());
    // The base filter returns false, so the area still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void ClientLayout::layOut(QSize size) {
    // An area smaller than usual counts as usual: with a usual width of 400, width 520 gives dx
    // 120, while width 350 gives 0 and leaves controls at their recorded places.
    const int dx = qMax(0, size.width() - m_usual.width());
    const int dy = qMax(0, size.height() - m_usual.height());
    for (const Item& item : m_items) {
        if (!item.widget)
            continue;
        QRect place = item.place;
        if (item.anchors & MoveRight)
            place.translate(dx, 0);
        if (item.anchors & MoveDown)
            place.translate(0, dy);
        if (item.anchors & GrowRight)
            place.setWidth(place.width() + dx);
        if (item.anchors & GrowDown)
            place.setHeight(place.height() + dy);
        // A control that does not grow keeps the size it has now: a label fits its new text.
        if (item.anchors & (GrowRight | GrowDown))
            item.widget->setGeometry(place);
        else
            item.widget->move(place.topLeft());
    }
}

} // namespace rw

#include "runwright/gui/fields/FieldFrame.h"

#include <QPainter>
#include <QStyle>

namespace rw {

namespace {

constexpr int LineTop = 6;     // where the frame's top line runs
constexpr int CaptionLeft = 7; // where the break in the line starts
constexpr int CaptionGap = 4;  // from either end of the break to the caption
constexpr qreal Radius = 1.0;

} // namespace

FieldFrame::FieldFrame(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {
}

void FieldFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int captionWidth = metrics.horizontalAdvance(title());
    const QRect gap(CaptionLeft, 0, title().isEmpty() ? 0 : captionWidth + 2 * CaptionGap,
                    metrics.height());

    painter.save();
    painter.setClipRegion(QRegion(rect()) - gap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    // Half-pixel insets put the one-pixel line exactly on the outermost pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, LineTop + 0.5, -0.5, -0.5), Radius,
                            Radius);
    painter.restore();

    // Centred in the break, as the style draws a frame's caption.
    style()->drawItemText(&painter, gap, Qt::TextShowMnemonic | Qt::AlignCenter, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

} // namespace rw

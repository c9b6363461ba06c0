#pragma once

#include <QGroupBox>

namespace rw {

// The frame around a page's fields: a thin rounded line in the palette's mid colour, its top a
// few pixels down, broken by the caption near the left. It paints itself, so a page of hundreds
// of fields costs no style sheet: a style sheet, on the frame or on any parent, makes every
// control below it carry a style sheet style of its own.
class FieldFrame final : public QGroupBox {
    Q_OBJECT

public:
    explicit FieldFrame(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rw

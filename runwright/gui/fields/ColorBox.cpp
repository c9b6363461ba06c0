/*
 * Builds a colour field: the base check box and a button whose caption is drawn in the model's
 * colour. Colour values pack red in the low byte, green in the next and blue in the third, and the
 * two helpers convert between that and QColor. The button opens the host's colour dialog starting
 * at the current colour, and a chosen colour goes to the model, whose colorChanged signal repaints
 * the caption.
 */
#include "runwright/gui/fields/ColorBox.h"

#include "platform/Dialogs.h"
#include "runwright/core/fields/ColorValue.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QColor>
#include <QPushButton>

namespace rw {

namespace {

QColor colorFromValue(int colorValue) {
    // For example, 0x3020FF gives red 255, green 32 and blue 48; bits above the third byte are
    // ignored.
    return QColor(colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF);
}

int colorValueOf(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace

TRWColorBox::TRWColorBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top,
                         int width)
    : TRWField(host, model, parent, left, top, 90 * width - 2, QStringLiteral(" color"))
    , m_button(new QPushButton(QStringLiteral("Select Color"), parent)) { // owned by the parent
    // The check box and the button each take half the row: for width 1 both are 88 wide, and the
    // button starts at left+88.
    m_button->setGeometry(left + 90 * width - 2, top, 90 * width - 2, 21);
    EnableValue(model.Checked());
    connect(m_button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    connect(&model, &FieldModel::colorChanged, this, [this] { ShowColor(); });
    ShowColor();
}

void TRWColorBox::ShowColor() {
    QPalette palette = m_button->palette();
    // Every colour group, so that the colour shows while the box is unticked too.
    palette.setColor(QPalette::ButtonText, colorFromValue(Model().ColorValue()));
    m_button->setPalette(palette);
}

void TRWColorBox::ButtonClick() {
    GroupHost& host = Host();
    const std::optional<quint32> chosen =
        host.dialogs().chooseColor(host.dialogOwner(), colorFromValue(Model().ColorValue()).rgba());
    // No value leaves the colour as it was; colorValueOf drops the alpha of the chosen colour.
    if (chosen)
        Model().SetColorValue(colorValueOf(QColor::fromRgba(*chosen)));
}

void TRWColorBox::EnableValue(bool enabled) {
    m_button->setEnabled(enabled);
}

} // namespace rw

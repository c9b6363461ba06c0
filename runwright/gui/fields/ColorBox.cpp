#include "runwright/gui/fields/ColorBox.h"

#include "platform/Dialogs.h"
#include "runwright/core/fields/ColorValue.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QColor>
#include <QPushButton>

namespace rw {

namespace {

QColor colorFromValue(int colorValue) {
    return QColor(colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF);
}

int colorValueOf(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace

TRWColorBox::TRWColorBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width,
                         const QString& Name, const QString& Param, const QString& Groups,
                         const QString& Hint, bool Bold, int Color)
    : TRWField(host, Parent, Left, Top, 90 * Width - 2, Name, Param, Groups, Hint, Bold,
               QStringLiteral(" color"))
    , m_button(new QPushButton(QStringLiteral("Select Color"), Parent)) { // owned by the parent
    m_button->setGeometry(Left + 90 * Width - 2, Top, 90 * Width - 2, 21);
    m_button->setEnabled(false);
    connect(m_button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    SetColorValue(maskColorValue(Color));
}

void TRWColorBox::SetColorValue(int colorValue) {
    m_colorValue = maskColorValue(colorValue);
    QPalette palette = m_button->palette();
    // Every colour group, so that the colour shows while the box is unticked too.
    palette.setColor(QPalette::ButtonText, colorFromValue(m_colorValue));
    m_button->setPalette(palette);
}

QString TRWColorBox::GetParam() const {
    return ExpandedParam() + u' ' + colorFractions(m_colorValue);
}

void TRWColorBox::LoadPresetValue(const QString& value) {
    SetColorValue(colorFromFractions(value));
}

void TRWColorBox::ButtonClick() {
    GroupHost& host = Host();
    const std::optional<quint32> chosen =
        host.dialogs().chooseColor(host.dialogOwner(), colorFromValue(m_colorValue).rgba());
    if (chosen)
        SetColorValue(colorValueOf(QColor::fromRgba(*chosen)));
}

void TRWColorBox::EnableValue(bool enabled) {
    m_button->setEnabled(enabled);
}

std::optional<QString> TRWColorBox::PresetValue() const {
    return colorFractions(m_colorValue);
}

} // namespace rw

#pragma once

#include "runwright/gui/fields/Field.h"

class QPushButton;

namespace rw {

// A "colorbox" block: a check box and a "Select Color" button whose caption shows the colour;
// the command text gives the colour as three fractions (red, green, blue).
class TRWColorBox final : public TRWField {
    Q_OBJECT

public:
    TRWColorBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width, const QString& Name,
                const QString& Param, const QString& Groups, const QString& Hint, bool Bold,
                int Color);

    QPushButton* Button() const { return m_button; }
    // Red in bits 0 to 7, green in 8 to 15, blue in 16 to 23.
    int ColorValue() const { return m_colorValue; }
    // Also draws the button's caption in the colour.
    void SetColorValue(int colorValue);

    QString GetParam() const override;
    void LoadPresetValue(const QString& value) override;

    void ButtonClick();

protected:
    void EnableValue(bool enabled) override;
    std::optional<QString> PresetValue() const override;

private:
    QPushButton* m_button = nullptr; // owned by the parent widget
    int m_colorValue = 0;
};

} // namespace rw

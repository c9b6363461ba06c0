#pragma once

#include "runwright/gui/fields/Field.h"

class QPushButton;

namespace rw {

// A "colorbox" block: a check box and a "Select Color" button whose caption shows the colour.
class TRWColorBox final : public TRWField {
    Q_OBJECT

public:
    TRWColorBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top, int width);

    QPushButton* Button() const { return m_button; }

    void ButtonClick();

protected:
    void EnableValue(bool enabled) override;

private:
    // Draws the button's caption in the model's colour.
    void ShowColor();

    QPushButton* m_button = nullptr; // owned by the parent widget
};

} // namespace rw

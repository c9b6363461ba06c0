#pragma once

#include "runwright/gui/fields/Field.h"

class QComboBox;

namespace rw {

// A "combobox" block: a check box with an editable drop-down list of option captions; the
// command text takes the value paired with the caption shown.
class TRWComboBox final : public TRWField {
    Q_OBJECT

public:
    TRWComboBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top, int width);

    QComboBox* Combo() const { return m_combo; }

protected:
    void EnableValue(bool enabled) override;
    QWidget* FocusTarget() const override;

private:
    QComboBox* m_combo = nullptr; // owned by the parent widget
};

} // namespace rw

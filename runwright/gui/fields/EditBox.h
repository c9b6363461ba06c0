#pragma once

#include "runwright/gui/fields/Field.h"

class QLineEdit;

namespace rw {

// An "editbox" block: a check box with a one-line text box for a free text or a number that is
// clamped and rounded when the user leaves the box.
class TRWEditBox final : public TRWField {
    Q_OBJECT

public:
    TRWEditBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top, int width);

    QLineEdit* Edit() const { return m_edit; }

protected:
    void EnableValue(bool enabled) override;
    QWidget* FocusTarget() const override;
    void ValueExit() override;

private:
    QLineEdit* m_edit = nullptr; // owned by the parent widget
};

} // namespace rw

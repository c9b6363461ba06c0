/*
 * Builds a field with only a check box, spanning its whole row and carrying no tooltip suffix.
 */
#include "runwright/gui/fields/CheckBox.h"

namespace rw {

TRWCheckBox::TRWCheckBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top,
                         int width)
    : TRWField(host, model, parent, left, top, 180 * width - 4, {}) {
}

} // namespace rw

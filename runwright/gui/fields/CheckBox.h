#pragma once

#include "runwright/gui/fields/Field.h"

namespace rw {

// A "checkbox" block: the tick is the option itself.
class TRWCheckBox final : public TRWField {
    Q_OBJECT

public:
    TRWCheckBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top, int width);
};

} // namespace rw

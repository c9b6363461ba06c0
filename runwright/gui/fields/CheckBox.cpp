#include "runwright/gui/fields/CheckBox.h"

namespace rw {

TRWCheckBox::TRWCheckBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width,
                         const QString& Name, const QString& Param, const QString& Groups,
                         const QString& Hint, bool Bold, bool BatchCommand)
    : TRWField(host, Parent, Left, Top, 180 * Width - 4, Name, Param, Groups, Hint, Bold, {})
    , m_batchCommand(BatchCommand) {
}

QString TRWCheckBox::GetParam() const {
    return ExpandedParam();
}

} // namespace rw

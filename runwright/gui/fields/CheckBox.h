#pragma once

#include "runwright/gui/fields/Field.h"

namespace rw {

// A "checkbox" block: the tick is the option itself. With BatchCommand set, its Param holds
// whole lines for the script.
class TRWCheckBox final : public TRWField {
    Q_OBJECT

public:
    TRWCheckBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width, const QString& Name,
                const QString& Param, const QString& Groups, const QString& Hint, bool Bold,
                bool BatchCommand);

    bool BatchCommand() const { return m_batchCommand; }

    QString GetParam() const override;
    bool IsBatchCommand() const override { return m_batchCommand; }

private:
    bool m_batchCommand = false;
};

} // namespace rw

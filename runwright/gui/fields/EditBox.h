#pragma once

#include "runwright/core/fields/Value.h"
#include "runwright/gui/fields/Field.h"

class QLineEdit;

namespace rw {

// An "editbox" block: a check box with a one-line text box for a free text or a number that is
// clamped and rounded when the user leaves the box.
class TRWEditBox final : public TRWField {
    Q_OBJECT

public:
    TRWEditBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width, const QString& Name,
               const QString& Param, const QString& Groups, const QString& Hint, bool Bold,
               const TValue& Value);

    QLineEdit* Edit() const { return m_edit; }
    const TValue& Value() const { return m_value; }

    QString GetParam() const override;
    QString ValueText() const override;
    void LoadPresetValue(const QString& value) override;

    // Number boxes: runs when the box loses the keyboard focus.
    void EditExit();

protected:
    void EnableValue(bool enabled) override;
    QWidget* FocusTarget() const override;
    std::optional<QString> PresetValue() const override;
    void ResetValue() override;
    void ValueExit() override;

private:
    QLineEdit* m_edit = nullptr; // owned by the parent widget
    TValue m_value;
};

} // namespace rw

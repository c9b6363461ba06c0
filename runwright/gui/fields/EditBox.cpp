#include "runwright/gui/fields/EditBox.h"

#include "runwright/core/fields/NumberForm.h"
#include "runwright/gui/fields/GroupHost.h"

#include <QLineEdit>
#include <limits>

namespace rw {

TRWEditBox::TRWEditBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width,
                       const QString& Name, const QString& Param, const QString& Groups,
                       const QString& Hint, bool Bold, const TValue& Value)
    : TRWField(host, Parent, Left, Top, 132, Name, Param, Groups, Hint, Bold, QStringLiteral(" #"))
    , m_edit(new QLineEdit(Parent)) // owned by the parent
    , m_value(Value) {
    // A preset or a default may hold any length; the box must not cut it without a word.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    m_edit->setText(Value.Default);
    m_edit->setGeometry(Left + 132, Top, 180 * Width - 136, 21);
    m_edit->setEnabled(false);
    ShowDetailsOnMouseMove(m_edit);
    if (!Value.IsString)
        ExitOnFocusOut(m_edit);
}

QString TRWEditBox::GetParam() const {
    if (Param().isEmpty())
        return m_edit->text();
    return ExpandedParam() + u' ' + m_edit->text();
}

QString TRWEditBox::ValueText() const {
    return m_edit->text();
}

void TRWEditBox::LoadPresetValue(const QString& value) {
    m_edit->setText(value);
}

void TRWEditBox::EditExit() {
    Host().setModified();
    m_edit->setText(numberBoxExitText(m_edit->text(), m_value));
}

void TRWEditBox::EnableValue(bool enabled) {
    m_edit->setEnabled(enabled);
}

QWidget* TRWEditBox::FocusTarget() const {
    return m_edit;
}

std::optional<QString> TRWEditBox::PresetValue() const {
    return m_edit->text();
}

void TRWEditBox::ResetValue() {
    m_edit->setText(m_value.Default);
}

void TRWEditBox::ValueExit() {
    EditExit();
}

} // namespace rw

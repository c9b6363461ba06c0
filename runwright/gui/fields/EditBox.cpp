#include "runwright/gui/fields/EditBox.h"

#include "runwright/gui/fields/GroupHost.h"

#include <QLineEdit>
#include <limits>

namespace rw {

TRWEditBox::TRWEditBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top,
                       int width)
    : TRWField(host, model, parent, left, top, 132, QStringLiteral(" #"))
    , m_edit(new QLineEdit(parent)) { // owned by the parent
    // A preset or a default may hold any length; the box must not cut it without a word.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    SetTextShowingStart(m_edit, model.Text());
    m_edit->setGeometry(left + 132, top, 180 * width - 136, 21);
    EnableValue(model.Checked());
    ShowDetailsOnMouseMove(m_edit);
    if (!model.Spec().Value.IsString)
        ExitOnFocusOut(m_edit);
    connect(m_edit, &QLineEdit::textChanged, &model, &FieldModel::SetText);
    connect(&model, &FieldModel::textChanged, m_edit, [this](const QString& text) {
        if (m_edit->text() != text)
            SetTextShowingStart(m_edit, text);
    });
}

void TRWEditBox::EnableValue(bool enabled) {
    m_edit->setEnabled(enabled);
}

QWidget* TRWEditBox::FocusTarget() const {
    return m_edit;
}

void TRWEditBox::ValueExit() {
    // Leaving a number box counts as a change, whether or not the number changes.
    Host().setModified();
    Model().ValueExit();
}

} // namespace rw

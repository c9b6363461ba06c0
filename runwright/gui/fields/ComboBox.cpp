#include "runwright/gui/fields/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

namespace rw {

TRWComboBox::TRWComboBox(GroupHost& host, FieldModel& model, QWidget* parent, int left, int top,
                         int width)
    : TRWField(host, model, parent, left, top, 88, QStringLiteral(" #"))
    , m_combo(new QComboBox(parent)) { // owned by the parent
    m_combo->setGeometry(left + 88, top, 180 * width - 92, 21);
    m_combo->setEditable(true);
    // A preset or a default may hold any length; the box must not cut it without a word.
    m_combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Typed text is a choice, never a new list entry.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    for (const ComboOption& option : model.Options())
        m_combo->addItem(option.Label);
    // The first entry of an empty list became the current text: the text shown is the model's.
    m_combo->setEditText(model.Text());
    m_combo->lineEdit()->setCursorPosition(0);
    EnableValue(model.Checked());
    ExitOnFocusOut(m_combo);
    connect(m_combo, &QComboBox::editTextChanged, &model, &FieldModel::SetText);
    connect(&model, &FieldModel::textChanged, m_combo, [this](const QString& text) {
        if (m_combo->currentText() != text) {
            m_combo->setEditText(text);
            m_combo->lineEdit()->setCursorPosition(0);
        }
    });
}

void TRWComboBox::EnableValue(bool enabled) {
    m_combo->setEnabled(enabled);
}

QWidget* TRWComboBox::FocusTarget() const {
    return m_combo;
}

} // namespace rw

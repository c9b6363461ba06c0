#include "runwright/gui/fields/ComboBox.h"

#include "runwright/gui/fields/GroupHost.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

namespace rw {

TRWComboBox::TRWComboBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width,
                         const QString& Name, const QString& Param, const QString& Groups,
                         const QString& Hint, const QString& Default, bool Bold)
    : TRWField(host, Parent, Left, Top, 88, Name, Param, Groups, Hint, Bold, QStringLiteral(" #"))
    , m_combo(new QComboBox(Parent)) // owned by the parent
    , m_default(Default) {
    m_combo->setGeometry(Left + 88, Top, 180 * Width - 92, 21);
    m_combo->setEditable(true);
    // A preset or a default may hold any length; the box must not cut it without a word.
    m_combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Typed text is a choice, never a new list entry.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setEditText(Default);
    m_combo->setEnabled(false);
    ExitOnFocusOut(m_combo);
}

qsizetype TRWComboBox::FindCaption(const QString& text) const {
    for (qsizetype i = 0; i < m_optionCaptions.size(); ++i) {
        if (m_optionCaptions[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TRWComboBox::AddOption(const QString& caption, const QString& value) {
    if (FindCaption(caption) >= 0)
        return;
    m_optionCaptions.append(caption);
    m_optionValues.append(value);
    // The first entry of an empty list would become the current text: keep the text shown.
    const QString text = m_combo->currentText();
    m_combo->addItem(caption);
    m_combo->setEditText(text);
}

QString TRWComboBox::GetParam() const {
    if (m_optionValues.isEmpty())
        return Param();
    const qsizetype i = FindCaption(m_combo->currentText());
    if (i < 0)
        return {};
    const QString value = Host().expandPathVariables(m_optionValues[i]);
    if (Param().isEmpty())
        return value;
    return ExpandedParam() + u' ' + value;
}

QString TRWComboBox::ValueText() const {
    return m_combo->currentText();
}

void TRWComboBox::LoadPresetValue(const QString& value) {
    m_combo->setEditText(value);
}

void TRWComboBox::ComboExit() {
    if (m_optionCaptions.isEmpty())
        return;
    const qsizetype i = FindCaption(m_combo->currentText());
    m_combo->setEditText(i >= 0 ? m_optionCaptions[i] : m_default);
}

void TRWComboBox::EnableValue(bool enabled) {
    m_combo->setEnabled(enabled);
}

QWidget* TRWComboBox::FocusTarget() const {
    return m_combo;
}

std::optional<QString> TRWComboBox::PresetValue() const {
    return m_combo->currentText();
}

void TRWComboBox::ResetValue() {
    m_combo->setEditText(m_default);
}

void TRWComboBox::ValueExit() {
    ComboExit();
}

} // namespace rw

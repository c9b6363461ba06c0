#pragma once

#include "runwright/gui/fields/Field.h"

class QComboBox;

namespace rw {

// A "combobox" block: a check box with an editable drop-down list of option captions; the
// command text takes the value paired with the caption shown.
class TRWComboBox final : public TRWField {
    Q_OBJECT

public:
    TRWComboBox(GroupHost& host, QWidget* Parent, int Left, int Top, int Width, const QString& Name,
                const QString& Param, const QString& Groups, const QString& Hint,
                const QString& Default, bool Bold);

    QComboBox* Combo() const { return m_combo; }
    const QString& Default() const { return m_default; }
    const QStringList& OptionCaptions() const { return m_optionCaptions; }
    const QStringList& OptionValues() const { return m_optionValues; }

    // Adds an option unless a caption equal to it when case is ignored is already there.
    void AddOption(const QString& caption, const QString& value);

    QString GetParam() const override;
    QString ValueText() const override;
    void LoadPresetValue(const QString& value) override;

    // Runs when the combo box loses the keyboard focus: a text matching a caption takes that
    // caption's letter case, any other text gives way to Default.
    void ComboExit();

protected:
    void EnableValue(bool enabled) override;
    QWidget* FocusTarget() const override;
    std::optional<QString> PresetValue() const override;
    void ResetValue() override;
    void ValueExit() override;

private:
    // Index of the first caption equal to text when case is ignored; -1 when none is.
    qsizetype FindCaption(const QString& text) const;

    QComboBox* m_combo = nullptr; // owned by the parent widget
    QString m_default;
    QStringList m_optionCaptions;
    QStringList m_optionValues;
};

} // namespace rw

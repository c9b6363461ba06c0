#pragma once

#include "runwright/core/specification/SpecificationReader.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

namespace rw {

// The five path variables expanded in a field's option text; for the script, each value marked
// (MarkValue) so that it is quoted where it lands.
using ParamExpander = std::function<QString(const QString&)>;

// The "groups" text of a field: comma-separated group names, each trimmed and lower-cased. An
// empty piece between two commas gives an empty entry; a trailing comma gives nothing.
QStringList splitFieldGroups(QStringView text);

class FieldModel;

// What one kind of tickable field does, as one row of a table. The rows' order is the order in
// which a group visits its fields for every operation.
struct FieldKindRules {
    FieldKind kind;
    QStringView key; // the block's key in a specification
    // A key line inside the kind's block, after the keys every kind shares.
    void (*applyKey)(FieldSpec& spec, const QString& key, const QString& value);
    // The command fragment of a ticked field.
    QString (*param)(const FieldModel& field, const ParamExpander& expand);
    // The text of the preset entry's "Value = " line; null for a kind without one.
    QString (*presetValue)(const FieldModel& field);
    // Takes the value of a preset entry.
    void (*loadValue)(FieldModel& field, const QString& value);
    // The value's starting state.
    void (*resetValue)(FieldModel& field);
    // The user leaves the value control; null when that changes nothing.
    void (*exitValue)(FieldModel& field);
    // Clear Empty Fields resets a ticked field of this kind whose text is empty.
    bool clearsWhenEmpty;
};

// Every kind that puts a tickable field on a page, in visit order.
const std::vector<FieldKindRules>& FieldKinds();
// The row of kind; null for the label and the spaces, which hold nothing.
const FieldKindRules* RulesOf(FieldKind kind);
const FieldKindRules* RulesOf(QStringView key);

// One field's value: what its block declares, its tick, the text of its value control and its
// colour. A window binds a control to it; a run without a window uses it directly.
class FieldModel final : public QObject {
    Q_OBJECT

public:
    // The field at its starting state: unticked, the declared default value.
    explicit FieldModel(FieldSpec spec);

    const FieldSpec& Spec() const { return m_spec; }
    FieldKind Kind() const { return m_spec.Kind; }
    const FieldKindRules& Rules() const { return *m_rules; }
    // The check box's caption; a preset entry names the field by it.
    const QString& Caption() const { return m_spec.Name; }
    const QString& Param() const { return m_spec.Param; }
    const QString& Details() const { return m_spec.Hint; }
    // Combo box: the options, a caption equal to an earlier one (letter case ignored) dropped.
    const QList<ComboOption>& Options() const { return m_options; }
    // A ticked field with this set is joined to the group's text before it by a line break.
    bool IsBatchCommand() const {
        return m_spec.Kind == FieldKind::CheckBox && m_spec.BatchCommand;
    }

    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    // Edit, combo and browse boxes: the text of the value control.
    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    // Colour box: red in bits 0 to 7, green in 8 to 15, blue in 16 to 23.
    int ColorValue() const { return m_color; }
    void SetColorValue(int colorValue);
    // Taken from the preset being read already.
    bool Loaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    QString GetParam(const ParamExpander& expand) const;
    // GetParam() when the already lower-cased name is one of the groups the field's "groups" key
    // names, else empty.
    QString GetParamFor(const QString& name, const ParamExpander& expand) const;
    QString GetPresetEntry() const;
    // The value as a preset keeps it; empty for a field that keeps none.
    QString PresetValue() const;
    void LoadPresetValue(const QString& value);
    // Unticked, the value back at its starting state.
    void Reset();
    // The user left the value control.
    void ValueExit();
    // Index of the first option whose caption equals text when case is ignored; -1 when none.
    qsizetype FindCaption(const QString& text) const;

signals:
    void checkedChanged(bool checked);
    void textChanged(const QString& text);
    void colorChanged(int colorValue);

private:
    FieldSpec m_spec;
    const FieldKindRules* m_rules;
    QStringList m_fieldGroups;
    QList<ComboOption> m_options;
    bool m_checked = false;
    QString m_text;
    int m_color = 0;
    bool m_loaded = false;
};

} // namespace rw

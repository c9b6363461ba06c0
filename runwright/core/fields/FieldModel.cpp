/*
 * Describes each tickable field kind as one row of function pointers, and keeps one field's state
 * in a FieldModel that sends every operation to its kind's row. The constructor finds the row,
 * splits the group names, drops duplicate combo captions and puts the value at its starting state.
 * Setters emit a change signal only when the value really differs. Reading a preset, building a
 * command fragment and leaving a value control all go through the row, so a kind changes its
 * behaviour only by changing its row.
 */
#include "runwright/core/fields/FieldModel.h"

#include "common/KeyValue.h"
#include "runwright/core/fields/ColorValue.h"
#include "runwright/core/fields/NumberForm.h"
#include "runwright/core/script/Variables.h"

#include <algorithm>

namespace rw {

namespace {

// Passed to ReadNumber as the fallbacks for the min and max keys.
constexpr double UnreadableMin = 5.0e-324;
constexpr double UnreadableMax = 1.7e+38;

// Check box: the tick is the option itself.

void checkKey(FieldSpec& spec, const QString& key, const QString& value) {
    // Only a true value sets the flag. A later false never clears an earlier true.
    if (key == u"batchcommand" && ReadBoolean(value))
        spec.BatchCommand = true;
}

QString checkParam(const FieldModel& field, const ParamExpander& expand) {
    return expand(field.Param());
}

// Edit box: a free text, or a number clamped and rounded when the user leaves the box.

void editKey(FieldSpec& spec, const QString& key, const QString& value) {
    // A type other than float or int leaves the box as a string. Keys apply in order, so "roundto"
    // after "type = int" overrides the 0, and the reverse resets it to 0.
    if (key == u"type") {
        const QString type = lowerAscii(value);
        if (type == u"float") {
            spec.Value.IsString = false;
        } else if (type == u"int") {
            spec.Value.IsString = false;
            spec.Value.RoundTo = 0;
        }
    } else if (key == u"default") {
        spec.Value.Default = value;
    } else if (key == u"roundto") {
        // RoundTo is a power of ten used when the box is left. 0 rounds to whole numbers, 2 to
        // hundreds and -2 to hundredths.
        spec.Value.RoundTo = ReadInteger(value, 0);
    } else if (key == u"min") {
        spec.Value.Min = ReadNumber(value, UnreadableMin);
    } else if (key == u"max") {
        spec.Value.Max = ReadNumber(value, UnreadableMax);
    }
}

QString editParam(const FieldModel& field, const ParamExpander& expand) {
    // With no option text the fragment is the value alone, with no leading blank.
    if (field.Param().isEmpty())
        return field.Text();
    return expand(field.Param()) + u' ' + field.Text();
}

void editReset(FieldModel& field) {
    field.SetText(field.Spec().Value.Default);
}

void editExit(FieldModel& field) {
    // A string box keeps its text exactly as typed.
    if (!field.Spec().Value.IsString)
        field.SetText(numberBoxExitText(field.Text(), field.Spec().Value));
}

// Combo box: the command text takes the value paired with the caption shown.

void comboKey(FieldSpec& spec, const QString& key, const QString& value) {
    if (key == u"default")
        spec.Default = value;
    else if (key == u"options")
        spec.Options = SplitComboOptions(value);
}

QString comboParam(const FieldModel& field, const ParamExpander& expand) {
    if (field.Options().isEmpty())
        return field.Param();
    const qsizetype i = field.FindCaption(field.Text());
    // A text that matches no caption gives an empty fragment. GroupModel still joins it to the
    // others.
    if (i < 0)
        return {};
    const QString value = expand(field.Options()[i].Value);
    if (field.Param().isEmpty())
        return value;
    return expand(field.Param()) + u' ' + value;
}

void comboReset(FieldModel& field) {
    field.SetText(field.Spec().Default);
}

// A text matching a caption takes that caption's letter case, any other text gives way to the
// default.
void comboExit(FieldModel& field) {
    if (field.Options().isEmpty())
        return;
    const qsizetype i = field.FindCaption(field.Text());
    // Example: with options "Fast" and "Slow", a typed "fast" becomes "Fast" and "quick" becomes
    // the default.
    field.SetText(i >= 0 ? field.Options()[i].Label : field.Spec().Default);
}

// Browse box: a file, a file name or a folder; a value the script quotes wherever it lands.

void browseKey(FieldSpec& spec, const QString& key, const QString& value) {
    if (key == u"filter")
        spec.Filter = value;
    else if (key == u"type")
        spec.Type = lowerAscii(value);
}

QString browseParam(const FieldModel& field, const ParamExpander& expand) {
    // A name with blanks outside quotes becomes one double-quoted word, as it always did.
    return expand(field.Param()) + u' ' + MarkValue(field.Text());
}

void browseReset(FieldModel& field) {
    // A browse box has no default key, so a reset always empties it.
    field.SetText(QString());
}

// Colour box: the command text gives the colour as three fractions (red, green, blue).

void colorKey(FieldSpec& spec, const QString& key, const QString& value) {
    // Stored unmasked here; the constructor masks it into 24 bits.
    if (key == u"color")
        spec.Color = ParseColor(value);
}

QString colorParam(const FieldModel& field, const ParamExpander& expand) {
    return expand(field.Param()) + u' ' + colorFractions(field.ColorValue());
}

QString colorPresetValue(const FieldModel& field) {
    // The preset keeps the same fractions the command uses, without the option text.
    return colorFractions(field.ColorValue());
}

void colorLoad(FieldModel& field, const QString& value) {
    field.SetColorValue(colorFromFractions(value));
}

// Shared by the kinds with a text.

QString textPresetValue(const FieldModel& field) {
    return field.Text();
}

void textLoad(FieldModel& field, const QString& value) {
    field.SetText(value);
}

// A check box holds nothing but its tick, and the caller sets the tick.
void loadNothing(FieldModel&, const QString&) {
}

void resetNothing(FieldModel&) {
}

} // namespace

const std::vector<FieldKindRules>& FieldKinds() {
    // Built once, on the first call, so the pointers RulesOf returns stay valid for the rest of
    // the run. A null presetValue means the entry has no Value line, and a null exitValue means
    // leaving the control changes nothing.
    static const std::vector<FieldKindRules> kinds{
        {FieldKind::CheckBox, u"checkbox", checkKey, checkParam, nullptr, loadNothing, resetNothing,
         nullptr, false},
        {FieldKind::EditBox, u"editbox", editKey, editParam, textPresetValue, textLoad, editReset,
         editExit, true},
        {FieldKind::ComboBox, u"combobox", comboKey, comboParam, textPresetValue, textLoad,
         comboReset, comboExit, true},
        {FieldKind::BrowseBox, u"browsebox", browseKey, browseParam, textPresetValue, textLoad,
         browseReset, nullptr, true},
        // A reset leaves the colour as it is.
        {FieldKind::ColorBox, u"colorbox", colorKey, colorParam, colorPresetValue, colorLoad,
         resetNothing, nullptr, false},
    };
    return kinds;
}

const FieldKindRules* RulesOf(FieldKind kind) {
    const auto& kinds = FieldKinds();
    // Each kind has at most one row, and the label and spaces have none, so those give null.
    const auto it = std::find_if(kinds.cbegin(), kinds.cend(), [kind](const FieldKindRules& rules) {
        return rules.kind == kind;
    });
    return it == kinds.cend() ? nullptr : &*it;
}

const FieldKindRules* RulesOf(QStringView key) {
    const auto& kinds = FieldKinds();
    // The key is compared exactly, letter case included.
    const auto it = std::find_if(kinds.cbegin(), kinds.cend(),
                                 [key](const FieldKindRules& rules) { return rules.key == key; });
    return it == kinds.cend() ? nullptr : &*it;
}

QStringList splitFieldGroups(QStringView text) {
    QStringList groups;
    // The loop tests the trimmed rest, so a trailing comma adds nothing. Example: "Enc,,Mux,"
    // gives "enc", "" and "mux".
    while (!trimControl(text).isEmpty()) {
        const qsizetype comma = text.indexOf(u',');
        QStringView piece = text;
        if (comma >= 0) {
            piece = text.left(comma);
            text = text.mid(comma + 1);
        } else {
            text = {};
        }
        groups.append(trimControl(piece).toLower());
    }
    return groups;
}

// Members initialise in declaration order, so m_rules and m_fieldGroups read m_spec after the move
// has filled it, never the moved-from spec.
FieldModel::FieldModel(FieldSpec spec)
    : m_spec(std::move(spec))
    , m_rules(RulesOf(m_spec.Kind))
    , m_fieldGroups(splitFieldGroups(m_spec.Groups))
    , m_color(maskColorValue(m_spec.Color)) {
    // Checked only in debug builds. GroupModel::append builds a model only for a kind that has a
    // row.
    Q_ASSERT(m_rules);
    for (const ComboOption& option : m_spec.Options) {
        // FindCaption searches the options kept so far, so the first of two captions that differ
        // only in case wins.
        if (FindCaption(option.Label) < 0)
            m_options.append(option);
    }
    // Nothing can be connected yet, so the signal sent by the reset reaches no control. A colour
    // box keeps the colour from its spec.
    m_rules->resetValue(*this);
}

void FieldModel::SetChecked(bool checked) {
    // The early return keeps a bound control from getting a signal when nothing changed.
    if (m_checked == checked)
        return;
    m_checked = checked;
    emit checkedChanged(checked);
}

void FieldModel::SetText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged(text);
}

void FieldModel::SetColorValue(int colorValue) {
    const int masked = maskColorValue(colorValue);
    if (m_color == masked)
        return;
    m_color = masked;
    emit colorChanged(masked);
}

QString FieldModel::GetParam(const ParamExpander& expand) const {
    return m_rules->param(*this, expand);
}

QString FieldModel::GetParamFor(const QString& name, const ParamExpander& expand) const {
    // m_fieldGroups is lower-cased by splitFieldGroups, so the name must already be lower-cased.
    // An empty name matches an empty group piece.
    return m_fieldGroups.contains(name) ? GetParam(expand) : QString();
}

QString FieldModel::GetPresetEntry() const {
    // A kind with no presetValue gives a two-line entry. Every other kind adds a third line,
    // "Value = ", and the lines are joined by CR LF.
    QString entry = QStringLiteral("[Field = ") + Caption() + QStringLiteral("]\r\nChecked = ") +
                    boolText(m_checked);
    if (m_rules->presetValue)
        entry += QStringLiteral("\r\nValue = ") + m_rules->presetValue(*this);
    return entry;
}

QString FieldModel::PresetValue() const {
    return m_rules->presetValue ? m_rules->presetValue(*this) : QString();
}

void FieldModel::LoadPresetValue(const QString& value) {
    // Only the value is loaded; the caller sets the tick.
    m_rules->loadValue(*this, value);
}

void FieldModel::Reset() {
    // Unticks before resetting the value, so a reset that changes the text reaches a control that
    // is already unticked.
    SetChecked(false);
    m_rules->resetValue(*this);
}

void FieldModel::ValueExit() {
    if (m_rules->exitValue)
        m_rules->exitValue(*this);
}

qsizetype FieldModel::FindCaption(const QString& text) const {
    // The search is linear and ignores case. The constructor dropped duplicate captions, so at
    // most one option can match.
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options[i].Label.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace rw

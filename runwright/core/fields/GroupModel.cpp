/*
 * Keeps a tool's declared items in order and owns a model for each tickable one. It also builds a
 * second list that orders the fields by kind row. Command fragments, preset text, preset loading
 * and resets all walk that second list. Loading a preset follows a fixed sequence of calls:
 * BeginPresetLoad, then LoadPresetField for each entry, then EndPresetLoad.
 */
#include "runwright/core/fields/GroupModel.h"

#include "common/KeyValue.h"

#include <algorithm>

namespace rw {

GroupModel::GroupModel(const GroupSpec& spec)
    : Name(spec.Name)
    , Caption(spec.Caption)
    , ExeFilter(spec.ExeFilter)
    , RequireExe(spec.RequireExe) {
    for (const FieldSpec& item : spec.Fields)
        append(item);
    orderForVisits();
}

FieldModel* GroupModel::AddItem(const FieldSpec& spec) {
    FieldModel* field = append(spec);
    // Labels and spaces return null and leave the visit order as it was.
    if (field)
        orderForVisits();
    return field;
}

FieldModel* GroupModel::append(const FieldSpec& spec) {
    // m_items and m_itemFields grow together, so an item index is also an index into m_itemFields.
    // m_fields gets only the fields.
    m_items.push_back(spec);
    FieldModel* field = nullptr;
    if (RulesOf(spec.Kind)) {
        m_fields.push_back(std::make_unique<FieldModel>(spec));
        field = m_fields.back().get();
    }
    m_itemFields.push_back(field);
    return field;
}

void GroupModel::orderForVisits() {
    m_visitOrder.clear();
    // Groups by kind in row order, and keeps declaration order within each kind.
    for (const FieldKindRules& rules : FieldKinds()) {
        for (const auto& field : m_fields) {
            if (field->Kind() == rules.kind)
                m_visitOrder.push_back(field.get());
        }
    }
}

GroupModel::~GroupModel() = default;

QString GroupModel::GetParams(const ParamExpander& expand) const {
    QString params;
    for (const FieldModel* field : m_visitOrder) {
        if (!field->Checked())
            continue;
        const QString fragment = field->GetParam(expand);
        // The first ticked fragment has no separator, so a batch command that comes first gets no
        // line break. Example: "-a" followed by a ticked batch command "run" gives "-a\r\nrun".
        if (params.isEmpty())
            params = fragment;
        else
            params +=
                (field->IsBatchCommand() ? QStringLiteral("\r\n") : QStringLiteral(" ")) + fragment;
    }
    return params;
}

QString GroupModel::GetParamsFor(const QString& name, const ParamExpander& expand) const {
    // Lowered once, to match the lower-cased group names each field keeps.
    const QString lowered = name.toLower();
    QString params;
    for (const FieldModel* field : m_visitOrder) {
        if (!field->Checked())
            continue;
        const QString fragment = field->GetParamFor(lowered, expand);
        if (params.isEmpty())
            params = fragment;
        else
            params += u' ' + fragment;
    }
    return params;
}

QString GroupModel::GetPresetText() const {
    QStringList lines{QStringLiteral("[Class = ") + Name + u']'};
    // Only a group that requires a tool writes the Run line.
    if (RequireExe)
        lines.append(QStringLiteral("Run = ") + boolText(Run));
    for (const FieldModel* field : m_visitOrder)
        lines.append(field->GetPresetEntry());
    return lines.join(QStringLiteral("\r\n"));
}

void GroupModel::LoadPresetField(const QString& entryLine, bool ticked, const QString& value) {
    for (FieldModel* field : m_visitOrder) {
        // Skipping loaded fields lets two fields with the same caption take successive entries in
        // visit order.
        if (field->Loaded())
            continue;
        // The entry line must match exactly, letter case and spacing included. An entry that
        // matches no field is ignored.
        if (entryLine != QStringLiteral("[Field = ") + field->Caption() + u']')
            continue;
        field->SetChecked(ticked);
        field->LoadPresetValue(value);
        field->SetLoaded(true);
        return;
    }
}

void GroupModel::BeginPresetLoad() {
    for (FieldModel* field : m_visitOrder)
        field->SetLoaded(false);
}

void GroupModel::EndPresetLoad() {
    // Marks every field as loaded, so entries that arrive after the load change nothing.
    for (FieldModel* field : m_visitOrder)
        field->SetLoaded(true);
}

void GroupModel::Reset() {
    Run = false;
    for (FieldModel* field : m_visitOrder)
        field->Reset();
}

bool GroupModel::ClearEmptyFields() {
    bool cleared = false;
    for (FieldModel* field : m_visitOrder) {
        // Check and colour boxes never clear, since their rows' flag is false. Reset also unticks
        // the field.
        if (field->Rules().clearsWhenEmpty && field->Checked() && field->Text().isEmpty()) {
            field->Reset();
            cleared = true;
        }
    }
    return cleared;
}

} // namespace rw

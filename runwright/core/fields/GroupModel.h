#pragma once

#include "runwright/core/fields/FieldModel.h"
#include "runwright/core/specification/SpecificationReader.h"

#include <QString>
#include <memory>
#include <vector>

namespace rw {

// One tool of the loaded specification without its page: the stage flags, the tool, and the
// field models. The rest of the program reaches the fields only through the group.
class GroupModel {
public:
    explicit GroupModel(const GroupSpec& spec);
    ~GroupModel();
    GroupModel(const GroupModel&) = delete;
    GroupModel& operator=(const GroupModel&) = delete;

    // Appends an item to the group's block, as the next line of the specification would: the
    // field model made for it, or null for a label or spaces.
    FieldModel* AddItem(const FieldSpec& spec);

    // What the block declares, in declaration order: labels, spaces and fields, for the page.
    const std::vector<FieldSpec>& Items() const { return m_items; }
    // The model of the item at index; null for a label or spaces.
    FieldModel* ItemField(std::size_t index) const { return m_itemFields[index]; }
    // Every field but the labels, in the order all operations visit them: check boxes, edit
    // boxes, combo boxes, browse boxes, colour boxes, each kind in declaration order.
    const std::vector<FieldModel*>& Fields() const { return m_visitOrder; }

    // The ticked fields' fragments joined by a blank (by a line break before a batch command).
    QString GetParams(const ParamExpander& expand) const;
    // The ticked fields' fragments for the group called name, each joined by a blank.
    QString GetParamsFor(const QString& name, const ParamExpander& expand) const;
    // The group's block of a preset.
    QString GetPresetText() const;
    // One field entry of a preset: the first field not yet loaded whose entry line it is.
    void LoadPresetField(const QString& entryLine, bool ticked, const QString& value);
    void BeginPresetLoad();
    void EndPresetLoad();
    // Unticks the stage and every field, their values back at their starting state.
    void Reset();
    // Resets each ticked field of a kind with a text whose text is empty; true when one was.
    bool ClearEmptyFields();

    QString Name;
    QString Caption;
    QString ExeFilter;
    bool RequireExe = false;
    QString ToolPath;
    bool Run = false;
    QString ClassParam;

private:
    FieldModel* append(const FieldSpec& spec);
    void orderForVisits();

    std::vector<FieldSpec> m_items;
    std::vector<std::unique_ptr<FieldModel>> m_fields; // owned, in declaration order
    std::vector<FieldModel*> m_itemFields;             // per item
    std::vector<FieldModel*> m_visitOrder;
};

} // namespace rw

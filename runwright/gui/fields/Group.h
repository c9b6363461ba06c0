#pragma once

#include "runwright/core/fields/GroupModel.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QGroupBox;
class QMenu;

namespace rw {

class PageTabs;

class GroupHost;
class TRWField;
class TRWLabelBox;
class TRWCheckBox;
class TRWEditBox;
class TRWComboBox;
class TRWBrowseBox;
class TRWColorBox;

// The page of one tool group: its tab, the frame on it, and the controls of its fields, laid out
// in columns in the order the specification declares them, each bound to its field's model.
//
// The page and its frame exist from the start; the field controls are made when the page first
// shows or when they are first asked for. Until then the models alone hold the fields, so a
// specification of many groups opens with the controls of one page rather than of all.
class TRWGroup {
public:
    TRWGroup(GroupHost& host, GroupModel& model, PageTabs* tabs, QMenu* tabMenu);
    ~TRWGroup();
    TRWGroup(const TRWGroup&) = delete;
    TRWGroup& operator=(const TRWGroup&) = delete;

    GroupModel& Model() const { return m_model; }
    // Appends an item to the group's model and its controls to the page: the field's controls,
    // or null for a label or spaces.
    TRWField* Add(const FieldSpec& spec);
    QWidget* TabSheet() const;
    QGroupBox* Frame() const;
    // Whether the field controls have been made yet.
    bool HasControls() const { return m_built; }
    // Where the next item goes.
    int NextLeft() const;
    int NextTop() const;

    const std::vector<std::unique_ptr<TRWLabelBox>>& LabelBoxes() const;
    // The field controls in declaration order.
    const std::vector<std::unique_ptr<TRWField>>& Fields() const;
    // The controls bound to model, or null.
    TRWField* FieldFor(const FieldModel* model) const;
    // The controls of one kind, in declaration order.
    template <typename Kind> std::vector<Kind*> FieldsOf() const {
        std::vector<Kind*> fields;
        for (const auto& field : Fields()) {
            if (auto* kind = dynamic_cast<Kind*>(field.get()))
                fields.push_back(kind);
        }
        return fields;
    }
    std::vector<TRWCheckBox*> CheckBoxes() const;
    std::vector<TRWEditBox*> EditBoxes() const;
    std::vector<TRWComboBox*> ComboBoxes() const;
    std::vector<TRWBrowseBox*> BrowseBoxes() const;
    std::vector<TRWColorBox*> ColorBoxes() const;

private:
    class FrameWatcher;
    class FirstShow;

    // Lays the controls of every item out on the page, once. The controls are a view of the
    // models made on demand, so the const accessors may make them.
    void MakeControls() const;

    // Fields are laid out in pixels held in int: a width beyond this many columns, or a cursor
    // beyond this many pixels, only ever lands far outside the frame.
    static constexpr int kMaxWidth = 1000;
    static constexpr int kFarOutside = 1000000;
    static int ClampWidth(int width);

    void FitRow(int h);
    void Place(const FieldSpec& item, FieldModel* field);
    void AddLabelBox(const QString& text);
    void AddSpaces(int count);
    void AddField(FieldModel& model);
    // Puts the controls made since the last call into the tab order, after those made before
    // them; the page's first control follows the tab strip.
    void JoinTabOrder();

    GroupHost& m_host;
    GroupModel& m_model;
    // Owned by the group; the tab widget is its parent, so it may go first when the window does.
    QPointer<QWidget> m_tabSheet;
    QPointer<PageTabs> m_tabs;
    QGroupBox* m_frame = nullptr; // owned by the tab sheet
    std::unique_ptr<FrameWatcher> m_frameWatcher;
    std::unique_ptr<FirstShow> m_firstShow;
    bool m_built = false;
    qsizetype m_chained = 0;            // the frame's children already in the tab order
    QPointer<QWidget> m_lastInTabOrder; // the last control of the page in the tab order
    int m_nextLeft = 8;
    int m_nextTop = 16;
    std::vector<std::unique_ptr<TRWLabelBox>> m_labelBoxes;
    std::vector<std::unique_ptr<TRWField>> m_fields;
};

} // namespace rw

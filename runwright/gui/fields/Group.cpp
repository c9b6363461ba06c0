#include "runwright/gui/fields/Group.h"

#include "common/KeyValue.h"
#include "runwright/gui/fields/BrowseBox.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/ColorBox.h"
#include "runwright/gui/fields/ComboBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/FieldFrame.h"
#include "runwright/gui/fields/GroupHost.h"
#include "runwright/gui/fields/LabelBox.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace rw {

// Empties the details box when the mouse moves over the frame itself, not over a field control.
class TRWGroup::FrameWatcher final : public QObject {
public:
    FrameWatcher(GroupHost& host, QGroupBox* frame)
        : m_host(host)
        , m_frame(frame) {
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_frame && event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!m_frame->childAt(move->position().toPoint()))
                m_host.showDetails(QString());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GroupHost& m_host;
    QGroupBox* m_frame;
};

// Makes the group's controls as its page first shows.
class TRWGroup::FirstShow final : public QObject {
public:
    FirstShow(const TRWGroup& group, QWidget* page)
        : m_group(group) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_group.HasControls()) {
            m_group.MakeControls();
            // Children made after their parent showed stay hidden until they are shown.
            const auto controls =
                m_group.Frame()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* control : controls) {
                if (!control->testAttribute(Qt::WA_WState_ExplicitShowHide))
                    control->show();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const TRWGroup& m_group;
};

namespace {

// The controls of each kind of field, in one table: a new kind adds its row.
struct FieldControls {
    FieldKind kind;
    std::unique_ptr<TRWField> (*make)(GroupHost& host, FieldModel& model, QWidget* parent, int left,
                                      int top, int width);
};

template <typename Kind>
std::unique_ptr<TRWField> makeControls(GroupHost& host, FieldModel& model, QWidget* parent,
                                       int left, int top, int width) {
    return std::make_unique<Kind>(host, model, parent, left, top, width);
}

constexpr FieldControls fieldControls[] = {
    {FieldKind::CheckBox, &makeControls<TRWCheckBox>},
    {FieldKind::EditBox, &makeControls<TRWEditBox>},
    {FieldKind::ComboBox, &makeControls<TRWComboBox>},
    {FieldKind::BrowseBox, &makeControls<TRWBrowseBox>},
    {FieldKind::ColorBox, &makeControls<TRWColorBox>},
};

} // namespace

TRWGroup::TRWGroup(GroupHost& host, GroupModel& model, PageTabs* tabs, QMenu* tabMenu)
    : m_host(host)
    , m_model(model)
    , m_tabs(tabs) {
    auto* page = new QWidget; // owned by tabs once added
    m_tabSheet = page;
    tabs->addTab(page, model.Name);
    // Every page has the size of the first. Asking the style again would lay the whole tab bar
    // out once per page, which makes loading many groups take time that grows with their square.
    const QSize client = tabs->count() > 1 ? tabs->widget(0)->size() : tabs->pageSize();
    page->resize(client);
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    if (tabMenu) {
        QPointer<QMenu> menu = tabMenu;
        QObject::connect(page, &QWidget::customContextMenuRequested, page,
                         [menu, page](const QPoint& pos) {
                             if (menu)
                                 menu->popup(page->mapToGlobal(pos));
                         });
    }

    m_frame = new FieldFrame(model.Caption, page); // owned by the page
    m_frame->setGeometry(8, 8, client.width() - 16, client.height() - 16);
    m_frameWatcher = std::make_unique<FrameWatcher>(host, m_frame);
    m_firstShow = std::make_unique<FirstShow>(*this, page);
}

void TRWGroup::MakeControls() const {
    if (m_built)
        return;
    // Every group is made non-const; only its controls are made late.
    auto& self = const_cast<TRWGroup&>(*this);
    self.m_built = true;
    const std::vector<FieldSpec>& items = m_model.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        self.Place(items[i], m_model.ItemField(i));
    self.JoinTabOrder();
}

// Controls made late would join the end of the window's tab order, after the stage list and the
// details box; Tab goes from the tabs into the showing page instead, then on to what follows the
// pages. Only the showing page's controls take the focus, so every page may follow the strip.
void TRWGroup::JoinTabOrder() {
    if (!m_tabs)
        return;
    const QObjectList& children = m_frame->children();
    for (; m_chained < children.size(); ++m_chained) {
        auto* control = qobject_cast<QWidget*>(children[m_chained]);
        if (!control || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget::setTabOrder(m_lastInTabOrder ? m_lastInTabOrder.data() : m_tabs->strip(), control);
        m_lastInTabOrder = control;
    }
}

int TRWGroup::NextLeft() const {
    MakeControls();
    return m_nextLeft;
}

int TRWGroup::NextTop() const {
    MakeControls();
    return m_nextTop;
}

const std::vector<std::unique_ptr<TRWLabelBox>>& TRWGroup::LabelBoxes() const {
    MakeControls();
    return m_labelBoxes;
}

const std::vector<std::unique_ptr<TRWField>>& TRWGroup::Fields() const {
    MakeControls();
    return m_fields;
}

TRWField* TRWGroup::Add(const FieldSpec& spec) {
    MakeControls();
    FieldModel* field = m_model.AddItem(spec);
    Place(spec, field);
    JoinTabOrder();
    return field ? m_fields.back().get() : nullptr;
}

void TRWGroup::Place(const FieldSpec& item, FieldModel* field) {
    if (field)
        AddField(*field);
    else if (item.Kind == FieldKind::Spaces)
        AddSpaces(item.Count);
    else
        AddLabelBox(item.Name);
}

TRWGroup::~TRWGroup() {
    // The fields first, so that no handler of theirs runs while their controls go.
    m_labelBoxes.clear();
    m_fields.clear();
    m_frameWatcher.reset();
    m_firstShow.reset();
    // Deleting the page removes it from the tab widget, with every control on it.
    delete m_tabSheet.data();
}

QWidget* TRWGroup::TabSheet() const {
    return m_tabSheet.data();
}

QGroupBox* TRWGroup::Frame() const {
    return m_frame;
}

void TRWGroup::FitRow(int h) {
    if (m_nextTop + h > m_frame->height()) {
        m_nextLeft = std::min(m_nextLeft + 180, kFarOutside + 180);
        m_nextTop = 16;
    }
}

int TRWGroup::ClampWidth(int width) {
    return std::clamp(width, 1, kMaxWidth);
}

void TRWGroup::AddLabelBox(const QString& text) {
    FitRow(21);
    m_labelBoxes.push_back(std::make_unique<TRWLabelBox>(m_frame, m_nextLeft, m_nextTop, text));
    m_nextTop += 25;
}

void TRWGroup::AddField(FieldModel& model) {
    for (const FieldControls& controls : fieldControls) {
        if (controls.kind != model.Kind())
            continue;
        FitRow(21);
        m_fields.push_back(controls.make(m_host, model, m_frame, m_nextLeft, m_nextTop,
                                         ClampWidth(model.Spec().Width)));
        m_nextTop += 25;
        return;
    }
}

void TRWGroup::AddSpaces(int count) {
    // Past the bound every later field is far outside the frame anyway; stopping there keeps a
    // huge count from looping for seconds and the cursor from overflowing.
    for (int i = 0; i < count && m_nextLeft <= kFarOutside; ++i) {
        FitRow(21);
        m_nextTop += 25;
    }
}

TRWField* TRWGroup::FieldFor(const FieldModel* model) const {
    for (const auto& field : Fields()) {
        if (&field->Model() == model)
            return field.get();
    }
    return nullptr;
}

std::vector<TRWCheckBox*> TRWGroup::CheckBoxes() const {
    return FieldsOf<TRWCheckBox>();
}

std::vector<TRWEditBox*> TRWGroup::EditBoxes() const {
    return FieldsOf<TRWEditBox>();
}

std::vector<TRWComboBox*> TRWGroup::ComboBoxes() const {
    return FieldsOf<TRWComboBox>();
}

std::vector<TRWBrowseBox*> TRWGroup::BrowseBoxes() const {
    return FieldsOf<TRWBrowseBox>();
}

std::vector<TRWColorBox*> TRWGroup::ColorBoxes() const {
    return FieldsOf<TRWColorBox>();
}

} // namespace rw

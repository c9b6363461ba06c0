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

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <algorithm>

namespace rw {

namespace {

// The style option a tab widget lays its pages out with. It is built by a protected member, so
// it is reached through a derived class's member pointer.
struct TabWidgetAccess : QTabWidget {
    static void initFrame(const QTabWidget& tabs, QStyleOptionTabWidgetFrame& option) {
        (tabs.*(&TabWidgetAccess::initStyleOption))(&option);
    }
};

// The size a page of tabs has once laid out. A hidden tab widget (the window is built before it
// is shown) places its pages only when it is shown, so the size comes from the style, exactly as
// the tab widget computes it.
QSize pageSize(const QTabWidget& tabs) {
    QStyleOptionTabWidgetFrame option;
    TabWidgetAccess::initFrame(tabs, option);
    return tabs.style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, &tabs).size();
}

} // namespace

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

TRWGroup::TRWGroup(GroupHost& host, QTabWidget* tabs, QMenu* tabMenu, const QString& name,
                   const QString& caption, const QString& exeFilter, bool requireExe)
    : RequireExe(requireExe)
    , ExeFilter(exeFilter)
    , Name(name)
    , m_host(host) {
    auto* page = new QWidget; // owned by tabs once added
    m_tabSheet = page;
    tabs->addTab(page, name);
    // Every page has the size of the first. Asking the style again would lay the whole tab bar
    // out once per page, which makes loading many groups take time that grows with their square.
    const QSize client = tabs->count() > 1 ? tabs->widget(0)->size() : pageSize(*tabs);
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

    m_frame = new FieldFrame(caption, page); // owned by the page
    m_frame->setGeometry(8, 8, client.width() - 16, client.height() - 16);
    m_frameWatcher = std::make_unique<FrameWatcher>(host, m_frame);
}

TRWGroup::~TRWGroup() {
    // The fields first, so that no handler of theirs runs while their controls go.
    m_labelBoxes.clear();
    m_checkBoxes.clear();
    m_editBoxes.clear();
    m_comboBoxes.clear();
    m_browseBoxes.clear();
    m_colorBoxes.clear();
    m_frameWatcher.reset();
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

template <typename Field, typename... Args>
void TRWGroup::Place(std::vector<std::unique_ptr<Field>>& list, int width, const Args&... args) {
    FitRow(21);
    list.push_back(std::make_unique<Field>(m_host, m_frame, m_nextLeft, m_nextTop,
                                           ClampWidth(width), args...));
    m_nextTop += 25;
}

void TRWGroup::AddSpaces(int count) {
    // Past the bound every later field is far outside the frame anyway; stopping there keeps a
    // huge count from looping for seconds and the cursor from overflowing.
    for (int i = 0; i < count && m_nextLeft <= kFarOutside; ++i) {
        FitRow(21);
        m_nextTop += 25;
    }
}

void TRWGroup::AddCheckBox(const QString& name, const QString& param, const QString& groups,
                           const QString& hint, bool bold, int width, bool batchCommand) {
    Place(m_checkBoxes, width, name, param, groups, hint, bold, batchCommand);
}

void TRWGroup::AddEditBox(const QString& name, const QString& param, const QString& groups,
                          const QString& hint, bool bold, int width, const TValue& value) {
    Place(m_editBoxes, width, name, param, groups, hint, bold, value);
}

void TRWGroup::AddComboBox(const QString& name, const QString& param, const QString& groups,
                           const QString& hint, const QString& defaultText, bool bold, int width) {
    Place(m_comboBoxes, width, name, param, groups, hint, defaultText, bold);
}

void TRWGroup::AddComboOption(const QString& caption, const QString& value) {
    if (!m_comboBoxes.empty())
        m_comboBoxes.back()->AddOption(caption, value);
}

void TRWGroup::AddBrowseBox(const QString& name, const QString& param, const QString& groups,
                            const QString& hint, const QString& filter, bool bold, int width,
                            const QString& type) {
    Place(m_browseBoxes, width, name, param, groups, hint, filter, bold, type);
}

void TRWGroup::AddColorBox(const QString& name, const QString& param, const QString& groups,
                           const QString& hint, bool bold, int width, int color) {
    Place(m_colorBoxes, width, name, param, groups, hint, bold, color);
}

std::vector<TRWField*> TRWGroup::Fields() const {
    std::vector<TRWField*> fields;
    const auto append = [&fields](const auto& list) {
        for (const auto& field : list)
            fields.push_back(field.get());
    };
    append(m_checkBoxes);
    append(m_editBoxes);
    append(m_comboBoxes);
    append(m_browseBoxes);
    append(m_colorBoxes);
    return fields;
}

QString TRWGroup::GetParams() const {
    QString params;
    for (const TRWField* field : Fields()) {
        if (!field->Checked())
            continue;
        const QString fragment = field->GetParam();
        if (params.isEmpty())
            params = fragment;
        else
            params +=
                (field->IsBatchCommand() ? QStringLiteral("\r\n") : QStringLiteral(" ")) + fragment;
    }
    return params;
}

QString TRWGroup::GetParamsFor(const QString& name) const {
    const QString lowered = name.toLower();
    QString params;
    for (const TRWField* field : Fields()) {
        if (!field->Checked())
            continue;
        const QString fragment = field->GetParamFor(lowered);
        if (params.isEmpty())
            params = fragment;
        else
            params += u' ' + fragment;
    }
    return params;
}

QString TRWGroup::GetPresetText() const {
    QStringList lines{QStringLiteral("[Class = ") + Name + u']'};
    if (RequireExe)
        lines.append(QStringLiteral("Run = ") + boolText(Run));
    for (const TRWField* field : Fields())
        lines.append(field->GetPresetEntry());
    return lines.join(QStringLiteral("\r\n"));
}

void TRWGroup::LoadPresetField(const QString& entryLine, bool ticked, const QString& value) {
    for (TRWField* field : Fields()) {
        if (field->Loaded())
            continue;
        if (entryLine != QStringLiteral("[Field = ") + field->Check()->text() + u']')
            continue;
        field->SetChecked(ticked);
        field->LoadPresetValue(value);
        field->SetLoaded(true);
        return;
    }
}

void TRWGroup::BeginPresetLoad() {
    for (TRWField* field : Fields())
        field->SetLoaded(false);
}

void TRWGroup::EndPresetLoad() {
    for (TRWField* field : Fields())
        field->SetLoaded(true);
}

void TRWGroup::Reset() {
    Run = false;
    for (TRWField* field : Fields())
        field->Reset();
}

void TRWGroup::ClearEmptyFields() {
    const auto clear = [this](const auto& list) {
        for (const auto& field : list) {
            if (field->Checked() && field->ValueText().isEmpty()) {
                field->Reset();
                m_host.setModified();
            }
        }
    };
    clear(m_editBoxes);
    clear(m_comboBoxes);
    clear(m_browseBoxes);
}

} // namespace rw

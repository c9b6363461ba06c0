#include "runwright/gui/batch/StageList.h"

#include "runwright/core/fields/GroupModel.h"
#include "runwright/core/specification/Workspace.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <functional>

namespace rw {

namespace {

// A click below the last row hits no item, yet it is a click in the list all the same.
class EmptyAreaClicks final : public QObject {
public:
    EmptyAreaClicks(QListWidget* list, std::function<void()> click)
        : QObject(list)
        , m_list(list)
        , m_click(std::move(click)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !m_list->itemAt(mouse->position().toPoint()))
                m_click();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* m_list;
    std::function<void()> m_click;
};

} // namespace

StageList::StageList(Workspace& ws, QListWidget* list)
    : m_ws(ws)
    , m_list(list) {
    // A click anywhere on a row counts, also one that changes no tick; a tick changed by the
    // keyboard arrives as a change of the row. Rows the program sets to match Run are no click.
    QObject::connect(list, &QListWidget::itemClicked, list, [this](QListWidgetItem*) { click(); });
    list->viewport()->installEventFilter(new EmptyAreaClicks(list, [this] { click(); }));
    QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem* row) {
        const GroupModel* group = groupOf(row);
        if (group && group->Run != (row->checkState() == Qt::Checked))
            click();
    });
}

void StageList::addRow(const QString& name, int groupIndex) {
    auto* row = new QListWidgetItem(name, m_list); // owned by the list
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
    row->setData(Qt::UserRole, groupIndex);
}

void StageList::clear() {
    m_list->clear();
}

GroupModel* StageList::groupOf(const QListWidgetItem* row) const {
    bool isIndex = false;
    const int index = row ? row->data(Qt::UserRole).toInt(&isIndex) : -1;
    return isIndex ? m_ws.Group(index) : nullptr;
}

void StageList::click() {
    // Each row stands for its own group: two stages may share a name.
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* row = m_list->item(i);
        if (GroupModel* group = groupOf(row))
            group->Run = row->checkState() == Qt::Checked;
    }
    m_ws.Modified = true;
}

void StageList::untickAll() {
    bool anyTicked = false;
    {
        const QSignalBlocker blocker(m_list); // no click of the user's
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem* row = m_list->item(i);
            if (row->checkState() == Qt::Checked) {
                row->setCheckState(Qt::Unchecked);
                anyTicked = true;
            }
        }
    }
    m_list->viewport()->update();
    UntickStages(m_ws);
    if (anyTicked)
        m_ws.Modified = true;
}

void StageList::tickFromGroups() {
    {
        const QSignalBlocker blocker(m_list);
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem* row = m_list->item(i);
            if (const GroupModel* group = groupOf(row))
                row->setCheckState(group->Run ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_list->viewport()->update();
}

} // namespace rw

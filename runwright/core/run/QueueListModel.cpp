#include "runwright/core/run/QueueListModel.h"

#include "runwright/core/run/RunQueue.h"

#include <QFileInfo>

namespace rw::run {

QueueListModel::QueueListModel(const RunQueue& runQueue, QObject* parent)
    : QAbstractListModel(parent)
    , queue(runQueue)
    , rows(runQueue.count()) {
    // The queue tells of added inputs once they are in; the model's own count follows inside
    // the insertion, as a view expects. Removals are told before and after.
    connect(&queue, &RunQueue::inputsAdded, this, [this](int first, int last) {
        beginInsertRows({}, first, last);
        rows += last - first + 1;
        endInsertRows();
    });
    connect(&queue, &RunQueue::inputsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&queue, &RunQueue::inputsRemoved, this, [this](int first, int last) {
        rows -= last - first + 1;
        endRemoveRows();
    });
    connect(&queue, &RunQueue::inputChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    });
}

int QueueListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows || index.row() >= queue.count())
        return {};
    const QueuedInput& input = queue.input(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // A missing input's text names its path already.
        if (input.state == InputState::NotFound)
            return QFileInfo(input.path).fileName() + QStringLiteral(" — not found");
        return QFileInfo(input.path).fileName() + QStringLiteral(" — ") + InputStateText(input);
    case Qt::ToolTipRole:
    case PathRole:
        return input.path;
    case StateRole:
        return static_cast<int>(input.state);
    case ProblemRole:
        return input.state == InputState::Failed || input.state == InputState::NotFound;
    default:
        return {};
    }
}

} // namespace rw::run

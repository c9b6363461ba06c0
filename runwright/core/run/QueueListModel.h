#pragma once

#include <QAbstractListModel>

namespace rw::run {

class RunQueue;

// A queue's inputs as a list for a view: one row per input, its file name and state as the
// text ("a.png — done in 1.2 s"), the whole path as the tooltip. Inputs added together arrive as
// one insertion, however many there are, so that ten thousand dropped files cost the view one
// layout; a state change updates its row alone.
class QueueListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole, // the input's path
        StateRole,               // its InputState, as an int
        ProblemRole,             // true when it failed or was not found
    };

    explicit QueueListModel(const RunQueue& queue, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const RunQueue& queue;
    int rows = 0; // the rows the view has been told of
};

} // namespace rw::run

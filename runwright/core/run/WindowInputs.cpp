/*
 * Keeps the window's inputs split between the input-file box and a run queue, and keeps a bounded
 * tail of what each queued input printed. AddWindowInputs and RemoveWindowInputs hand a queue that
 * would hold just one input back to the box as a single path, and empty the queue. QueueOutputs
 * follows the queue's signals: output is appended to a tail keyed by input path, a run's end gives
 * that tail a place in endOrder, and keepWithinTotal empties the earliest-ended tails while the
 * kept bytes exceed the total. A new run or a removal drops the tail through forget, which keeps
 * kept in step.
 */
#include "runwright/core/run/WindowInputs.h"

#include "runwright/core/run/RunQueue.h"

#include <algorithm>

namespace rw::run {

AddedInputs AddWindowInputs(RunQueue& queue, const QString& inputFile, const QStringList& paths) {
    AddedInputs result;
    const bool wasEmpty = queue.count() == 0;
    QStringList all;
    if (wasEmpty && !inputFile.isEmpty())
        all.append(inputFile);
    all.append(paths);
    result.added = queue.add(all);
    // An empty queue left with one input returns it to the box: for example the box's file plus
    // the same path dropped, which the queue keeps once, gives single, added 0 and an empty queue.
    if (wasEmpty && queue.count() == 1) {
        result.single = queue.input(0).path;
        result.added = 0;
        queue.clear();
    }
    return result;
}

QString RemoveWindowInputs(RunQueue& queue, QList<int> rows) {
    if (queue.isRunning())
        return {};
    // From the last row back, so that each row still names its input.
    std::ranges::sort(rows, std::greater<>());
    // After the descending sort, equal rows sit together, so unique leaves each row once and no
    // input is removed twice.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        queue.remove(row);
    if (queue.count() != 1)
        return {};
    const QString single = queue.input(0).path;
    queue.clear();
    return single;
}

QString QueueProgressText(const QueueProgress& progress) {
    QString text = QString::number(progress.ended()) + u'/' + QString::number(progress.total) +
                   QStringLiteral(" ended");
    if (progress.failed > 0)
        text += QStringLiteral(", ") + QString::number(progress.failed) + QStringLiteral(" failed");
    if (progress.stopped > 0)
        text +=
            QStringLiteral(", ") + QString::number(progress.stopped) + QStringLiteral(" stopped");
    text += QStringLiteral(", ") + DurationText(progress.elapsed) + QStringLiteral(" so far");
    if (progress.estimateLeft >= 0)
        text += QStringLiteral(", about ") + DurationText(progress.estimateLeft) +
                QStringLiteral(" left");
    return text;
}

QueueOutputs::QueueOutputs(const RunQueue& runQueue, QObject* parent)
    : QueueOutputs(runQueue, Limits(), parent) {
}

QueueOutputs::QueueOutputs(const RunQueue& runQueue, Limits outputLimits, QObject* parent)
    : QObject(parent)
    , queue(runQueue)
    , limits(outputLimits) {
    connect(&queue, &RunQueue::output, this, &QueueOutputs::append);
    connect(&queue, &RunQueue::inputChanged, this, &QueueOutputs::inputChanged);
    // Tails are dropped before the queue lets the inputs go, while queue.input(k) still gives
    // their paths.
    connect(&queue, &RunQueue::inputsAboutToBeRemoved, this, [this](int first, int last) {
        for (int k = first; k <= last; ++k)
            forget(queue.input(k).path);
    });
}

QByteArray QueueOutputs::of(int index) const {
    if (index < 0 || index >= queue.count())
        return {};
    return tails.value(queue.input(index).path).bytes;
}

bool QueueOutputs::isCut(int index) const {
    if (index < 0 || index >= queue.count())
        return false;
    return tails.value(queue.input(index).path).cut;
}

QString QueueOutputs::CutNote() {
    return QStringLiteral("[The start of this output is no longer kept; View Log shows the "
                          "input's whole log.]\n");
}

void QueueOutputs::append(int index, const QByteArray& bytes) {
    // kept loses the tail's old size and gains its new one, so it stays the sum of all tails; with
    // perInput 64 KiB, a 60 KiB tail getting 10 KiB keeps its last 64 KiB and is marked cut.
    Tail& tail = tails[queue.input(index).path];
    kept -= tail.bytes.size();
    tail.bytes.append(bytes);
    if (tail.bytes.size() > limits.perInput) {
        tail.bytes.remove(0, tail.bytes.size() - limits.perInput);
        tail.cut = true;
    }
    kept += tail.bytes.size();
    keepWithinTotal();
}

void QueueOutputs::inputChanged(int index) {
    const QueuedInput& input = queue.input(index);
    const auto found = tails.find(input.path);
    switch (input.state) {
    case InputState::Running:
    case InputState::Waiting:
        // A new run (or a rerun about to come) starts its output afresh.
        forget(input.path);
        break;
    default:
        // Only the first end after a run takes a place; ended stays nonzero until the tail is
        // dropped or the input runs again, so a repeated change does not list it twice.
        if (found != tails.end() && found->ended == 0) {
            found->ended = ++endCount;
            endOrder.emplace_back(input.path, found->ended);
        }
        keepWithinTotal();
        break;
    }
}

void QueueOutputs::forget(const QString& path) {
    const auto found = tails.find(path);
    if (found == tails.end())
        return;
    kept -= found->bytes.size();
    tails.erase(found);
}

void QueueOutputs::keepWithinTotal() {
    while (kept > limits.total && !endOrder.empty()) {
        const auto [path, place] = endOrder.front();
        endOrder.pop_front();
        const auto found = tails.find(path);
        // A tail forgotten since, or ended again under a newer place, makes this entry stale; it
        // is skipped without touching kept.
        if (found == tails.end() || found->ended != place)
            continue;
        kept -= found->bytes.size();
        found->bytes = QByteArray();
        found->cut = true;
        found->ended = 0; // nothing left to drop
    }
}

} // namespace rw::run

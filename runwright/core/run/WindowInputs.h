#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <utility>

namespace rw::run {

class RunQueue;

// The window's inputs are the input-file box's file and the queue's files together. While there
// is one input it is the box's file alone, and Run does exactly what it did before there were
// queues; the queue holds the inputs once there are more than one.

// What adding inputs to the window did.
struct AddedInputs {
    int added = 0; // inputs the queue gained
    // The inputs are this one file: the box is to take it, and the queue stays empty.
    QString single;
};

// Adds paths (chosen or dropped, folders already expanded) to the window's inputs. The first add
// to an empty queue brings the box's file (when there is one) in first, so that it stays one of
// the inputs; a file already there is kept once.
AddedInputs AddWindowInputs(RunQueue& queue, const QString& inputFile, const QStringList& paths);

// Removes the inputs at rows from a queue that does not run. When a single input is left, the
// queue empties and that input is returned, for the box to take; otherwise empty.
QString RemoveWindowInputs(RunQueue& queue, QList<int> rows);

struct QueueProgress;

// A running queue's progress in words: "3/50 ended, 1 failed, 12.4 s so far, about 2 min 10 s
// left" (the estimate once an input has ended).
QString QueueProgressText(const QueueProgress& progress);

// The last of what each input of a queue printed (its script, its tools and the growth of its
// log), so that a view can show an input's output from the start of its run when the user turns
// to it, also after it ended. Each input keeps at most its own share; past the total, the
// outputs of the inputs that ended first go, and those inputs say so.
class QueueOutputs : public QObject {
public:
    struct Limits {
        qsizetype perInput = 64 * 1024;
        qsizetype total = 16 * 1024 * 1024;
    };

    explicit QueueOutputs(const RunQueue& queue, QObject* parent = nullptr);
    QueueOutputs(const RunQueue& queue, Limits limits, QObject* parent = nullptr);

    // What the input at index printed in its last run, or its end when it printed more.
    QByteArray of(int index) const;
    // True when output of that run is no longer kept: its start, or all of it.
    bool isCut(int index) const;
    qsizetype keptBytes() const { return kept; }
    // The line shown before an output whose start is no longer kept.
    static QString CutNote();

private:
    struct Tail {
        QByteArray bytes;
        bool cut = false;
        qint64 ended = 0; // the input's place in endOrder, from 1; 0 while it runs or once dropped
    };

    void append(int index, const QByteArray& bytes);
    void inputChanged(int index);
    void forget(const QString& path);
    void keepWithinTotal();

    const RunQueue& queue;
    Limits limits;
    QHash<QString, Tail> tails; // by input path, which the queue keeps once
    // Ended inputs with output, the first to end first, each with its place; an entry whose
    // input has since run again or gone no longer matches its place, and is passed over.
    std::deque<std::pair<QString, qint64>> endOrder;
    qint64 endCount = 0;
    qsizetype kept = 0;
};

} // namespace rw::run

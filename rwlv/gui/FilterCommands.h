#pragma once

#include "rwlv/core/LineFilter.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

class QModelIndex;
class QTimer;

namespace rwlv {

struct TViewer;
class TFilterModel;

// View > Filter: the pane under the text that lists the lines matching its search text, each
// with its number, and moves the text to the line picked. The core's filter finds the lines a
// piece at a time on the event loop, so a big log stays responsive (Esc stops it), and goes on
// with what a growing log adds. The pane only reads the text; it never changes it.
class TFilterCommands final : public QObject {
    Q_OBJECT

public:
    explicit TFilterCommands(TViewer& viewer);
    ~TFilterCommands() override;

    // View > Filter shows or hides the pane; shown, the focus goes to its search text.
    void paneSwitched();
    // The search text or an option changed: filter afresh.
    void restart();
    // Esc while the filter runs.
    void stop();
    // A line in the list was clicked or chosen with Enter.
    void lineChosen(const QModelIndex& index);
    bool running() const;

private:
    void step();
    void textModified(int position, int type);
    void showCount();

    TViewer& m_viewer;
    std::unique_ptr<TLineFilter> m_filter;
    TFilterModel* m_model = nullptr;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_listed; // since the list last took the lines found
    QString m_problem;
    bool m_stopped = false;
};

} // namespace rwlv

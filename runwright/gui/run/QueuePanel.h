#pragma once

#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QSplitter;

namespace rw {

class RunPanel;

// The window's queue of inputs: the list of inputs with each one's state, a progress bar and
// its words (the summary once the queue has ended), the buttons over the list, and beside it a
// run panel that shows the selected input's run. It only shows; the queue's controller wires it.
class QueuePanel : public QWidget {
    Q_OBJECT

public:
    explicit QueuePanel(QWidget* parent = nullptr);

    // The list shows model, whose ProblemRole marks the rows shown in red.
    void setModel(QAbstractItemModel* model);
    // The progress and its words; failed shows the words in red.
    void showProgress(int ended, int total, const QString& text, bool failed);

    QListView* inputList = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* progressLabel = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* rerunButton = nullptr;
    QPushButton* logButton = nullptr;
    RunPanel* runPanel = nullptr;

private:
    QSplitter* splitter = nullptr;
};

} // namespace rw

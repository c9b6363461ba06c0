#include "runwright/gui/run/QueuePanel.h"

#include "runwright/core/run/QueueListModel.h"
#include "runwright/gui/run/RunPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace rw {

namespace {

const QColor failedColour(0xC0, 0x00, 0x00);

// Shows the inputs that failed or were not found in red.
class ProblemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(run::QueueListModel::ProblemRole).toBool())
            option->palette.setColor(QPalette::Text, failedColour);
    }
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
    auto* made = new QPushButton(caption, parent); // owned by parent
    made->setObjectName(QString::fromLatin1(name));
    made->setToolTip(hint);
    return made;
}

} // namespace

QueuePanel::QueuePanel(QWidget* parent)
    : QWidget(parent) {
    splitter = new QSplitter(Qt::Horizontal, this);
    auto* side = new QWidget(splitter); // owned by the splitter

    inputList = new QListView(side);
    inputList->setObjectName(QStringLiteral("queueList"));
    // Every row is one line of the same height: ten thousand rows cost the view no measuring.
    inputList->setUniformItemSizes(true);
    inputList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    inputList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    inputList->setItemDelegate(new ProblemDelegate(inputList));
    inputList->setToolTip(QString());

    progressBar = new QProgressBar(side);
    progressBar->setObjectName(QStringLiteral("queueProgress"));
    progressBar->setFormat(QStringLiteral("%v/%m"));
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    progressLabel = new QLabel(side);
    progressLabel->setObjectName(QStringLiteral("queueStatus"));
    progressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    addButton = button(side, "queueAdd", QStringLiteral("Add Files..."),
                       QStringLiteral("Add inputs to the queue"));
    removeButton = button(side, "queueRemove", QStringLiteral("Remove"),
                          QStringLiteral("Remove the selected inputs from the queue"));
    clearButton =
        button(side, "queueClear", QStringLiteral("Clear"), QStringLiteral("Empty the queue"));
    rerunButton = button(side, "queueRerun", QStringLiteral("Rerun Failed"),
                         QStringLiteral("Run again the inputs that failed or were stopped"));
    logButton = button(side, "queueLog", QStringLiteral("View Log"),
                       QStringLiteral("Open the selected input's log in RWLV"));

    // Two rows, so that the list may stay narrow: the list's commands, then the runs'.
    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    buttons->addWidget(addButton, 0, 0);
    buttons->addWidget(removeButton, 0, 1);
    buttons->addWidget(clearButton, 0, 2);
    buttons->addWidget(rerunButton, 1, 0);
    buttons->addWidget(logButton, 1, 1);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(inputList, 1);
    column->addWidget(progressBar);
    column->addWidget(progressLabel);
    column->addLayout(buttons);

    runPanel = new RunPanel(splitter); // owned by the splitter
    runPanel->setObjectName(QStringLiteral("queueRunPanel"));
    // The queue's panel shows its inputs' runs; the details box comes back with the queue's end.
    runPanel->closeButton->hide();
    // A long result must not push the list aside: the words are cut, and the tip shows them whole.
    runPanel->statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    splitter->addWidget(side);
    splitter->addWidget(runPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    // The list as wide as its longest usual rows, the rest for the selected input's run.
    splitter->setSizes({320, 370});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void QueuePanel::setModel(QAbstractItemModel* model) {
    inputList->setModel(model);
}

void QueuePanel::showProgress(int ended, int total, const QString& text, bool failed) {
    progressBar->setRange(0, qMax(total, 1));
    progressBar->setValue(qMin(ended, qMax(total, 1)));
    progressLabel->setText(text);
    progressLabel->setStyleSheet(failed ? QStringLiteral("color: #c00000;") : QString());
}

} // namespace rw

#include "runwright/gui/run/RunPanel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rw {

namespace {

const QColor failedColour(0xC0, 0x00, 0x00);
constexpr int outputLines = 20000; // the oldest lines go beyond this

} // namespace

RunPanel::RunPanel(QWidget* parent)
    : QWidget(parent)
    , decoder(QStringConverter::System) {
    outputView = new QPlainTextEdit(this);
    outputView->setObjectName(QStringLiteral("runOutput"));
    outputView->setReadOnly(true);
    outputView->setLineWrapMode(QPlainTextEdit::NoWrap);
    outputView->setMaximumBlockCount(outputLines);

    stageList = new QListWidget(this);
    stageList->setObjectName(QStringLiteral("runStages"));
    stageList->setSelectionMode(QAbstractItemView::NoSelection);
    stageList->setFocusPolicy(Qt::NoFocus);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("runStatus"));
    stopButton = new QPushButton(QStringLiteral("S&top"), this);
    stopButton->setObjectName(QStringLiteral("runStop"));
    stopButton->setEnabled(false);
    closeButton = new QPushButton(QStringLiteral("&Details"), this);
    closeButton->setObjectName(QStringLiteral("runClose"));
    closeButton->setToolTip(QStringLiteral("Show the details box again"));

    auto* views = new QHBoxLayout;
    views->setContentsMargins(0, 0, 0, 0);
    views->addWidget(outputView, 3);
    views->addWidget(stageList, 1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(statusLabel, 1);
    bar->addWidget(stopButton);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(views, 1);
    layout->addLayout(bar);

    clockTimer.setInterval(100);
    connect(&clockTimer, &QTimer::timeout, this, &RunPanel::showTime);
    connect(stopButton, &QPushButton::clicked, this, &RunPanel::stop);
    connect(closeButton, &QPushButton::clicked, this, &RunPanel::closeRequested);
    connect(&scriptRun, &run::ScriptRun::output, this, &RunPanel::appendOutput);
    connect(&scriptRun, &run::ScriptRun::stageChanged, this, &RunPanel::showStage);
    connect(&scriptRun, &run::ScriptRun::finished, this, &RunPanel::showEnd);
}

bool RunPanel::start(const run::RunPlan& plan) {
    outputView->clear();
    decoder.resetState();
    lastWasCarriageReturn = false;
    stageList->clear();
    stageNames = plan.stageNames;
    for (const QString& name : stageNames)
        stageList->addItem(name + QStringLiteral(": ") +
                           run::StageStateText(run::StageState::Waiting, 0, 0));
    statusLabel->setStyleSheet(QString());
    stopButton->setEnabled(true);
    closeButton->setEnabled(false);
    clockTimer.start();
    emit started();
    const bool ok = scriptRun.start(plan);
    showTime();
    return ok;
}

void RunPanel::showEvent(QShowEvent* event) {
    // Looking the fixed font up takes a good part of the window's start, and the panel shows
    // only with the first run.
    if (!outputFontSet) {
        outputFontSet = true;
        outputView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
    QWidget::showEvent(event);
}

void RunPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && scriptRun.isRunning()) {
        stop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RunPanel::appendOutput(const QByteArray& bytes) {
    QString text = decoder.decode(bytes);
    // Progress lines end in a lone CR: each becomes a line of its own.
    if (lastWasCarriageReturn && text.startsWith(u'\n'))
        text.remove(0, 1);
    lastWasCarriageReturn = text.endsWith(u'\r');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QScrollBar* scroll = outputView->verticalScrollBar();
    const bool atEnd = scroll->value() == scroll->maximum();
    QTextCursor cursor(outputView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    if (atEnd)
        scroll->setValue(scroll->maximum());
}

void RunPanel::showStage(int index) {
    QListWidgetItem* item = stageList->item(index);
    if (!item)
        return;
    const run::StageStatus stage = scriptRun.stages().value(index);
    item->setText(stageNames.value(index) + QStringLiteral(": ") +
                  run::StageStateText(stage.state, stage.exitStatus, stage.milliseconds));
    const bool failed = stage.state == run::StageState::Failed;
    item->setForeground(failed ? QBrush(failedColour) : QBrush());
    if (failed)
        stageList->scrollToItem(item);
}

void RunPanel::showTime() {
    if (scriptRun.isRunning())
        statusLabel->setText(QStringLiteral("Running for ") +
                             run::SecondsText(scriptRun.elapsed()) + QStringLiteral(" s"));
}

void RunPanel::showEnd() {
    clockTimer.stop();
    const QList<run::StageStatus> stages = scriptRun.stages();
    for (int k = 0; k < stageList->count(); ++k)
        showStage(k);
    // The first failed stage is the one to look at.
    for (int k = 0; k < stages.size(); ++k) {
        if (stages[k].state == run::StageState::Failed) {
            stageList->scrollToItem(stageList->item(k));
            break;
        }
    }
    if (scriptRun.outcome() == run::Outcome::Failed && !scriptRun.errorText().isEmpty() &&
        scriptRun.resultText().startsWith(QStringLiteral("Failed to start")))
        outputView->appendPlainText(scriptRun.errorText());
    statusLabel->setText(scriptRun.resultText());
    if (scriptRun.outcome() == run::Outcome::Failed || scriptRun.failedStages() > 0)
        statusLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    stopButton->setEnabled(false);
    closeButton->setEnabled(true);
    emit finished();
}

} // namespace rw

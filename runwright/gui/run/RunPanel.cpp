#include "runwright/gui/run/RunPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace rw {

namespace {

const QColor failedColour(0xC0, 0x00, 0x00);

QStringList stageNamesOf(const QList<run::StageStatus>& stages) {
    QStringList names;
    for (const run::StageStatus& stage : stages)
        names.append(stage.name);
    return names;
}

// How often at most the view takes in new output.
constexpr int outputInterval = 50;

// The 16 terminal colours: black, red, green, yellow, blue, magenta, cyan, white, then their
// bright forms.
const QColor terminalColours[16] = {
    {0x00, 0x00, 0x00}, {0xc0, 0x1c, 0x28}, {0x26, 0xa2, 0x69}, {0xa2, 0x73, 0x4c},
    {0x12, 0x48, 0x8b}, {0xa3, 0x47, 0xba}, {0x2a, 0xa1, 0xb3}, {0xd0, 0xcf, 0xcc},
    {0x5e, 0x5c, 0x64}, {0xf6, 0x61, 0x51}, {0x33, 0xd1, 0x7a}, {0xe9, 0xad, 0x0c},
    {0x2a, 0x7b, 0xde}, {0xc0, 0x61, 0xcb}, {0x33, 0xc7, 0xde}, {0xff, 0xff, 0xff}};

// Whether typing goes into widget: there Esc belongs to the box, not to the run.
bool takesTyping(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

} // namespace

RunPanel::RunPanel(QWidget* parent)
    : QWidget(parent) {
    outputView = new QPlainTextEdit(this);
    outputView->setObjectName(QStringLiteral("runOutput"));
    outputView->setReadOnly(true);
    outputView->setLineWrapMode(QPlainTextEdit::NoWrap);
    outputView->setUndoRedoEnabled(false);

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

    outputTimer.setSingleShot(true);
    outputTimer.setInterval(outputInterval);
    connect(&outputTimer, &QTimer::timeout, this, &RunPanel::showOutput);
    clockTimer.setInterval(100);
    connect(&clockTimer, &QTimer::timeout, this, &RunPanel::showTime);
    connect(stopButton, &QPushButton::clicked, this, &RunPanel::stop);
    connect(closeButton, &QPushButton::clicked, this, &RunPanel::closeRequested);
    // The panel's own run shows only while the panel watches no other.
    connect(&scriptRun, &run::ScriptRun::output, this, [this](const QByteArray& bytes) {
        if (shown == &scriptRun)
            appendOutput(bytes);
    });
    connect(&scriptRun, &run::ScriptRun::stageChanged, this, [this](int index) {
        if (shown == &scriptRun)
            showStage(index);
    });
    connect(&scriptRun, &run::ScriptRun::finished, this, [this] {
        if (shown == &scriptRun)
            showEnd();
    });
}

// Empties the output, the stages and the result, and lists the stages named.
void RunPanel::clearShown(const QStringList& names) {
    outputTimer.stop();
    outputView->clear();
    runOutput.clear();
    shownFirst = shownEnd = 0;
    stageList->clear();
    stageNames = names;
    for (const QString& name : stageNames)
        stageList->addItem(name + QStringLiteral(": ") +
                           run::StageStateText(run::StageState::Waiting, 0, 0));
    statusLabel->clear();
    statusLabel->setStyleSheet(QString());
}

bool RunPanel::start(const run::RunPlan& plan) {
    letGoOfWatched();
    shown = &scriptRun;
    clearShown(plan.stageNames);
    stopButton->setEnabled(true);
    closeButton->setEnabled(false);
    clockTimer.start();
    // Esc stops the run from here; a box the user types in keeps the focus and its Esc.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !takesTyping(focus))
        outputView->setFocus(Qt::OtherFocusReason);
    emit started();
    const bool ok = scriptRun.start(plan);
    showTime();
    return ok;
}

void RunPanel::stop() {
    if (watching)
        emit stopRequested();
    else
        scriptRun.stop();
}

void RunPanel::letGoOfWatched() {
    for (const QMetaObject::Connection& connection : std::as_const(watchedConnections))
        disconnect(connection);
    watchedConnections.clear();
    watching = false;
}

void RunPanel::watch(const run::ScriptRun& run, const QByteArray& printed) {
    letGoOfWatched();
    watching = true;
    shown = &run;
    const QList<run::StageStatus> stages = run.stages();
    clearShown(stageNamesOf(stages));
    for (int k = 0; k < stages.size(); ++k)
        showStageStatus(k, stages[k]);
    appendOutput(printed);
    watchedConnections << connect(&run, &run::ScriptRun::output, this, &RunPanel::appendOutput)
                       << connect(&run, &run::ScriptRun::stageChanged, this, &RunPanel::showStage)
                       << connect(&run, &run::ScriptRun::finished, this, &RunPanel::showEnd);
    stopButton->setEnabled(run.isRunning());
    closeButton->setEnabled(false);
    clockTimer.start();
    showTime();
    if (!run.isRunning())
        showEnd();
}

void RunPanel::showRecord(const QList<run::StageStatus>& stages, const QByteArray& printed,
                          const QString& result, bool failed) {
    letGoOfWatched();
    watching = true;
    shown = nullptr;
    clockTimer.stop();
    clearShown(stageNamesOf(stages));
    for (int k = 0; k < stages.size(); ++k)
        showStageStatus(k, stages[k]);
    appendOutput(printed);
    outputTimer.stop();
    showOutput();
    showResult(result, failed);
    stopButton->setEnabled(false);
    closeButton->setEnabled(false);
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
    if (event->key() == Qt::Key_Escape && shown && shown->isRunning()) {
        stop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RunPanel::appendOutput(const QByteArray& bytes) {
    runOutput.append(bytes);
    if (!outputTimer.isActive())
        outputTimer.start();
}

// Brings the view up to date with the output's tail: lines that have gone leave the top, ended
// lines come in at the bottom, and the last block shows the line being written.
void RunPanel::showOutput() {
    QElapsedTimer spent;
    spent.start();
    QTextDocument* document = outputView->document();
    QScrollBar* scroll = outputView->verticalScrollBar();
    const bool atEnd = scroll->value() == scroll->maximum();
    const qint64 first = runOutput.firstKept();
    const qint64 count = runOutput.lineCount();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (shownEnd < first) {
        // All that shows has gone.
        document->clear();
        shownFirst = shownEnd = first;
    } else if (shownFirst < first) {
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            int(first - shownFirst));
        cursor.removeSelectedText();
        shownFirst = first;
    }
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const QColor background = outputView->palette().color(QPalette::Base);
    const auto insert = [&cursor, background, this](const run::OutputLine& line) {
        int at = 0;
        for (const run::OutputSpan& span : line.spans) {
            if (span.start > at)
                cursor.insertText(line.text.mid(at, span.start - at), QTextCharFormat());
            QTextCharFormat look;
            if (span.note) {
                look.setForeground(outputView->palette().color(QPalette::PlaceholderText));
                look.setFontItalic(true);
            } else if (span.colour >= 0) {
                // A colour too close to the background (black on dark, white on light) would
                // hide the text: the usual text colour stands in for it.
                const QColor colour = terminalColours[span.colour];
                if (std::abs(colour.lightness() - background.lightness()) > 60)
                    look.setForeground(colour);
            }
            if (span.bold)
                look.setFontWeight(QFont::Bold);
            cursor.insertText(line.text.mid(span.start, span.length), look);
            at = span.start + span.length;
        }
        if (at < line.text.size())
            cursor.insertText(line.text.mid(at), QTextCharFormat());
    };
    for (qint64 n = qMax(shownEnd, first); n < count; ++n) {
        insert(runOutput.line(n));
        cursor.insertBlock();
    }
    shownEnd = count;
    insert(runOutput.openLine());
    cursor.endEditBlock();
    if (atEnd)
        scroll->setValue(scroll->maximum());
    // While a tool floods the panel each update replaces thousands of lines; the view then takes
    // them in less often, so that showing the output takes a fifth of the time at most and the
    // tool is not kept waiting for the window.
    outputTimer.setInterval(std::clamp(int(spent.elapsed()) * 4, outputInterval, 1000));
}

void RunPanel::showStage(int index) {
    if (shown)
        showStageStatus(index, shown->stages().value(index));
}

void RunPanel::showStageStatus(int index, const run::StageStatus& stage) {
    QListWidgetItem* item = stageList->item(index);
    if (!item)
        return;
    item->setText(stageNames.value(index) + QStringLiteral(": ") +
                  run::StageStateText(stage.state, stage.exitStatus, stage.milliseconds));
    const bool failed = stage.state == run::StageState::Failed;
    item->setForeground(failed ? QBrush(failedColour) : QBrush());
    if (failed)
        stageList->scrollToItem(item);
}

void RunPanel::showTime() {
    if (shown && shown->isRunning())
        statusLabel->setText(QStringLiteral("Running for ") + run::SecondsText(shown->elapsed()) +
                             QStringLiteral(" s"));
}

void RunPanel::showResult(const QString& result, bool failed) {
    statusLabel->setText(result);
    statusLabel->setToolTip(result);
    statusLabel->setStyleSheet(failed ? QStringLiteral("color: #c00000;") : QString());
}

void RunPanel::showEnd() {
    if (!shown)
        return;
    const run::ScriptRun& ended = *shown;
    clockTimer.stop();
    outputTimer.stop();
    showOutput();
    const QList<run::StageStatus> stages = ended.stages();
    for (int k = 0; k < stageList->count(); ++k)
        showStage(k);
    // The first failed stage is the one to look at.
    for (int k = 0; k < stages.size(); ++k) {
        if (stages[k].state == run::StageState::Failed) {
            stageList->scrollToItem(stageList->item(k));
            break;
        }
    }
    if (ended.outcome() == run::Outcome::Failed && !ended.errorText().isEmpty() &&
        ended.resultText().startsWith(QStringLiteral("Failed to start")))
        outputView->appendPlainText(ended.errorText());
    showResult(ended.resultText(),
               ended.outcome() == run::Outcome::Failed || ended.failedStages() > 0);
    stopButton->setEnabled(false);
    if (watching) {
        // The queue lets an ended run go: the panel keeps what it showed, and no longer the run.
        letGoOfWatched();
        watching = true;
        shown = nullptr;
        return;
    }
    closeButton->setEnabled(true);
    emit finished();
}

} // namespace rw

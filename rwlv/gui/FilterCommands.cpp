#include "rwlv/gui/FilterCommands.h"

#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Viewer.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

namespace rwlv {

namespace {

// The bytes one step of the filter scans before the window handles its events again.
constexpr qsizetype kStepBytes = qsizetype(8) << 20;
// The text of a listed line is cut here: the list shows where a line is, not all of it.
constexpr int kShownCharacters = 2000;
// While the filter runs, the list takes the lines found at most this often (and at once when
// it shows none yet): each time, the list lays out all its rows anew, so taking them after
// every step would cost more than the filter itself for a big log.
constexpr qint64 kListEveryMs = 250;

} // namespace

// The matching lines for the list: each row's text is read from the editor only when shown.
class TFilterModel final : public QAbstractListModel {
public:
    TFilterModel(TLogEditor* editor, QObject* parent)
        : QAbstractListModel(parent)
        , m_editor(editor) {}

    // The rows the list was told of; the filter may have found more since.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !m_lines || index.row() >= int(m_lines->size()))
            return {};
        const int line = int((*m_lines)[std::size_t(index.row())]);
        QString text = m_editor->text(line).left(kShownCharacters);
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        return QString::number(line + 1) + QStringLiteral(": ") + text;
    }

    int lineAt(int row) const {
        return row < int(m_lines->size()) ? int((*m_lines)[std::size_t(row)]) : -1;
    }

    // The filter's lines changed: from rows shown before to what it holds now, the last row
    // perhaps with a longer text.
    void update(const std::vector<quint32>* lines) {
        if (lines != m_lines) {
            beginResetModel();
            m_lines = lines;
            m_rows = lines ? int(lines->size()) : 0;
            endResetModel();
            return;
        }
        const int now = m_lines ? int(m_lines->size()) : 0;
        if (now > m_rows) {
            beginInsertRows({}, m_rows, now - 1);
            m_rows = now;
            endInsertRows();
        } else if (now < m_rows) {
            beginRemoveRows({}, now, m_rows - 1);
            m_rows = now;
            endRemoveRows();
        }
        if (now > 0)
            Q_EMIT dataChanged(index(now - 1), index(now - 1));
    }

    void reset() {
        beginResetModel();
        m_rows = m_lines ? int(m_lines->size()) : 0;
        endResetModel();
    }

private:
    TLogEditor* m_editor;
    const std::vector<quint32>* m_lines = nullptr;
    int m_rows = 0;
};

TFilterCommands::TFilterCommands(TViewer& viewer)
    : m_viewer(viewer) {
    TMainUi& ui = viewer.ui;
    m_model = new TFilterModel(ui.txtLog, this);
    ui.lstFilter->setModel(m_model);
    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TFilterCommands::step);
    connect(ui.txtFilter, &QLineEdit::textChanged, this, &TFilterCommands::restart);
    connect(ui.chkFilterRegularExpression, &QCheckBox::toggled, this, &TFilterCommands::restart);
    connect(ui.chkFilterMatchCase, &QCheckBox::toggled, this, &TFilterCommands::restart);
    connect(ui.lstFilter, &QListView::clicked, this, &TFilterCommands::lineChosen);
    connect(ui.lstFilter, &QListView::activated, this, &TFilterCommands::lineChosen);
    connect(ui.txtLog, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type) { textModified(position, type); });
    connect(ui.txtLog, &TLogEditor::documentShown, this, &TFilterCommands::restart);
    // The pane's own close button hides it as View > Filter does.
    connect(ui.pnlFilter, &QDockWidget::visibilityChanged, this, [this] {
        if (m_viewer.ui.pnlFilter->isHidden() && m_viewer.ui.cmdFilter->isChecked()) {
            m_viewer.ui.cmdFilter->setChecked(false);
            m_timer->stop();
        }
    });
}

TFilterCommands::~TFilterCommands() = default;

void TFilterCommands::paneSwitched() {
    TMainUi& ui = m_viewer.ui;
    const bool show = ui.cmdFilter->isChecked();
    ui.pnlFilter->setVisible(show);
    if (show) {
        ui.txtFilter->setFocus(Qt::ShortcutFocusReason);
        ui.txtFilter->selectAll();
        restart();
    } else {
        m_timer->stop();
    }
}

bool TFilterCommands::running() const {
    return m_timer->isActive();
}

void TFilterCommands::restart() {
    const TMainUi& ui = m_viewer.ui;
    TSearchOptions options;
    options.regularExpression = ui.chkFilterRegularExpression->isChecked();
    options.matchCase = ui.chkFilterMatchCase->isChecked();
    m_filter = std::make_unique<TLineFilter>(ui.txtFilter->text(), options);
    m_problem.clear();
    m_stopped = false;
    m_model->update(&m_filter->lines());
    if (!ui.pnlFilter->isHidden())
        step();
}

void TFilterCommands::stop() {
    if (!running())
        return;
    m_timer->stop();
    m_stopped = true;
    m_model->update(&m_filter->lines());
    showCount();
}

void TFilterCommands::step() {
    TLogEditor* editor = m_viewer.ui.txtLog;
    const qsizetype size = editor->byteCount();
    switch (m_filter->scan(editor->range(0, size), kStepBytes, editor->utf8())) {
    case TFilterStep::More:
        m_timer->start();
        break;
    case TFilterStep::Done:
        m_timer->stop();
        break;
    case TFilterStep::Invalid:
        m_timer->stop();
        m_problem = m_filter->error();
        break;
    case TFilterStep::Stopped:
        m_timer->stop();
        m_problem = TRegexSearch::stoppedMessage();
        break;
    }
    // The list takes the lines found when the filter is done, stopped or stuck, when it shows
    // none yet, and otherwise now and then.
    if (!running() || m_model->rowCount({}) == 0 || !m_listed.isValid() ||
        m_listed.elapsed() >= kListEveryMs) {
        m_model->update(&m_filter->lines());
        m_listed.start();
    }
    showCount();
}

void TFilterCommands::textModified(int position, int type) {
    if (!m_filter || m_viewer.ui.pnlFilter->isHidden())
        return;
    // The editor announces its changes before it makes them (and only then).
    const bool changesText = (type & (QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                      QsciScintillaBase::SC_MOD_BEFOREDELETE)) != 0;
    if (!changesText)
        return;
    // Text added or taken away after what was scanned for good (a growing log, a load going
    // on) only needs the rest scanned; any other change means filtering afresh. Either way,
    // once the change is done: the editor is in the middle of it now.
    const bool grows = position >= m_filter->scanned();
    QTimer::singleShot(0, this, [this, grows] {
        if (!grows) {
            restart();
        } else if (!m_stopped && m_problem.isEmpty() && !running()) {
            step();
        }
    });
}

void TFilterCommands::showCount() {
    const TMainUi& ui = m_viewer.ui;
    ui.cmdStopFilter->setEnabled(running());
    if (!m_problem.isEmpty()) {
        ui.lblFilterCount->setText(m_problem);
        return;
    }
    TLogEditor* editor = ui.txtLog;
    const qint64 found = qint64(m_filter->lines().size());
    if (running()) {
        const qsizetype size = std::max<qsizetype>(editor->byteCount(), 1);
        ui.lblFilterCount->setText(QStringLiteral("Filtering... %1% (Esc stops): %2 found")
                                       .arg(qint64(m_filter->scanned()) * 100 / size)
                                       .arg(found));
        return;
    }
    const QString count = filterCountText(found, editor->lineCountTotal());
    ui.lblFilterCount->setText(m_stopped ? QStringLiteral("Stopped: ") + count : count);
}

void TFilterCommands::lineChosen(const QModelIndex& index) {
    const int line = index.isValid() ? m_model->lineAt(index.row()) : -1;
    if (line >= 0)
        m_viewer.ui.txtLog->placeCaretAtLine(line);
}

} // namespace rwlv

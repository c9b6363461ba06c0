/*
 * Feeds the problems pane from the editor's problem counter. TProblemModel shows the counter as a
 * five-column table without copying it: it keeps only the number of rows it has announced and the
 * counter generation it last saw. TProblemsCommands connects the tree view, the editor's count
 * signal and the dock's visibility to that model. While the pane is open, each refresh either
 * appends rows and repaints the last one, or resets the model; hiding the pane empties it. A click
 * moves the caret to the diagnostic's log line. Choosing a row opens its source through the editor
 * command, this viewer, a viewer that takes the handover, or a newly started viewer, tried in that
 * order.
 */
#include "rwlv/gui/ProblemsCommands.h"

#include "common/Executable.h"
#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/FindCommands.h"
#include "rwlv/gui/Handover.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/SettingsCommands.h"
#include "rwlv/gui/Viewer.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeView>

namespace rwlv {

namespace {

// Column order of the table; ColumnCount comes after the last real column, so it is both the
// number of columns and the bound for the header names.
enum Column { SeverityColumn, FileColumn, LineColumn, ColumnColumn, MessageColumn, ColumnCount };

// Note leaves the switch by break, so it and any value the switch does not name reach the indented
// note text below.
QString severityText(TSeverity severity) {
    switch (severity) {
    case TSeverity::Error:
        return QStringLiteral("error");
    case TSeverity::Warning:
        return QStringLiteral("warning");
    case TSeverity::Note:
        break;
    }
    // A note is listed under its problem, set in a little.
    return QStringLiteral("   note");
}

// canonicalFilePath is empty for a path that does not exist, so such a path is compared by its
// absolute form, which does not resolve links.
QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

} // namespace

// The diagnostics for the list, one row each, read where the count keeps them. Rows are added
// as a growing log brings more; a count from the start makes the list anew.
class TProblemModel final : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy: the counter must outlive the model, and every cell is read
    // from it when a view asks.
    TProblemModel(const TProblemCounter& counter, QObject* parent)
        : QAbstractTableModel(parent)
        , m_counter(counter) {}

    // Only the invisible root has children, so the tree view shows a flat list with no expandable
    // rows.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_rows);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    // Rows at or beyond m_rows give null even when the counter already holds them, so a view never
    // reads a row before its insertion has been signalled.
    const TDiagnostic* entryAt(int row) const {
        return row < m_rows ? m_counter.diagnosticAt(row) : nullptr;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const TDiagnostic* entry = index.isValid() ? entryAt(index.row()) : nullptr;
        if (!entry)
            return {};
        if (role == Qt::TextAlignmentRole &&
            (index.column() == LineColumn || index.column() == ColumnColumn))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // The tooltip carries the same text as the cell, so a message cut off by the column width
        // can still be read in full.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        switch (index.column()) {
        case SeverityColumn:
            return severityText(entry->severity);
        case FileColumn:
            return entry->file;
        case LineColumn:
            // A line of 0 or less means the diagnostic names none; the cell stays empty rather
            // than showing 0.
            return entry->line > 0 ? QVariant(entry->line) : QVariant();
        case ColumnColumn:
            return entry->column > 0 ? QVariant(entry->column) : QVariant();
        case MessageColumn:
            return entry->message;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Indexed by Column; the five names line up with the five real columns.
        static const char* const names[] = {"Severity", "File", "Line", "Col", "Message"};
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section])
                                                     : QVariant();
    }

    // The count is done (shown) or the pane closed (not shown): the rows follow. The last row
    // may have changed (a line that was still being written), the ones before it stay.
    void update(bool shown) {
        // A hidden pane counts as zero rows.
        const qsizetype rows = shown ? m_counter.diagnosticCount() : 0;
        // Reset when the pane closes, when the counter started a new count (its generation
        // changed), or when it now holds fewer diagnostics than are listed. Otherwise the listed
        // rows are still valid. Example: 3 rows listed, same generation, counter now at 5: rows 3
        // to 4 are inserted and row 2 is repainted.
        if (!shown || m_counter.generation() != m_generation || rows < m_rows) {
            beginResetModel();
            m_generation = m_counter.generation();
            m_rows = rows;
            endResetModel();
            return;
        }
        const qsizetype before = m_rows;
        if (rows > before) {
            beginInsertRows({}, int(before), int(rows) - 1);
            m_rows = rows;
            endInsertRows();
        }
        // The row that was last before this update is repainted, because its text may have grown
        // since.
        if (before > 0)
            Q_EMIT dataChanged(index(int(before) - 1, 0), index(int(before) - 1, ColumnCount - 1));
    }

private:
    const TProblemCounter& m_counter;
    quint64 m_generation = 0;
    qsizetype m_rows = 0;
};

TProblemsCommands::TProblemsCommands(TViewer& viewer)
    : m_viewer(viewer)
    , m_model(new TProblemModel(viewer.ui.txtLog->problemCounter(), this)) {
    TMainUi& ui = viewer.ui;
    ui.lstProblems->setModel(m_model);
    // Room for the usual texts of each column; the message takes the rest.
    QHeaderView* header = ui.lstProblems->header();
    // Widths in pixels, applied once when the pane is built.
    header->resizeSection(SeverityColumn, 70);
    header->resizeSection(FileColumn, 180);
    header->resizeSection(LineColumn, 50);
    header->resizeSection(ColumnColumn, 40);
    connect(ui.lstProblems, &QTreeView::clicked, this, &TProblemsCommands::rowClicked);
    connect(ui.lstProblems, &QTreeView::activated, this, &TProblemsCommands::rowChosen);
    connect(ui.txtLog, &TLogEditor::problemsCountChanged, this, &TProblemsCommands::refresh);
    // The pane's own close button hides it as View > Problems does.
    connect(ui.pnlProblemList, &QDockWidget::visibilityChanged, this, [this] {
        TMainUi& controls = m_viewer.ui;
        if (controls.pnlProblemList->isHidden() && controls.cmdProblems->isChecked()) {
            controls.cmdProblems->setChecked(false);
            controls.txtLog->setProblemListing(false);
        }
    });
}

TProblemsCommands::~TProblemsCommands() = default;

// The rows the model has announced, which can trail the counter until the next refresh.
qsizetype TProblemsCommands::rowCount() const {
    return m_model->rowCount({});
}

void TProblemsCommands::paneSwitched() {
    TMainUi& ui = m_viewer.ui;
    const bool show = ui.cmdProblems->isChecked();
    // The pane is shown before listing is switched on, because refresh ignores a hidden pane and
    // would drop a count signalled at once.
    ui.pnlProblemList->setVisible(show);
    // Only an open pane costs the count anything more than the marking.
    ui.txtLog->setProblemListing(show);
    if (show)
        ui.lstProblems->setFocus(Qt::ShortcutFocusReason);
    else
        m_model->update(false);
}

void TProblemsCommands::refresh() {
    TMainUi& ui = m_viewer.ui;
    if (ui.pnlProblemList->isHidden())
        return;
    m_model->update(true);
    const qsizetype count = rowCount();
    // Example: a count of 12 gives the title "Problems (12)"; a count of none gives "Problems".
    ui.pnlProblemList->setWindowTitle(count == 0 ? QStringLiteral("Problems")
                                                 : QStringLiteral("Problems (%1)").arg(count));
}

void TProblemsCommands::rowClicked(const QModelIndex& index) {
    if (const TDiagnostic* entry = index.isValid() ? m_model->entryAt(index.row()) : nullptr)
        m_viewer.ui.txtLog->placeCaretAtLine(int(entry->logLine));
}

void TProblemsCommands::rowChosen(const QModelIndex& index) {
    // A copy: opening a source in this viewer may count again.
    if (const TDiagnostic* entry = index.isValid() ? m_model->entryAt(index.row()) : nullptr)
        openSource(TDiagnostic(*entry));
}

bool TProblemsCommands::openSource(const TDiagnostic& entry) {
    TDocumentCommands& documents = *m_viewer.documents;
    const QString log = documents.path();
    // The log's folder goes to diagnosticSourcePath; a document without a path uses the working
    // directory instead.
    const QString logFolder = log.isEmpty() ? QDir::currentPath() : QFileInfo(log).absolutePath();
    const QString source = diagnosticSourcePath(entry, logFolder);
    if (source.isEmpty()) {
        documents.showPathMessage(QStringLiteral("This line names no source file."));
        return false;
    }
    if (!QFileInfo(source).isFile()) {
        documents.showPathMessage(QStringLiteral("Source not found: ") +
                                  QDir::toNativeSeparators(source));
        return false;
    }
    const TPlace place{std::max(entry.line, 1), std::max(entry.column, 1)};
    const rw::platform::Platform& platform = m_viewer.platform;
    // A configured editor command is used for every source, even this viewer's own document.
    if (const QString command = m_viewer.settings->editorCommand(); !command.isEmpty()) {
        const QStringList line = editorCommandLine(command, source, place.line, place.column);
        // An empty command line counts as a failure to start.
        if (line.isEmpty() || !platform.shell.startProgram(line.constFirst(), line.mid(1))) {
            documents.showPathMessage(QStringLiteral("Cannot start the editor command: ") +
                                      command);
            return false;
        }
        return true;
    }
    // The source is this viewer's own document: it goes there itself.
    if (!log.isEmpty() && canonical(log) == canonical(source)) {
        m_viewer.finds->goToPlace(place);
        return true;
    }
    // One viewer per file: the one showing the source goes to the place, or a new one starts.
    if (Handover::handOver(source, place))
        return true;
    const QString viewer =
        rw::executablePath(platform.system.programFolder(), QStringLiteral("RWLV"));
    // The place argument goes before the file name.
    if (!platform.shell.startProgram(viewer, {placeArgument(place.line, place.column), source})) {
        documents.showPathMessage(QStringLiteral("Cannot start ") +
                                  QDir::toNativeSeparators(viewer));
        return false;
    }
    return true;
}

void TProblemsCommands::chooseEditor() {
    const std::optional<QString> answer = m_viewer.platform.dialogs.inputText(
        &m_viewer.window, QStringLiteral("Source Editor"),
        QStringLiteral("Command that opens a source (%f file, %l line, %c column); empty opens "
                       "it in RWLV:"),
        m_viewer.settings->editorCommand());
    // Cancel leaves the setting alone; an empty answer is stored and means sources open in RWLV.
    if (answer)
        m_viewer.settings->setEditorCommand(*answer);
}

} // namespace rwlv

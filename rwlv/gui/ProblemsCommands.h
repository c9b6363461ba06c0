#pragma once

#include "rwlv/core/Diagnostics.h"

#include <QObject>

class QModelIndex;

namespace rwlv {

struct TViewer;
class TProblemModel;

// View > Problems: the pane under the text that lists the diagnostics of the log's problem
// lines (severity, file, line, column, message), read by the core while it counts them. A
// click moves the text to the line that says it; a double-click or Enter opens the source at
// its line and column, in a viewer (the one already showing that file, if any) or through the
// user's editor command.
class TProblemsCommands final : public QObject {
    Q_OBJECT

public:
    explicit TProblemsCommands(TViewer& viewer);
    ~TProblemsCommands() override;

    // View > Problems shows or hides the pane; shown, the count lists the diagnostics.
    void paneSwitched();
    // The count is done (again): the list shows what it found.
    void refresh();
    // A row was clicked: the text goes to the log's line that says it.
    void rowClicked(const QModelIndex& index);
    // A row was double-clicked or chosen with Enter: its source opens.
    void rowChosen(const QModelIndex& index);
    // Opens the file an entry names at its line and column; false (the status bar says why)
    // when it names none, it is missing, or the editor command cannot start.
    bool openSource(const TDiagnostic& entry);
    // Search > Source Editor: asks for the editor command.
    void chooseEditor();

    // The rows listed.
    qsizetype rowCount() const;

private:
    TViewer& m_viewer;
    TProblemModel* m_model = nullptr; // owned by this object
};

} // namespace rwlv

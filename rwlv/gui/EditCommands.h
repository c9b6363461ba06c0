#pragma once

#include <QString>

namespace rwlv {

struct TViewer;

// The editing commands (Undo, Cut, Copy, Paste, Delete, Select All, Date/Time), the problem
// lines' Next and Previous, and the status bar's caret and problem panels that follow the text.
class TEditCommands {
public:
    explicit TEditCommands(TViewer& viewer);

    void undo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    void insertDateTime();
    void goToProblem(bool forward);

    // The text was edited.
    void textChanged();
    // The selection or the caret moved: the commands that need a selection follow it.
    void selectionChanged();
    void setUndoItems(bool enabled);
    void showCaretPosition();
    void showProblemCount();
    // The path panel takes three quarters of the status bar, less what the problem count needs.
    void layoutStatusPanels();

private:
    TViewer& m_viewer;
    // The caret panel's text last measured, each digit a 0.
    QString m_measuredShape;
};

} // namespace rwlv

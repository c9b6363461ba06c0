#pragma once

#include "rwlv/core/TextSearch.h"

#include <QDialog>
#include <initializer_list>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rwlv {

// What the find and the replace dialog share: the search text, whole word, match case, regular
// expression, a line that says why a search could not be made, Find Next and Cancel. Both are
// modeless; each lays the controls out its own way. The controls are the dialog's own: the
// program and its measurements use the operations below, tests find the controls by their names
// as a user finds them on screen.
class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    QString findText() const;
    // Shows the dialog, or brings it forward, with the search text set and selected and the
    // focus in it, wherever the focus was when the dialog was last closed: what the user types
    // next replaces the search text.
    void present(const QString& text);
    bool wholeWord() const;
    bool matchCase() const;
    bool regularExpression() const;
    // Says why the last search could not be made (empty hides the line); a new search text
    // clears it.
    void showProblem(const QString& text);
    // The search text and the options, as the user would set them.
    TSearchOptions options() const;
    void setSearch(const QString& text, const TSearchOptions& options);
    // Find Next, as its button does (nothing while it is disabled).
    void findNext();

Q_SIGNALS:
    // The Find Next button.
    void find();
    // The dialog was closed, by the user or by the program.
    void closed();

protected:
    TSearchDialog(const QString& name, const QString& title, QWidget* parent);

    // Tab goes through the given controls in their order, starting at the search text.
    void setTabChain(std::initializer_list<QWidget*> controls);

    void hideEvent(QHideEvent* event) override;
    // The buttons that need a search text follow it.
    virtual void updateButtons();

    QLabel* lblFindWhat = nullptr;
    QLineEdit* txtFindWhat = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkRegularExpression = nullptr;
    QLabel* lblProblem = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace rwlv

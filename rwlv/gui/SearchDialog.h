#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rwlv {

// What the find and the replace dialog share: the search text, whole word, match case, Find
// Next and Cancel. Both are modeless; each lays the controls out its own way.
class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    QString findText() const;
    void setFindText(const QString& text);
    bool wholeWord() const;
    bool matchCase() const;

    QLineEdit* txtFindWhat = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdCancel = nullptr;

Q_SIGNALS:
    // The Find Next button.
    void find();
    // The dialog was closed, by the user or by the program.
    void closed();

protected:
    TSearchDialog(const QString& name, const QString& title, QWidget* parent);

    void hideEvent(QHideEvent* event) override;
    // The buttons that need a search text follow it.
    virtual void updateButtons();

    QLabel* lblFindWhat = nullptr;
};

} // namespace rwlv

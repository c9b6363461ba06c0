#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rwlv {

// The modeless find dialog: a search text, whole word, match case and a direction (which the
// search does not consult: it always runs towards the end of the text).
class TFindDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString findText() const;
    void setFindText(const QString& text);
    bool wholeWord() const;
    bool matchCase() const;

    QLineEdit* txtFindWhat = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QRadioButton* optUp = nullptr;
    QRadioButton* optDown = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdCancel = nullptr;

Q_SIGNALS:
    // The Find Next button.
    void find();
    // The dialog was closed, by the user or by the program.
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void updateButtons();
};

} // namespace rwlv

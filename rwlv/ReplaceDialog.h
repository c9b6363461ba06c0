#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rwlv {

// The modeless replace dialog: search text, replacement text, whole word and match case.
class TReplaceDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString findText() const;
    void setFindText(const QString& text);
    QString replaceText() const;
    void setReplaceText(const QString& text);
    bool wholeWord() const;
    bool matchCase() const;

    QLineEdit* txtFindWhat = nullptr;
    QLineEdit* txtReplaceWith = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdCancel = nullptr;

Q_SIGNALS:
    // The Find Next button.
    void find();
    // The Replace button (all false) or the Replace All button (all true).
    void replace(bool all);
    // The dialog was closed, by the user or by the program.
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void updateButtons();
};

} // namespace rwlv

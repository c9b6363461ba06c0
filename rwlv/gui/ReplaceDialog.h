#pragma once

#include "rwlv/gui/SearchDialog.h"

namespace rwlv {

// The modeless replace dialog: the search text, the replacement, whole word and match case.
class TReplaceDialog final : public TSearchDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString replaceText() const;
    void setReplaceText(const QString& text);
    // Replace All, as its button does (nothing while it is disabled).
    void replaceAll();

Q_SIGNALS:
    // The Replace button (all false) or the Replace All button (all true).
    void replace(bool all);

protected:
    void updateButtons() override;

private:
    QLineEdit* txtReplaceWith = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
};

} // namespace rwlv

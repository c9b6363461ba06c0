#pragma once

#include "rwlv/gui/SearchDialog.h"

class QCheckBox;
class QRadioButton;

namespace rwlv {

// The modeless find dialog: the search text, whole word, match case, regular expression, wrap
// around (off unless ticked) and a direction. Down (the
// default) searches towards the end of the text, Up towards its start.
class TFindDialog final : public TSearchDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    bool searchesUp() const;
    bool wrapsAround() const;

private:
    QRadioButton* optUp = nullptr;
    QRadioButton* optDown = nullptr;
    QCheckBox* chkWrapAround = nullptr;
};

} // namespace rwlv

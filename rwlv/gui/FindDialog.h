#pragma once

#include "rwlv/gui/SearchDialog.h"

class QRadioButton;

namespace rwlv {

// The modeless find dialog: the search text, whole word, match case and a direction. Down (the
// default) searches towards the end of the text, Up towards its start.
class TFindDialog final : public TSearchDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    bool searchesUp() const;

    QRadioButton* optUp = nullptr;
    QRadioButton* optDown = nullptr;
};

} // namespace rwlv

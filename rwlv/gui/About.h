#pragma once

#include "common/gui/AboutBox.h"

namespace rwlv {

// The viewer's About box: fixed texts only, always opaque.
class TfrmAbout final : public rw::AboutBox {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

} // namespace rwlv

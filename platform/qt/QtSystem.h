#pragma once

#include "platform/System.h"

namespace rw::platform {

class QtSystem final : public System {
public:
    QString programFolder() const override;
    QRect workArea() const override;
    QString systemVersionText() const override;
    bool registerPresetFileType(const QString& programPath, QString* error) override;
};

} // namespace rw::platform

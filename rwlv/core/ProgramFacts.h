#pragma once

#include "platform/ProgramFacts.h"

namespace rwlv {

// The viewer as the platform layer sees it: its name and its icon. It opens no document type of
// its own and has no error box of its own.
inline rw::platform::ProgramFacts rwlvFacts() {
    return {.name = QStringLiteral("RWLV"),
            .desktopId = QStringLiteral("rwlv.desktop"),
            .errorCaption = {},
            .iconResource = QStringLiteral(":/rwlv/rwlv.svg"),
            .iconName = QStringLiteral("rwlv"),
            .document = {},
            .genericName = {},
            .comment = {},
            .categories = {}};
}

} // namespace rwlv

#pragma once

#include "platform/ProgramFacts.h"

namespace rw {

// Runwright as the platform layer sees it: its error caption, its icon and its preset files.
inline platform::ProgramFacts runwrightFacts() {
    return {
        .name = QStringLiteral("Runwright"),
        .desktopId = QStringLiteral("runwright.desktop"),
        .errorCaption = QStringLiteral("Runwright Error"),
        .iconResource = QStringLiteral(":/runwright/runwright.svg"),
        .iconName = QStringLiteral("runwright"),
        .document = {.suffix = QStringLiteral("rwp"),
                     .mimeType = QStringLiteral("application/x-runwright-preset"),
                     .description = QStringLiteral("Runwright Preset File"),
                     .className = QStringLiteral("Runwright_Preset_FileRef")},
        // As the installed desktop entry has them.
        .genericName = QStringLiteral("Tool Chain Runner"),
        .comment = QStringLiteral("Batch File Management Tool"),
        .categories = QStringLiteral("Development;"),
    };
}

} // namespace rw

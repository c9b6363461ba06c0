/*
 * Splits a link value at its first bar into an http address and a caption, each trimmed of control
 * characters.
 */
#include "runwright/core/specification/Links.h"

#include "common/KeyValue.h"

namespace rw {

std::optional<LinkEntry> ParseLink(QStringView value) {
    const qsizetype bar = value.indexOf(u'|');
    if (bar < 0)
        return std::nullopt;
    return LinkEntry{QStringLiteral("http://") + trimControl(value.left(bar)),
                     trimControl(value.mid(bar + 1))};
}

} // namespace rw

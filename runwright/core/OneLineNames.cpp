/*
 * Passes a chosen name through, or shows an error box and returns empty when it holds a line
 * break.
 */
#include "runwright/core/OneLineNames.h"

#include "common/TextLines.h"

namespace rw {

QString OneLineNameDialogs::refuseLineBreaks(const QString& name) {
    if (!holdsLineBreak(name))
        return name;
    m_dialogs.error(lineBreakInNameMessage(name));
    return QString();
}

} // namespace rw

/*
 * Keeps most-recent-first lists of paths: AddRecentEntry moves or prepends the path, then cuts the
 * list through TrimRecentList.
 */
#include "common/RecentList.h"

#include "common/TextLines.h"

namespace rw {

void AddRecentEntry(QStringList& list, const QString& path, int count) {
    if (holdsLineBreak(path))
        return;
    const qsizetype at = list.indexOf(path);
    if (at >= 0)
        list.move(at, 0);
    else
        list.prepend(path);
    TrimRecentList(list, count);
}

void TrimRecentList(QStringList& list, int count) {
    const qsizetype keep = qMax(count, 0);
    // resize only shrinks here; a list already shorter than keep is left as it is.
    if (list.size() >= keep)
        list.resize(keep);
}

} // namespace rw

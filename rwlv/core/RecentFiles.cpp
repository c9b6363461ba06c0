/*
 * Keeps the recent path list through rw::AddRecentEntry, capped at m_count, and marks the list
 * used.
 */
#include "rwlv/core/RecentFiles.h"

#include "common/RecentList.h"

#include <algorithm>

namespace rwlv {

void TRecentFiles::setCount(int count) {
    m_count = std::max(count, 0);
}

void TRecentFiles::add(const QString& path) {
    rw::AddRecentEntry(m_paths, path, m_count);
    m_used = true;
}

} // namespace rwlv

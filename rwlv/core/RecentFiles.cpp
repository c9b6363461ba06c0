#include "rwlv/core/RecentFiles.h"

#include <algorithm>

namespace rwlv {

void TRecentFiles::setCount(int count) {
    m_count = std::max(count, 0);
}

void TRecentFiles::add(const QString& path) {
    const qsizetype at = m_paths.indexOf(path);
    if (at >= 0)
        m_paths.move(at, 0);
    else
        m_paths.prepend(path);
    if (m_paths.size() > m_count)
        m_paths.resize(m_count);
    m_used = true;
}

} // namespace rwlv

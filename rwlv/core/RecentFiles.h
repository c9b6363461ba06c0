#pragma once

#include <QStringList>

namespace rwlv {

// The recently used log files, newest first, without duplicates, at most count() of them once
// a path has been added.
class TRecentFiles {
public:
    int count() const { return m_count; }
    // How many to keep from the next add on; a negative count keeps none.
    void setCount(int count);

    const QStringList& paths() const { return m_paths; }
    // Puts path at the head (moving it there when present; paths compare exactly) and cuts the
    // list to count().
    void add(const QString& path);
    // Whether add() has ever run: from then on the menu is shown, even when empty.
    bool used() const { return m_used; }

private:
    QStringList m_paths;
    int m_count = 8;
    bool m_used = false;
};

} // namespace rwlv

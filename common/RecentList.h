#pragma once

#include <QStringList>

namespace rw {

// A most-recent-first list of paths, as both programs keep them: path goes to the head (moved
// there when present; paths compare exactly) and the list keeps at most count entries, none for
// a negative count. A path holding a line break is not taken: the lists are kept one entry a line.
void AddRecentEntry(QStringList& list, const QString& path, int count);

// Cuts the list to at most count entries (none for a negative count).
void TrimRecentList(QStringList& list, int count);

} // namespace rw

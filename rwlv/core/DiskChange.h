#pragma once

#include "rwlv/core/LogWatch.h"

#include <QString>
#include <optional>

namespace rwlv {

// What the viewer does about a change of its document's file on disk.
enum class TDiskAction {
    Ignore,    // nothing to follow, or the user already said to keep this state of the file
    Append,    // show what was appended to the file
    TellGrown, // the file grew, but the text has unsaved changes: say why it is not followed
    Reload,    // read the rewritten file afresh
    AskReload, // ask whether to reload it and lose the unsaved changes first
};

// The viewer's rules for following its document's file: a file that grew is followed while
// Follow Log is on and the text has no unsaved changes; a rewritten file is reloaded, after a
// question when there are unsaved changes; a deleted file leaves the text as it is (a file made
// anew there is a rewrite). A refused reload is not asked again until the file changes again.
class TDiskChangePolicy {
public:
    // What to do about change of the file at path.
    TDiskAction decide(TDiskChange change, const QString& path, bool followLog, bool modified);
    // The user refused the reload decide asked about: the file's state then is kept.
    void refused() { m_refused = m_asked; }
    // The document's file is watched afresh: nothing was refused of it.
    void forget() { m_refused.reset(); }

private:
    std::optional<TDiskStamp> m_asked;   // the file's state when the last question was put
    std::optional<TDiskStamp> m_refused; // the disk state whose reload was refused
};

} // namespace rwlv

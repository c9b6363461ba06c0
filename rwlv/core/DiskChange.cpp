#include "rwlv/core/DiskChange.h"

namespace rwlv {

TDiskAction TDiskChangePolicy::decide(TDiskChange change, const QString& path, bool followLog,
                                      bool modified) {
    switch (change) {
    case TDiskChange::None:
    case TDiskChange::Deleted: // kept as it is; a file made anew there is a rewrite
        return TDiskAction::Ignore;
    case TDiskChange::Grown:
        if (!followLog)
            return TDiskAction::Ignore;
        // The user's edits stay as they are, and the new lines are not mixed into them.
        return modified ? TDiskAction::TellGrown : TDiskAction::Append;
    case TDiskChange::Rewritten:
        break;
    }
    if (!modified)
        return TDiskAction::Reload;
    const TDiskStamp now = diskStamp(path);
    if (m_refused == now)
        return TDiskAction::Ignore;
    m_asked = now;
    return TDiskAction::AskReload;
}

} // namespace rwlv

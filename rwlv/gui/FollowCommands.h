#pragma once

#include "rwlv/core/DiskChange.h"
#include "rwlv/core/LogWatch.h"

#include <optional>

namespace rwlv {

struct TViewer;

// Follow Log and the document's file on disk: what a tool appends is shown, a rewritten file is
// reloaded (after a question when the text has unsaved changes), and a save never writes old
// text over what changed on disk without asking. The rules are the core's disk-change policy.
class TFollowCommands {
public:
    explicit TFollowCommands(TViewer& viewer);

    // Starts watching the document's file at path, stamped as stamp when it was read or written.
    void watch(const QString& path, const TDiskStamp& stamp);
    void stop();
    // Looks at the document's file on disk and follows what happened to it.
    void checkDisk();
    // False when the file at path changed on disk since it was read or written and the user
    // does not want it overwritten.
    bool confirmOverwrite(const QString& path);
    // View > Follow Log was switched.
    void followLogSwitched();

    // Follow Log as the settings file has it: written only once it was read or changed.
    std::optional<bool> followLogSetting() const { return m_followLogSetting; }
    void setFollowLogSetting(std::optional<bool> setting);

private:
    void appendFromDisk();
    void reloadFromDisk();

    TViewer& m_viewer;
    TLogWatch* m_watch = nullptr; // owned by the window
    TDiskChangePolicy m_policy;
    std::optional<bool> m_followLogSetting;
    bool m_checkingDisk = false;
};

} // namespace rwlv

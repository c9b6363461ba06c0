#pragma once

#include "platform/Platform.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace rw {

class GroupHost;
class LinksMenu;
class PageTabs;
class RunCommands;
class StageList;
class TRWGroup;
struct Workspace;

// Where the pages of a specification go and what else a load fills.
struct SpecificationViews {
    PageTabs* tabs = nullptr;
    QMenu* tabMenu = nullptr; // each page's pop-up menu
    StageList* stages = nullptr;
    RunCommands* runs = nullptr; // the run-stage items
    LinksMenu* links = nullptr;
    // Puts the window's commands as a freshly loaded specification allows them, and empties the
    // input-file and details boxes.
    std::function<void()> resetCommands;
    // Hears the path of every specification file loaded, also one whose load failed: its edits on
    // disk are followed from then on.
    std::function<void(const QString&)> loaded;
};

// Reads specifications into the workspace and keeps one page per group, in the order of Groups.
class SpecificationLoader {
public:
    SpecificationLoader(Workspace& ws, GroupHost& host, const SpecificationViews& views,
                        platform::Platform platform);
    ~SpecificationLoader();
    SpecificationLoader(const SpecificationLoader&) = delete;
    SpecificationLoader& operator=(const SpecificationLoader&) = delete;

    // Reads the specification at path as the command line does (LoadSpecificationFile):
    // discards the previous groups, resets the commands, builds one page per group and, after a
    // clean read, reads the tool paths file. Errors are shown in their boxes and end the load.
    // True when the specification was read whole.
    bool load(const QString& path);
    // The same with the page control hidden while the pages are built, also when the load fails.
    bool loadHidden(const QString& path);

    // Where the specifications and the tool paths files that a load reads are.
    FileLocations files() const;

    // Destroys every group with its page and controls, in a time that grows with their number
    // only.
    void destroyGroups();

    const std::vector<std::unique_ptr<TRWGroup>>& pages() const { return m_pages; }

private:
    class View;

    void addPages();

    Workspace& m_ws;
    GroupHost& m_host;
    SpecificationViews m_views;
    platform::Platform m_platform;
    std::vector<std::unique_ptr<TRWGroup>> m_pages;
};

} // namespace rw

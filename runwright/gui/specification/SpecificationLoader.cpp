#include "runwright/gui/specification/SpecificationLoader.h"

#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/RunCommands.h"
#include "runwright/gui/batch/StageList.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/specification/LinksMenu.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QCoreApplication>

namespace rw {

namespace {

// Qt keeps one list of every posted event and one of every pending timer, and each new page adds
// to them; while thousands of pages are built without a pause, each addition searches lists that
// keep growing. Handling what is pending every few hundred pages keeps the lists short (20,000
// groups load in about two thirds of the time). The user's input waits until the pages are all
// there.
constexpr std::size_t PagesBetweenEvents = 256;

} // namespace

SpecificationLoader::SpecificationLoader(Workspace& ws, GroupHost& host,
                                         const SpecificationViews& views,
                                         platform::Platform platform)
    : m_ws(ws)
    , m_host(host)
    , m_views(views)
    , m_platform(platform) {
}

SpecificationLoader::~SpecificationLoader() {
    destroyGroups();
}

// One page per group; a stage also gets its run-stage items and its stage-list row. The rows come
// after the pages: the stage list measures every row it has whenever it handles events.
void SpecificationLoader::addPages() {
    for (std::size_t i = 0; i < m_ws.Groups.size(); ++i) {
        if (i > 0 && i % PagesBetweenEvents == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_pages.push_back(
            std::make_unique<TRWGroup>(m_host, *m_ws.Groups[i], m_views.tabs, m_views.tabMenu));
    }
    for (std::size_t i = 0; i < m_ws.Groups.size(); ++i) {
        const GroupModel& group = *m_ws.Groups[i];
        if (group.RequireExe) {
            const int index = static_cast<int>(i);
            m_views.runs->addStageItems(group.Name, index);
            m_views.stages->addRow(group.Name, index);
        }
    }
}

void SpecificationLoader::destroyGroups() {
    // The last page goes first: removing the shown page makes the tab widget show the next one,
    // which touches every control on every page left, and the tab bar lays itself out again at
    // each removal while it is visible.
    PageTabs* tabs = m_views.tabs;
    const bool shown = tabs && tabs->isVisible();
    if (shown)
        tabs->hide();
    while (!m_pages.empty())
        m_pages.pop_back();
    m_ws.Groups.clear();
    if (shown)
        tabs->show();
}

// What a load shows in the window: the pages, the stage rows, the links, the boxes.
class SpecificationLoader::View final : public OpenView {
public:
    explicit View(SpecificationLoader& loader)
        : m_loader(loader) {}

    void error(const QString& text) override { m_loader.m_platform.dialogs.error(text); }
    void readerError(const QString& text) override {
        m_loader.m_platform.dialogs.programError(text);
    }
    // The box's first line says which file: the folder read may not be the one the user edits.
    void specificationError(const QString& path, const SpecificationError& error) override {
        m_loader.m_platform.dialogs.programError(error.textInFile(path));
    }

    void specificationEnding() override {
        m_loader.destroyGroups();
        const SpecificationViews& views = m_loader.m_views;
        views.stages->clear();
        views.runs->clearStageItems();
        views.links->clear();
        // The details of the previous specification's fields, or why a preset's could not load,
        // go with the input file.
        views.resetCommands();
    }

    void specificationRead(const QStringList& links) override {
        for (const QString& link : links)
            m_loader.m_views.links->add(link);
        m_loader.addPages();
    }

private:
    SpecificationLoader& m_loader;
};

bool SpecificationLoader::load(const QString& path) {
    View view(*this);
    const bool loaded = LoadSpecificationFile(m_ws, files(), path, view);
    if (m_views.loaded && !m_ws.SpecPath.isEmpty())
        m_views.loaded(m_ws.SpecPath);
    return loaded;
}

bool SpecificationLoader::loadHidden(const QString& path) {
    m_views.tabs->hide();
    const bool loaded = load(path);
    m_views.tabs->show();
    return loaded;
}

FileLocations SpecificationLoader::files() const {
    return m_platform.system.fileLocations();
}

} // namespace rw

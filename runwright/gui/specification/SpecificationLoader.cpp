#include "runwright/gui/specification/SpecificationLoader.h"

#include "common/TextLines.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/BatchScript.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/specification/Links.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QCoreApplication>
#include <QFileInfo>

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

void SpecificationLoader::load(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return;

    destroyGroups();

    m_views.stages->clear();
    m_views.runs->clearStageItems();
    m_views.links->clear();

    // The details of the previous specification's fields, or why a preset's could not load, go
    // with the input file.
    m_views.resetCommands();
    BeginSpecification(m_ws, path);

    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        m_platform.dialogs.error(error);
        return;
    }
    const Specification spec = ParseSpecification(lines);
    for (const QString& link : spec.Links)
        m_views.links->add(link);
    ApplySpecification(m_ws, spec);
    addPages();
    if (spec.Error) {
        m_platform.dialogs.programError(spec.Error->text());
        return;
    }
    m_ws.BasePath.clear();
    m_ws.FileDest.clear();
    if (!ReadToolPaths(m_ws, m_platform.system.programFolder(), &error))
        m_platform.dialogs.error(error);
}

void SpecificationLoader::loadHidden(const QString& path) {
    m_views.tabs->hide();
    load(path);
    m_views.tabs->show();
}

} // namespace rw

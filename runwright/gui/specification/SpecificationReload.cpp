#include "runwright/gui/specification/SpecificationReload.h"

#include "platform/Dialogs.h"
#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/presets/ReloadSpecification.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/StageList.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace rw {

namespace {

// How often a reload held back by an open dialog looks again: there is no notice of a dialog's end
// that covers every dialog.
constexpr int DialogRetryMilliseconds = 300;

class ReloadView final : public OpenView {
public:
    ReloadView(SpecificationLoader& loader, StageList& stages, platform::Dialogs& dialogs)
        : m_loader(loader)
        , m_stages(stages)
        , m_dialogs(dialogs) {}

    void error(const QString& text) override { m_dialogs.error(text); }
    void readerError(const QString& text) override { m_dialogs.programError(text); }
    void specificationError(const QString& path, const SpecificationError& error) override {
        m_dialogs.programError(error.textInFile(path));
    }
    bool loadSpecification(Workspace&, const FileLocations&, const QString& path) override {
        return m_loader.loadHidden(path);
    }
    void presetRead() override { m_stages.tickFromGroups(); }

private:
    SpecificationLoader& m_loader;
    StageList& m_stages;
    platform::Dialogs& m_dialogs;
};

} // namespace

SpecificationReload::SpecificationReload(Workspace& ws, SpecificationLoader& loader,
                                         StageList& stages, ReloadControls controls,
                                         platform::Dialogs& dialogs, std::function<bool()> busy,
                                         QObject* parent)
    : QObject(parent)
    , m_ws(ws)
    , m_loader(loader)
    , m_stages(stages)
    , m_controls(controls)
    , m_dialogs(dialogs)
    , m_busy(std::move(busy)) {
}

void SpecificationReload::fileChanged() {
    m_pending = true;
    busyEnded();
}

void SpecificationReload::busyEnded() {
    if (!m_pending)
        return;
    if (m_busy())
        return; // the end of the run calls again
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(DialogRetryMilliseconds, this, &SpecificationReload::busyEnded);
        return;
    }
    m_pending = false;
    reload();
}

void SpecificationReload::reload() {
    if (m_ws.SpecPath.isEmpty())
        return;
    // The loader empties the boxes and sets the commands as for a new specification; the same
    // specification read again keeps them. The input file and Remember File come back from the
    // workspace, which keeps them through the reload.
    const bool saveEnabled = m_controls.savePreset->isEnabled();
    const QString details = m_controls.details->toPlainText();
    const int page = m_controls.tabs->currentIndex();

    ReloadView view(m_loader, m_stages, m_dialogs);
    if (ReloadSpecification(m_ws, m_loader.files(), m_ws.SpecPath, view) != Reload::Reloaded)
        return;

    const bool hasInputFile = !m_ws.InputPath.isEmpty();
    m_controls.file->setText(m_ws.InputPath);
    m_controls.rememberFile->setChecked(m_ws.RememberFile);
    m_controls.rememberFile->setEnabled(hasInputFile);
    m_controls.savePreset->setEnabled(saveEnabled);
    m_controls.run.setEnabled(hasInputFile);
    m_controls.details->setPlainText(details);
    if (page >= 0 && page < m_controls.tabs->count())
        m_controls.tabs->setCurrentIndex(page);
}

} // namespace rw

/*
 * A main window whose members mostly forward to free functions in rw that take the window itself,
 * so the work lives in the batch, stages, input-file and specification code. The window holds the
 * workspace state and the platform services those functions use.
 */
#include "runwright/window/Main.h"

#include "runwright/batch/BatchScript.h"
#include "runwright/batch/InputFile.h"
#include "runwright/batch/Stages.h"
#include "runwright/batch/Variables.h"
#include "runwright/fields/Group.h"
#include "runwright/persistence/RecentLists.h"
#include "runwright/specification/SpecificationLoader.h"

#include <QPlainTextEdit>

namespace rw {

TfrmMain::TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Runwright"));
    // The widgets must exist before the batch and stage controls are connected to them.
    ui.build(this);
    ConnectBatchControls(*this);
    ConnectStageControls(*this);
}

TfrmMain::~TfrmMain() {
    // Groups own widgets parented to this window: let them go while the window still exists.
    ws.Groups.clear();
}

void TfrmMain::LoadSpecification(const QString& path) {
    rw::LoadSpecification(*this, path);
}

void TfrmMain::SetInputFile(const QString& path) {
    rw::SetInputFile(*this, path);
}

void TfrmMain::cmdBrowseClick() {
    rw::cmdBrowseClick(*this);
}

void TfrmMain::RecentFileClick(QAction* item) {
    rw::RecentFileClick(*this, item);
}

void TfrmMain::AddRecentFile(const QString& path) {
    rw::AddRecentFile(*this, path);
}

bool TfrmMain::WriteBatchScript(const QString& path) {
    return rw::WriteBatchScript(*this, path);
}

bool TfrmMain::WriteStageScript(const QString& path, int groupIndex) {
    return rw::WriteStageScript(*this, path, groupIndex);
}

void TfrmMain::cmdCompileClick() {
    rw::cmdCompileClick(*this);
}

void TfrmMain::cmdSaveBatchAsClick() {
    rw::cmdSaveBatchAsClick(*this);
}

void TfrmMain::RunStage(QAction* item) {
    rw::RunStage(*this, item);
}

void TfrmMain::lstStagesClick() {
    rw::lstStagesClick(*this);
}

void TfrmMain::cmdStagesClearClick() {
    rw::cmdStagesClearClick(*this);
}

// WritePreset and ReadPreset clear this flag again after a successful save or load.
void TfrmMain::setModified() {
    ws.Modified = true;
}

void TfrmMain::showDetails(const QString& text) {
    ui.txtDetails->setPlainText(text);
}

QString TfrmMain::expandPathVariables(const QString& text) const {
    // Expands with the workspace's base path, file path, extension, name and destination as they
    // stand at the call.
    return ExpandPathVariables(text,
                               {ws.BasePath, ws.FilePath, ws.FileExt, ws.FileName, ws.FileDest});
}

// Dialogs come from the platform given at construction.
platform::Dialogs& TfrmMain::dialogs() {
    return m_platform.dialogs;
}

// Dialogs are owned by this window itself.
QWidget* TfrmMain::dialogOwner() {
    return this;
}

} // namespace rw

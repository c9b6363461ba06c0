#include "runwright/window/Main.h"

#include "runwright/batch/Variables.h"
#include "runwright/fields/Group.h"
#include "runwright/specification/SpecificationLoader.h"

#include <QPlainTextEdit>

namespace rw {

TfrmMain::TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Runwright"));
    ui.build(this);
}

TfrmMain::~TfrmMain() {
    // Groups own widgets parented to this window: let them go while the window still exists.
    ws.Groups.clear();
}

void TfrmMain::LoadSpecification(const QString& path) {
    rw::LoadSpecification(*this, path);
}

void TfrmMain::setModified() {
    ws.Modified = true;
}

void TfrmMain::showDetails(const QString& text) {
    ui.txtDetails->setPlainText(text);
}

QString TfrmMain::expandPathVariables(const QString& text) const {
    return ExpandPathVariables(text,
                               {ws.BasePath, ws.FilePath, ws.FileExt, ws.FileName, ws.FileDest});
}

platform::Dialogs& TfrmMain::dialogs() {
    return m_platform.dialogs;
}

QWidget* TfrmMain::dialogOwner() {
    return this;
}

} // namespace rw

#pragma once

#include "platform/Platform.h"
#include "runwright/fields/GroupHost.h"
#include "runwright/specification/Workspace.h"
#include "runwright/window/MainUi.h"

#include <QMainWindow>
#include <QStringList>

namespace rw {

// The main window: it owns the workspace and every control, and wires the controls to the
// operations of the subsystems.
class TfrmMain final : public QMainWindow, public GroupHost {
    Q_OBJECT

public:
    TfrmMain(platform::Platform platform, QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    Workspace ws;
    MainUi ui;

    platform::Platform& platform() { return m_platform; }
    const QStringList& arguments() const { return m_arguments; }

    // Reads a specification into the workspace and builds its pages.
    void LoadSpecification(const QString& path);

    // GroupHost
    void setModified() override;
    void showDetails(const QString& text) override;
    QString expandPathVariables(const QString& text) const override;
    platform::Dialogs& dialogs() override;
    QWidget* dialogOwner() override;

private:
    platform::Platform m_platform;
    QStringList m_arguments;
};

} // namespace rw

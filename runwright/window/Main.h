#pragma once

#include "platform/Platform.h"
#include "runwright/fields/GroupHost.h"
#include "runwright/specification/Workspace.h"
#include "runwright/window/MainUi.h"

#include <QMainWindow>
#include <QStringList>

class QAction;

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

    // Input file, batch script and stages (runwright/batch).
    void SetInputFile(const QString& path);
    void cmdBrowseClick();
    void RecentFileClick(QAction* item);
    void AddRecentFile(const QString& path);
    bool WriteBatchScript(const QString& path);
    bool WriteStageScript(const QString& path, int groupIndex);
    void cmdCompileClick();
    void cmdSaveBatchAsClick();
    void RunStage(QAction* item);
    void lstStagesClick();
    void cmdStagesClearClick();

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

#pragma once

#include "platform/Platform.h"
#include "rwlv/core/Diagnostics.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

namespace rwlv {

class TDocumentCommands;
class TEditCommands;
class TFindCommands;
class TFilterCommands;
class TFollowCommands;
class TProblemsCommands;
class TSettingsCommands;
class TfrmAbout;
struct TViewer;

// The log viewer's window: it owns the controls and the commands over them, wires the one to
// the other and handles the window's own events (closing, a dropped file, showing).
class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    // Runs the start-up: reads the settings and opens the file named on the command line.
    TfrmMain(rw::platform::Platform platform, QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The document's file; empty while it is untitled.
    QString documentPath() const;
    // The text changed since it was last cleared, opened or saved.
    bool isModified() const;

    // The commands, for the program's entry, tests and measurements.
    TDocumentCommands& documents();
    TEditCommands& edits();
    TFindCommands& finds();
    TFollowCommands& follow();
    TSettingsCommands& settings();
    TProblemsCommands& problems();
    // Puts the caret at a place of the document (line and column from 1): a problem's place
    // that another viewer asked this one to show.
    void goToPlace(TPlace place);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectCommands();
    void formCreate();
    void showToolIcons();
    void fitFrame();
    void onlineHelp();
    void about();
    void launchRunwright();

    QStringList m_arguments;
    std::unique_ptr<TViewer> m_viewer;
    std::unique_ptr<TDocumentCommands> m_documents;
    std::unique_ptr<TEditCommands> m_edits;
    std::unique_ptr<TFindCommands> m_finds;
    std::unique_ptr<TFollowCommands> m_follow;
    std::unique_ptr<TSettingsCommands> m_settings;
    std::unique_ptr<TFilterCommands> m_filter;
    std::unique_ptr<TProblemsCommands> m_problems;
    TfrmAbout* m_about = nullptr; // owned by the window; made when first shown
    bool m_firstShowDone = false;
};

} // namespace rwlv

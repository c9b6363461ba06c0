#pragma once

#include "runwright/gui/batch/InputFileBox.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace rw {

namespace platform {
class Dialogs;
}
class PageTabs;
class SpecificationLoader;
class StageList;
struct Workspace;

// What a reload keeps in the window: the loader empties these as for a new specification.
struct ReloadControls {
    QLineEdit* file = nullptr;
    QCheckBox* rememberFile = nullptr;
    QAction* savePreset = nullptr;
    PageTabs* tabs = nullptr;
    QPlainTextEdit* details = nullptr;
    RunControls run;
};

// Reads the loaded specification again when its file changes on disk, keeping what the user set
// (ReloadSpecification) and what the window shows about the input file, the preset and the last
// run. Never while a run goes on or a dialog waits for the user: the reload waits for their end.
class SpecificationReload : public QObject {
    Q_OBJECT

public:
    SpecificationReload(Workspace& ws, SpecificationLoader& loader, StageList& stages,
                        ReloadControls controls, platform::Dialogs& dialogs,
                        std::function<bool()> busy, QObject* parent = nullptr);

    // The loaded specification changed on disk: read it now, or as soon as nothing is busy.
    void fileChanged();
    // Something that held the reload back ended (a run).
    void busyEnded();

    bool pending() const { return m_pending; }

private:
    void reload();

    Workspace& m_ws;
    SpecificationLoader& m_loader;
    StageList& m_stages;
    ReloadControls m_controls;
    platform::Dialogs& m_dialogs;
    std::function<bool()> m_busy;
    bool m_pending = false;
};

} // namespace rw

#pragma once

#include "common/Paths.h"
#include "runwright/core/presets/PresetRules.h"
#include "runwright/gui/batch/InputFileBox.h"

#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace rw {

namespace platform {
class Dialogs;
}
class PageTabs;
class RecentMenus;
class SpecificationLoader;
class SpecificationMenu;
class StageList;
struct Workspace;

struct PresetControls {
    QCheckBox* rememberFile = nullptr;
    QAction* savePreset = nullptr;
    QMenu* presetsMenu = nullptr;
    PageTabs* tabs = nullptr;
    QPlainTextEdit* details = nullptr;
    RunControls run;
};

// What the preset commands work with besides the workspace and the controls.
struct PresetParts {
    InputFileBox& inputFile;
    StageList& stages;
    RecentMenus& recent;
    SpecificationLoader& loader;
    SpecificationMenu& specifications;
};

// Presets: new, open, import, save, the favourites of the Presets menu and the recent presets.
class PresetCommands {
public:
    PresetCommands(Workspace& ws, const PresetControls& controls, const PresetParts& parts,
                   platform::Dialogs& dialogs, QWidget* dialogOwner,
                   std::function<void(const QString&)> setTitle);

    // The one save-changes question: true when the caller may go on, that is when there was
    // nothing to save, the user chose not to save, or the changes were saved.
    bool askSaveChanges();

    void newPreset();
    void open();
    void import();
    SaveResult save();
    SaveResult saveAs();
    void rememberFileClick(bool ticked);

    // The common end of every way of opening a preset. False when nothing was opened.
    bool openPreset(const QString& path, bool importMode);

    // Writes the workspace as a preset at path through a safe save. A failed write shows the
    // error box with the file and the reason, keeps the old file and leaves Modified as it was.
    bool writePreset(const QString& path);
    // Reads the preset at path into the workspace, switching to its specification unless
    // importing. False, after the message, for a file that cannot be read or is no preset:
    // nothing changed.
    bool readPreset(const QString& path, bool importMode);

    // Replaces the Presets menu's items by one per favourite; the menu shows only when there is
    // one.
    void rebuildPresetsMenu();
    void presetsMenuClick(const QAction* item);
    void recentPresetClick(const QAction* item);

private:
    class View;

    Workspace& m_ws;
    PresetControls m_controls;
    PresetParts m_parts;
    platform::Dialogs& m_dialogs;
    QWidget* m_dialogOwner;
    std::function<void(const QString&)> m_setTitle;
};

} // namespace rw

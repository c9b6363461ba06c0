#pragma once

#include "platform/Platform.h"
#include "runwright/core/settings/OptionsRules.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace rw {

class PresetCommands;
class RecentMenus;
struct Workspace;

// The Options dialog: preferences that are not part of a preset, and the preset file type.
// Created once with the main window, refilled from the workspace each time it opens.
class TfrmOptions final : public QDialog {
    Q_OBJECT

public:
    // setOpacity makes the window and its other dialogs that translucent.
    TfrmOptions(QWidget* window, Workspace& ws, platform::Platform platform,
                PresetCommands& presets, RecentMenus& recent,
                std::function<void(double)> setOpacity);

    // Refills every control from the workspace; the page shown last time stays shown.
    void Fill();
    // What the controls hold now.
    OptionsValues Values() const;

    void sldTrancparencyChange();
    void numRecentFilesClick();
    void lstToolPathsClick();
    void cmdBrowseToolClick();
    void cmdBrowseBaseClick();
    void cmdBrowseFileClick();
    void cmdAddPresetClick();
    void cmdRemovePresetClick();
    void cmdRWPFilesClick();
    void cmdOKClick();
    void cmdCancelClick();

    // The area that holds every control at its place; it scrolls in a dialog smaller than usual.
    QWidget* client = nullptr;
    QTabWidget* tabMain = nullptr;
    QWidget* tabGeneral = nullptr;
    QWidget* tabPaths = nullptr;
    QWidget* tabPresets = nullptr;

    QLabel* lblTrancparency = nullptr;
    QSlider* sldTrancparency = nullptr;
    QLabel* lblSolid = nullptr;
    QLabel* lblTransparent = nullptr;
    QLabel* lblRecentFiles = nullptr;
    QLineEdit* txtRecentFiles = nullptr;
    QSpinBox* numRecentFiles = nullptr;
    QLabel* lblAssociateWith = nullptr;
    QPushButton* cmdRWPFiles = nullptr;
    QCheckBox* chkStopAtFirstFailure = nullptr;
    QCheckBox* chkRunInTerminal = nullptr;
    QLabel* lblJobs = nullptr;
    QSpinBox* numJobs = nullptr;

    QTreeWidget* lstToolPaths = nullptr;
    QLabel* lblBrowseTool = nullptr;
    QLineEdit* txtToolPath = nullptr;
    QPushButton* cmdBrowseTool = nullptr;
    QLabel* lblBrowseGame = nullptr;
    QLineEdit* txtBase = nullptr;
    QPushButton* cmdBrowseBase = nullptr;
    QLabel* lblBrowseMap = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowseFile = nullptr;

    QListWidget* lstPresets = nullptr;
    QPushButton* cmdAddPreset = nullptr;
    QPushButton* cmdRemovePreset = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // OK: transparency of the window and its dialogs, then the options on the workspace with the
    // Presets menu and the recent lists. A tool paths file that cannot be written is reported.
    bool apply(const OptionsValues& values);

    QWidget* m_window;
    Workspace& m_ws;
    platform::Platform m_platform;
    PresetCommands& m_presets;
    RecentMenus& m_recent;
    std::function<void(double)> m_setOpacity;
};

} // namespace rw

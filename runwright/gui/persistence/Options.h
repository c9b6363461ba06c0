#pragma once

#include "runwright/core/settings/OptionsRules.h"

#include <QDialog>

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

class TfrmMain;

// What the dialog shows when it opens over main.
OptionsValues OptionsFromWorkspace(const TfrmMain& main);

// The dialog's OK: transparency of the main window and its dialogs; while a specification with
// groups is loaded, the tool paths, the favourites and the Presets menu, the tool paths file and
// the two paths; then the recent count and the recent lists. A tool paths file that cannot be
// written is reported and ends it there: false, and nothing after it is applied.
bool ApplyOptions(TfrmMain& main, const OptionsValues& values);

// The Options dialog: preferences that are not part of a preset, and the preset file type.
// Created once with the main window, refilled from the workspace each time it opens.
class TfrmOptions final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOptions(TfrmMain& main);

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();

    TfrmMain& m_main;
};

} // namespace rw

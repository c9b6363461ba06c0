#include "runwright/gui/persistence/PresetIO.h"

#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/gui/batch/Stages.h"
#include "runwright/gui/specification/Catalogue.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace rw {

namespace {

// A preset names its specification by file name only. A folder part would let a preset load a
// batch template from anywhere on the disk, so such a name stands for no specification.
bool isPlainFileName(const QString& name) {
#ifdef Q_OS_WIN
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
#else
    return !name.contains(u'/');
#endif
}

// Unmarks every specification item, then marks the first whose file name is specFile, ignoring
// letter case. The items carry their file names without ".rws".
void markSpecificationItem(TfrmMain& main, const QString& specFile) {
    const QList<QAction*> items = main.ui.grpSpecifications->actions();
    for (QAction* item : items)
        item->setChecked(false);
    const QString wanted = lowerAscii(specFile);
    for (QAction* item : items) {
        if (lowerAscii(item->data().toString()) + QStringLiteral(".rws") == wanted) {
            item->setChecked(true);
            return;
        }
    }
}

// Carries out what the reader finds in a preset on the main window's workspace.
class WindowPresetTarget final : public WorkspacePresetTarget {
public:
    WindowPresetTarget(TfrmMain& main, bool importMode)
        : WorkspacePresetTarget(main.ws)
        , m_main(main)
        , m_importMode(importMode) {}

    bool SpecFile(const QString& specFile) override {
        Workspace& ws = m_main.ws;
        bool replaced = false;
        bool mark = true;
        if (lowerAscii(specFile) == lowerAscii(ws.SpecFile)) {
            resetGroups();
            m_main.ui.tabMain->setCurrentIndex(0);
        } else if (m_importMode) {
            // An import takes what fits into the loaded specification.
            resetGroups();
            mark = false;
        } else {
            const QString path = SpecificationFolder(m_main) + u'/' + specFile;
            // A missing specification keeps the loaded one, unreset: the entries that follow go
            // to it by group and field names.
            if (isPlainFileName(specFile) && QFileInfo(path).isFile()) {
                m_main.ui.tabMain->hide();
                m_main.LoadSpecification(path);
                m_main.ui.tabMain->show();
                replaced = true;
            } else {
                // No message box, yet the user learns why the pages are not this preset's.
                m_main.showDetails(MissingSpecificationText(specFile, SpecificationFolder(m_main)));
            }
        }
        for (const auto& group : ws.Groups)
            group->BeginPresetLoad();
        if (mark)
            markSpecificationItem(m_main, specFile);
        return replaced;
    }

    void InputFile(const QString& path) override { m_main.SetInputFile(path); }

    void MissingEquals(const QString& text) override {
        m_main.platform().dialogs.programError(text);
    }

private:
    void resetGroups() {
        for (const auto& group : m_main.ws.Groups)
            group->Reset();
        m_main.cmdStagesClearClick();
    }

    TfrmMain& m_main;
    bool m_importMode;
};

// Each stage row takes the Run flag of its own group. The program sets the ticks: they are no
// click of the user's.
void tickStagesFromGroups(TfrmMain& main) {
    QListWidget* list = main.ui.lstStages;
    {
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* row = list->item(i);
            if (const GroupModel* group = StageGroup(main, row))
                row->setCheckState(group->Run ? Qt::Checked : Qt::Unchecked);
        }
    }
    list->viewport()->update();
}

} // namespace

bool WritePreset(TfrmMain& main, const QString& path) {
    std::optional<QString> inputFile;
    if (main.ui.chkRememberFile->isChecked())
        inputFile = main.ui.txtFile->text();
    QString error;
    if (!saveFile(path, PresetText(main.ws, inputFile), &error)) {
        main.platform().dialogs.error(error);
        return false;
    }
    main.ws.Modified = false;
    return true;
}

bool ReadPreset(TfrmMain& main, const QString& path, bool importMode) {
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        main.platform().dialogs.error(error);
        return false;
    }
    if (lines.isEmpty() || !IsPresetMagic(lines.constFirst())) {
        main.platform().dialogs.error(InvalidPresetMessage(path));
        return false;
    }
    WindowPresetTarget target(main, importMode);
    ApplyPresetLines(main.ws, lines, target);
    tickStagesFromGroups(main);
    main.ws.Modified = false;
    return true;
}

} // namespace rw

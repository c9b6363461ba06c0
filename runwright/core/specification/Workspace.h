#pragma once

#include "common/Version.h"
#include "runwright/core/fields/GroupModel.h"
#include "runwright/core/settings/SettingsDefaults.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace rw {

struct Specification;

// The state the main window keeps for the whole run: the loaded specification's model, the input
// file and its parts, the current preset, the run options and the lists the settings file keeps.
// The window's controls show it and change it; none of them holds state of its own that a rule
// reads.
struct Workspace {
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    bool Modified = false;
    int RecentCount = DefaultRecentCount;
    QStringList Presets;
    QString SpecFile;
    QString BasePath;
    // The input file as Run hands it on, empty when there is none; its parts below outlive it
    // (New Preset empties the input file and keeps them).
    QString InputPath;
    QString FilePath;
    QString FileName;
    QString FileExt;
    QString FileDest;
    // Remember File: a preset saved now keeps the input file. A new specification leaves it as
    // it was; a new preset clears it and an opened one sets it when it names an input file.
    bool RememberFile = false;
    // Why the tool paths file could not be read (empty when it was read or is not there): it must
    // not be replaced by what was not read from it, and a missing tool is then this reason.
    QString ToolPathsUnread;
    QString Version = runwrightVersion();
    std::vector<std::unique_ptr<GroupModel>> Groups;
    int LineNumber = 0;
    QString PresetFile;
    QStringList RecentFiles;
    QStringList RecentPresets;
    QStringList Links;
    QString SpecName;
    QString SpecProgram;
    QString SpecAuthor;
    QStringList BatchCommands;
    QList<int> BatchCommandLines; // where each batch command stands in the specification file
    QString SpecPath;             // the specification file, as it was opened
    bool FirstShowDone = false;

    // The filter of the input-file open dialog; a specification's "filter" key sets it.
    QString InputFileFilter;
    // The caption of the Options dialog's base-path label; a specification's "program" key sets it.
    QString BrowseGameCaption = QStringLiteral("Base Path:");

    // How a run goes, kept in the settings file: the script under sh -e; the script detached in
    // a terminal window instead of the run panel.
    bool StopAtFirstFailure = false;
    bool RunInTerminal = false;
    // How many inputs of a queue run at once, kept in the settings file; 0 stands for as many as
    // the machine has processors.
    int Jobs = 0;
    // The Options menu's two ticks, kept in the settings file: the script opens the log in the
    // viewer after a run; Run starts the script detached and closes the program.
    bool ViewLogAfterCompile = false;
    bool CloseProgramOnRun = false;
    // Where Online Help goes: a web address or a local file; empty for the page installed beside
    // the program.
    QString OnlineHelp;

    bool HasGroups() const { return !Groups.empty(); }
    // The group at index, or null.
    GroupModel* Group(qsizetype index) const;
    // Field option text with the five path variables' values marked for the script.
    QString ExpandPathVariables(const QString& text) const;
    ParamExpander Expander() const;
};

// A new specification is being loaded from the file at path: the previous one's groups,
// template and names go.
void BeginSpecification(Workspace& ws, const QString& path);

// What a read specification declares, as far as it was read: the names, the input-file filter,
// the template and one group model per group. Its links are the window's.
void ApplySpecification(Workspace& ws, const Specification& spec);

// Clear Empty Fields on every group; the workspace is modified when a field was cleared.
void ClearEmptyFields(Workspace& ws);

// Every stage unticked.
void UntickStages(Workspace& ws);

} // namespace rw

#pragma once

#include "common/Version.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace rw {

class TRWGroup;

// The state the main window keeps for the whole run: the loaded specification's model, the input
// file's parts, the current preset and the lists the settings file keeps.
struct Workspace {
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    bool Modified = false;
    int RecentCount = 4;
    QStringList Presets;
    QString SpecFile;
    QString BasePath;
    QString FilePath;
    QString FileName;
    QString FileExt;
    QString FileDest;
    // The tool paths file exists but could not be read: it must not be replaced by what was not
    // read from it.
    bool ToolPathsUnread = false;
    QString Version = runwrightVersion();
    std::vector<std::unique_ptr<TRWGroup>> Groups;
    int LineNumber = 0;
    QString PresetFile;
    QStringList RecentFiles;
    QStringList RecentPresets;
    QStringList Links;
    QString SpecName;
    QString SpecProgram;
    QString SpecAuthor;
    QStringList BatchCommands;
    bool FirstShowDone = false;

    // The filter of the input-file open dialog; a specification's "filter" key sets it.
    QString InputFileFilter;
    // The caption of the Options dialog's base-path label; a specification's "program" key sets it.
    QString BrowseGameCaption = QStringLiteral("Base Path:");

    bool HasGroups() const { return !Groups.empty(); }
};

} // namespace rw

#pragma once

#include "common/FileLocations.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

namespace rw {

struct Workspace;

// Who asks for a script: a message then names the way to mend a fault that this user has.
enum class ScriptFor { Window, CommandLine };

// What a script needs besides the workspace.
struct ScriptSettings {
    FileLocations files;
    QDateTime now = QDateTime::currentDateTime();
    ScriptFor scriptFor = ScriptFor::Window;
};

// The groups as a script line may name them.
QList<ScriptGroup> ScriptGroups(const Workspace& ws);

// The variables' values for a script written now.
BatchContext MakeBatchContext(const Workspace& ws, const ScriptSettings& settings);

// The group at index gets its ClassParam from its own ticked fields and those of the other groups
// that address it.
void AssembleClassParam(Workspace& ws, std::size_t index);

// The lines of Run's script: the ticked stages' tools are checked, ticked fields with an empty
// value are reset (the workspace is then modified), every ClassParam is assembled and the
// template expanded. Nothing, with the message for the user in *error, when a tool is missing or
// a value cannot be written so that every shell reads it exactly.
std::optional<QStringList> FullScript(Workspace& ws, const ScriptSettings& settings,
                                      QString* error);

// The same for the stage at groupIndex alone, ticked or not.
std::optional<QStringList> StageScript(Workspace& ws, int groupIndex,
                                       const ScriptSettings& settings, QString* error);

// "FILE:LINE: the script was not written: REASON.", naming the specification's line.
QString ScriptRefusalMessage(const Workspace& ws, const ScriptRefusal& refusal);

// The stages of the script FullScript (stageIndex -1) or StageScript (stageIndex) made, and
// which stage each of its lines belongs to, for a run that shows them.
ScriptStages ScriptStagesOf(const Workspace& ws, const ScriptSettings& settings, int stageIndex);

// The script Run writes: beside a portable program, in the user's state folder of an installed
// one.
QString ScriptPath(const FileLocations& files);

} // namespace rw

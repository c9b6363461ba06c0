#pragma once

#include "runwright/core/script/Variables.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace rw {

// A group's ClassParam: its own command text, a blank, then what the other groups give it (one
// blank between contributions, also around empty ones), with blanks and control characters
// trimmed from both ends only.
QString JoinClassParam(const QString& own, const QStringList& others);

// Names of the ticked stages whose tool names no existing file, in group order.
QStringList MissingTools(const QList<ScriptGroup>& groups);

// The messages for missing tools. Their line breaks are LF CR, as the program always wrote them.
// setUpIn says where the paths are set up: the window's dialog, or the file the command line reads.
QString MissingToolsMessage(const QStringList& names, const QString& setUpIn);
QString MissingStageToolMessage(const QString& name, const QString& setUpIn);

// Why a script cannot be written: a value on a template line could not be written so that every
// shell reads it exactly. Lines are indices into the template's lines.
struct ScriptRefusal {
    qsizetype line = -1;
    // The line after which the script's quoting could no longer be followed, when that is why.
    qsizetype causeLine = -1;
    QString reason;

    bool refused() const { return line >= 0; }
};

// The script lines of a full run: every template line expanded, empty results dropped. When a
// value cannot be written safely, *refusal says where and why (the lines are then incomplete).
QStringList FullScriptLines(const QStringList& batchCommands, const BatchContext& context,
                            ScriptRefusal* refusal = nullptr);

// The script lines of a run of the stage at stageIndex alone: the lines that name its tool, and
// the lines that name no tool and no parameters; every line kept, even when it expands to nothing.
QStringList StageScriptLines(const QStringList& batchCommands, const BatchContext& context,
                             qsizetype stageIndex, ScriptRefusal* refusal = nullptr);

// The stage whose tool a template line names: the index of the first group with a tool of its own,
// in group order, whose "$ClassEXE=" form the line holds (the group whose tool expansion puts
// there); -1 for a line that names no tool.
qsizetype TemplateLineStage(const QString& batchCommand, const QList<ScriptGroup>& groups);

// For every line of the script FullScriptLines and ScriptBytes make (a line that holds line breaks
// counts as the script lines it becomes), the group index of the stage its template line names,
// or -1 when it names none.
QList<int> FullScriptLineStages(const QStringList& batchCommands, const BatchContext& context);

// The same for the script of the stage at stageIndex alone.
QList<int> StageScriptLineStages(const QStringList& batchCommands, const BatchContext& context,
                                 qsizetype stageIndex);

// The stages a script's lines belong to, for a run that reports on each stage.
struct ScriptStages {
    QStringList names;     // the stages that have lines, in the order of their first line
    QList<int> lineStages; // per script line: its stage's index in names, or -1
};

// Turns per-line group indices (as FullScriptLineStages gives them) into stages of the run.
ScriptStages StagesOfLines(const QList<int>& lineGroups, const QList<ScriptGroup>& groups);

// The bytes of a script: every line, and every line break inside one, ended by lineEnd.
QByteArray ScriptBytes(const QStringList& lines, QByteArrayView lineEnd);

} // namespace rw

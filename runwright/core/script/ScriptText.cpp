#include "runwright/core/script/ScriptText.h"

#include "common/KeyValue.h"
#include "common/TextLines.h"
#include "runwright/core/shell/StageVariables.h"

#include <QFileInfo>

namespace rw {

QString JoinClassParam(const QString& own, const QStringList& others) {
    QString joined;
    for (const QString& contribution : others) {
        // Only an empty accumulator takes a contribution without a blank, so an empty one in
        // the middle still leaves its blank.
        if (joined.isEmpty())
            joined = contribution;
        else
            joined += u' ' + contribution;
    }
    const QString text = !own.isEmpty() && !joined.isEmpty() ? own + u' ' + joined : own + joined;
    return trimControl(text);
}

QStringList MissingTools(const QList<ScriptGroup>& groups) {
    QStringList names;
    for (const ScriptGroup& group : groups) {
        if (group.RequireExe && group.Run && !QFileInfo(group.ToolPath).isFile())
            names.append(group.Name);
    }
    return names;
}

QString MissingToolsMessage(const QStringList& names, const QString& setUpIn) {
    const QString lineBreak = QStringLiteral("\n\r");
    QString text = QStringLiteral("The path for the following groups could not be found:");
    for (const QString& name : names)
        text += lineBreak + QStringLiteral("Group = ") + name;
    text += lineBreak + QStringLiteral("Please set these paths up.");
    return text + lineBreak + QStringLiteral("They are set in ") + setUpIn + u'.';
}

QString MissingStageToolMessage(const QString& name, const QString& setUpIn) {
    return QStringLiteral("The path for ") + name + QStringLiteral(" could not be found.") +
           QStringLiteral("\n\rIt is set in ") + setUpIn + u'.';
}

namespace {

// Expands the template's lines in order through one quoter, so that what one line leaves open
// is known on the next. For each line that keep(index) wants, calls take(index, expanded);
// stops at the first line with a value that cannot be written safely.
template <typename Keep, typename Take>
void expandLines(const QStringList& batchCommands, const BatchContext& context, ExpandMode mode,
                 ScriptRefusal* refusal, Keep keep, Take take) {
    shell::ScriptQuoter quoter;
    QList<qsizetype> written; // the template line of each script line the quoter has seen
    const auto refuse = [&](qsizetype index) {
        if (!refusal)
            return;
        refusal->line = index;
        refusal->reason = quoter.refusal();
        const qsizetype lost = quoter.lostLine();
        refusal->causeLine = lost >= 0 && lost < written.size() ? written[lost] : -1;
    };
    for (qsizetype index = 0; index < batchCommands.size(); ++index) {
        if (!keep(index))
            continue;
        const std::optional<QString> line =
            ExpandBatchLine(batchCommands[index], mode, context, quoter);
        if (!line) {
            refuse(index);
            return;
        }
        if (mode == ExpandMode::FullScript && line->isEmpty())
            continue;
        take(index, *line);
        written.append(index);
        quoter.endLine();
        if (!quoter.refusal().isEmpty()) {
            refuse(index);
            return;
        }
    }
}

// Calls take(command, expanded) for each template line that a full script keeps.
template <typename Take>
void forEachFullLine(const QStringList& batchCommands, const BatchContext& context,
                     ScriptRefusal* refusal, Take take) {
    expandLines(
        batchCommands, context, ExpandMode::FullScript, refusal, [](qsizetype) { return true; },
        [&](qsizetype index, const QString& line) { take(batchCommands[index], line); });
}

// Calls take(expanded, own) for each template line that a single-stage script keeps; own: the
// line names the stage's tool.
template <typename Take>
void forEachStageLine(const QStringList& batchCommands, const BatchContext& context,
                      qsizetype stageIndex, ScriptRefusal* refusal, Take take) {
    if (stageIndex < 0 || stageIndex >= context.groups.size())
        return;
    const QString& name = context.groups[stageIndex].Name;
    expandLines(
        batchCommands, context, ExpandMode::SingleStage, refusal,
        [&](qsizetype index) {
            const QString& command = batchCommands[index];
            // Another stage's tool, or parameters without this stage's tool, leave the line out.
            return NamesTool(command, name) || (!NamesAnyTool(command) && !NamesAnyParams(command));
        },
        [&](qsizetype index, const QString& line) {
            take(line, NamesTool(batchCommands[index], name));
        });
}

// How many script lines one expanded line becomes (see ScriptBytes).
qsizetype scriptLinesOf(const QString& line) {
    // CR LF, a lone CR and a lone LF each end one script line.
    return line.count(u'\r') + line.count(u'\n') - line.count(QStringLiteral("\r\n")) + 1;
}

} // namespace

QStringList FullScriptLines(const QStringList& batchCommands, const BatchContext& context,
                            ScriptRefusal* refusal) {
    QStringList lines;
    forEachFullLine(batchCommands, context, refusal,
                    [&lines](const QString&, const QString& line) { lines.append(line); });
    return lines;
}

QStringList StageScriptLines(const QStringList& batchCommands, const BatchContext& context,
                             qsizetype stageIndex, ScriptRefusal* refusal) {
    QStringList lines;
    forEachStageLine(batchCommands, context, stageIndex, refusal,
                     [&lines](const QString& line, bool) { lines.append(line); });
    return lines;
}

qsizetype TemplateLineStage(const QString& batchCommand, const QList<ScriptGroup>& groups) {
    for (qsizetype k = 0; k < groups.size(); ++k) {
        const ScriptGroup& group = groups[k];
        if (group.RequireExe && NamesTool(batchCommand, group.Name))
            return k;
    }
    return -1;
}

QList<int> FullScriptLineStages(const QStringList& batchCommands, const BatchContext& context) {
    QList<int> stages;
    forEachFullLine(
        batchCommands, context, nullptr, [&](const QString& command, const QString& line) {
            stages.append(QList<int>(scriptLinesOf(line),
                                     static_cast<int>(TemplateLineStage(command, context.groups))));
        });
    return stages;
}

QList<int> StageScriptLineStages(const QStringList& batchCommands, const BatchContext& context,
                                 qsizetype stageIndex) {
    QList<int> stages;
    forEachStageLine(
        batchCommands, context, stageIndex, nullptr, [&](const QString& line, bool own) {
            stages.append(QList<int>(scriptLinesOf(line), own ? static_cast<int>(stageIndex) : -1));
        });
    return stages;
}

QByteArray ScriptBytes(const QStringList& lines, QByteArrayView lineEnd) {
    QStringList split;
    for (const QString& line : lines) {
        // A batch-command check box puts CR LF into ClassParam: one template line, several
        // script lines, each with the script's own line end.
        QString text = line;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        split.append(text.split(u'\n'));
    }
    return joinLines(split, lineEnd);
}

ScriptStages StagesOfLines(const QList<int>& lineGroups, const QList<ScriptGroup>& groups) {
    ScriptStages result;
    QList<int> stageGroups;
    for (const int group : lineGroups) {
        if (group < 0 || group >= groups.size()) {
            result.lineStages.append(-1);
            continue;
        }
        qsizetype index = stageGroups.indexOf(group);
        if (index < 0) {
            stageGroups.append(group);
            result.names.append(groups[group].Name);
            index = stageGroups.size() - 1;
        }
        result.lineStages.append(static_cast<int>(index));
    }
    return result;
}

} // namespace rw

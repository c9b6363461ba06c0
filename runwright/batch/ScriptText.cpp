#include "runwright/batch/ScriptText.h"

#include "common/KeyValue.h"
#include "common/TextLines.h"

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

QString MissingToolsMessage(const QStringList& names) {
    const QString lineBreak = QStringLiteral("\n\r");
    QString text = QStringLiteral("The path for the following groups could not be found:");
    for (const QString& name : names)
        text += lineBreak + QStringLiteral("Group = ") + name;
    text += lineBreak + QStringLiteral("Please set these paths up.");
    return text;
}

QString MissingStageToolMessage(const QString& name) {
    return QStringLiteral("The path for ") + name + QStringLiteral(" could not be found.");
}

QStringList FullScriptLines(const QStringList& batchCommands, const BatchContext& context) {
    QStringList lines;
    ShellScanner scanner; // follows the lines written, so that what one leaves open is known
    for (const QString& command : batchCommands) {
        const QString line = ExpandBatchLine(command, ExpandMode::FullScript, context, scanner);
        if (!line.isEmpty()) {
            lines.append(line);
            scanner.endLine();
        }
    }
    return lines;
}

QStringList StageScriptLines(const QStringList& batchCommands, const BatchContext& context,
                             qsizetype stageIndex) {
    QStringList lines;
    if (stageIndex < 0 || stageIndex >= context.groups.size())
        return lines;
    const QString name = lowerAscii(context.groups[stageIndex].Name);
    const QString ownTool = QStringLiteral("$classexe=") + name;
    const QString ownQuotedTool = QStringLiteral("$classexe='") + name + u'\'';
    ShellScanner scanner;
    for (const QString& command : batchCommands) {
        const QString lower = lowerAscii(command);
        const bool own = lower.contains(ownTool) || lower.contains(ownQuotedTool);
        if (!own && (lower.contains(QStringLiteral("$classexe=")) ||
                     lower.contains(QStringLiteral("$classparam="))))
            continue; // another stage's tool, or parameters without this stage's tool
        lines.append(ExpandBatchLine(command, ExpandMode::SingleStage, context, scanner));
        scanner.endLine();
    }
    return lines;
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

} // namespace rw

#include "runwright/batch/Variables.h"

namespace rw {

QString ExpandPathVariables(const QString& text, const PathVariables& values) {
    QString result = text;
    result.replace(QStringLiteral("$BasePath"), values.BasePath, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FilePath"), values.FilePath, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FileExt"), values.FileExt, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FileName"), values.FileName, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FileDest"), values.FileDest, Qt::CaseInsensitive);
    return result;
}

QString FormatDateTime(const QDateTime& now, const QLocale& locale) {
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    if (now.time() != QTime(0, 0))
        text += u' ' + locale.toString(now.time(), QLocale::LongFormat);
    return text;
}

QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context) {
    constexpr Qt::CaseSensitivity anyCase = Qt::CaseInsensitive;
    QString result = ExpandPathVariables(line, context.paths);
    if (result.contains(QStringLiteral("$DateTime"), anyCase))
        result.replace(QStringLiteral("$DateTime"), FormatDateTime(context.now, context.locale),
                       anyCase);
    result.replace(QStringLiteral("$Version"), context.Version, anyCase);
    // With the option off, the line that opens the log in the viewer leaves the script.
    if (!context.ViewLogAfterCompile && result.contains(QStringLiteral("$rwlv"), anyCase))
        return {};
    result.replace(QStringLiteral("$RWLV"), context.RWLVPath, anyCase);

    for (const ScriptGroup& group : context.groups) {
        const QString exe = QStringLiteral("$ClassEXE=") + group.Name;
        const QString quotedExe = QStringLiteral("$ClassEXE='") + group.Name + u'\'';
        if (group.RequireExe) {
            if (group.Run || mode == ExpandMode::SingleStage) {
                // The plain form wins; the quoted one is only looked at when it is absent.
                if (result.contains(exe, anyCase))
                    result.replace(exe, group.ToolPath, anyCase);
                else
                    result.replace(quotedExe, group.ToolPath, anyCase);
            } else if (result.contains(exe, anyCase) || result.contains(quotedExe, anyCase)) {
                result.clear();
            }
        }
        const QString param = QStringLiteral("$ClassParam=") + group.Name;
        if (result.contains(param, anyCase))
            result.replace(param, group.ClassParam, anyCase);
        else
            result.replace(QStringLiteral("$ClassParam='") + group.Name + u'\'', group.ClassParam,
                           anyCase);
    }
    return result;
}

} // namespace rw

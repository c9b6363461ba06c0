#include "runwright/batch/Variables.h"

#include <QStringList>
#include <algorithm>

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

QString ScriptLiteral(const QString& value) {
#ifdef Q_OS_WIN
    return value;
#else
    static const QStringList ownVariables = {
        QStringLiteral("$BasePath"),   QStringLiteral("$FilePath"), QStringLiteral("$FileExt"),
        QStringLiteral("$FileName"),   QStringLiteral("$FileDest"), QStringLiteral("$DateTime"),
        QStringLiteral("$Version"),    QStringLiteral("$RWLV"),     QStringLiteral("$ClassEXE="),
        QStringLiteral("$ClassParam=")};
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' || c == u'"' || c == u'`') {
            result.append(u'\\');
        } else if (c == u'$') {
            const QStringView rest = QStringView(value).mid(i);
            const bool own = std::any_of(
                ownVariables.cbegin(), ownVariables.cend(),
                [rest](const QString& name) { return rest.startsWith(name, Qt::CaseInsensitive); });
            if (!own)
                result.append(u'\\');
        }
        result.append(c);
    }
    return result;
#endif
}

PathVariables ScriptPathVariables(const PathVariables& values) {
    return {ScriptLiteral(values.BasePath), ScriptLiteral(values.FilePath),
            ScriptLiteral(values.FileExt), ScriptLiteral(values.FileName),
            ScriptLiteral(values.FileDest)};
}

QString FormatDateTime(const QDateTime& now, const QLocale& locale) {
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    if (now.time() != QTime(0, 0))
        text += u' ' + locale.toString(now.time(), QLocale::LongFormat);
    return text;
}

QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context) {
    constexpr Qt::CaseSensitivity anyCase = Qt::CaseInsensitive;
    QString result = ExpandPathVariables(line, ScriptPathVariables(context.paths));
    if (result.contains(QStringLiteral("$DateTime"), anyCase))
        result.replace(QStringLiteral("$DateTime"), FormatDateTime(context.now, context.locale),
                       anyCase);
    result.replace(QStringLiteral("$Version"), context.Version, anyCase);
    // With the option off, the line that opens the log in the viewer leaves the script.
    if (!context.ViewLogAfterCompile && result.contains(QStringLiteral("$rwlv"), anyCase))
        return {};
    result.replace(QStringLiteral("$RWLV"), ScriptLiteral(context.RWLVPath), anyCase);

    for (const ScriptGroup& group : context.groups) {
        const QString exe = QStringLiteral("$ClassEXE=") + group.Name;
        const QString quotedExe = QStringLiteral("$ClassEXE='") + group.Name + u'\'';
        if (group.RequireExe) {
            if (group.Run || mode == ExpandMode::SingleStage) {
                // The plain form wins; the quoted one is only looked at when it is absent.
                const QString tool = ScriptLiteral(group.ToolPath);
                if (result.contains(exe, anyCase))
                    result.replace(exe, tool, anyCase);
                else
                    result.replace(quotedExe, tool, anyCase);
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

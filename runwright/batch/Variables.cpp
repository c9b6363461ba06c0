#include "runwright/batch/Variables.h"

namespace rw {

QString ExpandPathVariables(const QString& text, const PathVariables& values)
{
    QString result = text;
    result.replace(QStringLiteral("$BasePath"), values.BasePath, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FilePath"), values.FilePath, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FileExt"), values.FileExt, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FileName"), values.FileName, Qt::CaseInsensitive);
    result.replace(QStringLiteral("$FileDest"), values.FileDest, Qt::CaseInsensitive);
    return result;
}

} // namespace rw

#pragma once

#include <QString>
#include <QStringView>

namespace rw {

// The template's names ($FileName, $ClassEXE=NAME, ...) are matched ignoring letter case, by one
// rule everywhere: Unicode's simple case folding, so that "$ClassEXE=ü" names the stage "Ü" in a
// full script and in the stage's own script alike.
qsizetype IndexOfName(QStringView text, QStringView name, qsizetype from = 0);
bool ContainsName(QStringView text, QStringView name);

// "$ClassEXE=" + stage and "$ClassEXE='" + stage + "'"; the same for $ClassParam.
QString ClassExe(const QString& stage);
QString QuotedClassExe(const QString& stage);
QString ClassParam(const QString& stage);
QString QuotedClassParam(const QString& stage);

// The line names the stage's tool, in either form.
bool NamesTool(QStringView line, const QString& stage);
// The line names some stage's tool, or some group's parameters.
bool NamesAnyTool(QStringView line);
bool NamesAnyParams(QStringView line);

} // namespace rw

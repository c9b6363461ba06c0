/*
 * Builds the template's stage names and tests lines for them; every test goes through IndexOfName,
 * which searches ignoring letter case, so a name is found however the template capitalises it.
 */
#include "runwright/core/shell/StageVariables.h"

namespace rw {

qsizetype IndexOfName(QStringView text, QStringView name, qsizetype from) {
    return text.indexOf(name, from, Qt::CaseInsensitive);
}

bool ContainsName(QStringView text, QStringView name) {
    return IndexOfName(text, name) >= 0;
}

QString ClassExe(const QString& stage) {
    return QStringLiteral("$ClassEXE=") + stage;
}

QString QuotedClassExe(const QString& stage) {
    return QStringLiteral("$ClassEXE='") + stage + u'\'';
}

QString ClassParam(const QString& stage) {
    return QStringLiteral("$ClassParam=") + stage;
}

QString QuotedClassParam(const QString& stage) {
    return QStringLiteral("$ClassParam='") + stage + u'\'';
}

// Both forms are tested because the unquoted text is not part of the quoted one: the quote sits
// between the equals sign and the stage.
bool NamesTool(QStringView line, const QString& stage) {
    return ContainsName(line, ClassExe(stage)) || ContainsName(line, QuotedClassExe(stage));
}

// Only the prefix is matched, so any stage in either form counts, an empty stage too.
bool NamesAnyTool(QStringView line) {
    return ContainsName(line, u"$ClassEXE=");
}

bool NamesAnyParams(QStringView line) {
    return ContainsName(line, u"$ClassParam=");
}

} // namespace rw

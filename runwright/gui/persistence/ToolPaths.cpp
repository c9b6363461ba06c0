/*
 * Reads and writes the tool-path file of the loaded specification, kept in the Config folder under
 * the program folder and named after the specification file. Reading clears BasePath and FileDest,
 * then gives each key=value line to the first group of that name that requires an exe and whose
 * value is an existing file, and to BasePath or FileDest for those keys. A failed read sets
 * ToolPathsUnread, which makes a later write refuse instead of overwriting the file. SetToolPath
 * and GetExeFilter look a group up by its exact name.
 */
#include "runwright/gui/persistence/ToolPaths.h"

#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/specification/Workspace.h"

#include <QFileInfo>
#include <QStringList>

namespace rw {

namespace {

QString configFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Config");
}

} // namespace

QString ToolPathsFile(const Workspace& ws, const QString& programFolder) {
    // Only the first ".rws", matched with case: Tools.rws gives Tools.path.
    QString name = ws.SpecFile;
    const qsizetype at = name.indexOf(QStringLiteral(".rws"));
    if (at >= 0)
        name.replace(at, 4, QStringLiteral(".path"));
    return configFolder(programFolder) + u'/' + name;
}

bool ReadToolPaths(Workspace& ws, const QString& programFolder, QString* error) {
    ws.BasePath.clear();
    ws.FileDest.clear();
    ws.ToolPathsUnread = false;
    ensureFolder(configFolder(programFolder));
    const QString path = ToolPathsFile(ws, programFolder);
    // A missing file is no error: the result is true, with both paths left cleared.
    if (!QFileInfo(path).isFile())
        return true;
    QStringList lines;
    if (!readTextLines(path, lines, error)) {
        // The flag is what makes WriteToolPaths refuse later.
        ws.ToolPathsUnread = true;
        return false;
    }
    ws.LineNumber = 0;
    for (const QString& raw : lines) {
        // Counted for every line, blank ones included, so it matches the line's place in the file.
        ++ws.LineNumber;
        const QString line = trimControl(raw);
        // Lines without "=" are skipped before they are split.
        if (line.isEmpty() || !line.contains(u'='))
            continue;
        const std::optional<KeyValue> kv = splitKeyValue(line);
        if (!kv)
            continue;
        // A group of that name that fails a test is passed over: a later one may take the path.
        for (const std::unique_ptr<TRWGroup>& group : ws.Groups) {
            // The group name is lower-cased for the comparison with the key.
            if (lowerAscii(group->Name) == kv->key && group->RequireExe &&
                QFileInfo(kv->value).isFile()) {
                group->ToolPath = kv->value;
                break;
            }
        }
        // Checked whatever the group loop found, so a group named basepath or filedest also sets
        // the workspace value.
        if (kv->key == u"basepath")
            ws.BasePath = kv->value;
        else if (kv->key == u"filedest")
            ws.FileDest = kv->value;
    }
    return true;
}

bool WriteToolPaths(const Workspace& ws, const QString& programFolder, const QString& BasePath,
                    const QString& FileDest, const QList<QPair<QString, QString>>& Rows,
                    QString* error) {
    const QString path = ToolPathsFile(ws, programFolder);
    // An unread file may hold paths the workspace never took, so it is left as it is.
    if (ws.ToolPathsUnread) {
        if (error)
            *error = path +
                     QStringLiteral(" was not written: it could not be read when the specification "
                                    "was loaded, and writing it would lose what it holds.");
        return false;
    }
    if (!ensureFolder(configFolder(programFolder), error))
        return false;
    QStringList lines;
    lines.reserve(Rows.size() + 2);
    // BasePath and FileDest always come first, then the rows in the order given, each as "name =
    // path".
    lines.append(QStringLiteral("BasePath = ") + BasePath);
    lines.append(QStringLiteral("FileDest = ") + FileDest);
    for (const QPair<QString, QString>& row : Rows)
        lines.append(row.first + QStringLiteral(" = ") + row.second);
    return saveFile(path, joinLines(lines), error);
}

void SetToolPath(Workspace& ws, const QString& Name, const QString& Path) {
    for (const std::unique_ptr<TRWGroup>& group : ws.Groups) {
        // Exact, case-sensitive match, unlike the lower-cased comparison used when reading; an
        // unknown name changes nothing.
        if (group->Name == Name) {
            group->ToolPath = Path;
            return;
        }
    }
}

QString GetExeFilter(const Workspace& ws, const QString& Name) {
    for (const std::unique_ptr<TRWGroup>& group : ws.Groups) {
        if (group->Name == Name)
            return group->ExeFilter;
    }
    // No group of that name gets the all-files filter, in the "description|pattern" form that
    // ExeFilter uses.
    return QStringLiteral("All Files (*.*)|*.*");
}

} // namespace rw

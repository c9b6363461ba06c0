#pragma once

#include "common/KeyValue.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace rw {

// The tool paths file of the specification file specFile: Config/<specFile with .path for .rws>
// beside the program.
QString ToolPathsFileName(const QString& specFile, const QString& programFolder);

// The file as written: "BasePath = ", "FileDest = ", then one "<group> = <tool>" line per row;
// CR LF line ends.
QByteArray ToolPathsText(const QString& basePath, const QString& fileDest,
                         const QList<QPair<QString, QString>>& rows);

// What the lines of a tool paths file set besides the tools.
struct ToolPathsFolders {
    QString BasePath;
    QString FileDest;
    int LineNumber = 0; // lines read
};

// Applies the lines of a tool paths file: a "<group> = <tool>" line gives its tool to the first
// stage of that name (letter case ignored) whose tool is an existing file; a group of that name
// that fails a test is passed over, so a later one may take the path. Groups is a list of
// pointers to objects with Name, RequireExe and ToolPath.
template <typename Group>
ToolPathsFolders ApplyToolPathsLines(const QStringList& lines,
                                     const std::vector<std::unique_ptr<Group>>& groups) {
    ToolPathsFolders folders;
    for (const QString& raw : lines) {
        ++folders.LineNumber;
        const QString line = trimControl(raw);
        if (line.isEmpty() || !line.contains(u'='))
            continue;
        const std::optional<KeyValue> kv = splitKeyValue(line);
        if (!kv)
            continue;
        for (const std::unique_ptr<Group>& group : groups) {
            if (lowerAscii(group->Name) == kv->key && group->RequireExe &&
                QFileInfo(kv->value).isFile()) {
                group->ToolPath = kv->value;
                break;
            }
        }
        if (kv->key == u"basepath")
            folders.BasePath = kv->value;
        else if (kv->key == u"filedest")
            folders.FileDest = kv->value;
    }
    return folders;
}

} // namespace rw

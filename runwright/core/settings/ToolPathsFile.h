#pragma once

#include "common/KeyValue.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace rw {

// The tool paths file of the specification file specFile: <specFile with .path for .rws> in the
// configuration folder configFolder.
QString ToolPathsFileName(const QString& specFile, const QString& configFolder);

// The file as written: "BasePath = ", "FileDest = ", then one "<group> = <tool>" line per row;
// CR LF line ends. Nothing, with the line in *refused, when a path holds a line break.
std::optional<QByteArray> ToolPathsText(const QString& basePath, const QString& fileDest,
                                        const QList<QPair<QString, QString>>& rows,
                                        QString* refused = nullptr);

// What the lines of a tool paths file set besides the tools.
struct ToolPathsFolders {
    QString BasePath;
    QString FileDest;
    int LineNumber = 0; // lines read
};

// Applies the lines of a tool paths file. Stages of one name are each a stage of their own, as
// in the stage list and the Options dialog's rows, which the writer writes one line each, in
// order: the nth "<group> = <tool>" line of a name (letter case ignored) goes to the nth stage of
// that name, a line beyond them to the last one, so that a later line overrides an earlier one
// where the name is unique. The stage takes the tool when it is an existing file. Groups is a
// list of pointers to objects with Name, RequireExe and ToolPath.
template <typename Group>
ToolPathsFolders ApplyToolPathsLines(const QStringList& lines,
                                     const std::vector<std::unique_ptr<Group>>& groups) {
    ToolPathsFolders folders;
    QHash<QString, QList<Group*>> stages; // by lower-cased name, in order
    for (const std::unique_ptr<Group>& group : groups) {
        if (group->RequireExe)
            stages[lowerAscii(group->Name)].append(group.get());
    }
    QHash<QString, int> linesRead;
    for (const QString& raw : lines) {
        ++folders.LineNumber;
        const QString line = trimControl(raw);
        if (line.isEmpty() || !line.contains(u'='))
            continue;
        const std::optional<KeyValue> kv = splitKeyValue(line);
        if (!kv)
            continue;
        if (const auto named = stages.constFind(kv->key); named != stages.cend()) {
            Group* stage = named->value(linesRead[kv->key]++, named->constLast());
            if (QFileInfo(kv->value).isFile())
                stage->ToolPath = kv->value;
        }
        if (kv->key == u"basepath")
            folders.BasePath = kv->value;
        else if (kv->key == u"filedest")
            folders.FileDest = kv->value;
    }
    return folders;
}

} // namespace rw

/*
 * Connects the Workspace to its tool paths file: names the file, reads it into the groups' tool
 * paths and the two folders, writes it back, and finds groups by name. Reading records a file that
 * exists but could not be read in ToolPathsUnread. WriteToolPaths then refuses to write, so a file
 * whose contents were never read is never replaced.
 */
#include "runwright/core/settings/ToolPaths.h"

#include "common/FileLocations.h"
#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/core/fields/GroupModel.h"
#include "runwright/core/settings/ToolPathsFile.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>
#include <QStringList>

namespace rw {

QString ToolPathsFile(const Workspace& ws, const FileLocations& files) {
    return ToolPathsFileName(ws.SpecFile, files.configFolder());
}

bool ReadToolPaths(Workspace& ws, const FileLocations& files, QString* error) {
    // These are cleared first, so a missing file leaves BasePath, FileDest and ToolPathsUnread
    // empty instead of keeping values from an earlier specification.
    ws.BasePath.clear();
    ws.FileDest.clear();
    ws.ToolPathsUnread.clear();
    ensureFolder(files.configFolder());
    const QString path = ToolPathsFile(ws, files);
    // A folder that may not be searched hides the file: that is no missing file.
    QString reason;
    const FilePresence presence = filePresence(path, &reason);
    // No file is no error: the groups keep their paths and true is returned.
    if (presence == FilePresence::Missing)
        return true;
    QStringList lines;
    if (presence == FilePresence::Unreadable || !readTextLines(path, lines, &reason)) {
        // The reason stays in the workspace even when the caller passes no error pointer;
        // WriteToolPaths checks it.
        ws.ToolPathsUnread = reason;
        if (error)
            *error = reason;
        return false;
    }
    const ToolPathsFolders folders = ApplyToolPathsLines(lines, ws.Groups);
    // LineNumber is the count of every line read from the file, blank or not.
    ws.LineNumber = folders.LineNumber;
    ws.BasePath = folders.BasePath;
    ws.FileDest = folders.FileDest;
    return true;
}

bool WriteToolPaths(const Workspace& ws, const FileLocations& files, const QString& BasePath,
                    const QString& FileDest, const QList<QPair<QString, QString>>& Rows,
                    QString* error) {
    const QString path = ToolPathsFile(ws, files);
    // The check comes before the folder or text is touched, so a refused write changes nothing on
    // disk.
    if (!ws.ToolPathsUnread.isEmpty()) {
        if (error)
            *error = path +
                     QStringLiteral(" was not written: it could not be read when the specification "
                                    "was loaded, and writing it would lose what it holds.");
        return false;
    }
    if (!ensureFolder(files.configFolder(), error))
        return false;
    QString refused;
    const std::optional<QByteArray> text = ToolPathsText(BasePath, FileDest, Rows, &refused);
    if (!text) {
        if (error)
            *error = lineBreakNotWrittenMessage(path, refused);
        return false;
    }
    return saveFile(path, *text, error);
}

void SetToolPath(Workspace& ws, const QString& Name, const QString& Path) {
    for (const std::unique_ptr<GroupModel>& group : ws.Groups) {
        // The name match is exact, letter case included, and only the first group of that name is
        // set, whereas the file reader ignores case and spreads repeated names over their stages.
        if (group->Name == Name) {
            group->ToolPath = Path;
            return;
        }
    }
}

QString GetExeFilter(const Workspace& ws, const QString& Name) {
    for (const std::unique_ptr<GroupModel>& group : ws.Groups) {
        if (group->Name == Name)
            return group->ExeFilter;
    }
    return QStringLiteral("All Files (*.*)|*.*");
}

} // namespace rw

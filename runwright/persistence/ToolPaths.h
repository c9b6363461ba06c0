#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace rw {

struct Workspace;

// The tool paths file of the loaded specification: Config/<SpecFile with .path for .rws>.
QString ToolPathsFile(const Workspace& ws, const QString& programFolder);

// Empties BasePath and FileDest, then reads the tool paths file of the loaded specification, when
// there is one, into the groups' ToolPath, BasePath and FileDest. Shows no message.
void ReadToolPaths(Workspace& ws, const QString& programFolder);

// Writes the tool paths file. False, with the file and the system's reason in *error, on failure.
bool WriteToolPaths(const Workspace& ws, const QString& programFolder, const QString& BasePath,
                    const QString& FileDest, const QList<QPair<QString, QString>>& Rows,
                    QString* error);

// ToolPath of the first group named exactly Name; nothing when there is none.
void SetToolPath(Workspace& ws, const QString& Name, const QString& Path);

// ExeFilter of the first group named exactly Name; the all-files filter when there is none.
QString GetExeFilter(const Workspace& ws, const QString& Name);

} // namespace rw

#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace rw {

class FileLocations;
struct Workspace;

// The tool paths file of the loaded specification: <SpecFile with .path for .rws> in the
// configuration folder.
QString ToolPathsFile(const Workspace& ws, const FileLocations& files);

// Empties BasePath and FileDest, then reads the tool paths file of the loaded specification, when
// there is one, into the groups' ToolPath, BasePath and FileDest. False, with the file and the
// system's reason in *error, when the file exists but cannot be read; the workspace then
// remembers that it was not read.
bool ReadToolPaths(Workspace& ws, const FileLocations& files, QString* error = nullptr);

// Writes the tool paths file. False, with the file and the system's reason in *error, on failure,
// and when the file was there but could not be read: what was not read is not written back.
bool WriteToolPaths(const Workspace& ws, const FileLocations& files, const QString& BasePath,
                    const QString& FileDest, const QList<QPair<QString, QString>>& Rows,
                    QString* error);

// ToolPath of the first group named exactly Name; nothing when there is none.
void SetToolPath(Workspace& ws, const QString& Name, const QString& Path);

// ExeFilter of the first group named exactly Name; the all-files filter when there is none.
QString GetExeFilter(const Workspace& ws, const QString& Name);

} // namespace rw

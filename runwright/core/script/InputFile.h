#pragma once

#include <QString>

namespace rw {

struct Workspace;

// An input file taken apart: its folder without a trailing separator, its name without the
// extension, and the extension without its dot.
struct InputFileParts {
    QString FilePath;
    QString FileName;
    QString FileExt;

    bool operator==(const InputFileParts&) const = default;
};

// Splits at the last "/" and at the last "." of the file name. Does not look at the file system.
InputFileParts SplitInputFile(const QString& path);

// Makes path the workspace's input file, with its parts, for the window and the command line
// alike. A name that cannot be handed on exactly is refused: nothing changes, and *refusal says
// why. Does not test that the file exists.
bool SetInputFile(Workspace& ws, const QString& path, QString* refusal);

// The items that follow the input file: the tray's compile caption and the two View items.
struct InputFileItems {
    bool visible = false; // the View items
    QString trayCompile;  // caption of cmdTrayCompile
    QString viewLog;      // caption of both View items; empty: keep the current one
};
InputFileItems InputFileItemsFor(const QString& inputFile);

// The log a tool chain writes for inputFile: beside it, its base name with ".log".
QString LogFileFor(const QString& inputFile);

} // namespace rw

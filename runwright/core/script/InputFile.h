#pragma once

#include <QString>

namespace rw {

// An input file taken apart: its folder without a trailing separator, its name without the
// extension, and the extension without its dot.
struct InputFileParts {
    QString FilePath;
    QString FileName;
    QString FileExt;

    bool operator==(const InputFileParts&) const = default;
};

// Splits at the last folder separator ("/" here; "\" and ":" on Windows) and at the last "." of
// the file name. Does not look at the file system.
InputFileParts SplitInputFile(const QString& path);

} // namespace rw

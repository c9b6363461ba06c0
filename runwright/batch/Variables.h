#pragma once

#include <QString>

namespace rw {

// The values of the five path variables.
struct PathVariables {
    QString BasePath;
    QString FilePath;
    QString FileExt;
    QString FileName;
    QString FileDest;
};

// Replaces $BasePath, $FilePath, $FileExt, $FileName and $FileDest, in that order and ignoring
// letter case; each step works on the result of the one before.
QString ExpandPathVariables(const QString& text, const PathVariables& values);

} // namespace rw

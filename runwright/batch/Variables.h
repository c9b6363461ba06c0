#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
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

// A value as it must stand in a generated sh script so that the shell takes it literally, inside
// double quotes or outside them: "\", '"' and "`" are escaped, and so is "$" unless it begins one
// of the program's own variable names, which later expansion steps still have to find. File names
// are outside input: a name holding $(...) must never run as a command. Windows scripts take
// values as they are.
QString ScriptLiteral(const QString& value);

// The path variables with every value made a script literal.
PathVariables ScriptPathVariables(const PathVariables& values);

// Full script: lines of unticked stages are dropped. Single stage: every stage's tool is filled in.
enum class ExpandMode { FullScript, SingleStage };

// What a script line may name of one tool group.
struct ScriptGroup {
    QString Name;
    bool RequireExe = false;
    bool Run = false;
    QString ToolPath;
    QString ClassParam;
};

// Everything a batch line's variables stand for, taken from the window when a script is written.
struct BatchContext {
    PathVariables paths;
    QString Version;
    bool ViewLogAfterCompile = false;
    QString RWLVPath; // the log viewer beside the program, unquoted
    QDateTime now;
    QLocale locale = QLocale::system();
    QList<ScriptGroup> groups; // in the order of the workspace's groups
};

// $DateTime: the locale's short date, a blank and its long time; no time at exactly midnight.
QString FormatDateTime(const QDateTime& now, const QLocale& locale);

// Expands one line of the batch template. An empty result drops the line from a full script.
QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context);

} // namespace rw

#pragma once

#include "common/DateTimeText.h"
#include "runwright/core/shell/ShellQuote.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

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
// letter case; each step works on the result of the one before. The values go in as they are.
QString ExpandPathVariables(const QString& text, const PathVariables& values);

// Command text (a template line, a field's option text, an edit box's text) is the author's and
// the user's own shell syntax. Values from outside it (file names, folders, tool paths, the date)
// must never become syntax: inside command text they are carried marked, and the script writer
// quotes each one for the place where it lands. MarkValue gives the marked form of a value;
// the marks are characters that never reach a script.
QString MarkValue(const QString& value);

// ExpandPathVariables with every value marked: a field's fragment for the script.
QString MarkedPathVariables(const QString& text, const PathVariables& values);

// Command text with marked values as it stands in a script line that is outside quotes where
// the text begins: every value quoted for its place (empty when a value cannot be written).
QString RenderCommandText(const QString& marked);

// A file name whose characters can be handed on exactly: not a name that Qt could not decode
// (the replacement character stands in for bytes that are not UTF-8) and no carriage return.
bool CarriedExactly(const QString& path);
// "<name>: this file name cannot be passed on exactly; rename the file."
QString NotCarriedExactlyMessage(const QString& path);

// Full script: lines of unticked stages are dropped. Single stage: every stage's tool is filled in.
enum class ExpandMode { FullScript, SingleStage };

// What a script line may name of one tool group.
struct ScriptGroup {
    QString Name;
    bool RequireExe = false;
    bool Run = false;
    QString ToolPath;
    QString ClassParam; // command text; its values marked
};

// Everything a batch line's variables stand for, taken from the window when a script is written.
struct BatchContext {
    PathVariables paths;
    QString Version;
    bool ViewLogAfterCompile = false;
    QString RWLVPath; // the log viewer beside the program
    QDateTime now;
    QLocale locale = QLocale::system();
    QList<ScriptGroup> groups; // in the order of the workspace's groups
};

// Expands one line of the batch template. An empty result drops the line from a full script.
// Every value is quoted for its place in the line, so a tool receives exactly its characters;
// where a value cannot be written so, the result is empty and *refusal says why.
QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context,
                        QString* refusal = nullptr);
// The same for a line of a script whose lines before it the quoter has seen; the caller ends
// each line it writes with quoter.endLine(). Nothing when a value cannot be written safely
// (quoter.refusal() says why).
std::optional<QString> ExpandBatchLine(const QString& line, ExpandMode mode,
                                       const BatchContext& context, shell::ScriptQuoter& quoter);

} // namespace rw

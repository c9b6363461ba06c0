#pragma once

#include "common/DateTimeText.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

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
// the text begins: every value quoted for its place.
QString RenderCommandText(const QString& marked);

// A file name whose characters can be handed on exactly: not a name that Qt could not decode
// (the replacement character stands in for bytes that are not UTF-8) and no carriage return.
bool CarriedExactly(const QString& path);
// "<name>: this file name cannot be passed on exactly; rename the file."
QString NotCarriedExactlyMessage(const QString& path);

// Follows sh's quoting state through a script as it is written: outside quotes, inside "...",
// inside '...', after a backslash, after a "$" that may begin an expansion, in a comment, in a
// here-document's body, and nested in $(...), ${...} and `...`. One scanner goes through all the
// lines of a script, so that a quote or a here-document left open on one line is known on the
// next.
class ShellScanner {
public:
    // Command text as it goes into the script.
    void feed(QStringView text);
    // The end of a script line.
    void endLine();
    // The value as it must be written here so that the shell gives exactly its characters; in
    // a comment or a here-document's body, where nothing can quote a line break, its line breaks
    // become blanks.
    QString quote(const QString& value);

private:
    enum class Kind { Command, DoubleQuoted, SingleQuoted, Comment, HereDocument };
    struct Frame {
        Kind kind = Kind::Command;
        QChar closer{}; // what ends a nested command: ")", "}" or "`"
        int parens = 0;
        QString delimiter{};    // the line that ends a here-document
        bool quoted = false;    // a here-document whose body is taken literally
        bool stripTabs = false; // "<<-"
    };

    void feed(QChar c);
    void readDelimiter(QChar c);
    static QStringView trimmedTabs(QStringView line);

    QList<Frame> m_frames{Frame{}};
    QList<Frame> m_hereDocuments; // announced on this line; their bodies follow it
    QString m_line;               // the script line so far
    QString m_delimiterWord;      // the word after "<<" while it is read
    bool m_readingDelimiter = false;
    bool m_stripTabs = false;
    int m_less = 0; // "<" just before
    bool m_escaped = false;
    bool m_dollar = false;
    bool m_wordStart = true;
    bool m_carriageReturn = false;
};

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
// Every value is quoted for its place in the line, so a tool receives exactly its characters.
QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context);
// The same for a line of a script whose lines before it scanner has seen; the caller ends each
// line it writes with scanner.endLine().
QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context,
                        ShellScanner& scanner);

} // namespace rw

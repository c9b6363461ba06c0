#pragma once

#include "runwright/core/fields/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace rw {

// The line level and the grammar of specification files (*.rws), without any widget: the
// result is a plain model that the loader turns into groups and pages.

inline constexpr QStringView AllFilesFilter = u"All Files (*.*)|*.*";
inline constexpr QStringView AllExecutablesFilter = u"All Executables (*.exe)|*.exe";

// Cuts the line at its first "//", trims blanks and control characters from both ends, and
// counts the line: every physical line read goes through here, so lineNumber is the number of
// the line being handled.
void CleanLine(QString& line, int& lineNumber);

// The keys that put something on a group's page: "labelbox", "spaces" and the key of each field
// kind the field rules know.
bool IsFieldKind(QStringView key);

// "B G R" as three integers separated by single blanks: B * 65536 + G * 256 + R. Anything else
// gives 0 (a part that is not an integer reads as 0).
int ParseColor(QStringView text);

struct ComboOption {
    QString Label;
    QString Value;
    friend bool operator==(const ComboOption&, const ComboOption&) = default;
};

// The pairs of a combo box's "options" text "label,value|label,value...", in order. An entry
// without a comma is joined to the label of the next entry that has one.
QList<ComboOption> SplitComboOptions(QStringView text);

// Value readers of the grammar: a text that does not read gives the default.
int ReadInteger(QStringView text, int defaultValue);
double ReadNumber(QStringView text, double defaultValue);
// Only "true", in any letter case, is true.
bool ReadBoolean(QStringView text);

enum class FieldKind { LabelBox, Spaces, CheckBox, EditBox, ComboBox, BrowseBox, ColorBox };

// One Add operation of a group with every argument it gets, in the order of the block.
struct FieldSpec {
    FieldKind Kind = FieldKind::LabelBox;
    QString Name;  // the header's value; the text of a label
    int Count = 0; // spaces only
    QString Param;
    QString Groups;
    QString Hint;
    bool Bold = false;
    int Width = 1;
    bool BatchCommand = false;                  // check box
    TValue Value;                               // edit box
    QString Default;                            // combo box
    QList<ComboOption> Options;                 // combo box, from its last "options" line
    QString Filter = AllFilesFilter.toString(); // browse box
    QString Type = QStringLiteral("file");      // browse box
    int Color = 0;                              // colour box
};

struct GroupSpec {
    QString Name;
    QString Caption;
    QString ExeFilter;
    bool RequireExe = false;
    std::vector<FieldSpec> Fields;
};

struct SpecificationError {
    enum class Kind { MissingEquals, MissingSetup, MissingBrace, MissingGroup, NewObject };
    Kind kind = Kind::MissingEquals;
    QString Line; // the cleaned line where the error was found
    int LineNumber = 0;

    // The text of the "Runwright Error" box.
    QString text() const;
    // The same without its last line, which names the line: for a form that names it elsewhere.
    QString message() const;
    // The box's text with the file's path on a line of its own above it, for a window in which
    // nothing else says which file was read.
    QString textInFile(const QString& path) const;
};

// What a specification file declares, as far as it was read. After an error it holds exactly
// what had been built before the error.
struct Specification {
    std::optional<QString> SpecName; // set once the "{" after "setup" was read
    std::optional<QString> SpecAuthor;
    std::optional<QString> SpecProgram;
    std::optional<QString> Filter;
    QStringList Links; // raw "link" values, in order
    QStringList BatchCommands;
    QList<int> BatchCommandLines;  // the line of the file each batch command was read from
    std::vector<GroupSpec> Groups; // only groups that met a field key
    int LineNumber = 0;            // lines read
    std::optional<SpecificationError> Error;
};

// Runs the grammar over the physical lines of a file (line ends removed).
Specification ParseSpecification(const QStringList& lines);

// Reads the specification file at path as loading it would, without building anything, and
// gives its problems, each on one line in the form editors and build logs read:
// "path:line: message" for a reading error, "path: message" when the file cannot be read at all.
// Nothing means the file is good. The path is written as given.
QStringList CheckSpecificationFile(const QString& path);

} // namespace rw

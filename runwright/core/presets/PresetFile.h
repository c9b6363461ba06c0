#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace rw {

// The header of a preset: the specification it belongs to (a file name without folder) and, when
// the preset keeps it, the input file.
struct PresetHeader {
    QString SpecFile;
    std::optional<QString> File; // nothing: the bare "File =" line
};

// The whole preset file: the magic, the header, then every group block followed by an empty
// line. Each line ends with CR LF; a block's own lines are already joined by CR LF.
QByteArray PresetFileText(const PresetHeader& header, const QStringList& groupBlocks);

// The first line of a preset, untrimmed, is "RWP200" in any letter case.
bool IsPresetMagic(const QString& firstLine);

// The closing box of a preset read that met more than one line without "=": how many there were
// after the first (which had a box of its own) and the first of their line numbers.
QString MoreLinesWithoutEqualsText(const QList<int>& lineNumbers);

// The message for a file that is not a preset.
QString InvalidPresetMessage(const QString& path);

// What the details box says while a preset's specification cannot be loaded from folder.
QString MissingSpecificationText(const QString& specFile, const QString& folder);

// What the lines of a preset do to the loaded specification. The reader decides, line by line,
// what a line means; the target carries it out.
class PresetTarget {
public:
    virtual ~PresetTarget() = default;

    // The names of the loaded groups, in order. Asked again after every header entry, because
    // the specification entry may replace the groups.
    virtual QStringList GroupNames() const = 0;
    // The header's specification entry. True when it replaced the groups by those of another
    // specification.
    virtual bool SpecFile(const QString& specFile) = 0;
    // The header's input file; a file exists at path.
    virtual void InputFile(const QString& path) = 0;
    // The header names an input file that does not exist; a window passes over it.
    virtual void MissingInputFile(const QString& path) { Q_UNUSED(path) }
    // A "Run" line reading true in the block of the group at index.
    virtual void SetRun(int group) = 0;
    // One field entry of the block of the group at index.
    virtual void LoadField(int group, const QString& entryLine, bool ticked,
                           const QString& value) = 0;
    // A line without "=": the specification reader's missing-equals text, with the line number,
    // for the first such line; one closing text for all the others.
    virtual void MissingEquals(const QString& text) = 0;
};

// Reads the lines of a preset whose first line has passed IsPresetMagic, and applies the last
// pending field entry at the end. Returns the number of the last line read.
int ReadPresetLines(const QStringList& lines, PresetTarget& target);

} // namespace rw

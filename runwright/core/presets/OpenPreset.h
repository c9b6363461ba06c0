#pragma once

#include <QString>
#include <QStringList>

namespace rw {

class FileLocations;
struct SpecificationError;
struct Workspace;

// What opening a specification or a preset does besides the workspace. A window shows pages,
// boxes and menus through it; the command line keeps the first message as its error. Each rule
// of opening lives in the functions below, so that the window and the command line open a preset
// alike.
class OpenView {
public:
    virtual ~OpenView() = default;

    // An error box: a file that cannot be read, a preset that is missing or is no preset, an
    // input file whose name cannot be carried exactly.
    virtual void error(const QString& text) = 0;
    // The specification reader's box: a line of a specification or a preset that it refuses.
    virtual void readerError(const QString& text) = 0;
    // A line of the specification file at path that the reader refuses. The default is the
    // reader's box with the error's own text; a window adds which file it read.
    virtual void specificationError(const QString& path, const SpecificationError& error);

    // Loads the specification file at path, which exists, in place of the loaded one; true when
    // it was read whole. The default is LoadSpecificationFile on this view; a window wraps it
    // with what it shows meanwhile.
    virtual bool loadSpecification(Workspace& ws, const FileLocations& files, const QString& path);
    // A specification is about to replace the groups: what showed the old ones goes.
    virtual void specificationEnding() {}
    // The new specification's groups are in the workspace, as far as it was read; links are its
    // links.
    virtual void specificationRead(const QStringList& links) { Q_UNUSED(links) }

    // Opening a preset: every group was reset for it and every stage unticked, because the
    // preset is for the loaded specification or is imported into it.
    virtual void groupsReset(bool importMode) { Q_UNUSED(importMode) }
    // The preset's specification is not in the specifications folder; the loaded one stays.
    virtual void specificationMissing(const QString& text) { Q_UNUSED(text) }
    // The Specifications menu marks the specification the preset names.
    virtual void markSpecification(const QString& specFile) { Q_UNUSED(specFile) }
    // The preset's input file, an existing file, has become the workspace's.
    virtual void inputFile(const QString& path) { Q_UNUSED(path) }
    // The preset has been read: the groups hold its ticks and values.
    virtual void presetRead() {}
};

// The file in folder that a specification name stands for: the name itself when that file
// exists, else the first file (in plain byte order) whose name equals it ignoring letter case,
// as on a system whose file names ignore case, where presets are written by hand as often as by
// the program. Empty for a name with a folder part (a preset may not load a batch template from
// anywhere on the disk) and when no file fits.
QString ResolveSpecification(const QString& folder, const QString& name);

// The file of folders (in order of preference) that a specification name stands for: the first
// folder's file of exactly that name, else the first folder's file that ResolveSpecification
// finds. Empty when there is none.
QString ResolveSpecificationPath(const QStringList& folders, const QString& name);

// Reads the specification file at path into the workspace: the previous groups go, the groups of
// the file come with their template, and after a clean read the tool paths file fills the tools
// and the two paths. A path at which no file exists changes nothing. True when the file was read
// whole and the tool paths file, when there is one, too.
bool LoadSpecificationFile(Workspace& ws, const FileLocations& files, const QString& path,
                           OpenView& view);

// What opening a preset found, for a caller that needs more than the view was told.
struct OpenedPreset {
    bool opened = false; // read; false: missing, unreadable or no preset, nothing changed
    bool specificationNamed = false; // the header had a specification entry
    bool specificationFound = false; // ... and that specification is the one loaded now
    QString inputFile;               // the input file the preset gave, empty for none
    QString missingInputFile;        // the input file the preset names that does not exist
};

// Opens the preset at path into the workspace: the one way the window and the command line
// open a preset. The header's specification is loaded from the program's specifications folders
// unless it is the loaded one (then, and when importing, the groups are reset instead); the
// group blocks give their ticks and values; the header's input file becomes the workspace's once
// the specification is in place, whichever of the two header lines comes first. Modified is false
// afterwards.
OpenedPreset OpenPresetFile(Workspace& ws, const FileLocations& files, const QString& path,
                            bool importMode, OpenView& view);

} // namespace rw

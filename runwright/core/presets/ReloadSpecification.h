#pragma once

#include <QString>

namespace rw {

class FileLocations;
class OpenView;
struct Workspace;

// What reading the loaded specification again did.
enum class Reload {
    Reloaded, // the groups are the file's, holding the values and ticks they had where they fit
    Refused,  // the file could not be read or holds an error: the groups stay as they were
    Gone,     // no file at the path: nothing changed
};

// Reads the specification file at path, the loaded one edited on disk, in place of the loaded
// groups, keeping what the user set as a preset would keep it: each field that still exists in a
// group that still exists gets its value and tick, through the same rules as opening a preset;
// the stages ticked stay ticked; the input file stays. The file is read whole before anything
// changes, so an error leaves the groups as they were (the error is shown through view). The
// workspace stays unmodified when what a preset holds is the same as before.
Reload ReloadSpecification(Workspace& ws, const FileLocations& files, const QString& path,
                           OpenView& view);

} // namespace rw

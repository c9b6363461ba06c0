#pragma once

#include <QString>

namespace rw {

class TfrmMain;

// Writes the workspace as a preset at path through a safe save. A failed write shows the error
// box with the file and the reason, keeps the old file and leaves Modified as it was.
bool WritePreset(TfrmMain& main, const QString& path);

// Reads the preset at path into the workspace, switching to its specification unless importing.
// False, after the message, for a file that cannot be read or is no preset: nothing changed.
bool ReadPreset(TfrmMain& main, const QString& path, bool importMode);

} // namespace rw

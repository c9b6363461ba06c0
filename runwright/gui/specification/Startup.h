#pragma once

namespace rw {

class TfrmMain;

// Creation of the main window: numbers with "." whatever the locale, the workspace's starting
// values, the specification catalogue and the settings file. Loads no specification.
void FormCreate(TfrmMain& main);

// The first show of the main window: the preset named by the one command-line argument, or else
// the most recent preset and, when that left no input file, the most recent input file. Later
// shows (back from the tray) do nothing.
void FormShow(TfrmMain& main);

// The end of the main window: its tray icon goes.
void FormDestroy(TfrmMain& main);

} // namespace rw

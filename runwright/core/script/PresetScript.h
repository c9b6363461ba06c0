#pragma once

#include "common/FileLocations.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace rw {

// A preset turned into its run script without a window, exactly as Run in the window writes it
// after the preset was opened: the specification the preset names from the specifications
// folders, the tool paths from the configuration folder, View Log After Compile from the settings
// file, the input file from the preset.
struct PresetScript {
    // What stopped it, in the words of the message box the window shows (or, where the window
    // shows none, of the details box); empty when the script was made.
    QString error;
    QByteArray bytes;      // the whole script, line ends included
    QStringList stages;    // the stages whose lines are in the script, in script order
    QList<int> lineStages; // per script line: its stage's index in stages, or -1
    // The files the script is made from: the preset, its specification, the settings file and
    // the tool paths file (whether they exist or not).
    QStringList sources;

    bool ok() const { return error.isEmpty(); }
};

PresetScript MakePresetScript(const FileLocations& files, const QString& presetPath,
                              const QDateTime& now = QDateTime::currentDateTime());

struct Workspace;
struct ScriptSettings;

// The script Run would write with inputPath in the input-file box, for one input of a queue: the
// line that opens the log viewer left out (View Log After Compile taken as off: the user opens
// each input's log when wanted, not one viewer per input). The workspace's own input file and
// View Log After Compile stay as they were; like Run, the script's making may reset ticked
// fields with an empty value (the workspace is then modified).
PresetScript QueuedInputScript(Workspace& ws, const ScriptSettings& settings,
                               const QString& inputPath);

// One preset's scripts for inputs other than its own, the preset opened once: for a queue of
// inputs and for --script with --input. Each script is the one Run would write with that input
// in the input-file box; the preset's own input file is neither needed nor used.
class PresetInputScripts {
public:
    PresetInputScripts(const FileLocations& files, const QString& presetPath,
                       const QDateTime& now = QDateTime::currentDateTime());
    ~PresetInputScripts();
    PresetInputScripts(const PresetInputScripts&) = delete;
    PresetInputScripts& operator=(const PresetInputScripts&) = delete;

    // Why the preset gives no scripts, as MakePresetScript says it; empty when it does.
    QString error() const { return openError; }
    const QStringList& sources() const { return madeFrom; }

    // The script for inputPath (taken as it is; a relative path stays relative). In a queue the
    // line that opens the log viewer is left out, as with View Log After Compile off: the user
    // opens each input's log when wanted, not one viewer per input.
    PresetScript scriptFor(const QString& inputPath, bool inQueue);

private:
    std::unique_ptr<Workspace> ws;
    FileLocations files;
    QDateTime now;
    QString openError;
    QStringList madeFrom;
};

// The message for a preset that keeps no input file.
QString NoInputFileMessage(const QString& presetPath);

} // namespace rw

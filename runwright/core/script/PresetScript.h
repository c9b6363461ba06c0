#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace rw {

// A preset turned into its run script without a window, exactly as Run in the window writes it
// after the preset was opened: the specification the preset names from SpecFiles/ beside the
// program, the tool paths from Config/ beside it, View Log After Compile from the settings file,
// the input file from the preset.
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

PresetScript MakePresetScript(const QString& programFolder, const QString& presetPath,
                              const QDateTime& now = QDateTime::currentDateTime());

// The message for a preset that keeps no input file.
QString NoInputFileMessage(const QString& presetPath);

} // namespace rw

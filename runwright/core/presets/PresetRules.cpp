/*
 * Builds the texts and dialog settings the window uses around presets: the title, the save-changes
 * question, the open and save dialogs, and the favourite that a menu caption stands for. Every
 * function depends only on its arguments, and an empty preset path stands for an untitled preset.
 */
#include "runwright/core/presets/PresetRules.h"

#include "common/KeyValue.h"

#include <QFileInfo>

namespace rw {

namespace {

const QString TitleSuffix = QStringLiteral(" - Runwright");

platform::FileDialogOptions presetDialogOptions(const QString& title,
                                                const QStringList& recentPresets) {
    platform::FileDialogOptions options;
    options.title = title;
    options.filter = QStringLiteral("Preset Files (*.rwp)|*.rwp");
    options.defaultSuffix = QStringLiteral("rwp");
    // With no recent presets the dialog keeps its own starting folder; otherwise it starts in the
    // folder of the list's first entry.
    if (!recentPresets.isEmpty())
        options.initialFolder = QFileInfo(recentPresets.constFirst()).absolutePath();
    return options;
}

} // namespace

QString PresetTitle(const QString& presetFile) {
    if (presetFile.isEmpty())
        return QStringLiteral("untitled.rwp") + TitleSuffix;
    // The folder is dropped, so "/presets/run.rwp" gives "run.rwp - Runwright".
    return QFileInfo(presetFile).fileName() + TitleSuffix;
}

QString SaveChangesQuestion(const QString& presetFile) {
    if (presetFile.isEmpty())
        return QStringLiteral("Save changes to untitled preset file?");
    return QStringLiteral("Save changes to ") + QFileInfo(presetFile).fileName() + u'?';
}

platform::FileDialogOptions OpenPresetDialogOptions(const QStringList& recentPresets) {
    return presetDialogOptions(QStringLiteral("Open Preset File"), recentPresets);
}

platform::FileDialogOptions SavePresetDialogOptions(const QStringList& recentPresets) {
    return presetDialogOptions(QStringLiteral("Save Preset File As"), recentPresets);
}

QString FindFavouritePreset(const QStringList& presets, const QString& fileName) {
    const QString wanted = lowerAscii(fileName);
    // Only ASCII case is folded, and the first match in list order wins, so of two entries with
    // the same file name the earlier one is returned.
    for (const QString& preset : presets) {
        if (lowerAscii(QFileInfo(preset).fileName()) == wanted)
            return preset;
    }
    return QString();
}

} // namespace rw

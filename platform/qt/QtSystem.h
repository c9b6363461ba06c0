#pragma once

#include "platform/System.h"

#include <QStringView>

namespace rw::platform {

class QtSystem final : public System {
public:
    QString programFolder() const override;
    QRect workArea() const override;
    QString systemVersionText() const override;
    // Linux: a shared-mime-info package for *.rwp and a desktop entry that opens such a file
    // with the program, both in the user's data folder, made the type's default application.
    bool registerPresetFileType(const QString& programPath, QString* error) override;
};

// The MIME type of preset files and the desktop entry that opens them.
inline constexpr QStringView PresetMimeType = u"application/x-runwright-preset";
inline constexpr QStringView PresetDesktopId = u"runwright.desktop";

// The Exec value of a desktop entry that starts programPath with the opened file as its one
// argument: the path quoted and escaped as desktop entries require, then %f.
QString desktopEntryExec(const QString& programPath);

// The text of the desktop entry for programPath; no Icon line when icon is empty.
QString presetDesktopEntry(const QString& programPath, const QString& icon);

// The shared-mime-info package that declares preset files; no icon when iconName is empty.
QString presetMimePackage(const QString& iconName);

// mimeapps.list text with desktopId as the default application of type: an entry for the type
// in [Default Applications] is replaced, or added to that section (created when missing); every
// other line stays.
QString withDefaultApplication(const QString& mimeappsText, const QString& type,
                               const QString& desktopId);

} // namespace rw::platform

#pragma once

#include "platform/ProgramFacts.h"
#include "platform/System.h"

namespace rw::platform {

class QtSystem final : public System {
public:
    explicit QtSystem(ProgramFacts facts = {});

    QString programFolder() const override;
    FileLocations fileLocations() const override { return m_files; }
    QRect workArea() const override;
    QString systemVersionText() const override;
    // Linux: a shared-mime-info package for the program's document type and a desktop entry
    // that opens such a file with the program, both in the user's data folder, made the type's
    // default application. The program's icon goes beside them when it has one.
    bool registerDocumentType(const QString& programPath, QString* error) override;

private:
    ProgramFacts m_facts;
    FileLocations m_files;
};

// The Exec value of a desktop entry that starts programPath with the opened file as its one
// argument: the path quoted and escaped as desktop entries require, then %f.
QString desktopEntryExec(const QString& programPath);

// The text of the program's desktop entry for programPath; no Icon line when icon is empty.
QString desktopEntry(const ProgramFacts& facts, const QString& programPath, const QString& icon);

// The file name of the shared-mime-info package for mimeType: "application/x-my-type" gives
// "my-type.xml".
QString mimePackageName(const QString& mimeType);

// The shared-mime-info package that declares the document type; no icon when iconName is empty.
QString mimePackage(const DocumentType& document, const QString& iconName);

// mimeapps.list text with desktopId as the default application of type: an entry for the type
// in [Default Applications] is replaced, or added to that section (created when missing); every
// other line stays.
QString withDefaultApplication(const QString& mimeappsText, const QString& type,
                               const QString& desktopId);

} // namespace rw::platform

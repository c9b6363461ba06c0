#pragma once

#include "platform/System.h"

#include <QStringList>
#include <optional>

namespace rw::platform {

class FakeSystem final : public System {
public:
    QString folder;                          // programFolder()
    QRect area{0, 0, 1280, 1024};            // workArea()
    QString version = QStringLiteral("6.1"); // systemVersionText()
    bool associationSucceeds = true;
    QString associationError = QStringLiteral("Permission denied");
    QStringList associations; // program paths registered for the document type
    // fileLocations(); none: the portable layout around folder.
    std::optional<FileLocations> files;

    QString programFolder() const override { return folder; }
    QRect workArea() const override { return area; }
    QString systemVersionText() const override { return version; }
    FileLocations fileLocations() const override {
        return files.value_or(FileLocations::portable(folder));
    }
    bool registerDocumentType(const QString& programPath, QString* error) override;
};

} // namespace rw::platform

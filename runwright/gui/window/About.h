#pragma once

#include "common/gui/AboutBox.h"

namespace rw {

// The About box: the program's version, and the name, target program and author of the loaded
// specification. Refilled each time it is shown.
class TfrmAbout final : public AboutBox {
    Q_OBJECT

public:
    // version: the workspace's Version, shown from creation on.
    explicit TfrmAbout(const QString& version, QWidget* parent = nullptr);

    // The specification lines; empty values before any specification was loaded.
    void SetSpecification(const QString& name, const QString& program, const QString& author);

private:
    QGroupBox* grpSpecificationFile = nullptr;
    QLabel* lblSpecName = nullptr;
    QLabel* lblSpecProgram = nullptr;
    QLabel* lblSpecAuthor = nullptr;
};

} // namespace rw

#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace rw {

// The About box: the program's version, and the name, target program and author of the loaded
// specification. Created once with the main window and refilled each time it is shown.
class TfrmAbout final : public QDialog {
    Q_OBJECT

public:
    // version: the workspace's Version, shown from creation on.
    explicit TfrmAbout(const QString& version, QWidget* parent = nullptr);

    // The specification lines; empty values before any specification was loaded.
    void SetSpecification(const QString& name, const QString& program, const QString& author);

    void cmdOKClick();

    QGroupBox* grpAbout = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* lblProgram = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblLanguage = nullptr;
    QLabel* lblAuthor = nullptr;
    QGroupBox* grpSpecificationFile = nullptr;
    QLabel* lblSpecName = nullptr;
    QLabel* lblSpecProgram = nullptr;
    QLabel* lblSpecAuthor = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace rw

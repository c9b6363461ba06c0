#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace rwlv {

// The viewer's About box: fixed texts only, always opaque.
class TfrmAbout final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QGroupBox* grpAbout = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* lblProgram = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblLanguage = nullptr;
    QLabel* lblAuthor = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOKClick();
};

} // namespace rwlv

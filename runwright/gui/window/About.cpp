#include "runwright/gui/window/About.h"

#include "platform/OsName.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace rw {

namespace {

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
              Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent); // owned by parent
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // A platform font taller than the drawn line gets its height; the rows are far enough apart.
    label->resize(label->width(), qMax(label->height(), label->sizeHint().height()));
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(const QString& version, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Runwright"));
    setModal(true);
    setFixedSize(281, 264);

    grpAbout = new QGroupBox(this); // owned by the box
    grpAbout->setObjectName(QStringLiteral("grpAbout"));
    grpAbout->setGeometry(8, 8, 265, 217);

    ProgramIcon = new QLabel(grpAbout); // owned by the group box
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 17, 32, 32);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/runwright/runwright.svg")).pixmap(32, 32));

    lblProgram = label(grpAbout, "lblProgram", {40, 24, 185, 21}, QStringLiteral("Runwright"),
                       Qt::AlignHCenter);
    QFont bold = lblProgram->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    lblProgram->setFont(bold);
    lblVersion = label(grpAbout, "lblVersion", {40, 56, 185, 13},
                       QStringLiteral("Version: ") + version, Qt::AlignHCenter);
    lblPlatform = label(grpAbout, "lblPlatform", {40, 72, 185, 13},
                        QStringLiteral("For ") + rw::platform::osName(), Qt::AlignHCenter);
    lblLanguage = label(grpAbout, "lblLanguage", {40, 88, 185, 13},
                        QStringLiteral("Written in C++ with Qt"), Qt::AlignHCenter);
    lblAuthor = label(grpAbout, "lblAuthor", {40, 104, 185, 13},
                      QStringLiteral("By the Runwright developers"), Qt::AlignHCenter);

    grpSpecificationFile = new QGroupBox(QStringLiteral("Specification File:"), grpAbout);
    grpSpecificationFile->setObjectName(QStringLiteral("grpSpecificationFile"));
    grpSpecificationFile->setGeometry(8, 136, 249, 73);
    lblSpecName = label(grpSpecificationFile, "lblSpecName", {8, 20, 233, 13},
                        QStringLiteral("Name:"), Qt::AlignLeft);
    lblSpecProgram = label(grpSpecificationFile, "lblSpecProgram", {8, 36, 233, 13},
                           QStringLiteral("For:"), Qt::AlignLeft);
    lblSpecAuthor = label(grpSpecificationFile, "lblSpecAuthor", {8, 52, 233, 13},
                          QStringLiteral("By:"), Qt::AlignLeft);

    cmdOK = new QPushButton(QStringLiteral("OK"), this); // owned by the box
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(104, 232, 75, 25);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmAbout::cmdOKClick);
}

void TfrmAbout::SetSpecification(const QString& name, const QString& program,
                                 const QString& author) {
    lblSpecName->setText(QStringLiteral("Name: ") + name);
    lblSpecProgram->setText(QStringLiteral("For: ") + program);
    lblSpecAuthor->setText(QStringLiteral("By: ") + author);
}

void TfrmAbout::cmdOKClick() {
    accept();
}

void TfrmAbout::showEvent(QShowEvent* event) {
    // Centred on the screen the main window is on.
    if (const QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace rw

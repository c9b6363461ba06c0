#include "rwlv/gui/About.h"

#include "common/Version.h"
#include "platform/OsName.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace rwlv {

namespace {

QLabel* centredLabel(QWidget* parent, const char* name, const QRect& geometry,
                     const QString& text) {
    auto* label = new QLabel(text, parent); // owned by parent
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Runwright Log Viewer"));
    setModal(true);
    setFixedSize(281, 177);

    grpAbout = new QGroupBox(this);
    grpAbout->setObjectName(QStringLiteral("grpAbout"));
    grpAbout->setGeometry(8, 8, 265, 129);

    ProgramIcon = new QLabel(grpAbout);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 17, 32, 32);
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/rwlv/rwlv.svg")).pixmap(32, 32));
    ProgramIcon->setScaledContents(true);

    lblProgram = centredLabel(grpAbout, "lblProgram", {40, 24, 185, 21},
                              QStringLiteral("Runwright Log Viewer"));
    QFont bold = lblProgram->font();
    bold.setBold(true);
    bold.setPixelSize(12);
    lblProgram->setFont(bold);
    lblVersion = centredLabel(grpAbout, "lblVersion", {40, 48, 185, 13},
                              // The box names three parts of the version.
                              QStringLiteral("Version: ") + rw::rwlvVersion().section(u'.', 0, 2));
    lblPlatform = centredLabel(grpAbout, "lblPlatform", {40, 64, 185, 13},
                               QStringLiteral("For ") + rw::platform::osName());
    lblLanguage = centredLabel(grpAbout, "lblLanguage", {40, 80, 185, 13},
                               QStringLiteral("Written in C++ with Qt"));
    lblAuthor = centredLabel(grpAbout, "lblAuthor", {40, 96, 185, 13},
                             QStringLiteral("By the Runwright developers"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(104, 144, 75, 25);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmAbout::cmdOKClick);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not on the window that opened it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmAbout::cmdOKClick() {
    accept();
}

} // namespace rwlv

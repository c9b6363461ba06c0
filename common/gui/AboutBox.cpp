/*
 * Builds the shared About box from an AboutFacts value. The constructor lays out a fixed-size
 * modal dialog with a frame that holds the icon and five centred text lines, each placed through
 * the line helper, and an OK button that accepts the dialog. The box's height, the frame's height
 * and the button's top all come from the facts, so they only fit together when the facts agree:
 * the button sits 8 + frameHeight + 7 pixels from the top. When shown, the box moves to the centre
 * of its screen's free area before the base show handling runs.
 */
#include "common/gui/AboutBox.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace rw {

AboutBox::AboutBox(const AboutFacts& facts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | facts.titleBar | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(facts.title);
    setModal(true);
    // The width 281 is the frame's 265 plus an 8-pixel margin on each side; only the height
    // changes from program to program.
    setFixedSize(281, facts.height);

    grpAbout = new QGroupBox(this); // owned by the box
    grpAbout->setObjectName(QStringLiteral("grpAbout"));
    grpAbout->setGeometry(8, 8, 265, facts.frameHeight);

    ProgramIcon = new QLabel(grpAbout); // owned by the frame
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 17, 32, 32);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QIcon(facts.iconResource).pixmap(32, 32));

    // The program line is 21 pixels tall, not 13, to fit the bold font whose pixel size the facts
    // give.
    lblProgram = line(grpAbout, "lblProgram", {40, 24, 185, 21}, facts.program, Qt::AlignHCenter);
    QFont bold = lblProgram->font();
    bold.setBold(true);
    bold.setPixelSize(facts.programPixels);
    lblProgram->setFont(bold);
    // The lines below are 16 pixels apart from this top. With a top of 56, the version sits at 56,
    // the platform at 72, the language at 88 and the author at 104, so a program's own lines start
    // at 120.
    const int top = facts.firstLineTop;
    lblVersion = line(grpAbout, "lblVersion", {40, top, 185, 13},
                      QStringLiteral("Version: ") + facts.version, Qt::AlignHCenter);
    lblPlatform = line(grpAbout, "lblPlatform", {40, top + 16, 185, 13},
                       QStringLiteral("For ") + facts.system, Qt::AlignHCenter);
    lblLanguage = line(grpAbout, "lblLanguage", {40, top + 32, 185, 13},
                       QStringLiteral("Written in C++ with Qt"), Qt::AlignHCenter);
    lblAuthor = line(grpAbout, "lblAuthor", {40, top + 48, 185, 13},
                     QStringLiteral("By the Runwright developers"), Qt::AlignHCenter);

    cmdOK = new QPushButton(QStringLiteral("OK"), this); // owned by the box
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With a frameHeight of 150 the button's top is 8 + 150 + 7 = 165. An x of 104 puts the middle
    // of the 75-pixel button at about 141, near the middle of the 281-pixel box.
    cmdOK->setGeometry(104, 8 + facts.frameHeight + 7, 75, 25);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &AboutBox::cmdOKClick);
}

QLabel* AboutBox::line(QWidget* parent, const char* name, const QRect& geometry,
                       const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent); // owned by parent
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The given height is kept unless the font's size hint needs more; the width stays as placed,
    // and the text is not wrapped.
    label->resize(label->width(), qMax(label->height(), label->sizeHint().height()));
    return label;
}

void AboutBox::cmdOKClick() {
    accept();
}

void AboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen the box is on, which is its program window's.
    if (const QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        // availableGeometry leaves out task bars and docks. Moving the frame rectangle, not the
        // client area, counts the title bar in the centring.
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace rw

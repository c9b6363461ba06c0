/*
 * Builds the modeless Find dialog in a grid layout and turns its buttons into the find and closed
 * signals. The getters expose the search text and options to whoever handles find. Find Next is
 * the default button and is enabled only while the search text is not empty. Closing by Cancel, by
 * the title bar or by the program emits closed, but a hide caused by minimising does not.
 */
#include "rwlv/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rwlv {

// Only title and close-button hints are set, so no minimise, maximise or help button is asked for.
TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("dlgFind"));
    setWindowTitle(QStringLiteral("Find"));
    // Modeless, so the window behind stays usable while the dialog is open.
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    // With the buddy, the label's Alt+N moves focus to the text box.
    label->setBuddy(txtFindWhat);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    optUp = new QRadioButton(QStringLiteral("&Up"), direction);
    optDown = new QRadioButton(QStringLiteral("&Down"), direction);
    // Down is the starting choice. The two buttons exclude each other because they share the group
    // box.
    optDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(optUp);
    directionLayout->addWidget(optDown);

    cmdFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    // As the default button, Enter presses Find Next, but only while it is enabled.
    cmdFindNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    // Row 0 holds the label and the text box across columns 1 and 2. Row 1 holds the options in
    // columns 0 and 1 and the direction box in column 2, while the buttons fill column 3 over both
    // rows.
    grid->addWidget(txtFindWhat, 0, 1, 1, 2);
    auto* options = new QVBoxLayout;
    options->addWidget(chkWholeWord);
    options->addWidget(chkMatchCase);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 2, 1);

    connect(txtFindWhat, &QLineEdit::textChanged, this, &TFindDialog::updateButtons);
    connect(cmdFindNext, &QPushButton::clicked, this, &TFindDialog::find);
    // close() hides the dialog, and that hide is not spontaneous, so Cancel leads to closed
    // through hideEvent.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    // Run once here so that Find Next starts disabled for the empty text.
    updateButtons();
}

QString TFindDialog::findText() const {
    return txtFindWhat->text();
}

void TFindDialog::setFindText(const QString& text) {
    txtFindWhat->setText(text);
    // Selecting all lets typing replace the given text at once.
    txtFindWhat->selectAll();
}

bool TFindDialog::wholeWord() const {
    return chkWholeWord->isChecked();
}

bool TFindDialog::matchCase() const {
    return chkMatchCase->isChecked();
}

void TFindDialog::updateButtons() {
    cmdFindNext->setEnabled(!txtFindWhat->text().isEmpty());
}

void TFindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Hidden with a minimised window is not closed.
    if (!event->spontaneous())
        Q_EMIT closed();
}

} // namespace rwlv

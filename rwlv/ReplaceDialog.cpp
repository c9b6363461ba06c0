/*
 * Builds the modeless Replace dialog, with two labelled text boxes, two options and four buttons
 * in a grid. Its buttons become the find, replace and closed signals. Replace and Replace All
 * share one signal, told apart by its bool. The three action buttons are enabled only while the
 * search text is not empty, and the replacement text may be empty. A hide caused by minimising
 * does not count as a close.
 */
#include "rwlv/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rwlv {

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("dlgReplace"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);

    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    // Through the buddies, Alt+N and Alt+P move focus to the two boxes.
    findLabel->setBuddy(txtFindWhat);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    replaceLabel->setBuddy(txtReplaceWith);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));

    cmdFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    // The default button, so Enter runs Find Next while it is enabled.
    cmdFindNext->setDefault(true);
    cmdReplace = new QPushButton(QStringLiteral("&Replace"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // Rows 0 and 1 hold the labels and boxes, and row 2 the options across columns 0 and 1. The
    // four buttons stack in column 2 over all three rows.
    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(txtFindWhat, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(txtReplaceWith, 1, 1);
    auto* options = new QVBoxLayout;
    // The stretch above the options pushes the check boxes to the bottom of row 2.
    options->addStretch();
    options->addWidget(chkWholeWord);
    options->addWidget(chkMatchCase);
    grid->addLayout(options, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdReplaceAll);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);

    connect(txtFindWhat, &QLineEdit::textChanged, this, &TReplaceDialog::updateButtons);
    connect(cmdFindNext, &QPushButton::clicked, this, &TReplaceDialog::find);
    // The lambdas supply the bool: false for the Replace button, true for Replace All.
    connect(cmdReplace, &QPushButton::clicked, this, [this] { Q_EMIT replace(false); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { Q_EMIT replace(true); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    // Run once so that the three buttons start disabled for the empty search text.
    updateButtons();
}

QString TReplaceDialog::findText() const {
    return txtFindWhat->text();
}

void TReplaceDialog::setFindText(const QString& text) {
    txtFindWhat->setText(text);
    // Selecting all lets typing replace the given search text at once.
    txtFindWhat->selectAll();
}

QString TReplaceDialog::replaceText() const {
    return txtReplaceWith->text();
}

void TReplaceDialog::setReplaceText(const QString& text) {
    // The replacement is set without selecting it, unlike the search text.
    txtReplaceWith->setText(text);
}

bool TReplaceDialog::wholeWord() const {
    return chkWholeWord->isChecked();
}

bool TReplaceDialog::matchCase() const {
    return chkMatchCase->isChecked();
}

void TReplaceDialog::updateButtons() {
    // Only the search text counts. An empty replacement leaves the buttons enabled.
    const bool any = !txtFindWhat->text().isEmpty();
    cmdFindNext->setEnabled(any);
    cmdReplace->setEnabled(any);
    cmdReplaceAll->setEnabled(any);
}

void TReplaceDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Hidden with a minimised window is not closed.
    if (!event->spontaneous())
        Q_EMIT closed();
}

} // namespace rwlv

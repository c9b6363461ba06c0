/*
 * Builds the replace dialog on the controls TSearchDialog has already made, adding the replacement
 * line and the Replace and Replace All buttons. Both buttons emit replace, with all false or true.
 * Like Find Next, they are enabled only while the search text is not empty.
 */
#include "rwlv/gui/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rwlv {

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : TSearchDialog(QStringLiteral("dlgReplace"), QStringLiteral("Replace"), parent) {
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    replaceLabel->setBuddy(txtReplaceWith);
    cmdReplace = new QPushButton(QStringLiteral("&Replace"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));

    // Three columns: labels, fields, and a button column on the right spanning rows 0 to 2. The
    // options span the first two columns, and the problem line spans all three.
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFindWhat, 0, 0);
    grid->addWidget(txtFindWhat, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(txtReplaceWith, 1, 1);
    auto* options = new QVBoxLayout;
    options->addStretch();
    options->addWidget(chkWholeWord);
    options->addWidget(chkMatchCase);
    options->addWidget(chkRegularExpression);
    grid->addLayout(options, 2, 0, 1, 2);
    grid->addWidget(lblProblem, 3, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdReplaceAll);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);

    // The chain starts at the search text, so Tab runs from the search text to the replacement and
    // on through the list.
    setTabChain({txtReplaceWith, chkWholeWord, chkMatchCase, chkRegularExpression, cmdFindNext,
                 cmdReplace, cmdReplaceAll, cmdCancel});

    connect(cmdReplace, &QPushButton::clicked, this, [this] { Q_EMIT replace(false); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { Q_EMIT replace(true); });
    // The search text starts empty and textChanged has not fired, so this call is what first
    // disables Find Next, Replace and Replace All.
    updateButtons();
}

QString TReplaceDialog::replaceText() const {
    return txtReplaceWith->text();
}

void TReplaceDialog::setReplaceText(const QString& text) {
    txtReplaceWith->setText(text);
}

void TReplaceDialog::replaceAll() {
    // click() does nothing on a disabled button, so with no search text no replace is emitted.
    cmdReplaceAll->click();
}

void TReplaceDialog::updateButtons() {
    // The base class sets Find Next first; this adds the two replace buttons under the same rule.
    TSearchDialog::updateButtons();
    const bool any = !txtFindWhat->text().isEmpty();
    cmdReplace->setEnabled(any);
    cmdReplaceAll->setEnabled(any);
}

} // namespace rwlv

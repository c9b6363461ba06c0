/*
 * Builds the Find dialog on the shared search dialog's text box, options, problem label and
 * buttons. It adds a wrap-around check box and an Up/Down direction, which the find commands read
 * through wrapsAround and searchesUp.
 */
#include "rwlv/gui/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rwlv {

TFindDialog::TFindDialog(QWidget* parent)
    : TSearchDialog(QStringLiteral("dlgFind"), QStringLiteral("Find"), parent) {
    chkWrapAround = new QCheckBox(QStringLiteral("Wra&p around"), this);
    chkWrapAround->setObjectName(QStringLiteral("chkWrapAround"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    optUp = new QRadioButton(QStringLiteral("&Up"), direction);
    optDown = new QRadioButton(QStringLiteral("&Down"), direction);
    optUp->setObjectName(QStringLiteral("optUp"));
    optDown->setObjectName(QStringLiteral("optDown"));
    // A new dialog searches down, as the replace dialog always does.
    optDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(optUp);
    directionLayout->addWidget(optDown);

    // Row 0 holds the label and the text box, row 1 the options and the direction, and row 2 the
    // problem across all four columns; the buttons fill column 3 over rows 0 and 1.
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFindWhat, 0, 0);
    grid->addWidget(txtFindWhat, 0, 1, 1, 2);
    auto* options = new QVBoxLayout;
    options->addWidget(chkWholeWord);
    options->addWidget(chkMatchCase);
    options->addWidget(chkRegularExpression);
    options->addWidget(chkWrapAround);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(lblProblem, 2, 0, 1, 4);
    grid->addWidget(direction, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 2, 1);
    // Tab moves through the options, the direction and then the buttons, in this order.
    setTabChain({chkWholeWord, chkMatchCase, chkRegularExpression, chkWrapAround, optUp, optDown,
                 cmdFindNext, cmdCancel});
    updateButtons();
}

bool TFindDialog::wrapsAround() const {
    return chkWrapAround->isChecked();
}

bool TFindDialog::searchesUp() const {
    return optUp->isChecked();
}

} // namespace rwlv

/*
 * Builds the controls the find and replace dialogs share and gives the program its operations on
 * them; each subclass lays them out. Editing the search text clears the problem line and calls the
 * virtual updateButtons, so each dialog enables its own buttons from the text. Find Next emits
 * find, Cancel closes the dialog, and a hide not caused by the window system emits closed.
 */
#include "rwlv/gui/SearchDialog.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace rwlv {

TSearchDialog::TSearchDialog(const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(title);
    // Modeless: the user can keep working in the text while the dialog stays open.
    setModal(false);

    lblFindWhat = new QLabel(QStringLiteral("Fi&nd what:"), this);
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    lblFindWhat->setBuddy(txtFindWhat);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkRegularExpression = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    chkRegularExpression->setObjectName(QStringLiteral("chkRegularExpression"));
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->hide();
    cmdFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    // The default button: Enter in the search line runs Find Next.
    cmdFindNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // textChanged also fires when present or setSearch changes the text, so setting a new text
    // from code clears the problem line too.
    connect(txtFindWhat, &QLineEdit::textChanged, this, [this] {
        showProblem({});
        updateButtons();
    });
    connect(cmdFindNext, &QPushButton::clicked, this, &TSearchDialog::find);
    // Closing hides the dialog, which reaches hideEvent and emits closed.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TSearchDialog::findText() const {
    return txtFindWhat->text();
}

void TSearchDialog::present(const QString& text) {
    txtFindWhat->setText(text);
    show();
    raise();
    activateWindow();
    txtFindWhat->setFocus(Qt::OtherFocusReason);
    txtFindWhat->selectAll();
    // Showing and activating the dialog ends in events handled after this returns, and one of
    // them clears the line's selection: select again once they are handled.
    QTimer::singleShot(0, txtFindWhat, [this] { txtFindWhat->selectAll(); });
}

// Pairs each control with the one before it. Example: {a, b} sets the search text before a, and a
// before b.
void TSearchDialog::setTabChain(std::initializer_list<QWidget*> controls) {
    QWidget* previous = txtFindWhat;
    for (QWidget* control : controls) {
        setTabOrder(previous, control);
        previous = control;
    }
}

bool TSearchDialog::wholeWord() const {
    return chkWholeWord->isChecked();
}

bool TSearchDialog::matchCase() const {
    return chkMatchCase->isChecked();
}

bool TSearchDialog::regularExpression() const {
    return chkRegularExpression->isChecked();
}

TSearchOptions TSearchDialog::options() const {
    TSearchOptions result;
    result.wholeWord = wholeWord();
    result.matchCase = matchCase();
    result.regularExpression = regularExpression();
    return result;
}

// Does not show the dialog; the text change clears the problem line and updates the buttons as
// typing would.
void TSearchDialog::setSearch(const QString& text, const TSearchOptions& options) {
    txtFindWhat->setText(text);
    chkWholeWord->setChecked(options.wholeWord);
    chkMatchCase->setChecked(options.matchCase);
    chkRegularExpression->setChecked(options.regularExpression);
}

void TSearchDialog::findNext() {
    // click() does nothing on a disabled button, so no find is emitted while the search text is
    // empty.
    cmdFindNext->click();
}

void TSearchDialog::showProblem(const QString& text) {
    lblProblem->setText(text);
    lblProblem->setVisible(!text.isEmpty());
}

void TSearchDialog::updateButtons() {
    cmdFindNext->setEnabled(!txtFindWhat->text().isEmpty());
}

void TSearchDialog::hideEvent(QHideEvent* event) {
    // Only a hide made by the program or the user (close, Cancel) is not spontaneous; minimising
    // the parent window sends a spontaneous one.
    QDialog::hideEvent(event);
    // Hidden with a minimised window is not closed.
    if (!event->spontaneous())
        Q_EMIT closed();
}

} // namespace rwlv

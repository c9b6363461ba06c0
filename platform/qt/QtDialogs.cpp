/*
 * Shows the program's messages and choices with Qt's dialogs. Message boxes go through showBox,
 * which parents them on the active window and shows their text as plain text. The file dialogs go
 * through runFileDialog, which fills the dialog from FileDialogOptions. The folder of the last
 * chosen file is kept in m_lastFolder, which openFile, saveFile and openFiles share. The colour,
 * font and text prompts return nullopt when the user cancels.
 */
#include "platform/qt/QtDialogs.h"

#include "platform/FileFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>

namespace rw::platform {

namespace {

QWidget* activeOwner() {
    return QApplication::activeWindow();
}

// The owner's window, or the active one when the owner is no widget.
QWidget* ownerWidget(QObject* owner) {
    // A QObject that is no widget cannot parent a dialog, so the active window stands in. That may
    // be null, which gives a dialog without a parent.
    if (auto* widget = qobject_cast<QWidget*>(owner))
        return widget;
    return activeOwner();
}

int showBox(QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, activeOwner());
    // Texts quote files and lines from outside; never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

// Returns the selected paths, or an empty list when the dialog is cancelled or selects nothing.
// lastFolder changes only on success.
QStringList runFileDialog(QObject* owner, const FileDialogOptions& options,
                          QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode,
                          QString& lastFolder) {
    QFileDialog dialog(ownerWidget(owner), options.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    if (!options.filter.isEmpty())
        dialog.setNameFilter(toQtFilter(options.filter));
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    // The dialog itself never asks before a chosen file is overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A folder named in options wins over the remembered one. With initialFolder empty and
    // lastFolder "/data/texts", the dialog opens in /data/texts.
    const QString folder = options.initialFolder.isEmpty() ? lastFolder : options.initialFolder;
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QStringList chosen = dialog.selectedFiles();
    // For "/data/texts/a.txt" this keeps "/data/texts". The next file dialog of this object opens
    // there unless options name a folder.
    lastFolder = QFileInfo(chosen.constFirst()).absolutePath();
    return chosen;
}

} // namespace

QtDialogs::QtDialogs(const ProgramFacts& facts)
    : m_errorCaption(facts.errorCaption.isEmpty() ? facts.name : facts.errorCaption) {
}

void QtDialogs::programError(const QString& text) {
    showBox(QMessageBox::NoIcon, m_errorCaption, text, QMessageBox::Ok);
}

void QtDialogs::error(const QString& text) {
    showBox(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
}

void QtDialogs::information(const QString& text) {
    showBox(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
}

Answer QtDialogs::confirm(const QString& text, Buttons buttons) {
    QMessageBox::StandardButtons standard;
    // Maps the program's button sets onto Qt's standard buttons.
    switch (buttons) {
    case Buttons::Ok:
        standard = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    switch (showBox(QMessageBox::Question, QStringLiteral("Confirm"), text, standard)) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Cancel, and any other button not handled above, lands here. A Yes/No box has no Cancel
        // to report, so it answers No; every other set answers Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

QString QtDialogs::openFile(QObject* owner, const FileDialogOptions& options) {
    // value(0) gives an empty string when the dialog was cancelled.
    return runFileDialog(owner, options, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                         m_lastFolder)
        .value(0);
}

QString QtDialogs::saveFile(QObject* owner, const FileDialogOptions& options) {
    return runFileDialog(owner, options, QFileDialog::AcceptSave, QFileDialog::AnyFile,
                         m_lastFolder)
        .value(0);
}

QStringList QtDialogs::openFiles(QObject* owner, const FileDialogOptions& options) {
    return runFileDialog(owner, options, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles,
                         m_lastFolder);
}

// The folder browser neither uses nor updates m_lastFolder.
QString QtDialogs::browseForFolder(QObject* owner) {
    return QFileDialog::getExistingDirectory(ownerWidget(owner),
                                             QStringLiteral("Select A Folder:"));
}

std::optional<quint32> QtDialogs::chooseColor(QObject* owner, quint32 initialArgb) {
    // An invalid colour means the dialog was cancelled. The initial value is read as packed ARGB,
    // and rgba() returns the choice in the same form.
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba(initialArgb), ownerWidget(owner));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.rgba();
}

std::optional<QString> QtDialogs::chooseFont(QObject* owner, const QString& initialFont) {
    QFont initial;
    // The font travels as QFont's string form, and the choice is returned in that form too.
    initial.fromString(initialFont);
    QFontDialog dialog(initial, ownerWidget(owner));
    // The programs' fonts carry no effects: the group of underline and strike-out is not
    // offered. (A native dialog has its own controls and no such group.)
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        // Only groups that hold check boxes are hidden; the dialog's other groups stay.
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont().toString();
}

std::optional<QString> QtDialogs::inputText(QObject* owner, const QString& title,
                                            const QString& prompt, const QString& initial) {
    // ok stays false when the user cancels. An accepted empty text still returns a value rather
    // than nullopt.
    bool ok = false;
    const QString text =
        QInputDialog::getText(ownerWidget(owner), title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace rw::platform

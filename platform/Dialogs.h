#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class QObject;

namespace rw::platform {

enum class Answer { Ok, Yes, No, Cancel };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

struct FileDialogOptions {
    QString title;         // empty: the platform's own
    QString filter;        // "Description|pattern;pattern|Description|pattern" form
    QString defaultSuffix; // without dot; added when the typed name has none
    QString initialFolder; // empty: where the dialog was last left
};

// Every modal question and message the programs show goes through here, so that tests can
// answer them without a screen. A dialog's owner is the window it belongs to, passed as a plain
// object so that code without widgets can name one; null lets the platform choose.
// Colours are 0xAARRGGBB values and fonts Qt's font description text (QFont::toString), so
// that this interface needs nothing beyond Qt Core.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The program's own error box: captioned ProgramFacts::errorCaption, one OK button, no icon.
    virtual void programError(const QString& text) = 0;
    // Caption "Error", error icon, OK.
    virtual void error(const QString& text) = 0;
    // Caption "Information", OK.
    virtual void information(const QString& text) = 0;
    // Caption "Confirm", question icon; closing the box answers Cancel (or No without Cancel).
    virtual Answer confirm(const QString& text, Buttons buttons) = 0;

    // Empty result: cancelled.
    virtual QString openFile(QObject* owner, const FileDialogOptions& options) = 0;
    virtual QString saveFile(QObject* owner, const FileDialogOptions& options) = 0;
    // An open dialog in which several existing files may be chosen at once; empty: cancelled.
    virtual QStringList openFiles(QObject* owner, const FileDialogOptions& options) = 0;
    // The folder picker titled "Select A Folder:"; empty when cancelled.
    virtual QString browseForFolder(QObject* owner) = 0;
    virtual std::optional<quint32> chooseColor(QObject* owner, quint32 initialArgb) = 0;
    virtual std::optional<QString> chooseFont(QObject* owner, const QString& initialFont) = 0;
    virtual std::optional<QString> inputText(QObject* owner, const QString& title,
                                             const QString& prompt, const QString& initial) = 0;
};

} // namespace rw::platform

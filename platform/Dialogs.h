#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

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
// answer them without a screen.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The specification reader's box: caption "Runwright Error", one OK button, no icon.
    virtual void specificationError(const QString& text) = 0;
    // Caption "Error", error icon, OK.
    virtual void error(const QString& text) = 0;
    // Caption "Information", OK.
    virtual void information(const QString& text) = 0;
    // Caption "Confirm", question icon; closing the box answers Cancel (or No without Cancel).
    virtual Answer confirm(const QString& text, Buttons buttons) = 0;

    // Empty result: cancelled.
    virtual QString openFile(QWidget* owner, const FileDialogOptions& options) = 0;
    virtual QString saveFile(QWidget* owner, const FileDialogOptions& options) = 0;
    // The folder picker titled "Select A Folder:"; empty when cancelled.
    virtual QString browseForFolder(QWidget* owner) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) = 0;
    virtual std::optional<QString> inputText(QWidget* owner, const QString& title,
                                             const QString& prompt, const QString& initial) = 0;
};

} // namespace rw::platform

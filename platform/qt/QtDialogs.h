#pragma once

#include "platform/Dialogs.h"
#include "platform/ProgramFacts.h"

namespace rw::platform {

// The real message boxes and dialogs. Messages are owned by the active window.
class QtDialogs final : public Dialogs {
public:
    // The program's error box is captioned facts.errorCaption, else the program's name.
    explicit QtDialogs(const ProgramFacts& facts);

    void programError(const QString& text) override;
    void error(const QString& text) override;
    void information(const QString& text) override;
    Answer confirm(const QString& text, Buttons buttons) override;
    QString openFile(QObject* owner, const FileDialogOptions& options) override;
    QString saveFile(QObject* owner, const FileDialogOptions& options) override;
    QStringList openFiles(QObject* owner, const FileDialogOptions& options) override;
    QString browseForFolder(QObject* owner) override;
    std::optional<quint32> chooseColor(QObject* owner, quint32 initialArgb) override;
    std::optional<QString> chooseFont(QObject* owner, const QString& initialFont) override;
    std::optional<QString> inputText(QObject* owner, const QString& title, const QString& prompt,
                                     const QString& initial) override;

private:
    QString m_errorCaption;
    QString m_lastFolder;
};

} // namespace rw::platform

#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <deque>

namespace rw::platform {

// Answers dialogs from queues a test fills beforehand and records every message shown.
// An empty queue answers like a user who cancels (Cancel, an empty path, no colour).
class FakeDialogs final : public Dialogs {
public:
    enum class Kind { ProgramError, Error, Information, Confirm };
    struct Message {
        Kind kind;
        QString text;
    };
    struct FileRequest {
        bool save;
        FileDialogOptions options;
    };

    QList<Message> messages;
    QList<FileRequest> fileRequests;
    int folderRequests = 0;
    QStringList fontRequests; // the font description each font dialog opened on

    std::deque<Answer> answers;
    std::deque<QString> files;                 // openFile and saveFile
    std::deque<QStringList> fileLists;         // openFiles
    std::deque<QString> folders;               // browseForFolder
    std::deque<std::optional<quint32>> colors; // 0xAARRGGBB
    std::deque<std::optional<QString>> fonts;  // font descriptions
    std::deque<std::optional<QString>> inputs;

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

    // The texts of the messages of one kind, in order.
    QStringList texts(Kind kind) const;
};

} // namespace rw::platform

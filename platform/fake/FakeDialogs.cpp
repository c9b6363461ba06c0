/*
 * Test double whose methods record each call and answer from the queue a test filled beforehand,
 * through take, falling back to a cancel-like answer once that queue is empty.
 */
#include "platform/fake/FakeDialogs.h"

namespace rw::platform {

namespace {

// Returns and removes the front value. An empty queue returns the fallback and stays empty, so
// every later call gets the fallback too.
template <typename T> T take(std::deque<T>& queue, const T& fallback) {
    if (queue.empty())
        return fallback;
    const T value = queue.front();
    queue.pop_front();
    return value;
}

} // namespace

void FakeDialogs::programError(const QString& text) {
    messages.append({Kind::ProgramError, text});
}

void FakeDialogs::error(const QString& text) {
    messages.append({Kind::Error, text});
}

void FakeDialogs::information(const QString& text) {
    messages.append({Kind::Information, text});
}

Answer FakeDialogs::confirm(const QString& text, Buttons buttons) {
    messages.append({Kind::Confirm, text});
    // With nothing queued, YesNo answers No, since it has no Cancel button. Every other button set
    // answers Cancel.
    return take(answers, buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
}

QString FakeDialogs::openFile(QObject*, const FileDialogOptions& options) {
    // openFile and saveFile share the files queue. Only the save flag in the recorded request
    // tells them apart.
    fileRequests.append({false, options});
    return take(files, QString());
}

QString FakeDialogs::saveFile(QObject*, const FileDialogOptions& options) {
    fileRequests.append({true, options});
    return take(files, QString());
}

QStringList FakeDialogs::openFiles(QObject*, const FileDialogOptions& options) {
    // openFiles is recorded as a non-save request, just like openFile, but it is answered from its
    // own fileLists queue.
    fileRequests.append({false, options});
    return take(fileLists, QStringList());
}

QString FakeDialogs::browseForFolder(QObject*) {
    ++folderRequests;
    return take(folders, QString());
}

// Colour and text-input calls are answered but not recorded.
std::optional<quint32> FakeDialogs::chooseColor(QObject*, quint32) {
    return take(colors, std::optional<quint32>());
}

std::optional<QString> FakeDialogs::chooseFont(QObject*, const QString& initialFont) {
    fontRequests.append(initialFont);
    return take(fonts, std::optional<QString>());
}

std::optional<QString> FakeDialogs::inputText(QObject*, const QString&, const QString&,
                                              const QString&) {
    return take(inputs, std::optional<QString>());
}

// Keeps the order in which the messages were shown.
QStringList FakeDialogs::texts(Kind kind) const {
    QStringList result;
    for (const Message& message : messages) {
        if (message.kind == kind)
            result.append(message.text);
    }
    return result;
}

} // namespace rw::platform

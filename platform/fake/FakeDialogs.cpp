#include "platform/fake/FakeDialogs.h"

namespace rw::platform {

namespace {

template <typename T> T take(std::deque<T>& queue, const T& fallback) {
    if (queue.empty())
        return fallback;
    const T value = queue.front();
    queue.pop_front();
    return value;
}

} // namespace

void FakeDialogs::specificationError(const QString& text) {
    messages.append({Kind::SpecificationError, text});
}

void FakeDialogs::error(const QString& text) {
    messages.append({Kind::Error, text});
}

void FakeDialogs::information(const QString& text) {
    messages.append({Kind::Information, text});
}

Answer FakeDialogs::confirm(const QString& text, Buttons buttons) {
    messages.append({Kind::Confirm, text});
    return take(answers, buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
}

QString FakeDialogs::openFile(QWidget*, const FileDialogOptions& options) {
    fileRequests.append({false, options});
    return take(files, QString());
}

QString FakeDialogs::saveFile(QWidget*, const FileDialogOptions& options) {
    fileRequests.append({true, options});
    return take(files, QString());
}

QString FakeDialogs::browseForFolder(QWidget*) {
    ++folderRequests;
    return take(folders, QString());
}

std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor&) {
    return take(colors, std::optional<QColor>());
}

std::optional<QFont> FakeDialogs::chooseFont(QWidget*, const QFont&) {
    return take(fonts, std::optional<QFont>());
}

std::optional<QString> FakeDialogs::inputText(QWidget*, const QString&, const QString&,
                                              const QString&) {
    return take(inputs, std::optional<QString>());
}

QStringList FakeDialogs::texts(Kind kind) const {
    QStringList result;
    for (const Message& message : messages) {
        if (message.kind == kind)
            result.append(message.text);
    }
    return result;
}

} // namespace rw::platform

#pragma once

#include "platform/Dialogs.h"

namespace rw::platform {

// The real message boxes and dialogs. Messages are owned by the active window.
class QtDialogs final : public Dialogs {
public:
    void specificationError(const QString& text) override;
    void error(const QString& text) override;
    void information(const QString& text) override;
    Answer confirm(const QString& text, Buttons buttons) override;
    QString openFile(QWidget* owner, const FileDialogOptions& options) override;
    QString saveFile(QWidget* owner, const FileDialogOptions& options) override;
    QString browseForFolder(QWidget* owner) override;
    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;
    std::optional<QString> inputText(QWidget* owner, const QString& title, const QString& prompt,
                                     const QString& initial) override;

private:
    QString m_lastFolder;
};

} // namespace rw::platform

#pragma once

#include "platform/Dialogs.h"

namespace rw {

// The window's dialogs with one rule added: a file or folder chosen in a file dialog whose name
// holds a line break is refused with an error box, as if the dialog had been cancelled. Presets,
// the settings and the tool paths keep one entry a line, so such a name would start entries of
// its own there when it is saved.
class OneLineNameDialogs final : public platform::Dialogs {
public:
    explicit OneLineNameDialogs(platform::Dialogs& dialogs)
        : m_dialogs(dialogs) {}

    void programError(const QString& text) override { m_dialogs.programError(text); }
    void error(const QString& text) override { m_dialogs.error(text); }
    void information(const QString& text) override { m_dialogs.information(text); }
    platform::Answer confirm(const QString& text, platform::Buttons buttons) override {
        return m_dialogs.confirm(text, buttons);
    }

    QString openFile(QObject* owner, const platform::FileDialogOptions& options) override {
        return refuseLineBreaks(m_dialogs.openFile(owner, options));
    }
    QString saveFile(QObject* owner, const platform::FileDialogOptions& options) override {
        return refuseLineBreaks(m_dialogs.saveFile(owner, options));
    }
    // A queue's inputs are kept in no file of one entry a line: any name may be chosen.
    QStringList openFiles(QObject* owner, const platform::FileDialogOptions& options) override {
        return m_dialogs.openFiles(owner, options);
    }
    QString browseForFolder(QObject* owner) override {
        return refuseLineBreaks(m_dialogs.browseForFolder(owner));
    }
    std::optional<quint32> chooseColor(QObject* owner, quint32 initialArgb) override {
        return m_dialogs.chooseColor(owner, initialArgb);
    }
    std::optional<QString> chooseFont(QObject* owner, const QString& initialFont) override {
        return m_dialogs.chooseFont(owner, initialFont);
    }
    std::optional<QString> inputText(QObject* owner, const QString& title, const QString& prompt,
                                     const QString& initial) override {
        return m_dialogs.inputText(owner, title, prompt, initial);
    }

private:
    // The chosen name, or empty (cancelled) after the box when it holds a line break.
    QString refuseLineBreaks(const QString& name);

    platform::Dialogs& m_dialogs;
};

} // namespace rw

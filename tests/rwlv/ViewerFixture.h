/*
 * Gives the viewer window's tests a shared setup: byte helpers that read, write and append files,
 * a lookup that finds a control by object name or aborts the run, and a Viewer. The Viewer owns a
 * temporary program folder, fake dialogs, shell and system, and the main window built from them.
 * It writes any given settings under Config in its folder before it makes the window, and its
 * helpers then reach the editor and dialogs through the lookup. Files a test makes with file()
 * land in the same folder.
 */
#pragma once

// What the window's tests share: a viewer in a program folder of its own with dialogs the tests
// answer, files in that folder, and the window's controls found by their object names.

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/EditCommands.h"
#include "rwlv/gui/FindCommands.h"
#include "rwlv/gui/FindDialog.h"
#include "rwlv/gui/FollowCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Main.h"
#include "rwlv/gui/ReplaceDialog.h"
#include "rwlv/gui/SettingsCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

namespace rwlv::testing {

using Kind = rw::platform::FakeDialogs::Kind;

inline const QString kUntitled = QStringLiteral("Untitled - Runwright Log Viewer");

// An unreadable file yields a marker text rather than empty bytes, so a comparison with expected
// content fails instead of matching an empty expectation.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// A failed open or short write is recorded by the checks and returns from this helper only; the
// calling test goes on.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline void appendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Reads a file from the folder named by RW_TESTDATA.
inline QByteArray fixture(const QString& name) {
    return readBytes(QStringLiteral(RW_TESTDATA "/") + name);
}

// The control of type T named name below parent; a missing one ends the test run, since every
// check after it would be about nothing.
template <typename T> T* child(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

inline TLogEditor* editorOf(const QWidget& window) {
    return child<TLogEditor>(&window, "txtLog");
}
inline QAction* actionOf(const QWidget& window, const char* name) {
    return child<QAction>(&window, name);
}
inline QMenu* menuOf(const QWidget& window, const char* name) {
    return child<QMenu>(&window, name);
}
inline QLabel* labelOf(const QWidget& window, const char* name) {
    return child<QLabel>(&window, name);
}
inline QToolBar* toolBarOf(const QWidget& window) {
    return child<QToolBar>(&window, "barMain");
}

// A viewer in a program folder of its own, with dialogs that tests answer.
struct Viewer {
    // Members are destroyed in reverse order, so the window goes before the fakes it was given and
    // before the folder.
    QTemporaryDir folder;
    rw::platform::FakeDialogs dialogs;
    rw::platform::FakeShell shell;
    rw::platform::FakeSystem system;
    std::unique_ptr<TfrmMain> window;

    explicit Viewer(const QStringList& arguments = {}, const QByteArray& settings = {}) {
        // Points the fake system at this folder, so each Viewer has a program folder of its own.
        system.folder = folder.path();
        if (!settings.isEmpty()) {
            // Settings are written only when given, and before the window is made, so the file
            // exists from the window's start.
            QDir(folder.path()).mkpath(QStringLiteral("Config"));
            writeBytes(settingsPath(), settings);
        }
        // The window gets the three fakes as its platform, together with the start arguments.
        window =
            std::make_unique<TfrmMain>(rw::platform::Platform{dialogs, shell, system}, arguments);
    }
    TfrmMain* operator->() const { return window.get(); }
    TfrmMain& operator*() const { return *window; }

    TLogEditor* editor() const { return editorOf(*window); }
    TFindDialog* findDialog() const { return child<TFindDialog>(window.get(), "dlgFind"); }
    TReplaceDialog* replaceDialog() const {
        return child<TReplaceDialog>(window.get(), "dlgReplace");
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("Config/rwlv.ini")); }
    // Writes the bytes to a file of that name in the folder and returns its full path.
    QString file(const QString& name, const QByteArray& bytes) const {
        writeBytes(path(name), bytes);
        return path(name);
    }
    QString text() const { return editor()->text(); }
    void type(const QString& text) const { QTest::keyClicks(editor(), text); }
    void select(qsizetype anchor, qsizetype caret) const {
        // Sets the selection from raw anchor and caret positions; the caret may lie before the
        // anchor.
        editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor),
                                long(caret));
    }
    qsizetype selStart() const { return editor()->selectionStartPosition(); }
    qsizetype selEnd() const { return editor()->selectionEndPosition(); }
    // The texts the fake dialogs hold for errors, and below for confirmations.
    QStringList errors() const { return dialogs.texts(Kind::Error); }
    QStringList questions() const { return dialogs.texts(Kind::Confirm); }
};

} // namespace rwlv::testing

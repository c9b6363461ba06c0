/*
 * Shared test helpers for the batch tests. Harness builds on MainHarness: inside one temporary
 * folder it keeps a program folder, a bin folder holding three one-line shell scripts named A, B
 * and C, and an input folder. Its helpers write tool-path files, load specifications from
 * RW_TESTDATA, answer Save Batch As through the fake dialogs and read a written script back as
 * lines. toolPathsOf and stageAction turn a workspace or a menu into values a test can compare.
 */
#pragma once

#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "platform/qt/QtShell.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/batch/InputFileBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/RecentMenus.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <unistd.h>

using namespace rw;
using namespace rw::test;
using platform::FakeDialogs;

namespace rw::test::batch {

// A main window on fakes, with its program folder, a folder of stand-in tools and an input
// folder inside one temporary folder.
struct Harness : test::MainHarness {
    Harness() {
        // The three tool files are written before create() builds the window, so they already
        // exist when the window first looks for tools.
        for (const char* tool : {"A", "B", "C"})
            writeAll(bin() + u'/' + QLatin1String(tool), "#!/bin/sh\n");
        create();
    }

    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString in() const { return dir.filePath(QStringLiteral("in")); }
    QString script() const { return prog() + QStringLiteral("/compile.sh"); }

    // {bin}, {in} and {prog} stand for the harness's folders.
    QString fill(QString text) const {
        // Each placeholder is replaced wherever it occurs. For example, "{bin}/A" becomes the
        // temporary folder's bin/A.
        text.replace(QStringLiteral("{bin}"), bin());
        text.replace(QStringLiteral("{in}"), in());
        text.replace(QStringLiteral("{prog}"), prog());
        return text;
    }
    QStringList fill(const QStringList& lines) const {
        QStringList filled;
        for (const QString& line : lines)
            filled.append(fill(line));
        return filled;
    }

    void writeToolPaths(const QString& fileName, const QStringList& lines) {
        // The lines are joined with CRLF, so the file has Windows line ends. Placeholders are
        // filled after joining, and the text is written in the local 8-bit encoding.
        writeAll(prog() + QStringLiteral("/Config/") + fileName,
                 fill(lines.join(QStringLiteral("\r\n"))).toLocal8Bit());
    }

    void load(const QString& fixture) {
        main->LoadSpecification(QStringLiteral(RW_TESTDATA "/") + fixture);
    }

    QString inputFile(const QString& name = QStringLiteral("hello.c")) {
        const QString path = in() + u'/' + name;
        writeAll(path, "int main(void) { return 0; }\n");
        return path;
    }

    // Compile > Save Batch As, answered with path.
    void saveBatchAs(const QString& path) {
        // The queued path answers the file dialog that the action opens. An empty string here
        // would count as Cancel, as the tests that push QString() show.
        dialogs.files.push_back(path);
        action("cmdSaveBatchAs")->trigger();
    }

    // The workspace a load of the fixture makes, without a window.
    void loadInto(Workspace& ws, const QString& fixture) const {
        // The fixture path is built the same way as in load(), but no window is involved, so a
        // test can inspect the Workspace directly.
        const QString path = QStringLiteral(RW_TESTDATA "/") + fixture;
        QStringList lines;
        // qFatal aborts the whole test run, because a missing fixture makes every later check
        // meaningless.
        if (!readTextLines(path, lines))
            qFatal("cannot read %s", qPrintable(path));
        BeginSpecification(ws, QFileInfo(path).fileName());
        ApplySpecification(ws, ParseSpecification(lines));
        // Tool paths are looked up through the portable file locations of the harness's program
        // folder. As a result they come from its Config folder.
        ReadToolPaths(ws, FileLocations::portable(prog()));
    }

    QStringList scriptLines(const QString& path) const {
        // A final newline is dropped before splitting, so "a\nb\n" gives {"a", "b"} and not a
        // trailing empty element.
        QString text = QString::fromLocal8Bit(readAll(path));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.split(u'\n');
    }
};

// The tool path of every group, in order.
inline QStringList toolPathsOf(const Workspace& ws) {
    QStringList paths;
    for (const auto& group : ws.Groups)
        paths.append(group->Name + u'=' + group->ToolPath);
    return paths;
}

inline QAction* stageAction(QMenu* menu, int index) {
    const QList<QAction*> actions = menu->actions();
    // An index past the end gives nullptr instead of failing, so the test's own call on the result
    // shows the problem.
    return index < actions.size() ? actions[index] : nullptr;
}

} // namespace rw::test::batch

using namespace rw::test::batch;

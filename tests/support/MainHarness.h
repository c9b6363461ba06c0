#pragma once

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/gui/window/Main.h"

#include <QTemporaryDir>
#include <memory>

class QListWidgetItem;

namespace rw {
class TRWGroup;
class TRWField;
} // namespace rw

namespace rw::test {

// A main window on the platform fakes. Its program folder is "prog" inside a temporary folder;
// the window itself is made by create(), so that a test can lay out the files it starts with.
struct MainHarness {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::FakeSystem system;
    std::unique_ptr<TfrmMain> main;

    MainHarness();
    virtual ~MainHarness();
    MainHarness(const MainHarness&) = delete;
    MainHarness& operator=(const MainHarness&) = delete;

    // Makes the window, as a start of the program does; a window made before goes first.
    TfrmMain& create(const QStringList& arguments = {});

    QString prog() const { return system.folder; }
    QString path(const QString& relative) const { return dir.filePath(relative); }

    // The nth group of that name, or null.
    TRWGroup* group(const QString& name, int nth = 0) const;
    // The nth field of a group with that caption, or null.
    TRWField* field(const QString& groupName, const QString& caption, int nth = 0) const;
    // Ticks a field and sets its value the way a preset entry does.
    bool setField(const QString& groupName, const QString& caption, const QString& value = {});
    QListWidgetItem* stageRow(const QString& name) const;
    // Ticks a stage as a click on its row does.
    bool tickStage(const QString& name);
};

} // namespace rw::test

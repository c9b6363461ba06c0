#pragma once

#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSystem.h"
#include "runwright/core/ProgramFacts.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/window/About.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <optional>

using namespace rw;
using namespace rw::test;
using platform::FakeDialogs;

namespace rw::test::options {

inline int alphaOf(const QWidget* window) {
    return qRound(window->windowOpacity() * 255.0);
}

// A main window on fakes; its program folder, stand-in tools and presets live in one temporary
// folder.
struct Harness : test::MainHarness {
    Harness() { create(); }

    // A file that exists, standing in for a tool or a preset.
    QString file(const QString& relative) const {
        const QString at = path(relative);
        writeAll(at, "x\n");
        return at;
    }
    QString toolPathsFile() const { return system.folder + QStringLiteral("/Config/options.path"); }

    // Loads the fixture, with a tool paths file of these lines when there are any.
    void load(const QStringList& toolPaths = {}) {
        if (!toolPaths.isEmpty())
            writeAll(toolPathsFile(), toolPaths.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        main->LoadSpecification(QStringLiteral(RW_TESTDATA "/options.rws"));
    }

    TRWGroup& group(const QString& name) const {
        TRWGroup* found = MainHarness::group(name);
        if (!found)
            qFatal("no group %s", qPrintable(name));
        return *found;
    }

    // Opens the dialog as Options > Setup does, without its modal loop, so that the test can
    // work its controls.
    TfrmOptions& open() {
        TfrmOptions& dialog = optionsDialog(*main);
        dialog.Fill();
        dialog.show();
        return dialog;
    }
};

inline QStringList rowsOf(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1));
    return rows;
}

inline QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

inline void clickRow(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The user's home, data and configuration folders inside a temporary folder for the duration
// of one test; QStandardPaths' test mode puts the writable locations below this home.
struct UserFolders {
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldPath = qgetenv("PATH");

    UserFolders() { qputenv("HOME", QFile::encodeName(home.path())); }
    ~UserFolders() {
        qputenv("HOME", oldHome);
        qputenv("PATH", oldPath);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    static QString data() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    static QString config() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    // What the desktop's own tools need to look where the association was written.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(oldPath));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        return environment;
    }
    // A program that writes how many arguments it got, and each of them, into args.txt.
    QString recordingProgram() const {
        const QString program = home.filePath(QStringLiteral("my bin/run wright"));
        writeAll(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                              QFile::encodeName(home.filePath(QStringLiteral("args.txt"))) +
                              "\"\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        return program;
    }
    // Runs a tool found on the original PATH; its standard output, or nothing when it failed.
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const {
        const QString program =
            QStandardPaths::findExecutable(tool, QString::fromLocal8Bit(oldPath).split(u':'));
        if (program.isEmpty())
            return std::nullopt;
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning("%s: %s", qPrintable(tool), process.readAllStandardError().constData());
            return std::nullopt;
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    static bool installed(const QString& tool) {
        return !QStandardPaths::findExecutable(tool).isEmpty();
    }
};

// Changes every kind of value through the dialog's controls and the fakes; the values chosen.
struct Changes {
    QString cc;
    QString base = QStringLiteral("/new/base");
    QString dest = QStringLiteral("/new/dest");
    QString preset;
};

inline Changes changeEverything(Harness& h, TfrmOptions& dialog) {
    Changes changes;
    dialog.sldTrancparency->setValue(30);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    QTest::keyClick(dialog.numRecentFiles, Qt::Key_Up);
    dialog.tabMain->setCurrentIndex(1);
    if (dialog.lstToolPaths->topLevelItemCount() > 0) {
        clickRow(dialog.lstToolPaths, 0);
        changes.cc = h.file(QStringLiteral("new/cc"));
        h.dialogs.files.push_back(changes.cc);
        dialog.cmdBrowseTool->click();
    }
    h.dialogs.folders.push_back(changes.base);
    dialog.cmdBrowseBase->click();
    h.dialogs.folders.push_back(changes.dest);
    dialog.cmdBrowseFile->click();
    dialog.tabMain->setCurrentIndex(2);
    changes.preset = h.file(QStringLiteral("new/three.rwp"));
    h.dialogs.files.push_back(changes.preset);
    dialog.cmdAddPreset->click();
    dialog.lstPresets->item(0)->setSelected(true);
    dialog.cmdRemovePreset->click();
    return changes;
}

} // namespace rw::test::options

using namespace rw::test::options;

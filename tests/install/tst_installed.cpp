// An installed program: its folder holds neither Config/ nor a file "portable", so the window and
// the command line keep the user's files in the XDG base directories the test sets, find
// specifications in the user's and the system's data folders, and write nothing beside
// themselves.
#include "common/FileLocations.h"
#include "runwright/core/presets/OpenPreset.h"
#include "runwright/core/specification/Catalogue.h"
#include "runwright/gui/fields/Group.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace rw;
using namespace rw::test;
using namespace Qt::StringLiterals;

namespace {

// Builds a minimal specification with CRLF line ends and the given setup name. The tests read that
// name back through ws().SpecName to tell which file was loaded. Its layout runs touch on
// $FilePath/$FileName.done, which is how commandLineRun later finds in.done.
QByteArray specification(const QByteArray& setup) {
    return "setup = " + setup +
           "\r\n{\r\nlayout:\r\n\"$ClassEXE=touch\" \"$FilePath/$FileName.done\"\r\n"
           "}\r\ngroup = touch\r\n{\r\nrequireexe = true\r\n"
           "checkbox = Create\r\n{\r\nparam = -c\r\n}\r\n}\r\n";
}

// Lists every entry of the folder, hidden ones included, sorted by name and without . and ... An
// empty result is how the tests show that nothing was written there.
QStringList everythingIn(const QString& folder) {
    QStringList found;
    QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        found << name;
    return found;
}

// The XDG folders of a user, all inside the test's folder.
QProcessEnvironment userEnvironment(const QTemporaryDir& dir) {
    // Starts from an empty environment rather than the system's, so only these variables decide
    // the locations. XDG_DATA_DIRS names the single folder "system", so system specifications live
    // below system/runwright/SpecFiles.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("system")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    return environment;
}

struct Installed : MainHarness {
    // The locations are chosen when the harness is built, before create(). Tests therefore write
    // their files first and then create the window that reads them.
    Installed() { system.files = FileLocations::choose(prog(), userEnvironment(dir)); }

    // The three path helpers mirror the variables set above, each with the runwright subfolder
    // that the program uses below them.
    QString userSpec(const QString& name) const {
        return path(QStringLiteral("data/runwright/SpecFiles/") + name);
    }
    QString systemSpec(const QString& name) const {
        return path(QStringLiteral("system/runwright/SpecFiles/") + name);
    }
    QString userConfig(const QString& name) const {
        return path(QStringLiteral("config/runwright/") + name);
    }
    QStringList menuNames() const {
        QStringList names;
        // Each menu entry's data holds the specification's base name without .rws, as
        // specificationsOfEveryFolder expects.
        for (const QAction* item : actionGroup("grpSpecifications")->actions())
            names << item->data().toString();
        return names;
    }
    // Triggers the first entry whose data matches the base name exactly. It returns false, without
    // triggering anything, when no entry matches.
    bool select(const QString& baseName) const {
        for (QAction* item : actionGroup("grpSpecifications")->actions()) {
            if (item->data().toString() == baseName) {
                item->trigger();
                return true;
            }
        }
        return false;
    }
};

} // namespace

class TestInstalled : public QObject {
    Q_OBJECT

private slots:
    // Which folder's file a name means, when folders in order of preference hold it.
    void catalogueOfSeveralFolders_data() {
        QTest::addColumn<QStringList>("user");   // files in the user's folder
        QTest::addColumn<QStringList>("system"); // files in the system's folder
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("name");   // a name a preset gives
        QTest::addColumn<QString>("loaded"); // "user/..." or "system/...", empty: none
        // The user folder holds b and c, and the system folder holds a and b. The menu lists a, b
        // and c once each, in sorted order, and b.rws resolves to the user's copy because the user
        // folder comes first.
        QTest::newRow("the user's file wins a clash")
            << QStringList{u"b.rws"_s, u"c.rws"_s} << QStringList{u"a.rws"_s, u"b.rws"_s}
            << QStringList{u"a.rws"_s, u"b.rws"_s, u"c.rws"_s} << u"b.rws"_s << u"user/b.rws"_s;
        QTest::newRow("only the system has it")
            << QStringList{u"b.rws"_s} << QStringList{u"a.rws"_s}
            << QStringList{u"a.rws"_s, u"b.rws"_s} << u"a.rws"_s << u"system/a.rws"_s;
        // An exact name in any folder beats a match that differs only in case, even when the case
        // match sits in a folder of higher preference.
        QTest::newRow("an exact name in a later folder before a case match in an earlier one")
            << QStringList{u"A.rws"_s} << QStringList{u"a.rws"_s}
            << QStringList{u"A.rws"_s, u"a.rws"_s} << u"a.rws"_s << u"system/a.rws"_s;
        // When no folder holds the exact name, the case-insensitive match is used, and the path
        // keeps the file's own spelling.
        QTest::newRow("a case match in the user's folder")
            << QStringList{u"Tools.rws"_s} << QStringList{u"other.rws"_s}
            << QStringList{u"Tools.rws"_s, u"other.rws"_s} << u"tools.rws"_s << u"user/Tools.rws"_s;
        QTest::newRow("no folder holds it") << QStringList{} << QStringList{u"a.rws"_s}
                                            << QStringList{u"a.rws"_s} << u"z.rws"_s << QString();
        // The trailing slash makes lay create a directory. The menu still lists x.rws once, and
        // resolution skips the directory in favour of the system's file.
        QTest::newRow("a folder is no specification")
            << QStringList{u"x.rws/"_s} << QStringList{u"x.rws"_s} << QStringList{u"x.rws"_s}
            << u"x.rws"_s << u"system/x.rws"_s;
    }

    void catalogueOfSeveralFolders() {
        QFETCH(QStringList, user);
        QFETCH(QStringList, system);
        QFETCH(QStringList, menu);
        QFETCH(QString, name);
        QFETCH(QString, loaded);
        QTemporaryDir dir;
        // The folder is created even for an empty list, so both folders always exist when they are
        // searched.
        const auto lay = [&dir](const QString& folder, const QStringList& names) {
            QVERIFY(QDir().mkpath(dir.filePath(folder)));
            for (const QString& entry : names) {
                const QString target = dir.filePath(folder + u'/' + entry);
                if (entry.endsWith(u'/'))
                    QVERIFY(QDir().mkpath(target));
                else
                    QVERIFY(writeAll(target, specification("S")));
            }
        };
        lay(QStringLiteral("user"), user);
        lay(QStringLiteral("system"), system);
        const QStringList folders{dir.filePath(QStringLiteral("user")),
                                  dir.filePath(QStringLiteral("system"))};
        // ListSpecifications returns full file names in sorted order, each name once, across both
        // folders.
        QCOMPARE(ListSpecifications(folders), menu);
        // An empty loaded column means resolution must return an empty path.
        const QString expected = loaded.isEmpty() ? QString() : dir.filePath(loaded);
        QCOMPARE(ResolveSpecificationPath(folders, name), expected);
    }

    // The menu lists every folder's names once; a choice loads the user's file of a name both
    // hold; a preset loads the system's file it names.
    void specificationsOfEveryFolder() {
        // All four files are written before create(), so the window's catalogue sees both folders.
        Installed h;
        QVERIFY(writeAll(h.systemSpec(u"alpha.rws"_s), specification("SystemAlpha")));
        QVERIFY(writeAll(h.systemSpec(u"shared.rws"_s), specification("SystemShared")));
        QVERIFY(writeAll(h.userSpec(u"shared.rws"_s), specification("UserShared")));
        QVERIFY(writeAll(h.userSpec(u"mine.rws"_s), specification("Mine")));
        h.create();
        // shared.rws exists in both folders yet appears once in the menu.
        QCOMPARE(h.menuNames(), (QStringList{u"alpha"_s, u"mine"_s, u"shared"_s}));
        QVERIFY(h.select(u"shared"_s));
        QCOMPARE(h.ws().SpecName, u"UserShared"_s);
        QVERIFY(h.select(u"alpha"_s));
        QCOMPARE(h.ws().SpecName, u"SystemAlpha"_s);

        // The preset names its specification by file name only, so the program has to search the
        // folders for it.
        const QString preset = h.path(u"work/p.rwp"_s);
        QVERIFY(writeAll(preset, "RWP200\r\n\r\n[Header]\r\nSpecFile = alpha.rws\r\nFile =\r\n"));
        // The window is created again with the preset as its argument. Only the system folder
        // holds alpha.rws, so that is the file that loads.
        h.create({preset}).show();
        QCOMPARE(h.ws().SpecPath, h.systemSpec(u"alpha.rws"_s));
        // No message may be raised. On failure, the text of the first message is printed.
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));

        // A new specification goes into the user's folder, made when it is asked for.
        QVERIFY(QDir(h.path(u"data/runwright/SpecFiles"_s)).removeRecursively());
        h.action("cmdOpenSpecificationsFolder")->trigger();
        QVERIFY(QFileInfo(h.path(u"data/runwright/SpecFiles"_s)).isDir());
        QVERIFY(h.shell.openedUrls.contains(
            QUrl::fromLocalFile(h.path(u"data/runwright/SpecFiles"_s))));
    }

    // The settings and the tool paths come from the user's configuration folder and go back
    // there; the program's folder stays as it was installed.
    void settingsAndToolPathsInTheUsersFolder() {
        Installed h;
        // A script stands in for the tool; tools.path maps the group named touch to its path.
        const QString tool = h.path(u"bin/touch"_s);
        QVERIFY(writeAll(tool, "#!/bin/sh\n"));
        QVERIFY(writeAll(h.systemSpec(u"tools.rws"_s), specification("Tools")));
        // The user's config.ini supplies RecentFiles, which is read back as ws().RecentCount.
        QVERIFY(writeAll(h.userConfig(u"config.ini"_s), "[Runwright]\r\nRecentFiles = 9\r\n"));
        QVERIFY(
            writeAll(h.userConfig(u"tools.path"_s),
                     "BasePath = /base\r\nFileDest = \r\ntouch = " + tool.toLocal8Bit() + "\r\n"));
        h.create();
        QCOMPARE(h.ws().RecentCount, 9);
        QVERIFY(h.select(u"tools"_s));
        // The tool path reaches the touch group from tools.path, whose base name matches the
        // specification tools.rws.
        QCOMPARE(h.ws().Groups.at(0)->ToolPath, tool);
        QCOMPARE(h.ws().BasePath, u"/base"_s);
        // Closing the window writes the settings back, and the file must still begin with the same
        // section and value.
        h.main->close();
        QVERIFY(readAll(h.userConfig(u"config.ini"_s))
                    .startsWith("[Runwright]\r\nRecentFiles = 9\r\n"));
        // The program folder holds nothing at all after both reading and writing.
        QCOMPARE(everythingIn(h.prog()), QStringList());
    }

    // The command line of a program installed under a prefix the system does not list: the
    // specification in the install's own share/, the tool paths in the user's configuration
    // folder, the script in the user's state folder, nothing beside the program.
    void commandLineRun() {
        // The run executes the real touch, so the test is skipped without it.
        const QString touch = QStandardPaths::findExecutable(u"touch"_s);
        if (touch.isEmpty())
            QSKIP("touch is not installed");
        QTemporaryDir dir;
        const QString bin = dir.filePath(u"opt/bin"_s);
        const QString program = bin + u"/Runwright"_s;
        QVERIFY(QDir().mkpath(bin));
        // The built program is copied to opt/bin, so the install's own share folder is opt/share
        // beside it.
        QVERIFY(QFile::copy(QStringLiteral(RW_RUNWRIGHT), program));
        QVERIFY(
            QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        // The specification lives only under the prefix's share folder, not in any XDG folder.
        QVERIFY(writeAll(dir.filePath(u"opt/share/runwright/SpecFiles/install.rws"_s),
                         specification("Install")));
        // install.path in the user's configuration folder points the group touch at the real tool.
        QVERIFY(writeAll(dir.filePath(u"config/runwright/install.path"_s),
                         "BasePath = \r\nFileDest = \r\ntouch = " + touch.toLocal8Bit() + "\r\n"));
        const QString input = dir.filePath(u"work/in.txt"_s);
        QVERIFY(writeAll(input, "x\n"));
        const QString preset = dir.filePath(u"work/run.rwp"_s);
        // The preset names the specification and the input file, and [Class = touch] with Run =
        // True selects the group that runs.
        QVERIFY(writeAll(preset, "RWP200\r\n\r\n[Header]\r\nSpecFile = install.rws\r\nFile = " +
                                     input.toLocal8Bit() +
                                     "\r\n\r\n[Class = touch]\r\nRun = True\r\n"));

        QProcess process;
        // The run starts from the system environment so that PATH and the rest stay intact; the
        // user's XDG variables are then laid over it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QProcessEnvironment user = userEnvironment(dir);
        for (const QString& name : user.keys())
            environment.insert(name, user.value(name));
        // The display variables are removed, so --run has to finish with no display to connect to.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.filePath(u"work"_s));
        process.start(program, {u"--run"_s, preset});
        // The test waits up to 120 seconds; a non-zero exit code prints the program's standard
        // error.
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // touch created $FilePath/$FileName.done for the input in.txt, which gives work/in.done.
        QVERIFY(QFileInfo(dir.filePath(u"work/in.done"_s)).isFile());
        // The generated script lands in the user's state folder and contains the tool's path.
        QVERIFY(
            readAll(dir.filePath(u"state/runwright/compile.sh"_s)).contains(touch.toLocal8Bit()));
        // After the run, the bin folder holds only the program that was copied there.
        QCOMPARE(everythingIn(bin), QStringList{u"Runwright"_s});
    }
};

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"

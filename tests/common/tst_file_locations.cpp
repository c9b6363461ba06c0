// Where the programs keep their files: the portable layout beside the programs or, for an
// installed copy, the XDG base directories, with the environment handed in by the test.
#include "common/FileLocations.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rw;

namespace {

// "@" in an expected path stands for the test's folder, which holds the program folder bin/.
QString at(const QString& root, QString path) {
    // Replaces every "@" in the path with the test's root folder.
    return path.replace(u'@', root);
}

// The same substitution for each path of a list, keeping their order.
QStringList at(const QString& root, const QStringList& paths) {
    QStringList result;
    for (const QString& path : paths)
        result << at(root, path);
    return result;
}

// Builds an environment from "NAME=value" texts only, so no variable of the machine running the
// test leaks in; the name ends at the first "=" and the value is all the rest, possibly empty as
// the "empty values" row needs.
QProcessEnvironment environmentOf(const QStringList& assignments) {
    QProcessEnvironment environment;
    for (const QString& assignment : assignments)
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return environment;
}

// What a program folder holds besides the programs.
enum class Marks { None, ConfigFolder, PortableFile, ConfigFile, PortableFolder };

// Makes the program folder and then at most one mark in it; each case is a name that might make
// the folder portable.
void lay(const QString& programFolder, Marks marks) {
    QVERIFY(QDir().mkpath(programFolder));
    switch (marks) {
    case Marks::None:
        break;
    case Marks::ConfigFolder:
        QVERIFY(QDir().mkpath(programFolder + QStringLiteral("/Config")));
        break;
    case Marks::PortableFile:
        QVERIFY(test::writeAll(programFolder + QStringLiteral("/portable"), ""));
        break;
    case Marks::ConfigFile:
        // A file named Config, which must not count as the Config folder.
        QVERIFY(test::writeAll(programFolder + QStringLiteral("/Config"), ""));
        break;
    case Marks::PortableFolder:
        // A folder named portable, which must not count as the portable file.
        QVERIFY(QDir().mkpath(programFolder + QStringLiteral("/portable")));
        break;
    }
}

// Only HOME, so every XDG folder falls back to its default below /home/u.
const QStringList Home{QStringLiteral("HOME=/home/u")};
// Every XDG variable set to an absolute path; the trailing slash on "/y/" must not give a double
// slash in the expected "/y/runwright/SpecFiles".
const QStringList AllSet{QStringLiteral("HOME=/home/u"), QStringLiteral("XDG_CONFIG_HOME=/c"),
                         QStringLiteral("XDG_DATA_HOME=/d"), QStringLiteral("XDG_STATE_HOME=/s"),
                         QStringLiteral("XDG_DATA_DIRS=/x:/y/")};

} // namespace

// Lets Marks be a data column.
Q_DECLARE_METATYPE(Marks)

class TestFileLocations : public QObject {
    Q_OBJECT

private slots:
    void everyPath_data() {
        QTest::addColumn<Marks>("marks");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QStringList>("specifications");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("documents");

        // The first of the specification folders, which the test also expects as the user's own
        // specification folder.
        const QString userSpecs = QStringLiteral("/home/u/.local/share/runwright/SpecFiles");
        // The install's own share folder beside bin, expected last in each installed list.
        const QString ownSpecs = QStringLiteral("@/share/runwright/SpecFiles");
        const QString defaultConfig = QStringLiteral("/home/u/.config/runwright");
        const QString defaultState = QStringLiteral("/home/u/.local/state/runwright");
        const QString docs = QStringLiteral("@/share/doc/runwright");
        // The folders used when XDG_DATA_DIRS gives none.
        const QStringList defaultSystem{QStringLiteral("/usr/local/share/runwright/SpecFiles"),
                                        QStringLiteral("/usr/share/runwright/SpecFiles")};

        // The portable layout, whatever the environment says.
        for (const Marks marks : {Marks::ConfigFolder, Marks::PortableFile}) {
            // Either mark makes the layout portable, and every folder then lies in or below the
            // program folder whatever XDG says.
            const char* mark = marks == Marks::ConfigFolder ? "Config/" : "a file portable";
            for (const auto& [name, environment] :
                 {std::pair{"XDG unset", Home}, std::pair{"XDG set", AllSet}}) {
                QTest::addRow("%s, %s", mark, name)
                    << marks << environment << true << QStringLiteral("@/bin/Config")
                    << QStringList{QStringLiteral("@/bin/SpecFiles")} << QStringLiteral("@/bin")
                    << QStringLiteral("@/bin");
            }
        }
        // Installed: a folder with neither, or with the names taken by something else.
        QTest::newRow("nothing, XDG unset")
            << Marks::None << Home << false << defaultConfig
            << (QStringList{userSpecs} << defaultSystem << ownSpecs) << defaultState << docs;
        QTest::newRow("Config is a file")
            << Marks::ConfigFile << Home << false << defaultConfig
            << (QStringList{userSpecs} << defaultSystem << ownSpecs) << defaultState << docs;
        QTest::newRow("portable is a folder")
            << Marks::PortableFolder << Home << false << defaultConfig
            << (QStringList{userSpecs} << defaultSystem << ownSpecs) << defaultState << docs;
        // The order is the data home, then each folder of XDG_DATA_DIRS as listed, then the
        // install's own.
        QTest::newRow("nothing, XDG set")
            << Marks::None << AllSet << false << QStringLiteral("/c/runwright")
            << QStringList{QStringLiteral("/d/runwright/SpecFiles"),
                           QStringLiteral("/x/runwright/SpecFiles"),
                           QStringLiteral("/y/runwright/SpecFiles"), ownSpecs}
            << QStringLiteral("/s/runwright") << docs;
        // A relative value counts as unset and takes its default; "x" is dropped from
        // XDG_DATA_DIRS but "/y" is kept, so the default system folders are not used.
        QTest::newRow("relative values are ignored")
            << Marks::None
            << QStringList{QStringLiteral("HOME=/home/u"), QStringLiteral("XDG_CONFIG_HOME=c"),
                           QStringLiteral("XDG_DATA_HOME=./d"), QStringLiteral("XDG_STATE_HOME=s/"),
                           QStringLiteral("XDG_DATA_DIRS=x:/y")}
            << false << defaultConfig
            << QStringList{userSpecs, QStringLiteral("/y/runwright/SpecFiles"), ownSpecs}
            << defaultState << docs;
        QTest::newRow("empty values take the defaults")
            << Marks::None
            << QStringList{QStringLiteral("HOME=/home/u"), QStringLiteral("XDG_CONFIG_HOME="),
                           QStringLiteral("XDG_DATA_HOME="), QStringLiteral("XDG_STATE_HOME="),
                           QStringLiteral("XDG_DATA_DIRS=")}
            << false << defaultConfig << (QStringList{userSpecs} << defaultSystem << ownSpecs)
            << defaultState << docs;
        // When no entry of XDG_DATA_DIRS is absolute the default system folders come back, unlike
        // the row above where one remained.
        QTest::newRow("only relative data folders: the default")
            << Marks::None
            << QStringList{QStringLiteral("HOME=/home/u"), QStringLiteral("XDG_DATA_DIRS=a:b")}
            << false << defaultConfig << (QStringList{userSpecs} << defaultSystem << ownSpecs)
            << defaultState << docs;
        // "/usr/share/" and "/usr/share" count as one folder, and "@/share/" is the install's own
        // folder, so the list keeps two entries with the install's own last.
        QTest::newRow("a folder listed twice, the install's own among them")
            << Marks::None
            << QStringList{QStringLiteral("HOME=/home/u"),
                           QStringLiteral("XDG_DATA_HOME=/usr/share/"),
                           QStringLiteral("XDG_DATA_DIRS=/usr/share:@/share/:/usr/share")}
            << false << defaultConfig
            << QStringList{QStringLiteral("/usr/share/runwright/SpecFiles"), ownSpecs}
            << defaultState << docs;
    }

    void everyPath() {
        QFETCH(Marks, marks);
        QFETCH(QStringList, environment);
        QFETCH(bool, portable);
        QFETCH(QString, config);
        QFETCH(QStringList, specifications);
        QFETCH(QString, script);
        QFETCH(QString, documents);

        QTemporaryDir dir;
        // The same canonical root builds the program folder and fills every "@" of the expected
        // paths.
        const QString root = QDir(dir.path()).canonicalPath();
        const QString program = root + QStringLiteral("/bin");
        lay(program, marks);
        // Hidden entries are listed too, so even a dot file made by choose would change the
        // listing.
        const auto listing = [&program] {
            return QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        const QStringList before = listing();
        // The environment's "@" is filled first, since one row names the install's own folder in
        // XDG_DATA_DIRS.
        const FileLocations files =
            FileLocations::choose(program, environmentOf(at(root, environment)));
        QCOMPARE(files.isPortable(), portable);
        // The static check gives the same answer as the choice made by choose.
        QCOMPARE(FileLocations::isPortableFolder(program), portable);
        QCOMPARE(files.programFolder(), program);
        QCOMPARE(files.configFolder(), at(root, config));
        QCOMPARE(files.specificationFolders(), at(root, specifications));
        QCOMPARE(files.userSpecificationFolder(), at(root, specifications.constFirst()));
        QCOMPARE(files.scriptFolder(), at(root, script));
        QCOMPARE(files.documentFolder(), at(root, documents));
        QCOMPARE(files.executable(QStringLiteral("RWLV")), program + QStringLiteral("/RWLV"));
        // Choosing only looks: nothing is made or copied into the program's folder.
        QCOMPARE(listing(), before);
    }

    // Without HOME in the environment the user's home still anchors the defaults: never a
    // relative folder below wherever the program was started.
    void noHomeInTheEnvironment() {
        // An empty environment and a program folder that does not exist; the defaults then come
        // from QDir::homePath.
        const FileLocations files =
            FileLocations::choose(QStringLiteral("/nonexistent/bin"), QProcessEnvironment());
        QVERIFY(!files.isPortable());
        QCOMPARE(files.configFolder(), QDir::homePath() + QStringLiteral("/.config/runwright"));
        QVERIFY(QDir::isAbsolutePath(files.scriptFolder()));
    }

    // A system installed under the root folder: /bin gives the prefix /, not "//share".
    void installedAtTheRoot() {
        // The parent of "/nonexistent-bin" is the root folder, so the share folders sit directly
        // below "/".
        const FileLocations files =
            FileLocations::choose(QStringLiteral("/nonexistent-bin"), environmentOf(Home));
        QCOMPARE(files.documentFolder(), QStringLiteral("/share/doc/runwright"));
        QCOMPARE(files.specificationFolders().constLast(),
                 QStringLiteral("/share/runwright/SpecFiles"));
    }

    void portableIgnoresTheEnvironment() {
        // Built directly, with no environment to consult.
        const FileLocations files = FileLocations::portable(QStringLiteral("/p"));
        QVERIFY(files.isPortable());
        QCOMPARE(files.configFolder(), QStringLiteral("/p/Config"));
        QCOMPARE(files.specificationFolders(), QStringList{QStringLiteral("/p/SpecFiles")});
        QCOMPARE(files.scriptFolder(), QStringLiteral("/p"));
        QCOMPARE(files.documentFolder(), QStringLiteral("/p"));
    }
};

QTEST_GUILESS_MAIN(TestFileLocations)
#include "tst_file_locations.moc"

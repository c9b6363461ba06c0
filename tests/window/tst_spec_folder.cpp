// Writing a specification while the program runs: the folder command, the menu following the
// folder, and the loaded specification read again when its file changes.
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/specification/FolderWatch.h"
#include "tests/window/WindowTest.h"

#include <QSignalSpy>
#include <cstdio>

using namespace rw::test::window;

namespace {

const QByteArray Head = "setup = Loop\n{\n}\ngroup = build\n{\nname = Build\nrequireexe = true\n";

// The build group with a field text of the test's, then a second page whose caption names the
// edit, so that a test sees when the pages were built again; a caption is nothing a preset keeps.
QByteArray loopSpecification(const QByteArray& fields, const QByteArray& edit = "first") {
    return Head + fields + "}\ngroup = mark\n{\nname = " + edit + "\nlabelbox = Mark\n}\n";
}

const QByteArray LevelAndVerbose = "editbox = Level\n{\nparam = -l\ntype = string\n}\n"
                                   "checkbox = Verbose\n{\nparam = -v\n}\n";

// The preset text of the workspace's groups, header left out.
QString presetGroups(const Workspace& ws) {
    const QString text = QString::fromUtf8(PresetText(ws, std::nullopt).value_or(QByteArray()));
    return text.mid(text.indexOf(QStringLiteral("[C")));
}

// The field entries of a preset text, in a fixed order: a preset writes them in the page's layout
// order, by kind.
QStringList entries(const QString& text) {
    QStringList found;
    for (const QString& part : text.split(QStringLiteral("[Field = "), Qt::SkipEmptyParts)) {
        if (!part.startsWith(u"[Class"_s))
            found << part.section(u"\r\n\r\n"_s, 0, 0).trimmed();
    }
    found.sort();
    return found;
}

QStringList fieldEntries(const Workspace& ws) {
    const QString groups = presetGroups(ws);
    return entries(groups.left(groups.indexOf(QStringLiteral("[Class = mark]"))));
}

QString entry(const QString& field, bool checked, const QString& value = {}) {
    QString text = QStringLiteral("[Field = ") + field + QStringLiteral("]\r\nChecked = ") +
                   (checked ? QStringLiteral("True") : QStringLiteral("False")) +
                   QStringLiteral("\r\n");
    if (!value.isNull())
        text += QStringLiteral("Value = ") + value + QStringLiteral("\r\n");
    return text;
}

struct Loop : Harness {
    Loop()
        : Harness(QStringList{}) {
        write(loopSpecification(LevelAndVerbose));
        create();
        QVERIFY(select(QStringLiteral("loop")));
    }

    QString specPath() const { return specFolder() + QStringLiteral("/loop.rws"); }
    void write(const QByteArray& text) const { test::writeAll(specPath(), text); }
    SpecificationWatch& watch() const {
        auto* watch = main->findChild<SpecificationWatch*>();
        Q_ASSERT(watch);
        return *watch;
    }
    // The second page's caption: the edit whose pages the window shows.
    QString edit() const {
        return main->pages().size() > 1 ? ws().Groups[1]->Caption.chopped(1) : QString();
    }
    QStringList menuItems() const { return texts(actionGroup("grpSpecifications")->actions()); }
};

} // namespace

class TestSpecificationFolder : public QObject {
    Q_OBJECT

private slots:
    // --- the folder and the menu -----------------------------------------------------------

    void menuEndsWithTheFolderCommand() {
        Harness h({QStringLiteral("linked.rws"), QStringLiteral("bare.rws")});
        const QList<QAction*> actions = h.menu("cmdSpecificationsMenu")->actions();
        QCOMPARE(actions.size(), 4);
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3), h.action("cmdOpenSpecificationsFolder"));
        QCOMPARE(actions.at(3)->text(), QStringLiteral("&Open Specifications Folder"));
    }

    void openFolderMakesAndOpensIt_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("opens");
        QTest::newRow("there") << true << true;
        QTest::newRow("missing") << false << true;
        QTest::newRow("no file manager") << true << false;
    }

    void openFolderMakesAndOpensIt() {
        QFETCH(bool, exists);
        QFETCH(bool, opens);
        Harness h(QStringList{});
        if (!exists)
            QVERIFY(QDir(h.specFolder()).removeRecursively());
        h.shell.succeed = opens;
        h.action("cmdOpenSpecificationsFolder")->trigger();
        QVERIFY(QFileInfo(h.specFolder()).isDir());
        QCOMPARE(h.shell.openedUrls, QList<QUrl>{QUrl::fromLocalFile(h.specFolder())});
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 opens ? QStringList{}
                       : QStringList{QStringLiteral("The specifications folder ") + h.specFolder() +
                                     QStringLiteral(" could not be opened.")});
    }

    void folderCannotBeMade() {
        Harness h(QStringList{});
        QVERIFY(QDir(h.specFolder()).removeRecursively());
        test::writeAll(h.specFolder(), "a file where the folder goes\n");
        h.action("cmdOpenSpecificationsFolder")->trigger();
        QVERIFY(h.shell.openedUrls.isEmpty());
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{QStringLiteral("The specifications folder ") + h.specFolder() +
                             QStringLiteral(" could not be made.")});
    }

    void menuFollowsTheFolder() {
        Loop h;
        QCOMPARE(h.menuItems(), QStringList{QStringLiteral("loop")});
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("Added.rws"));
        QTRY_COMPARE(h.menuItems(), (QStringList{QStringLiteral("Added"), QStringLiteral("loop")}));
        // The mark stays on the loaded specification's item, and the new item loads.
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("loop")});
        QVERIFY(QFile::rename(h.specFolder() + QStringLiteral("/Added.rws"),
                              h.specFolder() + QStringLiteral("/Renamed.rws")));
        QTRY_COMPARE(h.menuItems(),
                     (QStringList{QStringLiteral("Renamed"), QStringLiteral("loop")}));
        QVERIFY(h.select(QStringLiteral("Renamed")));
        QCOMPARE(h.ws().SpecName, QStringLiteral("Bare"));
        QVERIFY(QFile::remove(h.specFolder() + QStringLiteral("/loop.rws")));
        QTRY_COMPARE(h.menuItems(), QStringList{QStringLiteral("Renamed")});
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("Renamed")});
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void folderMadeAfterStartIsFollowed() {
        Harness h(QStringList{});
        QVERIFY(QDir(h.specFolder()).removeRecursively());
        h.create();
        QVERIFY(h.menu("cmdSpecificationsMenu")->menuAction()->isVisible());
        QVERIFY(QDir().mkpath(h.specFolder()));
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("bare.rws"));
        QTRY_COMPARE(texts(h.actionGroup("grpSpecifications")->actions()),
                     QStringList{QStringLiteral("bare")});
    }

    // --- the loaded specification read again -----------------------------------------------

    void editKeepsWhatStillFits_data() {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<bool>("modified");
        const QString verbose = entry(u"Verbose"_s, true);
        QTest::newRow("field kept") << QByteArray("editbox = Level\n{\nparam = --level\ntype = "
                                                  "string\n}\ncheckbox = Verbose\n{\nparam = "
                                                  "--verbose\n}\n")
                                    << entry(u"Level"_s, true, u"7"_s) + verbose << false;
        QTest::newRow("field renamed")
            << QByteArray("editbox = Depth\n{\nparam = -l\ntype = string\n}\ncheckbox = "
                          "Verbose\n{\nparam = -v\n}\n")
            << entry(u"Depth"_s, false, u""_s) + verbose << true;
        QTest::newRow("field removed")
            << QByteArray("editbox = Level\n{\nparam = -l\ntype = string\n}\n")
            << entry(u"Level"_s, true, u"7"_s) << true;
        QTest::newRow("kind changed")
            << QByteArray("checkbox = Level\n{\nparam = -l\n}\ncheckbox = Verbose\n{\nparam = "
                          "-v\n}\n")
            << entry(u"Level"_s, true) + verbose << true;
        QTest::newRow("field added")
            << QByteArray(LevelAndVerbose + "checkbox = Quiet\n{\nparam = -q\n}\n")
            << entry(u"Level"_s, true, u"7"_s) + verbose + entry(u"Quiet"_s, false) << true;
    }

    void editKeepsWhatStillFits() {
        QFETCH(QByteArray, fields);
        QFETCH(QString, groups);
        QFETCH(bool, modified);
        Loop h;
        QVERIFY(h.setField(u"build"_s, u"Level"_s, u"7"_s));
        QVERIFY(h.setField(u"build"_s, u"Verbose"_s));
        QVERIFY(h.tickStage(u"build"_s));
        const QString input = h.path(u"in.txt"_s);
        test::writeAll(input, "x\n");
        h.main->SetInputFile(input);
        QVERIFY(h.saveAs(h.path(u"p.rwp"_s)));
        h.control<PageTabs>("tabMain")->setCurrentIndex(1);

        h.write(loopSpecification(fields, "second"));
        QTRY_COMPARE(h.edit(), QStringLiteral("second"));
        QCOMPARE(fieldEntries(h.ws()), entries(groups));
        QVERIFY(presetGroups(h.ws()).startsWith(u"[Class = build]\r\nRun = True\r\n"_s));
        QCOMPARE(h.ws().Modified, modified);
        // What the window says about the preset, the input file and the page shown stays.
        QCOMPARE(h.main->windowTitle(), QStringLiteral("p.rwp - Runwright"));
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), input);
        QCOMPARE(h.ws().InputPath, input);
        QCOMPARE(h.ws().FileName, QStringLiteral("in"));
        QVERIFY(h.action("cmdSavePreset")->isEnabled());
        QVERIFY(h.control<QPushButton>("cmdCompile")->isEnabled());
        QCOMPARE(h.control<PageTabs>("tabMain")->currentIndex(), 1);
        QVERIFY(h.stageRow(u"build"_s)->checkState() == Qt::Checked);
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void editWithAnErrorKeepsThePages() {
        Loop h;
        QVERIFY(h.setField(u"build"_s, u"Level"_s, u"7"_s));
        const QString before = presetGroups(h.ws());
        QSignalSpy changed(&h.watch(), &SpecificationWatch::fileChanged);
        h.write(Head + "editbox = Level\nparam = -l\n}\n");
        QVERIFY(changed.wait());
        // The box keeps the reader's text, under the path of the file it read.
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::ProgramError),
                 QStringList{h.specPath() +
                             QStringLiteral("\r\nExpected: \"{\", got: param = -l\r\nLine: 9")});
        QCOMPARE(h.edit(), QStringLiteral("first"));
        QCOMPARE(presetGroups(h.ws()), before);

        // Mended, it loads, with the value still there.
        h.write(loopSpecification(LevelAndVerbose, "mended"));
        QTRY_COMPARE(h.edit(), QStringLiteral("mended"));
        QCOMPARE(presetGroups(h.ws()), before);
        QCOMPARE(h.dialogs.messages.size(), 1);
    }

    void sameTextOrAnotherFileReloadsNothing() {
        Loop h;
        QVERIFY(h.setField(u"build"_s, u"Level"_s, u"7"_s));
        QSignalSpy changed(&h.watch(), &SpecificationWatch::fileChanged);
        const TRWGroup* page = h.main->pages().front().get();
        // Written again with the same text, and saved the way editors do (a new file renamed
        // over the old one): nothing to read again.
        h.write(loopSpecification(LevelAndVerbose));
        const QString fresh = h.specFolder() + QStringLiteral("/loop.rws.new");
        test::writeAll(fresh, loopSpecification(LevelAndVerbose));
        QVERIFY(::rename(QFile::encodeName(fresh).constData(),
                         QFile::encodeName(h.specPath()).constData()) == 0);
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("other.rws"));
        QTRY_COMPARE(h.menuItems(), (QStringList{u"loop"_s, u"other"_s}));
        h.watch().rescan();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(h.main->pages().front().get(), page);
        // The renamed file is followed: an edit after it is read.
        h.write(loopSpecification(LevelAndVerbose, "after"));
        QTRY_COMPARE(h.edit(), QStringLiteral("after"));
    }
};

QTEST_MAIN(TestSpecificationFolder)
#include "tst_spec_folder.moc"

// The Specifications menu: the files beside the program, and choosing one.
#include "tests/window/WindowTest.h"

// QTEST_MAIN runs each private slot as a test, and each slot ending in _data supplies the rows for
// the slot of the same name.
class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // --- the catalogue ---------------------------------------------------------------------

    void fileBaseName_data() {
        // The rows show that only the text after the last dot of the file name goes. A dot in a
        // folder name is untouched, a trailing dot leaves "b", and ".rws" alone leaves an empty
        // name.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "/a/b.rws"
                               << "b";
        QTest::newRow("two dots") << "/a/b.c.rws"
                                  << "b.c";
        QTest::newRow("dot in folder only") << "/a.b/c"
                                            << "c";
        QTest::newRow("no folder") << "Alpha.rws"
                                   << "Alpha";
        QTest::newRow("no extension") << "/a/noext"
                                      << "noext";
        QTest::newRow("trailing dot") << "/a/b."
                                      << "b";
        QTest::newRow("only an extension") << "/a/.rws"
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fileBaseName() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QCOMPARE(FileBaseName(path), base);
    }

    // One folder holds files, folders and links, including names that differ only in letter case
    // or in how Unicode orders them.
    void catalogueOrder() {
        QTemporaryDir dir;
        const auto touch = [&](const QString& name) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        // UTF-16 order would put U+1F600 (a surrogate pair) before U+FF21; their bytes do not.
        const QString fullwidth = QString(QChar(0xFF21)) + QStringLiteral(".rws");
        const QString emoji = QString::fromUcs4(U"\U0001F600.rws");
        for (const QString& name :
             {QStringLiteral("Beta.rws"), QStringLiteral("alpha.rws"), QStringLiteral("Alpha.rws"),
              QStringLiteral("a.b.rws"), QStringLiteral("Zeta.rws"), QStringLiteral("Beta.rws.rws"),
              QStringLiteral("\u00e9.rws"), emoji, fullwidth, QStringLiteral(".hidden.rws"),
              QStringLiteral("notes.txt"), QStringLiteral("rws"), QStringLiteral("Upper.RWS"),
              QStringLiteral("mixed.Rws")})
            touch(name);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.rws")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("AAA.rws")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("dangling.rws"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("Beta.rws")),
                            dir.filePath(QStringLiteral("link.rws"))));

        // Names differ by letter case here: Upper.RWS could never be loaded as Upper.rws.
        QCOMPARE(ListSpecifications(dir.path()),
                 (QStringList{u".hidden.rws"_s, u"Alpha.rws"_s, u"Beta.rws"_s, u"Beta.rws.rws"_s,
                              u"Zeta.rws"_s, u"a.b.rws"_s, u"alpha.rws"_s, u"link.rws"_s,
                              QStringLiteral("\u00e9.rws"), fullwidth, emoji}));
        // A folder that does not exist gives an empty list rather than an error.
        QVERIFY(ListSpecifications(dir.filePath(QStringLiteral("missing"))).isEmpty());
    }

    void specificationsMenu() {
        // The list is given explicitly even though it equals the default; the added files that
        // follow need a second create().
        Harness h({QStringLiteral("linked.rws"), QStringLiteral("bare.rws")});
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("Beta.rws"));
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("a.b.rws"));
        h.addSpecification(QStringLiteral("bare.rws"), QStringLiteral("R&D.rws"));
        // A folder named like a specification must not become a menu item.
        QVERIFY(QDir(h.specFolder()).mkdir(QStringLiteral("x.rws")));
        h.create();
        const QMenu* menu = h.menu("cmdSpecificationsMenu");
        QVERIFY(menu->menuAction()->isVisible());
        // A single "&" would be an access key: the caption doubles it, so it shows unchanged.
        const QList<QAction*> items = h.actionGroup("grpSpecifications")->actions();
        // The items follow the catalogue's byte order: capitals come before lower case, so "Beta"
        // and "R&&D" come before "a.b", "bare" and "linked".
        QCOMPARE(texts(items),
                 (QStringList{u"Beta"_s, u"R&&D"_s, u"a.b"_s, u"bare"_s, u"linked"_s}));
        // The specification items come first in the menu, ahead of its other commands.
        QCOMPARE(menu->actions().mid(0, items.size()), items);
        QVERIFY(h.actionGroup("grpSpecifications")->isExclusive());
        for (const QAction* item : items) {
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
            QCOMPARE(item->actionGroup(), h.actionGroup("grpSpecifications"));
        }
    }

    // The menu shows also without a specification: its folder command is where one is added.
    void noSpecificationsLeavesTheFolderCommand() {
        // The explicit empty list replaces the default fixtures, so SpecFiles is empty.
        Harness h(QStringList{});
        QVERIFY(h.menu("cmdSpecificationsMenu")->menuAction()->isVisible());
        QVERIFY(h.actionGroup("grpSpecifications")->actions().isEmpty());
        QVERIFY(h.action("cmdOpenSpecificationsFolder")->isEnabled());
    }

    void selectLoadsTheFileTheCaptionNames_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("dots") << "a.b.rws";
        QTest::newRow("ampersand") << "R&D.rws";
        QTest::newRow("blank") << "my spec.rws";
    }

    // Each file is added under an awkward name and chosen by its base name. SpecName comes from
    // the fixture's contents, so it is "Linked" whatever the file is called.
    void selectLoadsTheFileTheCaptionNames() {
        QFETCH(QString, fileName);
        Harness h(QStringList{});
        h.addSpecification(QStringLiteral("linked.rws"), fileName);
        h.create();
        QVERIFY(h.select(FileBaseName(fileName)));
        QCOMPARE(h.ws().SpecFile, fileName);
        QCOMPARE(h.ws().SpecName, QStringLiteral("Linked"));
        QCOMPARE(h.checkedItems(), QStringList{FileBaseName(fileName)});
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // Loads bare, saves a preset, then changes a field, so that switching to linked has unsaved
    // changes to ask about.
    void selectSpecification() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(h.saveAs(h.path(QStringLiteral("old.rwp"))));
        h.modify();
        // The answers queue supplies the reply to the next question; "No" drops the changes, and
        // the new load starts an untitled workspace.
        h.dialogs.answers.push_back(platform::Answer::No); // do not save the changes
        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Confirm).size(), 1);
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(!control<PageTabs>(main, "tabMain")->isHidden());
        QCOMPARE(control<PageTabs>(main, "tabMain")->count(), 2);
        QVERIFY(main.workspace().HasGroups());
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("linked")});
        QVERIFY(!main.workspace().Modified);
        QVERIFY(main.workspace().PresetFile.isEmpty());
        QCOMPARE(main.workspace().SpecFile, QStringLiteral("linked.rws"));

        QVERIFY(h.select(QStringLiteral("bare")));
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("bare")});
        QCOMPARE(control<PageTabs>(main, "tabMain")->count(), 1);
        // Nothing had changed since the load before: no second question.
        QCOMPARE(h.dialogs.messages.size(), 1);
    }

    // Choosing the item that is already checked still reloads the specification. This clears the
    // preset name and puts the fields back as the file gives them, after answering "No" to saving
    // the change.
    void reselectingReloads() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        TRWField* verbose = fieldNamed(*main.pages().front(), QStringLiteral("Verbose"));
        QVERIFY(verbose);
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        QCOMPARE(main.windowTitle(), QStringLiteral("p.rwp - Runwright"));
        verbose->Check()->click();
        QVERIFY(main.workspace().Modified);

        h.dialogs.answers.push_back(platform::Answer::No);
        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("linked")});
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(!main.workspace().Modified);
        QVERIFY(main.workspace().PresetFile.isEmpty());
        // The field is looked up again after the reload, and its tick shows that the earlier click
        // is gone.
        verbose = fieldNamed(*main.pages().front(), QStringLiteral("Verbose"));
        QVERIFY(verbose && !verbose->Checked());
    }

    void missingSpecificationChangesNothing_data() {
        QTest::addColumn<bool>("loadedBefore");
        QTest::newRow("another one loaded") << true;
        QTest::newRow("none loaded") << false;
    }

    // The file is removed after the window listed it, so its item is still there but loading it
    // fails. Everything must stay as it was: the checked item, the title, the modified flag, the
    // preset and the page count.
    void missingSpecificationChangesNothing() {
        QFETCH(bool, loadedBefore);
        Harness h;
        TfrmMain& main = *h.main;
        // A saved preset changed since, or no specification at all.
        const QString preset = loadedBefore ? h.path(QStringLiteral("p.rwp")) : QString();
        // With nothing loaded, the title has no preset name at all.
        const QString title =
            loadedBefore ? QStringLiteral("p.rwp - Runwright") : QStringLiteral("Runwright");
        if (loadedBefore) {
            QVERIFY(h.select(QStringLiteral("bare")));
            QVERIFY(h.saveAs(preset));
            h.modify();
        }
        const int pages = control<PageTabs>(main, "tabMain")->count();
        QVERIFY(QFile::remove(h.specFolder() + QStringLiteral("/linked.rws")));

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{QStringLiteral("linked.rws not found.")});
        QCOMPARE(h.checkedItems(),
                 loadedBefore ? QStringList{QStringLiteral("bare")} : QStringList{});
        QCOMPARE(main.windowTitle(), title);
        QCOMPARE(main.workspace().Modified, loadedBefore);
        QCOMPARE(main.workspace().PresetFile, preset);
        QCOMPARE(control<PageTabs>(main, "tabMain")->count(), pages);
    }

    // Cancel at the save question keeps the old specification, its changes, and the preset they
    // belong to.
    void cancelledSaveQuestionChangesNothing() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        h.modify();
        h.dialogs.answers.push_back(platform::Answer::Cancel);

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Confirm).size(), 1);
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("bare")});
        QCOMPARE(main.workspace().SpecFile, QStringLiteral("bare.rws"));
        QCOMPARE(main.windowTitle(), QStringLiteral("p.rwp - Runwright"));
        QVERIFY(main.workspace().Modified);
        QCOMPARE(main.workspace().PresetFile, h.path(QStringLiteral("p.rwp")));
    }

    // Unlike a missing file, a file that is found but fails to load still replaces the workspace.
    // One program error is shown, the item is checked, the title turns untitled, and the pages
    // stay shown.
    void failedLoadStillChecksTheItem() {
        Harness h({QStringLiteral("broken.rws"), QStringLiteral("bare.rws")});
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(h.saveAs(h.path(QStringLiteral("p.rwp"))));
        QVERIFY(h.select(QStringLiteral("broken")));
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::ProgramError).size(), 1);
        QCOMPARE(h.checkedItems(), QStringList{QStringLiteral("broken")});
        QCOMPARE(main.windowTitle(), QStringLiteral("untitled.rwp - Runwright"));
        QVERIFY(main.workspace().PresetFile.isEmpty());
        QVERIFY(!control<PageTabs>(main, "tabMain")->isHidden());
    }

    // The Links menu is rebuilt on each load. The items are triggered in reverse so that each one
    // is seen to open its own address. bare has no links, so the menu hides and empties, and
    // loading linked again gives two items rather than four.
    void linksFollowEachLoad() {
        Harness h;
        TfrmMain& main = *h.main;
        QVERIFY(h.select(QStringLiteral("linked")));
        const QMenu* links = menu(main, "cmdLinks");
        QVERIFY(links->menuAction()->isVisible());
        QCOMPARE(texts(links->actions()),
                 (QStringList{QStringLiteral("Documentation"), QStringLiteral("Second")}));
        links->actions().at(1)->trigger();
        links->actions().at(0)->trigger();
        QCOMPARE(h.shell.openedUrls,
                 (QList<QUrl>{QUrl(QStringLiteral("http://example.com/a")),
                              QUrl(QStringLiteral("http://example.org/docs"))}));

        QVERIFY(h.select(QStringLiteral("bare")));
        QVERIFY(!links->menuAction()->isVisible());
        QVERIFY(links->actions().isEmpty());
        QVERIFY(main.workspace().Links.isEmpty());

        QVERIFY(h.select(QStringLiteral("linked")));
        QCOMPARE(links->actions().size(), 2);
    }
};

// The moc file is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

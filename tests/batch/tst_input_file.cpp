// The input file: its box, its parts, the recent files and the file dialog.
#include "tests/batch/BatchTest.h"

// Checks how an input path is split into folder, name and extension, how the recent-files list is
// kept, and how the input box, recent menu and file dialog act on the workspace.
class TestInputFile : public QObject {
    Q_OBJECT

private slots:
    // ---- Input file --------------------------------------------------------------------------

    void splitInputFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fileExt");
        auto row = [](const char* path, const char* folder, const char* name, const char* ext) {
            QTest::newRow(path) << QString::fromUtf8(path) << QString::fromUtf8(folder)
                                << QString::fromUtf8(name) << QString::fromUtf8(ext);
        };
        row("/home/u/maps/a.map", "/home/u/maps", "a", "map");
        // Only the last slash splits: "/a.map" has an empty folder, not "/".
        row("/a.map", "", "a", "map");
        // Only the last dot splits the name, so "a.tar.gz" gives name "a.tar" and extension "gz".
        row("a.tar.gz", "", "a.tar", "gz");
        row("/x/readme", "/x", "readme", "");
        row("/x/a.", "/x", "a", "");
        // A leading dot still splits, giving an empty name and extension "cfg"; in "/x.d/file" the
        // dot in the folder is ignored.
        row("/x/.cfg", "/x", "", "cfg");
        row("/x.d/file", "/x.d", "file", "");
        // A trailing slash leaves an empty name and extension, with the folder keeping the rest.
        row("/x/y/", "/x/y", "", "");
        // Backslashes do not split, so the whole "C:\maps\a" becomes the name and the folder stays
        // empty.
        row("C:\\maps\\a.map", "", "C:\\maps\\a", "map");
        row("", "", "", "");
    }
    void splitInputFile() {
        QFETCH(QString, path);
        QFETCH(QString, filePath);
        QFETCH(QString, fileName);
        QFETCH(QString, fileExt);
        const InputFileParts parts = SplitInputFile(path);
        QCOMPARE(parts.FilePath, filePath);
        QCOMPARE(parts.FileName, fileName);
        QCOMPARE(parts.FileExt, fileExt);
    }

    // A new path goes to the head, a known path moves there without a duplicate, matching is
    // case-sensitive, the list is cut to count, and a count of 0 or less empties it.
    void addRecentEntry_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral("/a"), b = QStringLiteral("/b"), c = QStringLiteral("/c");
        QTest::newRow("new path at the head")
            << QStringList{a, b} << c << 4 << QStringList{c, a, b};
        QTest::newRow("known path moves up")
            << QStringList{a, b, c} << c << 4 << QStringList{c, a, b};
        QTest::newRow("letter case counts")
            << QStringList{a} << QStringLiteral("/A") << 4 << QStringList{QStringLiteral("/A"), a};
        QTest::newRow("cut to the count") << QStringList{a, b} << c << 2 << QStringList{c, a};
        QTest::newRow("count 0 keeps nothing") << QStringList{} << c << 0 << QStringList{};
        QTest::newRow("negative count keeps nothing") << QStringList{a} << c << -1 << QStringList{};
    }
    void addRecentEntry() {
        QFETCH(QStringList, list);
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        AddRecentEntry(list, path, count);
        QCOMPARE(list, expected);
    }

    void setInputFile_data() {
        QTest::addColumn<bool>("remember");
        QTest::newRow("Remember File unticked") << false;
        QTest::newRow("Remember File ticked") << true;
    }
    // The run controls stay disabled until an input file is set. Setting one fills the workspace's
    // folder, name and extension and heads the recent list, newest first.
    void setInputFile() {
        QFETCH(bool, remember);
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        const auto runControlsEnabled = [&h] {
            for (const bool enabled : {h.control<QPushButton>("cmdCompile")->isEnabled(),
                                       h.action("cmdRunBatchFile")->isEnabled(),
                                       h.control<QToolButton>("cmdToolRun")->isEnabled(),
                                       h.action("cmdTrayCompile")->isEnabled(),
                                       h.menu("cmdTrayRun")->menuAction()->isEnabled(),
                                       h.action("cmdSaveBatchAs")->isEnabled(),
                                       h.control<QCheckBox>("chkRememberFile")->isEnabled()}) {
                if (!enabled)
                    return false;
            }
            return true;
        };
        QVERIFY(!h.control<QPushButton>("cmdCompile")->isEnabled());
        QVERIFY(!h.menu("cmdRecentFiles")->menuAction()->isVisible());
        // The file need not exist.
        h.main->SetInputFile(QStringLiteral("/data/first.c"));
        QVERIFY(runControlsEnabled());
        QVERIFY(h.menu("cmdRecentFiles")->menuAction()->isVisible());
        h.control<QCheckBox>("chkRememberFile")->setChecked(remember);
        // Saving clears Modified, so the later check reflects only the input file change.
        h.saveAs(h.path(QStringLiteral("p.rwp")));
        QVERIFY(!h.ws().Modified);
        h.main->SetInputFile(QStringLiteral("/data/R&D/new.c"));
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/data/R&D/new.c"));
        QVERIFY(runControlsEnabled());
        QCOMPARE(h.ws().FilePath, QStringLiteral("/data/R&D"));
        QCOMPARE(h.ws().FileName, QStringLiteral("new"));
        QCOMPARE(h.ws().FileExt, QStringLiteral("c"));
        // Changing the input file marks the workspace modified only when Remember File is ticked.
        QCOMPARE(h.ws().Modified, remember);
        QCOMPARE(h.ws().RecentFiles,
                 (QStringList{QStringLiteral("/data/R&D/new.c"), QStringLiteral("/data/first.c")}));
    }

    // The newest file is item 0. "&" is doubled in the caption because Qt menus read a single "&"
    // as a shortcut mark, while the item still opens the path with one "&".
    void recentFilesMenu() {
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        const QString ampersand = QStringLiteral("/data/R&D/a.c");
        h.main->SetInputFile(QStringLiteral("/x/old.c"));
        h.main->SetInputFile(ampersand);
        const QList<QAction*> items = h.menu("cmdRecentFiles")->actions();
        QCOMPARE(items.size(), 2);
        // The caption shows the path as it is; the item opens exactly that path.
        QCOMPARE(items[0]->text(), QStringLiteral("/data/R&&D/a.c"));
        QCOMPARE(items[1]->text(), QStringLiteral("/x/old.c"));
        h.control<QLineEdit>("txtFile")->clear();
        items[0]->trigger();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), ampersand);
        // A file that has gone still becomes the input file, without a message.
        h.menu("cmdRecentFiles")->actions()[1]->trigger();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/x/old.c"));
        QCOMPARE(h.ws().RecentFiles.constFirst(), QStringLiteral("/x/old.c"));
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // Cancelling Browse keeps the current file. Open File then takes the chosen path; the first
    // request opens in the current file's folder, with a C filter and an empty title.
    void browse() {
        Harness h;
        h.load(QStringLiteral("chain.rws"));
        h.main->SetInputFile(QStringLiteral("/work/src/last.c"));
        h.dialogs.files.push_back(QString()); // cancel
        h.control<QPushButton>("cmdBrowse")->click();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/work/src/last.c"));
        h.dialogs.files.push_back(QStringLiteral("/work/src/chosen.c"));
        h.action("cmdOpenFile")->trigger();
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), QStringLiteral("/work/src/chosen.c"));
        QCOMPARE(h.dialogs.fileRequests.size(), 2);
        const FakeDialogs::FileRequest& request = h.dialogs.fileRequests.constFirst();
        QVERIFY(!request.save);
        QCOMPARE(request.options.filter, QStringLiteral("C Files (*.c)|*.c"));
        QCOMPARE(request.options.initialFolder, QStringLiteral("/work/src"));
        QCOMPARE(request.options.title, QString());
    }
};

QTEST_MAIN(TestInputFile)
#include "tst_input_file.moc"

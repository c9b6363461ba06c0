// A specification loaded into the main window.
#include "tests/specification/SpecificationTest.h"

// Each slot builds its own Window, so no state carries over from one test to the next. Fixtures
// are copied into that window's temporary folder before they are loaded.
class TestSpecificationLoad : public QObject {
    Q_OBJECT

private slots:
    // --- The load into the main window ---

    void loadBuildsPagesAndStages() {
        // stages.rws holds three groups. The middle group, Notes, does not require an executable,
        // so it gets a page but no stage row and no run-menu item.
        Window w;
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("stages.rws")));
        const Workspace& ws = w.main->workspace();
        QVERIFY(w.dialogs.messages.isEmpty());
        QCOMPARE(w.tabCaptions(), (QStringList{u"Compile"_s, u"Notes"_s, u"Light & Shade"_s}));
        QCOMPARE(ws.Groups.size(), std::size_t{3});
        QCOMPARE(ws.Groups[0]->Name, QStringLiteral("Compile"));
        // Frame titles are set separately from tab captions: the Compile tab's frame reads
        // "Compiler:".
        QCOMPARE(w.main->pages()[0]->Frame()->title(), QStringLiteral("Compiler:"));
        QCOMPARE(w.main->pages()[1]->Frame()->title(), QStringLiteral("Notes:"));
        QVERIFY(ws.Groups[0]->RequireExe);
        QVERIFY(!ws.Groups[1]->RequireExe);

        // Only groups with RequireExe become stage rows. After a load each row is checkable and
        // starts unchecked.
        QCOMPARE(w.stageRows(), (QStringList{u"Compile"_s, u"Light & Shade"_s}));
        for (int i = 0; i < w.control<QListWidget>("lstStages")->count(); ++i) {
            const QListWidgetItem* row = w.control<QListWidget>("lstStages")->item(i);
            QVERIFY(row->flags().testFlag(Qt::ItemIsUserCheckable));
            QCOMPARE(row->checkState(), Qt::Unchecked);
        }
        // The tag is the index in Groups: the label-only group in between counts.
        QCOMPARE(menuItems(w.menu("mnuRunStages")),
                 (QStringList{u"Compile=0"_s, u"Light && Shade=2"_s}));
        // The run-stages menu doubles the ampersand so QMenu shows a literal "&" instead of a
        // mnemonic. The tray menu keeps a single "&", and both texts are pinned here.
        QCOMPARE(menuItems(w.menu("cmdTrayRun")),
                 (QStringList{u"Compile=0"_s, u"Light & Shade=2"_s}));

        // SpecFile holds only the file name, not the temporary path that copyFixture returned.
        QCOMPARE(ws.SpecFile, QStringLiteral("stages.rws"));
        QCOMPARE(ws.SpecName, QStringLiteral("Stages"));
        QCOMPARE(ws.SpecAuthor, QStringLiteral("Ann"));
        QCOMPARE(ws.SpecProgram, QStringLiteral("Game"));
        QCOMPARE(ws.InputFileFilter, QStringLiteral("Maps (*.map)|*.map"));
        QCOMPARE(ws.BrowseGameCaption, QStringLiteral("Game Path:"));
        QCOMPARE(ws.BatchCommands, QStringList{u"$ClassEXE=Compile $ClassParam=Compile"_s});
        QCOMPARE(ws.LineNumber, 48);
    }

    // Many groups are built with pauses for what Qt has pending; across them every page, tab,
    // stage row and run-stage item arrives once and in order, and the fields keep their groups.
    void manyGroupsLoadWholeAndInOrder() {
        Window w;
        constexpr int Groups = 700;
        // The generated file uses CRLF line ends like the fixtures. A setup block comes first,
        // then 700 groups, each requiring an executable and holding one two-option combo box.
        QByteArray text = "setup = Many\r\n{\r\nlayout:\r\necho\r\n}\r\n";
        for (int g = 0; g < Groups; ++g) {
            const QByteArray name = "g" + QByteArray::number(g);
            text += "group = " + name + "\r\n{\r\nrequireexe = true\r\ncombobox = " + name +
                    " mode\r\n{\r\noptions = Fast,-f|Small,-s\r\n}\r\n}\r\n";
        }
        const QString path = w.folder.filePath(QStringLiteral("many.rws"));
        QVERIFY(writeFile(path, text));
        // The window is shown before the load so the tab geometry checked at the end comes from a
        // real layout.
        w.main->show();
        w.main->LoadSpecification(path);
        QVERIFY(w.dialogs.messages.isEmpty());

        QStringList expected;
        QStringList menu;
        for (int g = 0; g < Groups; ++g) {
            expected.append(QStringLiteral("g%1").arg(g));
            // Both %1 markers take g, so item 5 reads "g5=5": the caption number and the tag are
            // the same index.
            menu.append(QStringLiteral("g%1=%1").arg(g));
        }
        QCOMPARE(w.tabCaptions(), expected);
        QCOMPARE(w.stageRows(), expected);
        QCOMPARE(menuItems(w.menu("mnuRunStages")), menu);
        QCOMPARE(w.main->pages().size(), std::size_t(Groups));
        // Samples both ends and the indices on either side of 256 and 512. For each, the tab at
        // index g must be that group's sheet, and the group's frame must sit inside that sheet.
        for (int g : {0, 255, 256, 511, 512, Groups - 1}) {
            QCOMPARE(w.control<PageTabs>("tabMain")->widget(g), w.main->pages()[g]->TabSheet());
            QCOMPARE(w.main->pages()[g]->Frame()->parentWidget(), w.main->pages()[g]->TabSheet());
        }
        // After the last tab is selected it must have a non-empty rectangle in the tab bar.
        w.control<PageTabs>("tabMain")->setCurrentIndex(Groups - 1);
        QVERIFY(!w.control<PageTabs>("tabMain")->tabRect(Groups - 1).isEmpty());
    }

    void fieldsArriveOnTheirPagesInOrder() {
        Window w;
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("stages.rws")));
        const TRWGroup& compile = *w.main->pages().at(0);
        QCOMPARE(compile.CheckBoxes().size(), std::size_t{1});
        QCOMPARE(compile.EditBoxes().size(), std::size_t{1});
        QCOMPARE(compile.ComboBoxes().size(), std::size_t{1});
        QCOMPARE(compile.CheckBoxes()[0]->Check()->text(), QStringLiteral("Fast"));
        QCOMPARE(compile.CheckBoxes()[0]->Model().Param(), QStringLiteral("-fast"));
        const TRWEditBox& level = *compile.EditBoxes()[0];
        QCOMPARE(level.Check()->text(), QStringLiteral("Level"));
        // Level is a numeric edit box: RoundTo 0, not a string, and default "3".
        QCOMPARE(level.Model().Spec().Value.RoundTo, 0);
        QVERIFY(!level.Model().Spec().Value.IsString);
        QCOMPARE(level.Model().Spec().Value.Default, QStringLiteral("3"));
        // Rows in the order of the block: check box, edit box, combo box.
        QCOMPARE(compile.CheckBoxes()[0]->Check()->geometry().top(), 16);
        QCOMPARE(level.Check()->geometry().top(), 41);
        const TRWComboBox& mode = *compile.ComboBoxes()[0];
        QCOMPARE(mode.Check()->geometry().top(), 66);
        QCOMPARE(mode.Model().Options(),
                 (QList<ComboOption>{{u"Low"_s, u"-l"_s}, {u"High"_s, u"-h"_s}}));
        QCOMPARE(mode.Combo()->count(), 2);
        // The group's frame lives inside its tab sheet, and that sheet is tab 0.
        QCOMPARE(compile.Frame()->parentWidget(), compile.TabSheet());
        QCOMPARE(w.control<PageTabs>("tabMain")->indexOf(compile.TabSheet()), 0);

        const TRWGroup& notes = *w.main->pages().at(1);
        // The label-only Notes group builds exactly one label box with the label text.
        QCOMPARE(notes.LabelBoxes().size(), std::size_t{1});
        QCOMPARE(notes.LabelBoxes()[0]->Label()->text(), QStringLiteral("Only a label"));
        const TRWGroup& shade = *w.main->pages().at(2);
        // The Light & Shade page gets one browse box and one color box.
        QCOMPARE(shade.BrowseBoxes().size(), std::size_t{1});
        QCOMPARE(shade.ColorBoxes().size(), std::size_t{1});
    }

    void loadSetsCommandStates() {
        Window w;
        // A hidden action never reports itself enabled: show the recent-files menu as a list
        // with entries would.
        w.menu("cmdRecentFiles")->menuAction()->setVisible(true);
        // These commands are off before any load and must be on after plain.rws loads.
        const QList<QAction*> enabledActions{
            w.action("cmdNewPreset"),      w.action("cmdImportPreset"),
            w.action("cmdSavePresetAs"),   w.action("cmdToolNewPreset"),
            w.action("cmdToolSavePreset"), w.menu("cmdRecentFiles")->menuAction(),
            w.action("cmdOpenFile"),       w.action("cmdClearEmptyFields")};
        // These commands need a specification with stages, an input file and a saved preset.
        // Loading plain.rws turns them off again.
        const QList<QAction*> disabledActions{
            w.action("cmdSavePreset"), w.action("cmdRunBatchFile"), w.action("cmdTrayCompile"),
            w.menu("cmdTrayRun")->menuAction(), w.action("cmdSaveBatchAs")};
        const QList<QWidget*> disabledWidgets{w.control<QCheckBox>("chkRememberFile"),
                                              w.control<QPushButton>("cmdCompile"),
                                              w.control<QToolButton>("cmdToolRun")};
        auto* browse = w.control<QPushButton>("cmdBrowse");
        // Before any specification the preset and input-file commands are off.
        for (const QAction* action : enabledActions)
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        QVERIFY(!browse->isEnabled());
        // An input file and a saved preset turn the others on.
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("stages.rws")));
        // Setting an input file and saving a preset under stages.rws is what turns the run and
        // compile commands on.
        w.main->SetInputFile(QStringLiteral("/some/input.map"));
        w.saveAs(w.folder.filePath(QStringLiteral("p.rwp")));
        for (const QAction* action : disabledActions)
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        for (const QWidget* widget : disabledWidgets)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));

        // A second load resets the command states. Preset commands stay on, run commands go off,
        // and the input file box is cleared.
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));

        for (const QAction* action : enabledActions)
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        QVERIFY(browse->isEnabled());
        for (const QAction* action : disabledActions)
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        for (const QWidget* widget : disabledWidgets)
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        // The input file set under stages.rws does not survive the next load.
        QVERIFY(w.control<QLineEdit>("txtFile")->text().isEmpty());
    }

    void reloadReplacesTheWholeModel() {
        Window w;
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("stages.rws")));
        QCOMPARE(w.menu("cmdLinks")->actions().size(), 2);
        // A QPointer becomes null when its widget is deleted, so the check below shows the old tab
        // sheet was destroyed, not just hidden.
        QPointer<QWidget> oldPage = w.main->pages().at(0)->TabSheet();

        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));
        const Workspace& ws = w.main->workspace();
        QVERIFY(oldPage.isNull());
        QCOMPARE(w.tabCaptions(), QStringList{u"Only"_s});
        QVERIFY(w.stageRows().isEmpty());
        QVERIFY(w.menu("mnuRunStages")->actions().isEmpty());
        QVERIFY(w.menu("cmdTrayRun")->actions().isEmpty());
        QVERIFY(ws.Links.isEmpty());
        QVERIFY(w.menu("cmdLinks")->actions().isEmpty());
        // The links menu is hidden whenever it has no entries.
        QVERIFY(!w.menu("cmdLinks")->menuAction()->isVisible());
        QCOMPARE(ws.SpecName, QStringLiteral("Plain"));
        // Author and program fall back to "Unknowen" when the file does not give them.
        QCOMPARE(ws.SpecAuthor, QStringLiteral("Unknowen"));
        QCOMPARE(ws.SpecProgram, QStringLiteral("Unknowen"));
        QVERIFY(ws.BatchCommands.isEmpty());
        // Keys the new file does not give keep what the last one set.
        QCOMPARE(ws.InputFileFilter, QStringLiteral("Maps (*.map)|*.map"));
        QCOMPARE(ws.BrowseGameCaption, QStringLiteral("Game Path:"));
    }

    void linksOpenTheirAddress() {
        Window w;
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("stages.rws")));
        QCOMPARE(w.ws().Links,
                 (QStringList{u"http://www.example.org"_s, u"http://docs.example.org/a?b=c"_s}));
        QVERIFY(w.menu("cmdLinks")->menuAction()->isVisible());
        const QList<QAction*> items = w.menu("cmdLinks")->actions();
        // Each item's data is its index in Links. Triggering item 1 passes the second address to
        // the fake shell.
        QCOMPARE(menuItems(w.menu("cmdLinks")), (QStringList{u"Home=0"_s, u"Docs=1"_s}));
        items.at(1)->trigger();
        QCOMPARE(w.shell.openedUrls,
                 QList<QUrl>{QUrl(QStringLiteral("http://docs.example.org/a?b=c"))});

        // A link value without a bar adds nothing and shows no menu.
        const QString unlinked = w.folder.filePath(QStringLiteral("unlinked.rws"));
        // The file holds a single link line without a bar.
        QVERIFY(writeFile(unlinked, "link = www.example.org\r\n"));
        w.main->LoadSpecification(unlinked);
        QVERIFY(w.ws().Links.isEmpty());
        QVERIFY(w.menu("cmdLinks")->actions().isEmpty());
        QVERIFY(!w.menu("cmdLinks")->menuAction()->isVisible());
    }

    void cleanLoadReadsToolPaths() {
        Window w;
        // The test binary itself gives a tool path that exists on disk.
        const QString tool = QCoreApplication::applicationFilePath();
        w.writeToolPaths(QStringLiteral("stages.rws"),
                         "BasePath = /base\r\nFileDest = /dest\r\nCompile = " + tool.toLocal8Bit() +
                             "\r\n");
        // Tool paths files are written for both specification names, so each load can be checked
        // against the file for its own name.
        w.writeToolPaths(QStringLiteral("plain.rws"), "BasePath = before\r\n");
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));
        QCOMPARE(w.ws().BasePath, QStringLiteral("before"));
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("stages.rws")));
        QCOMPARE(w.ws().BasePath, QStringLiteral("/base"));
        QCOMPARE(w.ws().FileDest, QStringLiteral("/dest"));
        // The "Compile" key in the tool paths file sets the ToolPath of the group with that name.
        QCOMPARE(w.ws().Groups.at(0)->ToolPath, tool);
    }

    void errorKeepsWhatWasBuiltAndSkipsToolPaths() {
        Window w;
        const QString tool = QCoreApplication::applicationFilePath();
        w.writeToolPaths(QStringLiteral("err_after_groups.rws"),
                         "BasePath = /base\r\nFileDest = /dest\r\nOne = " + tool.toLocal8Bit() +
                             "\r\n");
        w.writeToolPaths(QStringLiteral("plain.rws"),
                         "BasePath = before\r\nFileDest = before dest\r\n");
        // plain.rws is loaded first so its tool path values show afterwards whether the broken
        // file's tool paths were read.
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));
        const QString broken = w.copyFixture(QStringLiteral("err_after_groups.rws"));
        w.main->LoadSpecification(broken);
        const Workspace& ws = w.main->workspace();

        // The reader's text, under the path of the file read.
        QCOMPARE(w.dialogs.texts(platform::FakeDialogs::Kind::ProgramError),
                 QStringList{broken + QStringLiteral("\r\nUnexpected start of new object. (Did "
                                                     "you miss a \"{\"?)\r\nLine: 28")});
        // The reader error is the only dialog shown.
        QCOMPARE(w.dialogs.messages.size(), 1);
        // Groups read before the error keep their pages. Of those, only One becomes a stage.
        QCOMPARE(w.tabCaptions(), (QStringList{u"One"_s, u"Two"_s}));
        QCOMPARE(w.stageRows(), QStringList{u"One"_s});
        QCOMPARE(menuItems(w.menu("mnuRunStages")), QStringList{u"One=0"_s});
        // The Two page keeps its one edit box.
        QCOMPARE(w.main->pages().at(1)->EditBoxes().size(), std::size_t{1});
        QCOMPARE(w.main->pages().at(1)->CheckBoxes().size(), std::size_t{0});
        QCOMPARE(ws.Links, QStringList{u"http://a.example"_s});
        QCOMPARE(ws.BatchCommands, QStringList{u"first line"_s});
        QCOMPARE(ws.SpecName, QStringLiteral("Chain"));
        QCOMPARE(ws.SpecFile, QStringLiteral("err_after_groups.rws"));
        // LineNumber reports the line where the reader stopped, the same line given in the
        // message.
        QCOMPARE(ws.LineNumber, 28);
        // Commands are set as for a finished load even though the load stopped with an error.
        QVERIFY(w.action("cmdNewPreset")->isEnabled());
        // The tool paths file is not read.
        QCOMPARE(ws.BasePath, QStringLiteral("before"));
        QCOMPARE(ws.FileDest, QStringLiteral("before dest"));
        QVERIFY(ws.Groups.at(0)->ToolPath.isEmpty());

        // The next load starts from a clean window.
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));
        QCOMPARE(w.tabCaptions(), QStringList{u"Only"_s});
        QVERIFY(w.stageRows().isEmpty());
    }

    void emptyFileStillReadsToolPaths() {
        Window w;
        w.writeToolPaths(QStringLiteral("empty.rws"), "BasePath = /base\r\n");
        // An empty file builds no groups and reports no error, yet its tool paths file is still
        // read.
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("empty.rws")));
        QVERIFY(w.dialogs.messages.isEmpty());
        QVERIFY(w.ws().Groups.empty());
        QCOMPARE(w.ws().SpecName, QStringLiteral("Unknowen"));
        QCOMPARE(w.ws().BasePath, QStringLiteral("/base"));
    }

    void missingFileChangesNothing() {
        Window w;
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));
        // A missing file and a directory named like a specification are both ignored without a
        // dialog. The state from plain.rws stays unchanged.
        w.main->LoadSpecification(w.folder.filePath(QStringLiteral("gone.rws")));
        QDir().mkdir(w.folder.filePath(QStringLiteral("folder.rws")));
        w.main->LoadSpecification(w.folder.filePath(QStringLiteral("folder.rws")));
        QCOMPARE(w.ws().SpecFile, QStringLiteral("plain.rws"));
        QCOMPARE(w.tabCaptions(), QStringList{u"Only"_s});
        QVERIFY(w.dialogs.messages.isEmpty());
    }

    void unreadableFileIsReported() {
        Window w;
        w.main->LoadSpecification(w.copyFixture(QStringLiteral("plain.rws")));
        QString path = w.copyFixture(QStringLiteral("stages.rws"));
        // Clearing every permission makes the copied file unreadable for most users.
        QFile::setPermissions(path, QFileDevice::Permissions{});
        // If the file still opens, for example for a privileged user, the test falls back to a
        // file that opens but fails every read. When no such file exists the test is skipped.
        if (QFile(path).open(QIODevice::ReadOnly)) {
            // Permissions do not stop this user: a file that opens but fails every read does.
            path = QStringLiteral("/proc/self/mem");
            if (!QFileInfo(path).isFile())
                QSKIP("no unreadable file for this user");
        }
        w.main->LoadSpecification(path);
        // A read failure is shown as an Error dialog naming the native path, not as a reader
        // ProgramError.
        const QStringList errors = w.dialogs.texts(platform::FakeDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QDir::toNativeSeparators(path)));
        QVERIFY(w.dialogs.texts(platform::FakeDialogs::Kind::ProgramError).isEmpty());
        // The previous specification is gone; nothing of the unread one was built.
        QVERIFY(w.ws().Groups.empty());
        QCOMPARE(w.control<PageTabs>("tabMain")->count(), 0);
        // Even though nothing was built, the load still records the unread file's name and resets
        // the name to "Unknowen".
        QCOMPARE(w.ws().SpecFile, QFileInfo(path).fileName());
        QCOMPARE(w.ws().SpecName, QStringLiteral("Unknowen"));
    }

    void badFilesLoadWithoutHarm_data() {
        // Each row gives a fixture and how many reader error dialogs it must raise. The binary
        // file and the lone brace raise one, while the NUL-byte and empty files raise none.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("specificationErrors");
        QTest::newRow("binary") << "binary.rws" << 1;
        QTest::newRow("only a brace") << "err_only_brace.rws" << 1;
        QTest::newRow("NUL bytes") << "nul.rws" << 0;
        QTest::newRow("empty") << "empty.rws" << 0;
    }
    void badFilesLoadWithoutHarm() {
        QFETCH(QString, file);
        QFETCH(int, specificationErrors);
        Window w;
        w.main->LoadSpecification(w.copyFixture(file));
        QCOMPARE(w.dialogs.texts(platform::FakeDialogs::Kind::ProgramError).size(),
                 specificationErrors);
        // Every row must end with no groups and no tabs.
        QVERIFY(w.ws().Groups.empty());
        QCOMPARE(w.control<PageTabs>("tabMain")->count(), 0);
    }
};

// QTEST_MAIN generates a main that runs every private slot. The moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSpecificationLoad)
#include "tst_specification_load.moc"

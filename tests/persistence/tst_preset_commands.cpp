// The preset commands: new, open, import, save, the favourites and the save-changes question.
#include "tests/persistence/PersistenceTest.h"

class TestPresetCommands : public QObject {
    Q_OBJECT

private slots:
    // ---- The preset commands -----------------------------------------------------------------

    void newPresetStartsUntitled() {
        // The harness gives a window with no preset, and choosing the "every" specification loads
        // the groups and fields that are filled below.
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        fillEvery(h);
        // A preset is opened and then saved under a second name, and the tab is moved off the
        // first page. New then has a preset name, a title, ticked fields, a ticked stage, an input
        // file and a moved tab to clear, and each of these is checked afterwards.
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("p.rwp")), false));
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        // Moving to page 2 means the later check that New shows page 0 proves a change and is not
        // simply the default.
        h.control<PageTabs>("tabMain")->setCurrentIndex(2);

        // No answer is queued for the question dialog, because the preset was saved just before
        // and New has nothing to ask about.
        h.action("cmdNewPreset")->trigger();
        // Every group must lose its run flag and every field its tick. The failure message names
        // the field that kept its tick.
        for (const auto& g : h.ws().Groups) {
            QVERIFY(!g->Run);
            for (const FieldModel* f : g->Fields())
                QVERIFY2(!f->Checked(), qPrintable(f->Caption()));
        }
        QCOMPARE(h.stageRow(QStringLiteral("build"))->checkState(), Qt::Unchecked);
        QCOMPARE(h.control<PageTabs>("tabMain")->currentIndex(), 0);
        // The box showing the input file is emptied.
        QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
        QVERIFY(!h.ws().FileName.isEmpty()); // the workspace keeps the parts
        // With no input file shown, the Remember file box is unticked and disabled, and Compile is
        // off.
        QVERIFY(!h.control<QCheckBox>("chkRememberFile")->isChecked());
        QVERIFY(!h.control<QCheckBox>("chkRememberFile")->isEnabled());
        // Plain Save needs a preset name, so it is off for an untitled preset. The tool-bar Save
        // stays on because it falls back to Save As, as the next test shows.
        QVERIFY(!h.action("cmdSavePreset")->isEnabled());
        QVERIFY(h.action("cmdToolSavePreset")->isEnabled());
        QVERIFY(!h.control<QPushButton>("cmdCompile")->isEnabled());
        QCOMPARE(h.main->windowTitle(), Untitled);
        QVERIFY(h.ws().PresetFile.isEmpty());
        QVERIFY(!h.ws().Modified);
    }

    void saveAsNamesThePreset() {
        Harness h;
        // The older preset sits in its own folder "older" and goes to restart as the fourth
        // argument. The recent list checked further down shows that it ends up there, and the
        // dialog's start folder comes from it.
        const QString older = h.writePreset(QStringLiteral("older/x.rwp"));
        h.restart(4, {}, {}, {older});
        h.choose(QStringLiteral("every"));
        // The tool-bar button saves an untitled preset through Save As.
        const QString preset = h.path(QStringLiteral("named.rwp"));
        // The fake file dialog returns the queued paths in order, so this Save As picks named.rwp
        // without any user.
        h.dialogs.files = {preset};
        h.action("cmdToolSavePreset")->trigger();

        // Exactly one request, and it is a save dialog: the tool-bar button went through Save As
        // rather than writing to a file with no name.
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
        const platform::FileDialogOptions& options = h.dialogs.fileRequests[0].options;
        QVERIFY(h.dialogs.fileRequests[0].save);
        QCOMPARE(options.title, QStringLiteral("Save Preset File As"));
        QCOMPARE(options.filter, QStringLiteral("Preset Files (*.rwp)|*.rwp"));
        QCOMPARE(options.defaultSuffix, QStringLiteral("rwp"));
        // The dialog starts in the folder of the most recent preset, here "older".
        QCOMPARE(options.initialFolder, h.path(QStringLiteral("older")));
        QCOMPARE(h.ws().PresetFile, preset);
        QCOMPARE(h.main->windowTitle(), QStringLiteral("named.rwp - Runwright"));
        // The new name goes to the front of the recent list, ahead of the one that was already
        // there.
        QCOMPARE(h.ws().RecentPresets, (QStringList{preset, older}));
        QVERIFY(h.action("cmdSavePreset")->isEnabled());

        // Save under the present name: neither the title nor the recent list changes.
        setField(h.field(QStringLiteral("pack"), QStringLiteral("Best")), true);
        // Now that the preset has a name, Save writes straight to it. The request count checked at
        // the end stays at one, so no second dialog was shown.
        h.action("cmdSavePreset")->trigger();
        // The written file holds the changed field as a "[Field = …]" header followed by its
        // Checked line, with CRLF line ends.
        QVERIFY(readAll(preset).contains("[Field = Best]\r\nChecked = True"));
        QCOMPARE(h.ws().RecentPresets, (QStringList{preset, older}));
        QCOMPARE(h.main->windowTitle(), QStringLiteral("named.rwp - Runwright"));
        QVERIFY(!h.ws().Modified);
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
    }

    void openDialogStartsAtTheMostRecentPreset() {
        Harness h;
        // The only recent preset lies in the folder "recent". No file is queued, so the open
        // dialog comes back with nothing, as if cancelled.
        h.restart(4, {}, {}, {h.writePreset(QStringLiteral("recent/r.rwp"))});
        h.action("cmdToolOpenPreset")->trigger();
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
        const platform::FileDialogOptions& options = h.dialogs.fileRequests[0].options;
        // This is an open request and not a save, with the open title and the same filter as Save
        // As.
        QVERIFY(!h.dialogs.fileRequests[0].save);
        QCOMPARE(options.title, QStringLiteral("Open Preset File"));
        QCOMPARE(options.filter, QStringLiteral("Preset Files (*.rwp)|*.rwp"));
        // The start folder is that of the first recent preset.
        QCOMPARE(options.initialFolder, h.path(QStringLiteral("recent")));
        // Cancelled: nothing happens.
        QVERIFY(h.ws().SpecFile.isEmpty());
        // The title stays the bare program name, with no preset part.
        QCOMPARE(h.main->windowTitle(), QStringLiteral("Runwright"));
    }

    void rememberFileMarksThePresetChanged() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        h.main->SetInputFile(h.inputFile());
        // Saving first clears the modified flag, so the flag seen after the click can only come
        // from the click itself.
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        h.control<QCheckBox>("chkRememberFile")->click();
        QVERIFY(h.ws().Modified);
        // The flag is cleared again before the second click, which turns the box back. Both
        // directions must count as a change.
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        h.control<QCheckBox>("chkRememberFile")->click();
        QVERIFY(h.ws().Modified);
    }

    void saveChangesQuestion_data() {
        // The command column names which path the test body takes, and the answer column gives the
        // reply queued for the save-changes question.
        QTest::addColumn<QString>("command");
        QTest::addColumn<Answer>("answer");
        const char* commands[] = {"new",           "open",          "import", "presets menu",
                                  "recent preset", "specification", "close",  "run and close"};
        // Eight commands times three answers gives 24 rows, named like "new, yes" or "close,
        // cancel".
        for (const char* command : commands) {
            QTest::addRow("%s, yes", command) << QString::fromLatin1(command) << Answer::Yes;
            QTest::addRow("%s, no", command) << QString::fromLatin1(command) << Answer::No;
            QTest::addRow("%s, cancel", command) << QString::fromLatin1(command) << Answer::Cancel;
        }
    }

    // Every command that would lose changes asks; Yes saves and goes on, No goes on, Cancel
    // stops the command. Run and close asks again as the window closes after a No.
    void saveChangesQuestion() {
        QFETCH(QString, command);
        QFETCH(Answer, answer);
        Harness h;
        // The other preset is the only favourite, so the Presets menu holds exactly one item, and
        // "open" and "import" can pick it as well.
        const QString other = h.writePreset(QStringLiteral("q.rwp"));
        h.restart(4, {other});
        // The window must be shown, because the close commands are judged by whether it is still
        // visible.
        h.main->show();
        h.choose(QStringLiteral("every"));
        h.main->SetInputFile(h.inputFile());
        const QString preset = h.path(QStringLiteral("p.rwp"));
        // Save As names the preset p.rwp, so the question names that file. The tick that follows
        // is the unsaved change.
        h.dialogs.files = {preset};
        h.action("cmdSavePresetAs")->trigger();
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        QVERIFY(h.ws().Modified);
        // One answer is queued, because each command asks once. Run and close replaces this with
        // two answers below.
        h.dialogs.answers = {answer};

        // Each branch starts its command and leaves a check that is true only if the command went
        // on past the question.
        std::function<bool()> wentOn;
        if (command == u"new") {
            h.action("cmdNewPreset")->trigger();
            wentOn = [&h] { return h.main->windowTitle() == Untitled; };
        } else if (command == u"open" || command == u"import") {
            h.dialogs.files = {other};
            (command == u"open" ? h.action("cmdOpenPreset") : h.action("cmdImportPreset"))
                ->trigger();
            // The first file request was the Save As above, so a second request means the open or
            // import dialog came up after the question.
            wentOn = [&h] { return h.dialogs.fileRequests.size() == 2; };
        } else if (command == u"presets menu") {
            QCOMPARE(h.menu("cmdPresetsMenu")->actions().size(), 1);
            h.menu("cmdPresetsMenu")->actions()[0]->trigger();
            // The path is captured by value. After a Cancel the loaded preset stays p.rwp.
            wentOn = [&h, other] { return h.ws().PresetFile == other; };
        } else if (command == u"recent preset") {
            // The preset itself, opened again from the recent presets: its changes go.
            QCOMPARE(RecentItemPath(h.menu("cmdRecentPresets")->actions()[0]), preset);
            // Reopening p.rwp itself: after Yes it reads back the saved changes, and after No it
            // throws them away. Either way the flag ends up cleared, and only Cancel leaves it
            // set.
            h.menu("cmdRecentPresets")->actions()[0]->trigger();
            wentOn = [&h] { return !h.ws().Modified; };
        } else if (command == u"specification") {
            h.choose(QStringLiteral("other"));
            // Picking another specification replaces the loaded one only if the question lets it
            // go on.
            wentOn = [&h] { return h.ws().SpecFile == u"other.rws"; };
        } else if (command == u"close") {
            h.action("cmdExit")->trigger();
            wentOn = [&h] { return !h.main->isVisible(); };
        } else {
            // With close-on-run ticked, Compile runs the script and then closes the window.
            h.action("cmdCloseProgramOnRun")->setChecked(true);
            // After a No the changes are still unsaved, so closing asks a second time.
            h.dialogs.answers = {answer, answer};
            h.control<QPushButton>("cmdCompile")->click();
            // The shell records that the script started. This count is checked before the answers
            // are looked at, so the script starts whichever answer is given.
            QCOMPARE(h.shell.programs.size(), 1);
            wentOn = [&h] { return !h.main->isVisible(); };
        }

        // Only "run and close, no" asks twice: 2 questions. After Yes the save leaves nothing for
        // the close to ask about, and after Cancel the window does not try to close.
        const int questions = command == u"run and close" && answer == Answer::No ? 2 : 1;
        QCOMPARE(h.dialogs.texts(Kind::Confirm),
                 QStringList(questions, QStringLiteral("Save changes to p.rwp?")));
        // Cancel is the only answer that stops the command.
        QCOMPARE(wentOn(), answer != Answer::Cancel);
        // The file on disk holds the ticked Twice field only if Yes saved it. No and Cancel leave
        // the version written by Save As.
        const bool saved = readAll(preset).contains("[Field = Twice]\r\nChecked = True");
        QCOMPARE(saved, answer == Answer::Yes);
        QCOMPARE(h.dialogs.texts(Kind::Error), QStringList());
    }

    // The script has started already; Cancel at the second question keeps the window open.
    void runAndCloseNoThenCancel() {
        Harness h;
        // The preset is untitled here, so the second question comes at the close that follows the
        // started run.
        h.create();
        h.main->show();
        h.choose(QStringLiteral("every"));
        h.main->SetInputFile(h.inputFile());
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        h.action("cmdCloseProgramOnRun")->setChecked(true);
        // The first answer is for the question at the run and the second for the question at the
        // close.
        h.dialogs.answers = {Answer::No, Answer::Cancel};
        h.control<QPushButton>("cmdCompile")->click();
        // The script runs even though the window then stays open.
        QCOMPARE(h.shell.programs.size(), 1);
        QCOMPARE(h.dialogs.texts(Kind::Confirm).size(), 2);
        QVERIFY(h.main->isVisible());
        QVERIFY(h.ws().Modified);
    }

    void nothingToSaveAsksNothing() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        // Saving leaves nothing unsaved, so New runs without any question.
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        h.action("cmdNewPreset")->trigger();
        // No dialog of any kind was shown.
        QVERIFY(h.dialogs.messages.isEmpty());
        // New went on and reset the ticked field.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
    }

    // Yes means keep the changes: when the Save As dialog is then cancelled, New must not throw
    // them away.
    void yesOnUntitledWithSaveAsCancelledStops() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        // A single Yes is queued, which sends the untitled preset to Save As.
        h.dialogs.answers = {Answer::Yes}; // and no file: the Save As dialog is cancelled
        h.action("cmdNewPreset")->trigger();
        QCOMPARE(h.dialogs.texts(Kind::Confirm),
                 QStringList{QStringLiteral("Save changes to untitled preset file?")});
        // Yes on an untitled preset leads to one save request. It comes back empty, so the save
        // does not happen.
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
        QVERIFY(h.dialogs.fileRequests[0].save);
        // The field keeps its tick and the preset stays modified, so New did not reset anything.
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
        QVERIFY(h.ws().Modified);
        // Nothing was written, so the recent list gets no entry.
        QVERIFY(h.ws().RecentPresets.isEmpty());
    }

    void failedWriteChangesNothing_data() {
        // Each row makes writing the preset fail in a different way: Save As onto a folder, Save
        // onto a path a folder has replaced, or Yes at New's question onto that same path.
        QTest::addColumn<QString>("how");
        QTest::newRow("save as onto a folder") << QStringLiteral("save as");
        QTest::newRow("save where a folder took the file's place") << QStringLiteral("save");
        QTest::newRow("yes at the question, then new") << QStringLiteral("ask");
    }

    void failedWriteChangesNothing() {
        QFETCH(QString, how);
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        const QString preset = h.path(QStringLiteral("p.rwp"));
        h.dialogs.files = {preset};
        // Save As names the preset p.rwp, so it goes into the recent list. The tick that follows
        // marks it modified.
        h.action("cmdSavePresetAs")->trigger();
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        // The title is kept so it can be compared after the failed write.
        const QString title = h.main->windowTitle();

        QString target = preset;
        if (how == u"save as") {
            target = h.path(QStringLiteral("folder.rwp"));
            // A folder carrying a preset's name is the Save As target, so the file cannot be
            // written there.
            QVERIFY(QDir().mkpath(target));
            h.dialogs.files = {target};
            h.action("cmdSavePresetAs")->trigger();
        } else {
            // The saved file is removed and a folder put at the same path, so saving under the
            // preset's own name fails.
            QVERIFY(QFile::remove(preset) && QDir().mkpath(preset));
            if (how == u"save") {
                h.action("cmdSavePreset")->trigger();
            } else {
                // Yes at New's question tries to save to p.rwp, which is now a folder.
                h.dialogs.answers = {Answer::Yes};
                h.action("cmdNewPreset")->trigger();
                // The command that asked does not go on: the changes are still there.
                QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
            }
        }
        // Exactly one error box, naming the target path and mentioning a directory.
        const QStringList errors = h.dialogs.texts(Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(target) && errors[0].contains(QStringLiteral("directory")),
                 qPrintable(errors[0]));
        // The folder is still there; the failed write did not replace it.
        QVERIFY(QFileInfo(target).isDir());
        // Name, title, modified flag and recent list are all as they were before the write. In the
        // Save As row the folder's name does not reach the recent list.
        QCOMPARE(h.ws().PresetFile, preset);
        QCOMPARE(h.main->windowTitle(), title);
        QVERIFY(h.ws().Modified);
        QCOMPARE(h.ws().RecentPresets, QStringList{preset});
    }

    void presetsMenuOpensFavourites() {
        Harness h;
        // Two favourites whose file names differ only in letter case, and one with an ampersand in
        // its name.
        const QString first = h.writePreset(QStringLiteral("a/same.rwp"));
        const QString second = h.writePreset(QStringLiteral("b/Same.rwp"));
        const QString amp = h.writePreset(QStringLiteral("c/R&D.rwp"));
        h.restart(4, {first, second, amp});
        // With favourites present the menu entry is visible, and each favourite has one item
        // showing only its file name.
        QVERIFY(h.menu("cmdPresetsMenu")->menuAction()->isVisible());
        const QList<QAction*> items = h.menu("cmdPresetsMenu")->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("same.rwp"));
        // The ampersand is doubled in the item text, so the menu shows it as a character and does
        // not make it a shortcut marker.
        QCOMPARE(items[2]->text(), QStringLiteral("R&&D.rwp"));

        // Equal names, ignoring letter case: both items open the first of them.
        items[1]->trigger();
        QCOMPARE(h.ws().PresetFile, first);
        items[2]->trigger();
        // An ampersand in the name does not stop its item from opening the right file.
        QCOMPARE(h.ws().PresetFile, amp);

        // A name no favourite has any more.
        QVERIFY(FindFavouritePreset({first}, QStringLiteral("r&d.rwp")).isEmpty());

        // The favourites taken away in the Options dialog take the menu with them.
        TfrmOptions& options = optionsDialog(*h.main);
        // Fill loads the dialog's favourites list from the workspace before the removals.
        options.Fill();
        // Row 0 is selected and removed until the list is empty. The count is read again on each
        // pass.
        while (options.lstPresets->count() > 0) {
            options.lstPresets->item(0)->setSelected(true);
            options.cmdRemovePreset->click();
        }
        // OK hands the empty list back to the workspace without any message, and the menu is
        // hidden and emptied.
        options.cmdOK->click();
        QVERIFY(h.ws().Presets.isEmpty());
        QVERIFY(h.dialogs.messages.isEmpty());
        QVERIFY(!h.menu("cmdPresetsMenu")->menuAction()->isVisible());
        QVERIFY(h.menu("cmdPresetsMenu")->actions().isEmpty());
    }

    void normalizePathGivesTheCanonicalFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.rwp"));
        // Canonical paths exist only for files that exist, so the preset is written first.
        QVERIFY(writeAll(file, "RWP200"));
        // The folder x must exist so that "x/.." resolves back to dir.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
        // The ".." step is resolved away, giving the same path QFileInfo reports.
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("x/../p.rwp"))),
                 QFileInfo(file).canonicalFilePath());
        // A missing file gives an empty string, not the path as written.
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("missing.rwp"))), QString());
        // A folder also gives an empty string, so only existing files are normalized.
        QCOMPARE(NormalizePath(dir.path()), QString());
    }
};

QTEST_MAIN(TestPresetCommands)
#include "tst_preset_commands.moc"

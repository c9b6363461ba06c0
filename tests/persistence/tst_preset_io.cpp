// Presets written and read: the file's layout, its entries and what a read does to the window.
#include "tests/persistence/PersistenceTest.h"

class TestPresetIO : public QObject {
    Q_OBJECT

private slots:
    // ---- The preset file ---------------------------------------------------------------------

    void writtenPresetHasTheExactLayout() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        fillEvery(h);
        const QString preset = h.path(QStringLiteral("every.rwp"));
        QVERIFY(h.saveAs(preset));
        // Both sides are decoded with the local 8-bit codec and compared as whole texts. Any
        // change to order, spacing or line ends of the written preset fails here.
        QCOMPARE(
            QString::fromLocal8Bit(readAll(preset)),
            h.fill(QString::fromLocal8Bit(readAll(fixture(QStringLiteral("expected-every.rwp"))))));
        // A successful Save As clears the modified flag.
        QVERIFY(!h.ws().Modified);
    }

    void roundTripRestoresEverything_data() {
        QTest::addColumn<bool>("rememberFile");
        QTest::newRow("input file kept") << true;
        QTest::newRow("input file not kept") << false;
    }

    void roundTripRestoresEverything() {
        QFETCH(bool, rememberFile);
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        fillEvery(h);
        // The Remember file box decides whether the preset stores the input file.
        h.control<QCheckBox>("chkRememberFile")->setChecked(rememberFile);
        // The snapshot lists groups and fields line by line. Its last line is the input-file line,
        // which the comparison below adjusts.
        const QStringList written = h.snapshot();
        const QString preset = h.path(QStringLiteral("round.rwp"));
        h.dialogs.files = {preset};
        // The path comes from the queued dialog answer, the same way a user's Save As would.
        h.action("cmdSavePresetAs")->trigger();
        QVERIFY(QFileInfo(preset).isFile());

        // A new window on another specification reads it back.
        h.create();
        h.choose(QStringLiteral("other"));
        QVERIFY(h.main->OpenPreset(preset, false));
        QStringList expected = written;
        if (!rememberFile)
            expected.last() = QStringLiteral("file ");
        QCOMPARE(h.snapshot(), expected);
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("every"));
        QCOMPARE(h.main->windowTitle(), QStringLiteral("round.rwp - Runwright"));
        QCOMPARE(h.ws().PresetFile, preset);
        QCOMPARE(h.ws().RecentPresets.value(0), preset);
        QVERIFY(!h.ws().Modified);
        // The Remember box, its enabled state and Compile all follow whether an input file came
        // back from the preset.
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->isChecked(), rememberFile);
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->isEnabled(), rememberFile);
        QCOMPARE(h.control<QPushButton>("cmdCompile")->isEnabled(), rememberFile);
        QVERIFY(h.action("cmdSavePreset")->isEnabled());
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // Two stages of one name are two groups, as in the stage list: each keeps its own tick and
    // values through a save and an open.
    void groupsOfOneNameKeepTheirOwn() {
        Harness h;
        // The specification written here has two groups, both named d, each with one checkbox
        // Flag.
        writeAll(h.prog() + QStringLiteral("/SpecFiles/twins.rws"),
                 "setup = Twins\r\n{\r\nlayout:\r\n$ClassEXE=d\r\n}\r\n"
                 "group = d\r\n{\r\nrequireexe = true\r\ncheckbox = Flag\r\n{\r\n"
                 "param = -f\r\n}\r\n}\r\n"
                 "group = d\r\n{\r\nrequireexe = true\r\ncheckbox = Flag\r\n{\r\n"
                 "param = -f\r\n}\r\n}\r\n");
        h.create();
        h.choose(QStringLiteral("twins"));
        QCOMPARE(h.ws().Groups.size(), std::size_t(2));
        auto* stages = h.control<QListWidget>("lstStages");
        QCOMPARE(stages->count(), 2);
        // Only the second stage is ticked, so the two groups differ in their run flag.
        stages->item(1)->setCheckState(Qt::Checked);
        // The second group's Flag is ticked through its model. BeginPresetLoad comes first, as in
        // a preset read, and LoadPresetField then applies a Checked value of true to it.
        GroupModel& second = h.group(QStringLiteral("d"), 1)->Model();
        second.BeginPresetLoad();
        second.LoadPresetField(QStringLiteral("[Field = Flag]"), true, QString());
        const QStringList written = h.snapshot();
        // The first four snapshot lines show that the two groups really differ: the second has
        // run=1 and Flag 1, the first has 0 for both.
        QCOMPARE(written.mid(0, 4),
                 QStringList({QStringLiteral("group d run=0"), QStringLiteral("  Flag 0 []"),
                              QStringLiteral("group d run=1"), QStringLiteral("  Flag 1 []")}));
        const QString preset = h.path(QStringLiteral("twins.rwp"));
        QVERIFY(h.saveAs(preset));

        // The fresh window is not given a specification; the preset's header loads twins by
        // itself.
        h.create();
        QVERIFY(h.main->OpenPreset(preset, false));
        QCOMPARE(h.snapshot(), written);
    }

    void handWrittenPresetReadsAsLaidDown() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // Verbose and Output are set beforehand so that the reset done by the read can be seen to
        // clear them.
        setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), true);
        setField(h.field(QStringLiteral("build"), QStringLiteral("Output")), true,
                 QStringLiteral("/before"));
        // The specification's menu item is unticked, so the later check that it is ticked again
        // proves the read did it.
        h.actionGroup("grpSpecifications")->checkedAction()->setChecked(false);
        QVERIFY(h.main->OpenPreset(fixture(QStringLiteral("edge-cases.rwp")), false));

        // "EVERY.RWS" is the loaded specification: its groups are reset, not loaded again, and
        // its menu item is marked. Group headers match without letter case too.
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("every"));
        // Fields with one caption take the entries in file order.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Twice"), 0)->Checked());
        // Of the two fields captioned Twice, only the second is ticked, matching the order of the
        // entries in the file.
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"), 1)->Checked());
        // A value keeps every "=" after the first and loses the blanks around it.
        TRWField* define = h.field(QStringLiteral("build"), QStringLiteral("Define"));
        QVERIFY(define->Checked());
        QCOMPARE(define->Model().Text(), QStringLiteral("A=B = C"));
        const auto* background = dynamic_cast<TRWColorBox*>(
            h.field(QStringLiteral("build"), QStringLiteral("Background")));
        QVERIFY(background->Checked());
        // The stored colour is 255 + 128 * 256 = 33023.
        QCOMPARE(background->Model().ColorValue(), 255 + 128 * 256);
        // The renamed field's entry is dropped; untouched fields keep their reset state.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        // Mode keeps "Fast", the text it gets when the groups are reset.
        QCOMPARE(h.field(QStringLiteral("build"), QStringLiteral("Mode"))->Model().Text(),
                 QStringLiteral("Fast"));
        // Nothing of the unknown group reaches the group before it.
        TRWField* output = h.field(QStringLiteral("build"), QStringLiteral("Output"));
        QVERIFY(!output->Checked());
        QCOMPARE(output->Model().Text(), QString());
        // "Run = False" after "Run = True" leaves the stage ticked; "yes" is no Boolean.
        QVERIFY(h.group(QStringLiteral("pack"))->Model().Run);
        // Both the pack and the build stages end up ticked in the stage list.
        QCOMPARE(h.stageRow(QStringLiteral("pack"))->checkState(), Qt::Checked);
        QCOMPARE(h.stageRow(QStringLiteral("build"))->checkState(), Qt::Checked);
        // The Best entry's "yes" is not read as a Boolean, so Best stays unticked.
        QVERIFY(!h.field(QStringLiteral("pack"), QStringLiteral("Best"))->Checked());
        // The last entry of the file, without a line end, is restored too.
        TRWField* title = h.field(QStringLiteral("notes"), QStringLiteral("Title"));
        QVERIFY(title->Checked());
        QCOMPARE(title->Model().Text(), QStringLiteral("last entry"));

        // The one line without "=" gets the reader's box with its line number.
        QCOMPARE(h.dialogs.messages.size(), 1);
        // The box is of the ProgramError kind. It quotes the offending line and its line number
        // 19.
        QCOMPARE(h.dialogs.messages[0].kind, Kind::ProgramError);
        QCOMPARE(h.dialogs.messages[0].text,
                 QStringLiteral("Expected: \"=\", got: no equals sign here\r\nLine: 19"));
        // The workspace's line counter stands at 39 after the read.
        QCOMPARE(h.ws().LineNumber, 39);
        // A preset that was just read does not count as modified.
        QVERIFY(!h.ws().Modified);
    }

    void headerWithoutSpecificationChangesNothing() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // The first read marks the fields as loaded. Twice is ticked after it and so counts as a
        // later change.
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("first.rwp")), false));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);

        // No reset, and every field still counts as loaded by the read before: nothing is taken.
        QVERIFY(h.main->OpenPreset(fixture(QStringLiteral("no-specfile.rwp")), false));
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
        // Define stays unticked: nothing from the file without a specification reached the fields.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Define"))->Checked());
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
    }

    // The first line without "=" gets its box; all the others share one closing box.
    void linesWithoutEqualsCostTwoBoxesAtMost_data() {
        QTest::addColumn<int>("badLines");
        QTest::addColumn<QStringList>("boxes");
        const QString first = QStringLiteral("Expected: \"=\", got: broken line\r\nLine: 2");
        QTest::newRow("only the one in the block")
            << 0 << QStringList{QStringLiteral("Expected: \"=\", got: no equals\r\nLine: 6")};
        QTest::newRow("two") << 1
                             << QStringList{first,
                                            QStringLiteral("1 more line without \"=\": line 7")};
        // Two broken lines, at 2 and 3: the closing box lists 3 and the shifted 8.
        QTest::newRow("three") << 2
                               << QStringList{first, QStringLiteral(
                                                         "2 more lines without \"=\": lines 3, 8")};
        QString many = QStringLiteral("2000 more lines without \"=\": lines 3");
        for (int line = 4; line <= 22; ++line)
            many += QStringLiteral(", ") + QString::number(line);
        QTest::newRow("two thousand and one")
            << 2000 << QStringList{first, many + QStringLiteral(" \u2026")};
    }
    void linesWithoutEqualsCostTwoBoxesAtMost() {
        QFETCH(int, badLines);
        QFETCH(QStringList, boxes);
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        QByteArray bytes = "RWP200\r\n";
        for (int i = 0; i < badLines; ++i)
            bytes += "broken line\r\n";
        // The Best entry follows the bad line inside its block, so a read that stopped early would
        // leave Best unticked.
        bytes += "[Header]\r\nSpecFile = every.rws\r\n[Class = Pack]\r\n[Field = Best]\r\n"
                 "no equals\r\nChecked = True\r\n";
        const QString preset = h.path(QStringLiteral("broken.rwp"));
        QVERIFY(writeAll(preset, bytes));
        QVERIFY(h.main->OpenPreset(preset, false));
        // The ProgramError boxes come in order, and the message count shows that no other box was
        // shown.
        QCOMPARE(h.dialogs.texts(Kind::ProgramError), boxes);
        QCOMPARE(h.dialogs.messages.size(), boxes.size());
        // Reading went on past every one of them.
        QVERIFY(h.field(QStringLiteral("pack"), QStringLiteral("Best"))->Checked());
    }

    // Values far beyond a text box's usual limit reach the fields whole and are saved whole.
    void longValuesAreKeptWhole() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // The value is 100000 letters plus a final "!", so cutting it at any length loses the "!"
        // and fails the comparison.
        const QString value = QString(100000, u'v') + u'!';
        QByteArray bytes = "RWP200\r\n[Header]\r\nSpecFile = every.rws\r\n[Class = Build]\r\n";
        for (const char* caption : {"Define", "Mode", "Output"})
            bytes += "[Field = " + QByteArray(caption) +
                     "]\r\nChecked = True\r\nValue = " + value.toLatin1() + "\r\n";
        const QString preset = h.path(QStringLiteral("long.rwp"));
        QVERIFY(writeAll(preset, bytes));
        QVERIFY(h.main->OpenPreset(preset, false));
        for (const char* caption : {"Define", "Mode", "Output"}) {
            TRWField* field = h.field(QStringLiteral("build"), QLatin1String(caption));
            QVERIFY(field);
            // The sizes are compared first, so a failure reports the length and not a
            // 100000-character string.
            QCOMPARE(field->Model().Text().size(), value.size());
            QCOMPARE(field->Model().Text(), value);
        }
        QVERIFY(h.saveAs(preset));
        // Saving writes each value back whole: three identical Value lines.
        QCOMPARE(readAll(preset).count("Value = " + value.toLatin1() + "\r\n"), 3);
    }

    void entryReadBeforeASwitchGoesNowhere() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // The entry belongs to a group of the specification that the header then replaces.
        const QString preset = h.path(QStringLiteral("late-header.rwp"));
        // The Verbose entry comes before the header, while "every" is still loaded. The header's
        // switch to "other" then replaces those groups.
        QVERIFY(writeAll(preset, "RWP200\r\n[Class = build]\r\n[Field = Verbose]\r\n"
                                 "Checked = True\r\n[Header]\r\nSpecFile = other.rws\r\n"));
        QVERIFY(h.main->OpenPreset(preset, false));
        QCOMPARE(h.ws().SpecFile, QStringLiteral("other.rws"));
        // The entry is lost without any message.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void firstLineMustBeTheMagic_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        // Acceptance ignores letter case and takes CRLF, LF or a lone CR as the line end. A blank
        // on either side, another version or an empty file is refused.
        QTest::newRow("as written") << QByteArray("RWP200\r\n") << true;
        QTest::newRow("lower case") << QByteArray("rwp200\n") << true;
        QTest::newRow("mixed case, lone CR") << QByteArray("Rwp200\r") << true;
        QTest::newRow("leading blank") << QByteArray(" RWP200\r\n") << false;
        QTest::newRow("trailing blank") << QByteArray("RWP200 \r\n") << false;
        QTest::newRow("other version") << QByteArray("RWP100\r\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void firstLineMustBeTheMagic() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), true);
        const QString preset = h.path(QStringLiteral("magic.rwp"));
        // A header switching to "other" follows the magic line, so an accepted file shows up as a
        // change of specification.
        QVERIFY(writeAll(preset, bytes + "[Header]\r\nSpecFile = other.rws\r\n"));
        // For the empty case the file is written again with nothing in it, so it is really empty.
        if (bytes.isEmpty())
            QVERIFY(writeAll(preset, bytes));

        QCOMPARE(h.main->OpenPreset(preset, false), accepted);
        if (accepted) {
            QCOMPARE(h.ws().SpecFile, QStringLiteral("other.rws"));
            QVERIFY(h.dialogs.messages.isEmpty());
            return;
        }
        // Refusal shows one error naming the file.
        QCOMPARE(h.dialogs.texts(Kind::Error),
                 QStringList{preset + QStringLiteral(" is not a valid .rwp v200 file.")});
        // Nothing changes on refusal: specification, ticks, modified flag and the untitled title
        // all stay as they were.
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(h.ws().Modified);
        QCOMPARE(h.main->windowTitle(), Untitled);
    }

    void presetOfAnotherSpecificationSwitchesFirst() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // The fixture names "other.rws". Opening loads it first, then ticks its extra stage and
        // Fast field.
        QVERIFY(h.main->OpenPreset(fixture(QStringLiteral("other.rwp")), false));
        QCOMPARE(h.ws().SpecFile, QStringLiteral("other.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("other"));
        QVERIFY(h.field(QStringLiteral("extra"), QStringLiteral("Fast"))->Checked());
        QCOMPARE(h.stageRow(QStringLiteral("extra"))->checkState(), Qt::Checked);
        QCOMPARE(h.main->windowTitle(), QStringLiteral("other.rwp - Runwright"));
        // The page tabs become visible once the preset's specification is loaded.
        QVERIFY(h.control<PageTabs>("tabMain")->isVisibleTo(h.main.get()));
    }

    void importTakesWhatFitsIntoTheLoadedSpecification() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // The loaded preset has a name, and its Pack changes are saved, so the import starts from
        // an unmodified, named state.
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("mine.rwp")), false));
        setField(h.field(QStringLiteral("pack"), QStringLiteral("Best")), true);
        QVERIFY(h.tickStage(QStringLiteral("pack")));
        h.action("cmdSavePreset")->trigger();
        QVERIFY(!h.ws().Modified);

        h.dialogs.files = {fixture(QStringLiteral("other.rwp"))};
        // Importing the same other.rwp that Open would switch to leaves "every" loaded.
        h.action("cmdImportPreset")->trigger();
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("every"));
        // Reset first, then the groups and fields whose names match.
        QVERIFY(!h.field(QStringLiteral("pack"), QStringLiteral("Best"))->Checked());
        QCOMPARE(h.stageRow(QStringLiteral("pack"))->checkState(), Qt::Unchecked);
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QCOMPARE(h.field(QStringLiteral("build"), QStringLiteral("Define"))->Model().Text(),
                 QStringLiteral("FROM_OTHER"));
        QCOMPARE(h.stageRow(QStringLiteral("build"))->checkState(), Qt::Checked);
        // An untitled, modified preset that the recent list does not get.
        QCOMPARE(h.main->windowTitle(), Untitled);
        QVERIFY(h.ws().PresetFile.isEmpty());
        QVERIFY(h.ws().Modified);
        QVERIFY(!h.action("cmdSavePreset")->isEnabled());
        // The recent list keeps only mine.rwp; the imported file is not added.
        QCOMPARE(h.ws().RecentPresets, QStringList{h.path(QStringLiteral("mine.rwp"))});

        // The next command asks about the untitled preset.
        h.action("cmdNewPreset")->trigger();
        QCOMPARE(h.dialogs.texts(Kind::Confirm),
                 QStringList{QStringLiteral("Save changes to untitled preset file?")});
    }

    void specificationTheCatalogueCannotGiveKeepsTheLoadedOne_data() {
        QTest::addColumn<QString>("specFile");
        // Each row names a specification the SpecFiles folder cannot supply: one that is missing,
        // one behind a folder step, and one given as an absolute path.
        QTest::newRow("missing file") << QStringLiteral("gone.rws");
        // A preset names its specification by file name: a folder part must not reach beyond
        // SpecFiles, even to a specification that exists there.
        QTest::newRow("folder part") << QStringLiteral("../outside.rws");
        QTest::newRow("absolute path") << QStringLiteral("{dir}/prog/SpecFiles/other.rws");
    }

    void specificationTheCatalogueCannotGiveKeepsTheLoadedOne() {
        QFETCH(QString, specFile);
        Harness h;
        // outside.rws is a real specification one level above SpecFiles, so the "../outside.rws"
        // row names an existing file that must still be refused.
        writeAll(h.prog() + QStringLiteral("/outside.rws"),
                 readAll(fixture(QStringLiteral("other.rws"))));
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        const QString preset = h.path(QStringLiteral("elsewhere.rwp"));
        writeAll(preset, PresetFileText({h.fill(specFile), std::nullopt},
                                        {QStringLiteral("[Class = Build]\r\n[Field = Verbose]\r\n"
                                                        "Checked = True")}));

        // The read still succeeds, and "every" stays loaded.
        QVERIFY(h.main->OpenPreset(preset, false));
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        // Silent; not reset; the entries go to the loaded specification by name.
        QVERIFY(h.dialogs.messages.isEmpty());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        // No specification menu item is ticked while the preset's own specification is missing.
        QCOMPARE(h.checkedSpecification(), QString());
        // The details box says why, until a specification is loaded.
        QCOMPARE(h.control<QPlainTextEdit>("txtDetails")->toPlainText(),
                 h.fill(specFile) + QStringLiteral(" was not found in the specifications folder ") +
                     h.prog() + QStringLiteral("/SpecFiles; this preset's pages cannot be shown."));
        // Choosing a specification again clears the details text.
        h.choose(QStringLiteral("every"));
        QCOMPARE(h.control<QPlainTextEdit>("txtDetails")->toPlainText(), QString());
    }

    void presetWithoutInputFileKeepsTheShownOne() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        const QString input = h.inputFile();
        h.main->SetInputFile(input);
        // This preset stores no input file, so the file shown before the read stays, along with
        // the Remember tick and Compile.
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("nofile.rwp")), false));
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), input);
        QVERIFY(h.control<QCheckBox>("chkRememberFile")->isChecked());
        QVERIFY(h.control<QPushButton>("cmdCompile")->isEnabled());
        QVERIFY(!h.ws().Modified);

        // A preset's input file that is gone is passed over without a word.
        QVERIFY(h.main->OpenPreset(
            h.writePreset(QStringLiteral("gone.rwp"), h.path(QStringLiteral("in/gone.c"))), false));
        QCOMPARE(h.control<QLineEdit>("txtFile")->text(), input);
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void missingPresetIsReported() {
        Harness h;
        h.create();
        const QString missing = h.path(QStringLiteral("missing.rwp"));
        // Opening a missing preset returns false.
        QVERIFY(!h.main->OpenPreset(missing, false));
        QCOMPARE(h.dialogs.texts(Kind::Error),
                 QStringList{missing + QStringLiteral(" not found.")});
        // A missing preset is not added to the recent list.
        QVERIFY(h.ws().RecentPresets.isEmpty());
    }
};

QTEST_MAIN(TestPresetIO)
#include "tst_preset_io.moc"

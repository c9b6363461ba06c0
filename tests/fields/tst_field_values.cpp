// What the fields hold: their command text, their preset text, reset and clearing.
#include "tests/fields/FieldsTest.h"

#include <QLineEdit>

// Data-driven Qt tests of one group's fields. Each *_data slot fills a table that the slot of the
// same name reads row by row with QFETCH, and every test builds its own Fixture, so no state is
// carried from one row to the next.
class TestFieldValues : public QObject {
    Q_OBJECT

private slots:
    // --- Command text -----------------------------------------------------------------------

    void fragments_data() {
        // kind picks the addField branch, param becomes the field's Param, value is loaded as a
        // preset value, and fragment is the command text expected from that one field after
        // RenderCommandText.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("check") << "check"
                               << "-a"
                               << ""
                               << "-a";
        // An empty Param on a check box gives an empty fragment, not a lone blank.
        QTest::newRow("check empty param") << "check"
                                           << ""
                                           << ""
                                           << "";
        // $FILENAME matches the FileName variable although the letter case differs; fragments()
        // sets FileName to map1, so "-o $FILENAME.x" becomes "-o map1.x".
        QTest::newRow("check variable any case") << "check"
                                                 << "-o $FILENAME.x"
                                                 << ""
                                                 << "-o map1.x";
        // With no Param, an edit box's text alone is the fragment, with no leading blank. Browse
        // and colour boxes behave differently, see the rows with an empty Param below.
        QTest::newRow("edit no param") << "edit"
                                       << ""
                                       << "-x 5"
                                       << "-x 5";
        QTest::newRow("edit") << "edit"
                              << "-size"
                              << "10"
                              << "-size 10";
        // Empty text still leaves the separating blank after the Param: "-size", a blank, then
        // nothing.
        QTest::newRow("edit empty text") << "edit"
                                         << "-size"
                                         << ""
                                         << "-size ";
        // Only the Param is expanded. $FileName in it becomes map1, while the same token given as
        // the value stays literal.
        QTest::newRow("edit text not expanded") << "edit"
                                                << "-o $FileName"
                                                << "$FileName"
                                                << "-o map1 $FileName";
        // A combo box emits the command of the option whose caption matches its value, not the
        // caption itself. Low maps to -l in addField's option list.
        QTest::newRow("combo") << "combo"
                               << ""
                               << "Low"
                               << "-l";
        QTest::newRow("combo with param") << "combo"
                                          << "-q"
                                          << "Low"
                                          << "-q -l";
        QTest::newRow("combo case ignored") << "combo"
                                            << ""
                                            << "high"
                                            << "-h";
        // Medium is no option caption, so the whole fragment is empty, Param included.
        QTest::newRow("combo no match") << "combo"
                                        << "-q"
                                        << "Medium"
                                        << "";
        // The Out option's command "$FilePath/out" is expanded with FilePath set to /maps.
        QTest::newRow("combo value expanded") << "combo"
                                              << ""
                                              << "Out"
                                              << "/maps/out";
        // Without options, the combo's Param is emitted as written: unexpanded, and without the
        // value.
        QTest::newRow("combo without options") << "plaincombo"
                                               << "$FileName"
                                               << "High"
                                               << "$FileName";
        QTest::newRow("browse") << "browse"
                                << "-in"
                                << "C:/work/input.dat"
                                << "-in C:/work/input.dat";
        QTest::newRow("browse blank quoted") << "browse"
                                             << "-in"
                                             << "C:/my work/input.dat"
                                             << "-in \"C:/my work/input.dat\"";
        // Unlike an edit box, a browse box with an empty Param still joins with a blank, so the
        // fragment starts with one.
        QTest::newRow("browse empty param") << "browse"
                                            << ""
                                            << "C:/x.dat"
                                            << " C:/x.dat";
        // Quotes already in the name are escaped with backslashes inside the quotes that are
        // added.
        QTest::newRow("browse quotes kept in the name") << "browse"
                                                        << "-in"
                                                        << "\"a b\""
                                                        << "-in \"\\\"a b\\\"\"";
        // A name made only of blanks is still quoted rather than dropped.
        QTest::newRow("browse only blanks") << "browse"
                                            << "-in"
                                            << "  "
                                            << "-in \"  \"";
        // The Param is expanded with FilePath=/maps, while the file name x is left as it is.
        QTest::newRow("browse param expanded") << "browse"
                                               << "-d $FilePath"
                                               << "x"
                                               << "-d /maps x";
        QTest::newRow("color") << "color"
                               << "-color"
                               << "1 0 0"
                               << "-color 1 0 0";
        QTest::newRow("color black, empty param") << "color"
                                                  << ""
                                                  << "0 0 0"
                                                  << " 0 0 0";
        // The fractions are stored as a 24-bit colour. 0.5*255 = 127.5 rounds to 128 and 0.25*255
        // = 63.75 to 64, so the fragment shows 128/255 and 64/255 to fifteen significant digits.
        QTest::newRow("color fractions") << "color"
                                         << "-c"
                                         << "0.5 0.25 0"
                                         << "-c 0.501960784313725 0.250980392156863 0";
    }
    void fragments() {
        QFETCH(QString, kind);
        QFETCH(QString, param);
        QFETCH(QString, value);
        QFETCH(QString, fragment);
        Fixture f;
        // These are the path variables the expander reads; they are set before the field renders
        // anything.
        f.host.variables.FileName = QStringLiteral("map1");
        f.host.variables.FilePath = QStringLiteral("/maps");
        TRWField* field = addField(*f.group, kind, QStringLiteral("Field"), param);
        // The field starts unticked. GetParam on the field's model still gives its fragment, while
        // the group's GetParams skips it.
        field->Model().LoadPresetValue(value);
        // A fragment carries file names marked; the script writer quotes them where they land.
        QCOMPARE(RenderCommandText(field->Model().GetParam(f.expand())), fragment);
        QCOMPARE(f.model->GetParams(f.expand()), QString()); // unticked
        // Ticking the lone field makes the group's params equal that field's fragment, with no
        // extra blanks.
        field->SetChecked(true);
        QCOMPARE(RenderCommandText(f.model->GetParams(f.expand())), fragment);
    }

    // fields are declare() entries of the form kind|param|groups|value. params is what the whole
    // group renders; paramsForX is what GetParamsFor("X") renders.
    void groupParams_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("paramsForX");
        // Fields render in kind order (check, edit, combo, browse, colour), not in declaration
        // order. Once text has been written, each later ticked field adds a blank, even if its
        // piece is empty. For X, that gives "-a -e 7" plus three blanks for the combo, browse and
        // colour fields, which lie outside X.
        QTest::newRow("kinds in fixed order")
            << list({"color|-c||1 0 0", "browse|-b||f", "combo|-m||High", "edit|-e|x|7",
                     "check|-a|X"})
            << "-a -e 7 -m -h -b f -c 1 0 0"
            << "-a -e 7   ";
        // A batch command is joined to earlier text with CRLF in GetParams. GetParamsFor joins the
        // same command with a blank.
        QTest::newRow("batch command on its own lines")
            << list({"check|-a|x", "batch|echo one\r\necho two|x"}) << "-a\r\necho one\r\necho two"
            << "-a echo one\r\necho two";
        QTest::newRow("batch command first")
            << list({"batch|echo one|", "check|-a|"}) << "echo one -a"
            << "";
        // An empty fragment in the middle still costs its separator: -a, blank, nothing, blank,
        // -c.
        QTest::newRow("empty fragment between")
            << list({"check|-a|", "check||", "check|-c|"}) << "-a  -c"
            << "";
        // No separator is added before anything has been written, so a leading empty fragment
        // leaves no blank.
        QTest::newRow("empty fragment first") << list({"check||", "check|-a|"}) << "-a"
                                              << "";
        // Unticked fields add neither a fragment nor a blank.
        QTest::newRow("unticked fields skipped")
            << list({"check|-a|x", "!check|-b|x", "check|-c|x"}) << "-a -c"
            << "-a -c";
        QTest::newRow("browse empty param")
            << list({"check|-a|", "browse|||C:/x.dat"}) << "-a  C:/x.dat"
            << "";
        // Group names are trimmed and lowered, so " y , X " puts -c in X. -b, which is only in y,
        // is an empty piece for X but still costs its blank.
        QTest::newRow("other groups cost a blank")
            << list({"check|-a|x", "check|-b|y", "check|-c| y , X "}) << "-a -b -c"
            << "-a  -c";
    }
    void groupParams() {
        QFETCH(QStringList, fields);
        QFETCH(QString, params);
        QFETCH(QString, paramsForX);
        Fixture f;
        declare(*f.group, fields);
        QCOMPARE(RenderCommandText(f.model->GetParams(f.expand())), params);
        QCOMPARE(RenderCommandText(f.model->GetParamsFor(QStringLiteral("X"), f.expand())),
                 paramsForX);
    }

    // --- Presets ----------------------------------------------------------------------------

    void presetText_data() {
        // requireExe is passed to the Fixture; the rows show a Run line, taken from model->Run,
        // only when it is true.
        QTest::addColumn<bool>("requireExe");
        QTest::addColumn<bool>("run");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("text");
        // A group holding only labels writes just the class header, because labels write no entry.
        QTest::newRow("labels only") << false << false << list({"label"}) << "[Class = g]";
        QTest::newRow("labels only, stage")
            << true << true << list({"label"}) << "[Class = g]\r\nRun = True";
        QTest::newRow("stage not run")
            << true << false << QStringList{} << "[Class = g]\r\nRun = False";
        // Entries follow kind order (check, edit, combo, browse, colour) whatever the declaration
        // order; the label took the name F1 and writes nothing. The check box writes no Value
        // line, and 12,5 and high are written exactly as loaded.
        QTest::newRow("every kind in kind order")
            << false << false
            << list({"label", "color|-c||1 0 0", "browse|-i||/tmp/a b", "!combo|-m||high",
                     "!edit|-s||12,5", "check|-q|"})
            << "[Class = g]\r\n"
               "[Field = F6]\r\nChecked = True\r\n"
               "[Field = F5]\r\nChecked = False\r\nValue = 12,5\r\n"
               "[Field = F4]\r\nChecked = False\r\nValue = high\r\n"
               "[Field = F3]\r\nChecked = True\r\nValue = /tmp/a b\r\n"
               "[Field = F2]\r\nChecked = True\r\nValue = 1 0 0";
    }
    void presetText() {
        QFETCH(bool, requireExe);
        QFETCH(bool, run);
        QFETCH(QStringList, fields);
        QFETCH(QString, text);
        Fixture f(requireExe);
        f.model->Run = run;
        declare(*f.group, fields);
        QCOMPARE(f.model->GetPresetText(), text);
    }

    // Entries written by one group, read back into a fresh one, give the same preset text.
    void presetRoundTrip() {
        // One field of each kind, with a ticked and an unticked check box, a value containing a
        // blank, and colour fractions that must survive conversion to a 24-bit colour and back.
        const QStringList fields = list({"check|-a|", "!check|-a|", "edit|-e||7", "!combo|-m||High",
                                         "browse|-i||/tmp/a b", "color|-c||0.5 0.25 1"});
        Fixture source;
        declare(*source.group, fields);
        const QString text = source.model->GetPresetText();

        Fixture target;
        // The target gets the same kinds, all unticked and without param or value, so only the
        // loaded entries can make its text match. For example, "!combo|-m||High" becomes "!combo".
        QStringList unticked = fields;
        for (QString& entry : unticked)
            entry = u'!' + entry.section(u'|', 0, 0).remove(u'!');
        declare(*target.group, unticked);
        // BeginPresetLoad clears every field's Loaded flag, so the check at the end sees only what
        // the loads below set.
        target.model->BeginPresetLoad();
        const QStringList lines = text.split(crlf);
        for (int i = 1; i < lines.size(); ++i) {
            if (!lines[i].startsWith(QStringLiteral("[Field = ")))
                continue;
            const bool ticked = lines[i + 1] == QStringLiteral("Checked = True");
            const QString value = lines.value(i + 2).startsWith(QStringLiteral("Value = "))
                                      ? lines[i + 2].mid(8)
                                      : QString();
            // The whole "[Field = F3]" line goes in as the caption argument, not the bare caption.
            target.model->LoadPresetField(lines[i], ticked, value);
        }
        QCOMPARE(target.model->GetPresetText(), text);
        // Each target field must report Loaded once its entry has been applied.
        for (const FieldModel* field : target.model->Fields())
            QVERIFY(field->Loaded());
    }

    void loadPresetField_data() {
        // fields are kind:caption pairs passed to addField, so captions here may repeat.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("entries"); // "caption|ticked|value"
        QTest::addColumn<QString>("presetText");
        // Two fields with one caption take the entries in declaration order: the first entry ticks
        // the first field.
        QTest::newRow("equal captions in declaration order")
            << list({"check:Same", "check:Same"}) << list({"Same|1|", "Same|0|"})
            << "[Class = g]\r\n[Field = Same]\r\nChecked = True\r\n"
               "[Field = Same]\r\nChecked = False";
        // Equal captions across kinds are matched in kind order, check before edit. The first
        // entry goes to the check box, which writes no value, and the second ticks the edit box
        // with 9.
        QTest::newRow("equal captions across kinds in kind order")
            << list({"edit:Dup", "check:Dup"}) << list({"Dup|1|x", "Dup|1|9"})
            << "[Class = g]\r\n[Field = Dup]\r\nChecked = True\r\n"
               "[Field = Dup]\r\nChecked = True\r\nValue = 9";
        // Matching is case-sensitive: "size" finds no field, so Size keeps its unticked Default 5.
        QTest::newRow("caption compared with case") << list({"edit:Size"}) << list({"size|1|9"})
                                                    << "[Class = g]\r\n[Field = Size]\r\n"
                                                       "Checked = False\r\nValue = 5";
        // Each field takes one entry at most. The third A entry finds no field left and is
        // dropped, so both fields stay ticked.
        QTest::newRow("third entry for two fields ignored")
            << list({"check:A", "check:A"}) << list({"A|1|", "A|1|", "A|0|"})
            << "[Class = g]\r\n[Field = A]\r\nChecked = True\r\n[Field = A]\r\nChecked = True";
        // The value is applied even when the entry is unticked.
        QTest::newRow("unticked colour still restored")
            << list({"color:C"}) << list({"C|0|0 1 0"})
            << "[Class = g]\r\n[Field = C]\r\nChecked = False\r\nValue = 0 1 0";
        // A loaded combo value is not checked against option captions, so "medium" stays lower
        // case although no option has that caption.
        QTest::newRow("combo value taken unchanged")
            << list({"combo:M"}) << list({"M|1|medium"})
            << "[Class = g]\r\n[Field = M]\r\nChecked = True\r\nValue = medium";
    }
    void loadPresetField() {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, entries);
        QFETCH(QString, presetText);
        Fixture f;
        for (const QString& field : fields)
            addField(*f.group, field.section(u':', 0, 0), field.section(u':', 1));
        f.model->BeginPresetLoad();
        for (const QString& entry : entries) {
            const QStringList parts = entry.split(u'|');
            // Rebuilds the "[Field = caption]" header line that LoadPresetField receives in
            // presetRoundTrip.
            f.model->LoadPresetField(QStringLiteral("[Field = ") + parts[0] + u']',
                                     parts[1] == u"1", parts[2]);
        }
        QCOMPARE(f.model->GetPresetText(), presetText);
    }

    // A long value set by a preset or a dialog shows its start, as a user reads it; so does the
    // value a field starts with.
    void longValuesShowTheirStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        // Each value is longer than its box. The number rows show that a number box also displays
        // a preset value exactly as loaded.
        QTest::newRow("number") << "number"
                                << "3.14159265358979323846";
        QTest::newRow("large number") << "number"
                                      << "1.23456789012346E17";
        QTest::newRow("text") << "edit"
                              << "a rather long text that does not fit its box at all";
        QTest::newRow("browse") << "browse"
                                << "/home/someone/my dir/with a long name/x.dat";
        QTest::newRow("combo") << "plaincombo"
                               << "a typed value that is longer than the combo box";
    }
    void longValuesShowTheirStart() {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        Fixture f;
        TRWField* field = addField(*f.group, kind, QStringLiteral("Long"));
        // The field's one line: its edit box, or the combo box's own.
        auto* edit = f.group->Frame()->findChild<QLineEdit*>();
        QVERIFY(edit);
        // A fresh field already has its cursor at 0.
        QCOMPARE(edit->cursorPosition(), 0);
        field->Model().LoadPresetValue(value);
        QCOMPARE(edit->text(), value);
        // After a preset load the cursor is put back to 0, so the box shows the start of the text
        // rather than its end.
        QCOMPARE(edit->cursorPosition(), 0);
        // The model's SetText must reset the cursor the same way.
        field->Model().SetText(value + QStringLiteral(" again"));
        QCOMPARE(edit->cursorPosition(), 0);
    }

    // A new field starts not Loaded. EndPresetLoad marks every field Loaded and BeginPresetLoad
    // clears the flag again; checkClickFocus shows what the flag changes.
    void presetLoadFlags() {
        Fixture f;
        declare(*f.group, {"!check|-a|", "!edit|-e|"});
        for (const FieldModel* field : f.model->Fields())
            QVERIFY(!field->Loaded());
        f.model->EndPresetLoad();
        for (const FieldModel* field : f.model->Fields())
            QVERIFY(field->Loaded());
        f.model->BeginPresetLoad();
        for (const FieldModel* field : f.model->Fields())
            QVERIFY(!field->Loaded());
    }

    // --- Reset, clearing and Modified -------------------------------------------------------

    void resetSetsModifiedOnlyForTicks() {
        // requireExe gives the group a Run flag for Reset to clear.
        Fixture f(true);
        declare(*f.group, {"!check|-a|", "!edit|-e|"});
        f.model->Run = true;
        f.host.modifiedCount = 0;
        // Both fields are already unticked, so Reset changes no tick and must not call
        // setModified, yet it still clears Run.
        f.model->Reset();
        QCOMPARE(f.host.modifiedCount, 0);
        QVERIFY(!f.model->Run);

        // Ticking the edit box reports one modification; the next Reset unticks it and reports
        // exactly one more.
        f.group->EditBoxes().front()->SetChecked(true);
        QCOMPARE(f.host.modifiedCount, 1);
        f.model->Reset();
        QCOMPARE(f.host.modifiedCount, 2);
    }

    void resetRestoresStartingState() {
        Fixture f;
        // The fake colour dialog hands back this queued colour on the next request, so it must be
        // pushed before the click.
        f.host.fakeDialogs.colors.push_back(QColor(0, 255, 0).rgba());
        declare(*f.group, {"edit|-e||7", "combo|-m||High", "browse|-i||/tmp/x", "color|-c|"});
        TRWColorBox& color = *f.group->ColorBoxes().front();
        color.Button()->click();
        // Reset unticks every field, restores the Defaults (edit 5, combo Low, empty browse box)
        // and disables the value controls.
        f.model->Reset();
        for (const FieldModel* field : f.model->Fields())
            QVERIFY(!field->Checked());
        QCOMPARE(f.group->EditBoxes().front()->Edit()->text(), QStringLiteral("5"));
        QVERIFY(!f.group->EditBoxes().front()->Edit()->isEnabled());
        QCOMPARE(f.group->ComboBoxes().front()->Combo()->currentText(), QStringLiteral("Low"));
        QVERIFY(!f.group->ComboBoxes().front()->Combo()->isEnabled());
        QCOMPARE(f.group->BrowseBoxes().front()->Edit()->text(), QString());
        QVERIFY(!f.group->BrowseBoxes().front()->Button()->isEnabled());
        QVERIFY(!color.Button()->isEnabled());
        // The colour stays what was picked.
        color.SetChecked(true);
        // Green, 255 in the middle component, renders as "0 1 0" after the -c Param.
        QCOMPARE(color.Model().GetParam(f.expand()), QStringLiteral("-c 0 1 0"));
    }

    void clearEmptyFields() {
        Fixture f;
        // Every kind with an empty value, all ticked except F8. F7 is a path box holding three
        // blanks, and the "||" entries load an empty value.
        declare(*f.group, {"check||", "color|-c|", "edit|-e||", "number|-n||", "combo|-m||",
                           "browse|-b||", "path|-p||   ", "!edit|-u||"});
        f.host.modifiedCount = 0;
        f.model->ClearEmptyFields();
        QStringList ticked;
        for (const FieldModel* field : f.model->Fields())
            ticked.append(field->Checked() ? field->Caption() : QString());
        // Kind order F1 F3 F4 F8 F5 F6 F7 F2: the check box F1, the colour box F2 and F7 (only
        // blanks) stay ticked; F8 was never ticked.
        QCOMPARE(ticked, (list({"F1", "", "", "", "", "", "F7", "F2"})));
        // The cleared text and number boxes go back to Default 5 and the combo to Low, while the
        // path box keeps its blanks.
        QCOMPARE(f.group->EditBoxes()[0]->Edit()->text(), QStringLiteral("5"));
        QCOMPARE(f.group->EditBoxes()[1]->Edit()->text(), QStringLiteral("5"));
        QCOMPARE(f.group->ComboBoxes()[0]->Combo()->currentText(), QStringLiteral("Low"));
        QCOMPARE(f.group->BrowseBoxes()[1]->Edit()->text(), QStringLiteral("   "));
        // Four ticks are removed (F3, F4, F5 and F6), each reporting at least one modification.
        QVERIFY(f.host.modifiedCount >= 4);

        f.host.modifiedCount = 0;
        // A second pass finds nothing left to clear and reports nothing.
        f.model->ClearEmptyFields();
        QCOMPARE(f.host.modifiedCount, 0);
    }
};

// Expands to main(), which creates the application object the widgets need and runs each private
// slot as a test.
QTEST_MAIN(TestFieldValues)
#include "tst_field_values.moc"

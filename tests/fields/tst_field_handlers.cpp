// The fields' controls: what the user does with them.
#include "tests/fields/FieldsTest.h"

// Each slot builds a Fixture, adds fields, drives their controls by clicks, focus changes, mouse
// moves and queued dialog answers, and then reads what the host recorded: modifiedCount, details
// and the fake dialog requests.
class TestFieldHandlers : public QObject {
    Q_OBJECT

private slots:
    // --- Field handlers ---------------------------------------------------------------------

    void checkClickFocus_data() {
        // Each row gives a field kind, whether EndPresetLoad runs before the click, and whether
        // checking the box should move focus away from the check box. Color and check fields keep
        // focus even after a preset has loaded.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("focusMoves");
        QTest::newRow("edit after a preset") << "edit" << true << true;
        QTest::newRow("edit before any preset") << "edit" << false << false;
        QTest::newRow("number after a preset") << "number" << true << true;
        QTest::newRow("combo after a preset") << "combo" << true << true;
        QTest::newRow("combo before any preset") << "combo" << false << false;
        QTest::newRow("browse after a preset") << "browse" << true << true;
        QTest::newRow("color never") << "color" << true << false;
        QTest::newRow("check never") << "check" << true << false;
    }
    void checkClickFocus() {
        QFETCH(QString, kind);
        QFETCH(bool, loaded);
        QFETCH(bool, focusMoves);
        Fixture f;
        TRWField* field = addField(*f.group, kind, QStringLiteral("Field"), QStringLiteral("-p"));
        // The target is the value control that checking enables. It stays null for color and check
        // fields, so the enable checks below are skipped for them.
        QWidget* target = nullptr;
        if (auto* edit = qobject_cast<TRWEditBox*>(field))
            target = edit->Edit();
        if (auto* combo = qobject_cast<TRWComboBox*>(field))
            target = combo->Combo();
        if (auto* browse = qobject_cast<TRWBrowseBox*>(field))
            target = browse->Edit();
        // Focus only counts in an active window, so the test waits for activation before it relies
        // on focusWidget.
        f.tabs.show();
        f.tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.tabs));
        field->Check()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field->Check());
        // Rows with loaded false stay inside preset loading. There a click still reports a
        // modification, but focus stays on the check box.
        if (loaded)
            f.model->EndPresetLoad();

        int before = f.host.modifiedCount;
        // This first click checks the box: the target is enabled and exactly one modification is
        // reported.
        field->Check()->click();
        QCOMPARE(f.host.modifiedCount, before + 1);
        if (target)
            QVERIFY(target->isEnabled());
        // Every row with focusMoves true is an edit, number, combo or browse kind, so target is
        // non-null wherever hasFocus is asked.
        QCOMPARE(QApplication::focusWidget() != field->Check(), focusMoves);
        if (focusMoves)
            QVERIFY(target->hasFocus());

        // Focus goes back to the check box so the second click, which unchecks, starts where the
        // first did. It disables the target and again reports one modification.
        field->Check()->setFocus();
        before = f.host.modifiedCount;
        field->Check()->click();
        QCOMPARE(f.host.modifiedCount, before + 1);
        if (target)
            QVERIFY(!target->isEnabled());
    }

    // The exit handlers run when focus really moves from one field's control to another, not only
    // when loseFocus is simulated.
    void exitHandlersOnRealFocusChange() {
        Fixture f;
        addField(*f.group, QStringLiteral("number"), QStringLiteral("N"));
        addField(*f.group, QStringLiteral("combo"), QStringLiteral("M"));
        // The number field is listed among the edit boxes, and it is the only one added here.
        TRWEditBox& number = *f.group->EditBoxes().front();
        TRWComboBox& combo = *f.group->ComboBoxes().front();
        f.tabs.show();
        f.tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.tabs));
        // Ending the preset load lets a check click move focus into the value control, as
        // checkClickFocus shows.
        f.model->EndPresetLoad();

        number.Check()->click();
        QTRY_VERIFY(number.Edit()->hasFocus());
        // Text that is not a number is replaced when focus leaves the box; the next click moves
        // focus away.
        number.Edit()->setText(QStringLiteral("abc"));
        combo.Check()->click(); // the focus moves on into the combo box
        QTRY_VERIFY(combo.Combo()->hasFocus());
        QCOMPARE(number.Edit()->text(), QStringLiteral("5"));

        // An unknown caption in the combo is replaced by "Low" once focus goes back to the
        // number's check box, as in comboExit's unknown row.
        combo.Combo()->setEditText(QStringLiteral("Medium"));
        number.Check()->setFocus();
        QTRY_VERIFY(number.Check()->hasFocus());
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Low"));
    }

    // Hovering a field's check box sets host.details to its caption plus " details". Hovering
    // empty frame space clears it.
    void showDetails() {
        Fixture f;
        addField(*f.group, QStringLiteral("edit"), QStringLiteral("E"));
        addField(*f.group, QStringLiteral("combo"), QStringLiteral("C"));
        addField(*f.group, QStringLiteral("browse"), QStringLiteral("B"));
        addField(*f.group, QStringLiteral("color"), QStringLiteral("K"));
        const TRWEditBox& edit = *f.group->EditBoxes().front();
        const TRWComboBox& combo = *f.group->ComboBoxes().front();
        const TRWBrowseBox& browse = *f.group->BrowseBoxes().front();
        const TRWColorBox& color = *f.group->ColorBoxes().front();

        moveMouse(edit.Check(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("E details"));
        moveMouse(f.group->Frame(), QPoint(400, 200));
        QCOMPARE(f.host.details, QString());
        // An unchecked, disabled edit box still shows its field's details.
        moveMouse(edit.Edit(), QPoint(5, 5)); // disabled, still shows
        QCOMPARE(f.host.details, QStringLiteral("E details"));
        // Hovering the combo's list control leaves the previous details in place; only its check
        // box shows "C details".
        moveMouse(combo.Combo(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("E details"));
        moveMouse(combo.Check(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("C details"));
        moveMouse(browse.Edit(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("B details"));
        // Neither the browse button nor the color button changes the details, so "B details" from
        // the browse edit remains.
        moveMouse(browse.Button(), QPoint(5, 5));
        moveMouse(color.Button(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("B details"));
        moveMouse(color.Check(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("K details"));
    }

    void editExitOnFocusLoss() {
        Fixture f;
        declare(*f.group, {"number|-n||12,5", "edit|-e||12,5"});
        const TRWEditBox& number = *f.group->EditBoxes()[0];
        const TRWEditBox& text = *f.group->EditBoxes()[1];
        // Before any exit, the text goes into the parameter exactly as typed, comma included.
        QCOMPARE(number.Model().GetParam(f.expand()),
                 QStringLiteral("-n 12,5")); // shown unchecked until left
        // The count is reset so that only the exits below are counted.
        f.host.modifiedCount = 0;

        // Switching windows or opening a menu does not leave the box.
        loseFocus(number.Edit(), Qt::ActiveWindowFocusReason);
        // Window switches and popups are not exits: text and count stay as they were.
        loseFocus(number.Edit(), Qt::PopupFocusReason);
        QCOMPARE(number.Edit()->text(), QStringLiteral("12,5"));
        QCOMPARE(f.host.modifiedCount, 0);

        // A tab exit validates: "12,5" is no number, because the comma is not a decimal separator,
        // so it is replaced and one modification is reported.
        loseFocus(number.Edit(), Qt::TabFocusReason);
        QCOMPARE(number.Edit()->text(), QStringLiteral("5"));
        QCOMPARE(f.host.modifiedCount, 1);
        // Rounding to 8 places turns 2.123456789 into 2.12345679, which is the second
        // modification.
        number.Edit()->setText(QStringLiteral("2.123456789"));
        loseFocus(number.Edit(), Qt::MouseFocusReason);
        QCOMPARE(number.Edit()->text(), QStringLiteral("2.12345679"));
        // An exit that changes nothing still reports a modification, bringing the total to 3.
        loseFocus(number.Edit(), Qt::MouseFocusReason); // unchanged, still Modified
        QCOMPARE(f.host.modifiedCount, 3);

        loseFocus(text.Edit(), Qt::TabFocusReason); // a text box is never validated
        QCOMPARE(text.Edit()->text(), QStringLiteral("12,5"));
        QCOMPARE(f.host.modifiedCount, 3);
    }

    void comboOptions() {
        Fixture f;
        FieldSpec spec = fieldSpec(FieldKind::ComboBox, u"M"_s);
        spec.Default = QStringLiteral("Neither");
        // "a" matches "A" when case is ignored, so only two options remain.
        spec.Options = {{u"A"_s, u"-a"_s}, {u"a"_s, u"-second"_s}, {u"B"_s, u"-b"_s}};
        f.group->Add(spec);
        const TRWComboBox& combo = *f.group->ComboBoxes().front();
        // A caption equal to an earlier one, letter case ignored, adds no option.
        QCOMPARE(combo.Model().Options(),
                 (QList<ComboOption>{{u"A"_s, u"-a"_s}, {u"B"_s, u"-b"_s}}));
        QCOMPARE(combo.Combo()->count(), 2);
        QVERIFY(combo.Combo()->isEditable());
        // Adding options leaves the Default shown; a Default that is no caption gives nothing.
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Neither"));
        QCOMPARE(combo.Model().GetParam(f.expand()), QString());
        // Index 1 is "B" because the duplicate was dropped.
        combo.Combo()->setCurrentIndex(1);
        QCOMPARE(combo.Model().GetParam(f.expand()), QStringLiteral("-b"));

        combo.Combo()->setEditText(QStringLiteral("Medium"));
        loseFocus(combo.Combo(), Qt::PopupFocusReason); // opening the list is no exit
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Medium"));
        // A tab exit replaces the unknown "Medium" with the Default "Neither", even though that
        // Default is not a caption itself.
        loseFocus(combo.Combo(), Qt::TabFocusReason);
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Neither"));
    }

    void comboExit_data() {
        // The expected texts show that the "combo" kind offers "High" and "Out" and falls back to
        // "Low". A plain combo without options keeps whatever was typed.
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("case corrected") << true << "HIGH"
                                        << "High";
        QTest::newRow("exact") << true << "Out"
                               << "Out";
        QTest::newRow("unknown gives default") << true << "Medium"
                                               << "Low";
        QTest::newRow("empty gives default") << true << ""
                                             << "Low";
        QTest::newRow("no options keep any text") << false << "Medium"
                                                  << "Medium";
    }
    void comboExit() {
        QFETCH(bool, withOptions);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f;
        TRWField* field =
            addField(*f.group, withOptions ? QStringLiteral("combo") : QStringLiteral("plaincombo"),
                     QStringLiteral("M"));
        auto* combo = qobject_cast<TRWComboBox*>(field);
        combo->SetChecked(true);
        combo->Combo()->setEditText(typed);
        // The count is zeroed so the check below shows that a combo's exit correction reports no
        // modification, unlike a number box's.
        f.host.modifiedCount = 0;
        loseFocus(combo->Combo(), Qt::TabFocusReason);
        QCOMPARE(combo->Combo()->currentText(), shown);
        QCOMPARE(f.host.modifiedCount, 0);
    }

    void browseFile() {
        Fixture f;
        TRWBrowseBox& box = *qobject_cast<TRWBrowseBox*>(addField(
            *f.group, QStringLiteral("browse"), QStringLiteral("In"), QStringLiteral("-in")));
        // Each queued entry answers one dialog. An empty queue acts as a cancel, as the second
        // click below shows.
        platform::FakeDialogs& dialogs = f.host.fakeDialogs;
        box.SetChecked(true);
        f.host.modifiedCount = 0;

        dialogs.files.push_back(QStringLiteral("/nowhere/my maps/a.dat"));
        box.Button()->click();
        QCOMPARE(box.Edit()->text(), QStringLiteral("/nowhere/my maps/a.dat"));
        // The path contains a space, so RenderCommandText quotes it.
        QCOMPARE(RenderCommandText(box.Model().GetParam(f.expand())),
                 QStringLiteral("-in \"/nowhere/my maps/a.dat\""));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // The first request is an open dialog, not a save dialog, with the kind's filter and no
        // initial folder.
        QVERIFY(!dialogs.fileRequests[0].save);
        QCOMPARE(dialogs.fileRequests[0].options.filter, QStringLiteral("Data (*.dat)|*.dat"));
        QCOMPARE(dialogs.fileRequests[0].options.initialFolder, QString());

        // The box holds no existing file: the dialog opens where it was left. Cancel keeps text.
        box.Button()->click();
        // a.dat does not exist, so the dialog starts in the folder of the previous choice.
        QCOMPARE(dialogs.fileRequests[1].options.initialFolder, QStringLiteral("/nowhere/my maps"));
        QCOMPARE(box.Edit()->text(), QStringLiteral("/nowhere/my maps/a.dat"));

        // An existing file in the box: the dialog starts in its folder.
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("in.dat"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A file that exists in the box makes the dialog start in its folder, as an absolute path.
        box.Edit()->setText(existing);
        box.Button()->click();
        QCOMPARE(dialogs.fileRequests[2].options.initialFolder, QDir(dir.path()).absolutePath());
        QCOMPARE(box.Edit()->text(), existing);
        // Choices and cancels made through the dialog report no modification.
        QCOMPARE(f.host.modifiedCount, 0);
    }

    void browseName() {
        Fixture f;
        TRWBrowseBox& box = *qobject_cast<TRWBrowseBox*>(
            addField(*f.group, QStringLiteral("name"), QStringLiteral("N"), QStringLiteral("-n")));
        box.SetChecked(true);
        f.host.fakeDialogs.files.push_back(QStringLiteral("/nowhere/b/notes.txt"));
        box.Button()->click();
        // A name field keeps only the file name from the chosen path.
        QCOMPARE(box.Edit()->text(), QStringLiteral("notes.txt"));
        box.Button()->click();
        // The next dialog still opens in the chosen file's folder, even though the box holds only
        // the name.
        QCOMPARE(f.host.fakeDialogs.fileRequests[1].options.initialFolder,
                 QStringLiteral("/nowhere/b"));
    }

    void browsePath() {
        Fixture f;
        TRWBrowseBox& box = *qobject_cast<TRWBrowseBox*>(
            addField(*f.group, QStringLiteral("path"), QStringLiteral("P"), QStringLiteral("-p")));
        box.SetChecked(true);
        box.Edit()->setText(QStringLiteral("/old"));
        f.host.fakeDialogs.folders.push_back(QStringLiteral("/chosen/folder"));
        box.Button()->click();
        QCOMPARE(box.Edit()->text(), QStringLiteral("/chosen/folder"));
        box.Button()->click(); // cancelled
        QCOMPARE(box.Edit()->text(), QStringLiteral("/chosen/folder"));
        // A path field asks only for folders: two folder requests, no file requests, and the
        // cancel keeps the last folder.
        QCOMPARE(f.host.fakeDialogs.folderRequests, 2);
        QVERIFY(f.host.fakeDialogs.fileRequests.isEmpty());
    }

    void colorButton() {
        Fixture f;
        FieldSpec spec = fieldSpec(FieldKind::ColorBox, u"C"_s, u"-color"_s);
        spec.Color = 255; // pure red, as "0 0 255" reads
        f.group->Add(spec);
        TRWColorBox& box = *f.group->ColorBoxes().front();
        // The button shows the field's color as the color of its caption text.
        const auto captionColor = [&box] {
            return box.Button()->palette().color(QPalette::Active, QPalette::ButtonText);
        };
        QCOMPARE(captionColor(), QColor(255, 0, 0));
        box.SetChecked(true);
        // Red sits in the low byte, so 255 gives the fractions "1 0 0".
        QCOMPARE(box.Model().GetParam(f.expand()), QStringLiteral("-color 1 0 0"));
        f.host.modifiedCount = 0;

        f.host.fakeDialogs.colors.push_back(QColor(128, 64, 0).rgba());
        box.Button()->click();
        // The dialog's QColor is stored with red in the low byte: 128 | 64 << 8 = 16512.
        QCOMPARE(box.Model().ColorValue(), 128 | 64 << 8);
        QCOMPARE(captionColor(), QColor(128, 64, 0));
        QCOMPARE(box.Model().GetParam(f.expand()),
                 QStringLiteral("-color 0.501960784313725 0.250980392156863 0"));
        box.Button()->click(); // cancelled
        QCOMPARE(box.Model().ColorValue(), 128 | 64 << 8);
        QCOMPARE(f.host.modifiedCount, 0);

        // Loading the preset "0 0 1" sets pure blue and repaints the caption at once.
        box.Model().LoadPresetValue(QStringLiteral("0 0 1"));
        QCOMPARE(captionColor(), QColor(0, 0, 255));
    }

    void colorOutside24BitsMasked() {
        Fixture f;
        // 300 * 65536 + 255 sets bits above the 24 color bits; -1 sets all of them.
        for (const int color : {300 * 65536 + 255, -1}) {
            FieldSpec spec = fieldSpec(FieldKind::ColorBox, u"C"_s);
            spec.Color = color;
            f.group->Add(spec);
        }
        // Only the low 24 bits remain: 300 - 256 = 44 in the top component, and -1 becomes
        // 0xFFFFFF.
        QCOMPARE(f.model->Fields()[0]->ColorValue(), (300 - 256) * 65536 + 255);
        QCOMPARE(f.model->Fields()[1]->ColorValue(), 0xFFFFFF);
    }
};

// The class is declared in this .cpp file, so its moc output is included at the end.
QTEST_MAIN(TestFieldHandlers)
#include "tst_field_handlers.moc"

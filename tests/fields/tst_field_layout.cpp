// A group's page and how its fields are laid out.
#include "tests/fields/FieldsTest.h"

// Each slot builds groups inside the Fixture's tab widget and checks the pixel geometry of pages,
// frames and controls. Rows are 25 pixels apart, starting at top 16, and columns are 180 pixels
// wide, starting at left 8.
class TestFieldLayout : public QObject {
    Q_OBJECT

private slots:
    // --- The group's page and layout --------------------------------------------------------

    void pageFrameAndMenu() {
        Fixture f;
        // Building a TRWGroup adds a tab next to the fixture's own group, which is why the count
        // becomes 2. The first string becomes the tab text and the second the frame title.
        GroupModel secondModel(groupSpec(u"link"_s, u"Link:"_s, true));
        TRWGroup second(f.host, secondModel, &f.tabs, &f.menu);
        QCOMPARE(f.tabs.count(), 2);
        QCOMPARE(f.tabs.widget(1), second.TabSheet());
        QCOMPARE(f.tabs.tabText(1), QStringLiteral("link"));
        QCOMPARE(second.Frame()->title(), QStringLiteral("Link:"));
        QCOMPARE(second.Frame()->parentWidget(), second.TabSheet());
        // The frame sits 8 pixels in from the page, and the page is 16 larger in each direction.
        QCOMPARE(second.Frame()->pos(), QPoint(8, 8));
        const QSize frameSize = second.Frame()->size();

        // Measured while hidden; the page gets the same size once the tab widget is shown.
        f.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.tabs));
        // Selecting the tab makes the page take its size.
        f.tabs.setCurrentIndex(1);
        QTRY_COMPARE(second.TabSheet()->size(), frameSize + QSize(16, 16));
        QCOMPARE(second.Frame()->size(), frameSize);

        QCOMPARE(second.TabSheet()->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted directly, and the group's handler shows the menu it was given.
        emit second.TabSheet()->customContextMenuRequested(QPoint(20, 20));
        QTRY_VERIFY(f.menu.isVisible());
        f.menu.hide();
    }

    void destructionRemovesPage() {
        Fixture f;
        addField(*f.group, QStringLiteral("edit"), QStringLiteral("Size"));
        const QPointer<QLineEdit> edit = f.group->EditBoxes().front()->Edit();
        // Resetting the group removes its tab and deletes its controls, so the QPointer becomes
        // null.
        f.group.reset();
        QCOMPARE(f.tabs.count(), 0);
        QVERIFY(edit.isNull());
    }

    void eighthRowStartsNextColumn() {
        // With a 200-pixel frame, seven rows fit, at tops 16, 41 and so on up to 166. The eighth
        // field starts the next column at left 188.
        Fixture f(false, tabHeightForFrame(200));
        QCOMPARE(f.group->Frame()->height(), 200);
        for (int i = 0; i < 8; ++i)
            addField(*f.group, QStringLiteral("check"), QStringLiteral("c%1").arg(i));
        QList<QPoint> positions;
        for (const auto& box : f.group->CheckBoxes())
            positions.append(box->Check()->pos());
        const QList<QPoint> expected{{8, 16},  {8, 41},  {8, 66},  {8, 91},
                                     {8, 116}, {8, 141}, {8, 166}, {188, 16}};
        QCOMPARE(positions, expected);
        QCOMPARE(f.group->NextLeft(), 188);
        // After one row in the new column, the next field would go to top 41.
        QCOMPARE(f.group->NextTop(), 41);
    }

    void spaces_data() {
        // Each row gives the labels added first, the number of spaces, and the next position
        // expected. A negative count adds nothing. Six labels leave one free row at 166, so the
        // second space opens the column at 188.
        QTest::addColumn<int>("fieldsBefore");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("next");
        QTest::newRow("zero") << 0 << 0 << QPoint(8, 16);
        QTest::newRow("negative") << 2 << -3 << QPoint(8, 66);
        QTest::newRow("two with one free row") << 6 << 2 << QPoint(188, 41);
        QTest::newRow("within the column") << 1 << 3 << QPoint(8, 116);
    }
    void spaces() {
        QFETCH(int, fieldsBefore);
        QFETCH(int, count);
        QFETCH(QPoint, next);
        Fixture f(false, tabHeightForFrame(200));
        for (int i = 0; i < fieldsBefore; ++i)
            addField(*f.group, QStringLiteral("label"), QStringLiteral("l%1").arg(i));
        f.group->Add(spacesSpec(count));
        QCOMPARE(QPoint(f.group->NextLeft(), f.group->NextTop()), next);
    }

    // Absurd sizes from a specification must neither hang the load nor overflow the geometry.
    void hugeSpacesAndWidth() {
        Fixture f(false, tabHeightForFrame(200));
        f.group->Add(spacesSpec(2000000000));
        QVERIFY(f.group->NextLeft() > 100000);
        // The width is capped: 1000 columns of 180, less the 4 pixels every control loses.
        f.group->Add(fieldSpec(FieldKind::CheckBox, u"wide"_s, {}, {}, {}, false, 2000000000));
        const QCheckBox* check = f.group->CheckBoxes().back()->Check();
        QVERIFY(check->x() > 100000);
        QCOMPARE(check->width(), 180 * 1000 - 4);
    }

    void controls_data() {
        // Each row gives a kind, a width in columns, a parameter, the expected rectangles and the
        // tooltip. A one-column check box is 176 wide (180 - 4) and a two-column one is 356. Edit
        // and number tooltips add " #" to the parameter, while browse and color tooltips add
        // "file", "path" or "color". An empty parameter gives an empty tooltip.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QRect>("check");
        QTest::addColumn<QRect>("value");
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QString>("tip");
        const QRect none;
        QTest::newRow("check") << "check" << 1 << "-q" << QRect(8, 16, 176, 21) << none << none
                               << "-q";
        QTest::newRow("check wide")
            << "check" << 2 << "" << QRect(8, 16, 356, 21) << none << none << "";
        QTest::newRow("edit") << "edit" << 1 << "-s" << QRect(8, 16, 132, 21)
                              << QRect(140, 16, 44, 21) << none << "-s #";
        QTest::newRow("edit wide")
            << "edit" << 2 << "" << QRect(8, 16, 132, 21) << QRect(140, 16, 224, 21) << none << "";
        QTest::newRow("combo") << "combo" << 1 << "-m" << QRect(8, 16, 88, 21)
                               << QRect(96, 16, 88, 21) << none << "-m #";
        QTest::newRow("combo wide") << "combo" << 3 << "-m" << QRect(8, 16, 88, 21)
                                    << QRect(96, 16, 448, 21) << none << "-m #";
        QTest::newRow("browse file")
            << "browse" << 1 << "-in" << QRect(8, 16, 88, 21) << QRect(96, 16, 63, 21)
            << QRect(163, 16, 21, 21) << "-in file";
        QTest::newRow("browse name")
            << "name" << 1 << "-n" << QRect(8, 16, 88, 21) << QRect(96, 16, 63, 21)
            << QRect(163, 16, 21, 21) << "-n file";
        QTest::newRow("browse path wide")
            << "path" << 2 << "-p" << QRect(8, 16, 88, 21) << QRect(96, 16, 243, 21)
            << QRect(343, 16, 21, 21) << "-p path";
        QTest::newRow("color") << "color" << 1 << "-c" << QRect(8, 16, 88, 21) << none
                               << QRect(96, 16, 88, 21) << "-c color";
        QTest::newRow("color wide")
            << "color" << 2 << "" << QRect(8, 16, 178, 21) << none << QRect(186, 16, 178, 21) << "";
    }
    void controls() {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(QString, param);
        QFETCH(QRect, check);
        QFETCH(QRect, value);
        QFETCH(QRect, button);
        QFETCH(QString, tip);
        Fixture f;
        TRWField* field = addField(*f.group, kind, QStringLiteral("Field"), param, {}, width);
        QCOMPARE(field->Check()->geometry(), check);
        QCOMPARE(field->Check()->parentWidget(), f.group->Frame());
        QCOMPARE(field->Check()->text(), QStringLiteral("Field"));
        QCOMPARE(field->Check()->toolTip(), tip);
        // A new field is unchecked and not bold, and its value and button controls start disabled.
        QVERIFY(!field->Check()->isChecked());
        QVERIFY(!field->Check()->font().bold());
        QWidget* valueControl = nullptr;
        QWidget* buttonControl = nullptr;
        if (auto* edit = qobject_cast<TRWEditBox*>(field))
            valueControl = edit->Edit();
        if (auto* combo = qobject_cast<TRWComboBox*>(field))
            valueControl = combo->Combo();
        if (auto* browse = qobject_cast<TRWBrowseBox*>(field)) {
            valueControl = browse->Edit();
            buttonControl = browse->Button();
            QCOMPARE(browse->Button()->text(), QStringLiteral("..."));
        }
        if (auto* color = qobject_cast<TRWColorBox*>(field)) {
            buttonControl = color->Button();
            QCOMPARE(color->Button()->text(), QStringLiteral("Select Color"));
        }
        QCOMPARE(valueControl ? valueControl->geometry() : QRect(), value);
        QCOMPARE(buttonControl ? buttonControl->geometry() : QRect(), button);
        for (QWidget* control : {valueControl, buttonControl}) {
            if (control)
                QVERIFY(!control->isEnabled());
        }
        // One row was used whatever the width, so the next top is 16 + 25.
        QCOMPARE(f.group->NextTop(), 41);
    }

    void boldCaptionAndLabel() {
        Fixture f;
        f.group->Add(fieldSpec(FieldKind::CheckBox, u"Bold"_s, {}, {}, {}, true));
        f.group->Add(labelSpec(QStringLiteral("A label whose text is far wider than one column")));
        QVERIFY(f.group->CheckBoxes().front()->Check()->font().bold());
        const QLabel* label = f.group->LabelBoxes().front()->Label();
        // The label sits 4 pixels below the next row top of 41. It is wider than one column, yet
        // it still takes only one row, so the next top is 66.
        QCOMPARE(label->pos(), QPoint(8, 45));
        QVERIFY(label->font().underline());
        QVERIFY(label->width() > 176);
        QCOMPARE(f.group->NextTop(), 66);
    }

    void markupShowsAsWritten() {
        // What a label or tooltip shows of its text: Qt reads text that looks like markup as
        // rich text unless told otherwise.
        const auto shown = [](const QString& text, Qt::TextFormat format) {
            if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument document;
                document.setHtml(text);
                return document.toPlainText();
            }
            return text;
        };
        Fixture f;
        const QString labelText = QStringLiteral("Sizes in <b>px</b> & <i>pt</i>");
        f.group->Add(labelSpec(labelText));
        const QLabel* label = f.group->LabelBoxes().front()->Label();
        // The markup comes back unchanged only if the label does not render it as rich text.
        QCOMPARE(shown(label->text(), label->textFormat()), labelText);
        const QString param = QStringLiteral("-q <u>x</u>");
        TRWField* field =
            addField(*f.group, QStringLiteral("edit"), QStringLiteral("Field"), param);
        // The tooltip is read the way Qt reads tooltips by default, so the parameter must come
        // back with its tags as written.
        QCOMPARE(shown(field->Check()->toolTip(), Qt::AutoText), param + QStringLiteral(" #"));
    }
};

QTEST_MAIN(TestFieldLayout)
#include "tst_field_layout.moc"

/*
 * Tests the rules and widgets behind one group page: number formatting and exit rounding, colour
 * fractions, group lists, page layout, command text, presets, reset, clearing, and the handlers of
 * each field kind. A TestHost stands in for the main window. It counts setModified calls, keeps
 * the last details text and answers dialogs from queues in FakeDialogs that a test fills before
 * the click that asks. Each test builds a Fixture (host, page tabs at a fixed size, tab menu and
 * one GroupModel "g" with its TRWGroup page). addField and declare then add fields from short kind
 * strings.
 */
#include "platform/fake/FakeDialogs.h"
#include "runwright/core/fields/ColorValue.h"
#include "runwright/core/fields/NumberForm.h"
#include "runwright/core/script/Variables.h"
#include "runwright/gui/fields/BrowseBox.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/ColorBox.h"
#include "runwright/gui/fields/ComboBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/fields/GroupHost.h"
#include "runwright/gui/fields/LabelBox.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <limits>

using namespace rw;
using namespace Qt::StringLiterals;

namespace {

// The line separator of preset text; presetRoundTrip splits on it.
const QString crlf = QStringLiteral("\r\n");

// Stands in for the main window: answers dialogs from queues, records Modified and the details.
class TestHost final : public GroupHost {
public:
    // Tests queue dialog answers here before the click that asks. The browse and colour tests
    // treat a click with an empty queue as a cancel.
    platform::FakeDialogs fakeDialogs;
    // Read by Fixture::expand to replace $FileName and $FilePath.
    PathVariables variables;
    // Counts setModified calls; tests zero it just before the step they measure.
    int modifiedCount = 0;
    // A marker value, so a test can tell a showDetails call with an empty string from no call at
    // all.
    QString details = QStringLiteral("<untouched>");

    void setModified() override { ++modifiedCount; }
    void showDetails(const QString& text) override { details = text; }
    platform::Dialogs& dialogs() override { return fakeDialogs; }
    QWidget* dialogOwner() override { return nullptr; }
};

// Builds a spec with no third text and no fields. pageFrameAndMenu shows that name becomes the tab
// text and caption the frame title.
GroupSpec groupSpec(const QString& name, const QString& caption, bool requireExe) {
    return GroupSpec{name, caption, QString(), requireExe, {}};
}

// Fills a FieldSpec from its most used members. Width counts columns, as the controls rows with
// widths 2 and 3 show.
FieldSpec fieldSpec(FieldKind kind, const QString& name, const QString& param = {},
                    const QString& groups = {}, const QString& hint = {}, bool bold = false,
                    int width = 1) {
    FieldSpec spec;
    spec.Kind = kind;
    spec.Name = name;
    spec.Param = param;
    spec.Groups = groups;
    spec.Hint = hint;
    spec.Bold = bold;
    spec.Width = width;
    return spec;
}

FieldSpec labelSpec(const QString& text) {
    return fieldSpec(FieldKind::LabelBox, text);
}

// A Spaces entry takes Count rows of the layout; the spaces test shows how it wraps.
FieldSpec spacesSpec(int count) {
    FieldSpec spec = fieldSpec(FieldKind::Spaces, {});
    spec.Count = count;
    return spec;
}

// A host, the main window's page control at its size, its tab menu and one group "g": its model
// and its page.
struct Fixture {
    // 577 by 345 is the page control's size. tabHeight lets layout tests shrink the frame, and the
    // group is built last because it takes the host, model, tabs and menu.
    explicit Fixture(bool requireExe = false, int tabHeight = 345) {
        tabs.resize(577, tabHeight);
        model = std::make_unique<GroupModel>(groupSpec(u"g"_s, u"G:"_s, requireExe));
        group = std::make_unique<TRWGroup>(host, *model, &tabs, &menu);
    }
    // The path variables as the host holds them, unmarked.
    ParamExpander expand() const {
        // Captures this, so the expander must not outlive the Fixture it came from.
        return [this](const QString& text) { return ExpandPathVariables(text, host.variables); };
    }
    TestHost host;
    PageTabs tabs;
    QMenu menu;
    std::unique_ptr<GroupModel> model;
    // Declared last so it is destroyed first, while the host, tabs, menu and model it uses still
    // exist.
    std::unique_ptr<TRWGroup> group;
};

// The tab widget height whose pages give a frame of the wanted height.
int tabHeightForFrame(int frameHeight) {
    const Fixture probe;
    // Builds a throwaway Fixture at the default height and shifts the tab height by the
    // difference, assuming the frame follows the tab height one to one. If the probe's frame were
    // 260 high, a wanted 200 would give 345 - 60 = 285.
    return 345 - (probe.group->Frame()->height() - frameHeight);
}

// Adds one field of a kind the tables name; every kind gets the hint "<name> details".
//   check, batch (a batch-command check box), edit (text, Default "5"), number (Default "5"),
//   combo (Low -l, High -h, Out $FilePath/out; Default Low), plaincombo (no options),
//   browse (type file), path (browse of type path), name (browse of type name), color (black)
TRWField* addField(TRWGroup& group, const QString& kind, const QString& name,
                   const QString& param = {}, const QString& groups = {}, int width = 1) {
    // Every field gets the hint "<name> details", which the showDetails test expects to reach the
    // host.
    const QString hint = name + QStringLiteral(" details");
    const auto spec = [&](FieldKind fieldKind) {
        return fieldSpec(fieldKind, name, param, groups, hint, false, width);
    };
    if (kind == u"check" || kind == u"batch") {
        FieldSpec check = spec(FieldKind::CheckBox);
        // A batch check box's Param is a command; groupParams shows it is joined with line breaks.
        check.BatchCommand = kind == u"batch";
        return group.Add(check);
    }
    if (kind == u"edit" || kind == u"number") {
        FieldSpec edit = spec(FieldKind::EditBox);
        // Default 5 is what Reset, clearing and an invalid number fall back to.
        edit.Value.Default = QStringLiteral("5");
        // IsString false makes a number box, whose exit rounds and clamps the text; a text box is
        // never validated.
        edit.Value.IsString = kind == u"edit";
        return group.Add(edit);
    }
    if (kind == u"combo" || kind == u"plaincombo") {
        FieldSpec combo = spec(FieldKind::ComboBox);
        // Default Low is set even for plaincombo, which has no options to match it.
        combo.Default = QStringLiteral("Low");
        if (kind == u"combo")
            combo.Options = {
                {u"Low"_s, u"-l"_s}, {u"High"_s, u"-h"_s}, {u"Out"_s, u"$FilePath/out"_s}};
        return group.Add(combo);
    }
    if (kind == u"browse" || kind == u"path" || kind == u"name") {
        FieldSpec browse = spec(FieldKind::BrowseBox);
        // browse maps to type file, while path and name pass through as their own type names.
        browse.Type = kind == u"browse" ? QStringLiteral("file") : kind;
        // The Filter that browseFile expects to be handed to the file dialog.
        browse.Filter = QStringLiteral("Data (*.dat)|*.dat");
        return group.Add(browse);
    }
    if (kind == u"color")
        return group.Add(spec(FieldKind::ColorBox));
    if (kind == u"label") {
        // Labels are added but not returned, so callers get nullptr and must not use it.
        group.Add(fieldSpec(FieldKind::LabelBox, name));
        return nullptr;
    }
    // qFatal aborts, so an unknown kind never falls off the end without a value.
    qFatal("unknown field kind");
}

// Declares fields named F1, F2... from "kind|param|groups|value" entries; a leading "!" leaves
// the field unticked. The value is applied as a preset value. "label" adds a label.
void declare(TRWGroup& group, const QStringList& entries) {
    // n counts every entry, labels included, so names follow entry position: a label first makes
    // the next field F2.
    int n = 0;
    for (QString entry : entries) {
        // The leading '!' is stripped before splitting. For example, "!edit|-s||12,5" becomes kind
        // edit, param -s, no groups, value 12,5, unticked.
        const bool ticked = !entry.startsWith(u'!');
        if (!ticked)
            entry.remove(0, 1);
        const QStringList parts = entry.split(u'|');
        if (parts.value(0) == u"label") {
            addField(group, parts.value(0), QStringLiteral("F%1").arg(++n));
            continue;
        }
        TRWField* field = addField(group, parts.value(0), QStringLiteral("F%1").arg(++n),
                                   parts.value(1), parts.value(2));
        // "edit|-e||" has four parts, so an empty value is loaded, while "check|-a|" has three and
        // keeps the kind's starting value.
        if (parts.size() > 3)
            field->Model().LoadPresetValue(parts.value(3));
        // SetChecked reports Modified when it changes the tick, which is why tests zero
        // modifiedCount after declare.
        field->SetChecked(ticked);
    }
}

// Turns UTF-8 literals into a QStringList for test tables.
QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

// Lets a braced list of literals be passed straight to declare.
void declare(TRWGroup& group, std::initializer_list<const char*> entries) {
    declare(group, list(entries));
}

// Sends a mouse move with no buttons straight to the widget, so hover handling runs without the
// page being shown.
void moveMouse(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Delivers a focus-out with a chosen reason without moving real focus, so tests can tell tab or
// mouse exits apart from window or popup switches.
void loseFocus(QWidget* widget, Qt::FocusReason reason) {
    QFocusEvent focusOut(QEvent::FocusOut, reason);
    QApplication::sendEvent(widget, &focusOut);
}

} // namespace

// Widget and rule tests for group fields; the slots in Q_SLOTS run in declaration order, each with
// its own Fixture.
class TestFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- Plain rules -----------------------------------------------------------------------

    void formatGeneral_data() {
        // value is formatted by rw::formatGeneral and compared with text exactly.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero prints without a sign.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 1000.0 << "1000";
        QTest::newRow("fraction") << 123.456 << "123.456";
        QTest::newRow("negative") << -1.5 << "-1.5";
        // 0.1 + 0.2 is not exactly 0.3 in binary, but fifteen significant digits round the error
        // away.
        QTest::newRow("sum error rounded away") << 0.1 + 0.2 << "0.3";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("128/255") << 128.0 / 255.0 << "0.501960784313725";
        QTest::newRow("1/255") << 1.0 / 255.0 << "0.00392156862745098";
        QTest::newRow("smallest fixed") << 0.0001 << "0.0001";
        // Below 0.0001 the text switches to exponent form with a capital E and an unpadded
        // exponent.
        QTest::newRow("below fixed") << 0.00001 << "1E-5";
        QTest::newRow("negative exponent with fraction") << -2.5e-7 << "-2.5E-7";
        QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
        // Rounding to fifteen digits gives 1000000000000000, sixteen digits, which goes to
        // exponent form as 1E15.
        QTest::newRow("rounds up into exponent form") << 999999999999999.9 << "1E15";
        QTest::newRow("1E15") << 1e15 << "1E15";
        QTest::newRow("large") << 1.7e308 << "1.7E308";
        // Eighteen integer digits keep fifteen significant ones in exponent form.
        QTest::newRow("long large") << 123456789012345678.0 << "1.23456789012346E17";
        // The smallest denormal still prints fifteen significant digits.
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min()
                                  << "4.94065645841247E-324";
    }
    void formatGeneral() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(rw::formatGeneral(value), text);
    }

    void numberBoxExit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("roundTo");
        QTest::addColumn<QString>("shown");
        // Most rows use a default TValue's Min and Max. roundTo acts as a power-of-ten exponent:
        // -8 keeps eight decimals, 0 rounds to integers and 2 to hundreds.
        const TValue d;
        QTest::newRow("rounded to 8 places")
            << "3.14159265358979" << d.Min << d.Max << -8 << "3.14159265";
        QTest::newRow("exponent") << "1e3" << d.Min << d.Max << -8 << "1000";
        QTest::newRow("blanks around") << "  12.5 " << d.Min << d.Max << -8 << "12.5";
        // Empty or non-numeric text shows the Default, here "dflt".
        QTest::newRow("empty gives default") << "" << d.Min << d.Max << -8 << "dflt";
        QTest::newRow("no number gives default") << "xyz" << d.Min << d.Max << -8 << "dflt";
        // Only a dot separates decimals, so 12,5 is no number.
        QTest::newRow("comma is no separator") << "12,5" << d.Min << d.Max << -8 << "dflt";
        // With the default Min, negative values and zero both come out as 0.
        QTest::newRow("negative raised to min") << "-5" << d.Min << d.Max << -8 << "0";
        QTest::newRow("zero raised to min") << "0" << d.Min << d.Max << -8 << "0";
        // 1e-400 underflows to 0, which stays 0 with Min -1 and is raised to 3 with Min 3.
        QTest::newRow("underflow is zero") << "1e-400" << -1.0 << d.Max << -8 << "0";
        QTest::newRow("underflow raised to min") << "1e-400" << 3.0 << d.Max << -8 << "3";
        QTest::newRow("small into exponent form") << "1e-5" << d.Min << d.Max << -8 << "1E-5";
        // Halves round to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
        QTest::newRow("int half down to even") << "2.5" << d.Min << d.Max << 0 << "2";
        QTest::newRow("int half up to even") << "3.5" << d.Min << d.Max << 0 << "4";
        QTest::newRow("int") << "7.2" << d.Min << d.Max << 0 << "7";
        QTest::newRow("negative half to even") << "-2.5" << -10.0 << d.Max << 0 << "-2";
        QTest::newRow("negative min keeps") << "-5" << -10.0 << d.Max << -8 << "-5";
        // 1250 at RoundTo 2 is 12.5 hundreds, which rounds to the even 12, giving 1200.
        QTest::newRow("hundreds") << "1250" << d.Min << d.Max << 2 << "1200";
        // 2e38 is cut to Max 1.7e38 and printed in exponent form; rounding to 1E30 leaves it
        // unchanged.
        QTest::newRow("max with roundto 30") << "2e38" << d.Min << 1.7e38 << 30 << "1.7E38";
        // When Min exceeds Max every value ends at Max: 1, 7 and 20 all give 5.
        QTest::newRow("min above max: low") << "1" << 10.0 << 5.0 << -8 << "5";
        QTest::newRow("min above max: between") << "7" << 10.0 << 5.0 << -8 << "5";
        QTest::newRow("min above max: high") << "20" << 10.0 << 5.0 << -8 << "5";
        // 1e12 and 1e300 at RoundTo -8 come back exactly as typed, neither rounded nor
        // reformatted.
        QTest::newRow("overflow keeps typed text") << "1e12" << d.Min << d.Max << -8 << "1e12";
        QTest::newRow("overflow after max keeps text")
            << "1e300" << d.Min << d.Max << -8 << "1e300";
        // RoundTo 400 or -400 also returns the typed text unchanged.
        QTest::newRow("huge roundto keeps text") << "5" << d.Min << d.Max << 400 << "5";
        QTest::newRow("tiny roundto keeps text") << "5" << d.Min << d.Max << -400 << "5";
    }
    void numberBoxExit() {
        QFETCH(QString, typed);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, roundTo);
        QFETCH(QString, shown);
        TValue value;
        value.Min = min;
        value.Max = max;
        value.RoundTo = roundTo;
        value.IsString = false;
        value.Default = QStringLiteral("dflt");
        QCOMPARE(numberBoxExitText(typed, value), shown);
    }

    void colorFractions_data() {
        // The int holds red in its low byte, then green, then blue, as the pure red and pure blue
        // rows show.
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("fractions");
        QTest::newRow("black") << 0 << "0 0 0";
        QTest::newRow("pure red") << 0x0000FF << "1 0 0";
        QTest::newRow("pure blue") << 0xFF0000 << "0 0 1";
        QTest::newRow("white") << 0xFFFFFF << "1 1 1";
        // 128/255 and 64/255 print to fifteen significant digits; blue 0 prints as 0.
        QTest::newRow("128 64 0") << (128 | 64 << 8) << "0.501960784313725 0.250980392156863 0";
        // 1/255 keeps fifteen significant digits after its leading zeros.
        QTest::newRow("one") << 1 << "0.00392156862745098 0 0";
    }
    void colorFractions() {
        QFETCH(int, color);
        QFETCH(QString, fractions);
        QCOMPARE(rw::colorFractions(color), fractions);
        // Reading the fractions back must give the same int, so each row is also a round trip.
        QCOMPARE(rw::colorFromFractions(fractions), color);
    }

    void colorFromFractions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        // Empty text gives black.
        QTest::newRow("empty") << "" << 0;
        // Parts that are not numbers count as 0, so only the middle 1 sets green to 255.
        QTest::newRow("not numbers count as 0") << "x 1 y" << 0x00FF00;
        // Missing parts count as 0: one part sets red only and two set red and green.
        QTest::newRow("only one part") << "1" << 0x0000FF;
        QTest::newRow("two parts") << "1 1" << 0x00FFFF;
        // Text after the second blank is one part, "1 1", which is no number, so blue is 0 as
        // well.
        QTest::newRow("rest after second blank is one part") << "0 0 1 1" << 0;
        // Two blanks make an empty green part, read as 0.
        QTest::newRow("empty middle part") << "1  1" << 0xFF00FF;
        // Each fraction times 255 goes to the nearest integer: 0.5 gives 127.5 and so 128, 0.002
        // gives 0.51 and so 1, 0.998 gives 254.49 and so 254.
        QTest::newRow("nearest integer") << "0.5 0.002 0.998" << (128 | 1 << 8 | 254 << 16);
        // Components are not clamped: red 2 gives 510, which carries into green as 0x1FE, before
        // the result is masked to 24 bits.
        QTest::newRow("above 1 carries, masked") << "2 0 0" << 510;
        // Red -1 gives -255, whose low 24 bits are 0xFFFF01.
        QTest::newRow("negative masked") << "-1 0 0" << 0xFFFF01;
        // Blue 2 gives 510 shifted up by 16; the 24-bit mask drops its top bit, leaving 0xFE0000.
        QTest::newRow("blue beyond 24 bits dropped") << "0 0 2" << 0xFE0000;
        // A fraction far beyond any int gives black for the whole colour.
        QTest::newRow("huge number") << "1e300 0 0" << 0;
    }
    void colorFromFractions() {
        QFETCH(QString, text);
        QFETCH(int, color);
        QCOMPARE(rw::colorFromFractions(text), color);
    }

    void everyComponentSurvivesAPreset() {
        for (int c = 0; c <= 255; ++c) {
            // Every red value 0..255 is tried, with green and blue derived from it. For c = 10 the
            // colour is 10 | 245<<8 | 5<<16, and fifteen digits must recover each byte exactly.
            const int color = c | (255 - c) << 8 | (c / 2) << 16;
            QCOMPARE(rw::colorFromFractions(rw::colorFractions(color)), color);
        }
    }

    void splitFieldGroups_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("groups");
        // Empty text gives no groups at all, not one empty name.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("trimmed and lowered") << " Csg , LINK " << list({"csg", "link"});
        // An empty piece between commas is kept.
        QTest::newRow("empty piece kept") << "a,,b" << list({"a", "", "b"});
        // A trailing empty piece is dropped, while the leading one in the next row is kept.
        QTest::newRow("trailing comma") << "a," << list({"a"});
        QTest::newRow("leading comma") << " , a" << list({"", "a"});
    }
    void splitFieldGroups() {
        QFETCH(QString, text);
        QFETCH(QStringList, groups);
        QCOMPARE(rw::splitFieldGroups(text), groups);
    }

    // --- The group's page and layout --------------------------------------------------------

    void pageFrameAndMenu() {
        Fixture f;
        // A second group on the same tabs and menu becomes the second tab, titled with its name
        // and framed with its caption.
        GroupModel secondModel(groupSpec(u"link"_s, u"Link:"_s, true));
        TRWGroup second(f.host, secondModel, &f.tabs, &f.menu);
        QCOMPARE(f.tabs.count(), 2);
        QCOMPARE(f.tabs.widget(1), second.TabSheet());
        QCOMPARE(f.tabs.tabText(1), QStringLiteral("link"));
        QCOMPARE(second.Frame()->title(), QStringLiteral("Link:"));
        QCOMPARE(second.Frame()->parentWidget(), second.TabSheet());
        // The frame sits 8 pixels in from the page's corner.
        QCOMPARE(second.Frame()->pos(), QPoint(8, 8));
        const QSize frameSize = second.Frame()->size();

        // Measured while hidden; the page gets the same size once the tab widget is shown.
        f.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.tabs));
        f.tabs.setCurrentIndex(1);
        // The page is the frame plus 8 pixels on each side; QTRY_ waits while the shown tab widget
        // lays out its pages.
        QTRY_COMPARE(second.TabSheet()->size(), frameSize + QSize(16, 16));
        QCOMPARE(second.Frame()->size(), frameSize);

        // The page asks for a custom context menu; emitting the signal directly must pop up the
        // shared tab menu.
        QCOMPARE(second.TabSheet()->contextMenuPolicy(), Qt::CustomContextMenu);
        emit second.TabSheet()->customContextMenuRequested(QPoint(20, 20));
        QTRY_VERIFY(f.menu.isVisible());
        // Closes the popup so it does not outlive the test.
        f.menu.hide();
    }

    void destructionRemovesPage() {
        Fixture f;
        addField(*f.group, QStringLiteral("edit"), QStringLiteral("Size"));
        // A QPointer goes null when its widget is deleted, so it can show that the edit box went
        // with the group.
        const QPointer<QLineEdit> edit = f.group->EditBoxes().front()->Edit();
        // Destroying the group alone must remove its tab and its controls.
        f.group.reset();
        QCOMPARE(f.tabs.count(), 0);
        QVERIFY(edit.isNull());
    }

    void eighthRowStartsNextColumn() {
        // A 200-pixel frame holds seven rows 25 pixels apart, from 16 to 166. The eighth field
        // wraps to the next column at x 188, one column width of 180 to the right.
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
        // The next free slot is the second row of the new column.
        QCOMPARE(f.group->NextLeft(), 188);
        QCOMPARE(f.group->NextTop(), 41);
    }

    void spaces_data() {
        QTest::addColumn<int>("fieldsBefore");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("next");
        // Zero spaces leave the first slot at (8,16) free.
        QTest::newRow("zero") << 0 << 0 << QPoint(8, 16);
        // A negative count acts as zero: after two labels the next row is 16 + 2*25 = 66.
        QTest::newRow("negative") << 2 << -3 << QPoint(8, 66);
        // After six rows, two spaces take row seven and the first row of column two, so the next
        // slot is (188,41).
        QTest::newRow("two with one free row") << 6 << 2 << QPoint(188, 41);
        // One label and three spaces use rows 16, 41, 66 and 91, leaving 116.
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
        // Two billion spaces must push NextLeft far to the right without the layout looping or int
        // overflowing.
        f.group->Add(spacesSpec(2000000000));
        QVERIFY(f.group->NextLeft() > 100000);
        f.group->Add(fieldSpec(FieldKind::CheckBox, u"wide"_s, {}, {}, {}, false, 2000000000));
        const QCheckBox* check = f.group->CheckBoxes().back()->Check();
        QVERIFY(check->x() > 100000);
        // A width of two billion columns ends at 1000 columns of 180 pixels, less the 4 that a
        // one-column check box also loses.
        QCOMPARE(check->width(), 180 * 1000 - 4);
    }

    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QRect>("check");
        QTest::addColumn<QRect>("value");
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QString>("tip");
        // A null QRect marks a control that the kind lacks.
        const QRect none;
        // A check box spans its column less 4 pixels, and its tooltip is the bare Param.
        QTest::newRow("check") << "check" << 1 << "-q" << QRect(8, 16, 176, 21) << none << none
                               << "-q";
        QTest::newRow("check wide")
            << "check" << 2 << "" << QRect(8, 16, 356, 21) << none << none << "";
        // An edit box's tooltip adds " #" to the Param. Its value box is 44 wide at width 1 and
        // grows by 180 for the extra column, giving 224.
        QTest::newRow("edit") << "edit" << 1 << "-s" << QRect(8, 16, 132, 21)
                              << QRect(140, 16, 44, 21) << none << "-s #";
        QTest::newRow("edit wide")
            << "edit" << 2 << "" << QRect(8, 16, 132, 21) << QRect(140, 16, 224, 21) << none << "";
        // Check and value split the column at 88 each. Extra columns grow only the value box: 88 +
        // 2*180 = 448.
        QTest::newRow("combo") << "combo" << 1 << "-m" << QRect(8, 16, 88, 21)
                               << QRect(96, 16, 88, 21) << none << "-m #";
        QTest::newRow("combo wide") << "combo" << 3 << "-m" << QRect(8, 16, 88, 21)
                                    << QRect(96, 16, 448, 21) << none << "-m #";
        // A browse box leaves a 21-pixel button at the right. Its tooltip names the type, and a
        // name box reads "file" like a file box.
        QTest::newRow("browse file")
            << "browse" << 1 << "-in" << QRect(8, 16, 88, 21) << QRect(96, 16, 63, 21)
            << QRect(163, 16, 21, 21) << "-in file";
        QTest::newRow("browse name")
            << "name" << 1 << "-n" << QRect(8, 16, 88, 21) << QRect(96, 16, 63, 21)
            << QRect(163, 16, 21, 21) << "-n file";
        QTest::newRow("browse path wide")
            << "path" << 2 << "-p" << QRect(8, 16, 88, 21) << QRect(96, 16, 243, 21)
            << QRect(343, 16, 21, 21) << "-p path";
        // A colour box puts its button where the value would go. At width 2 check and button split
        // the 356 pixels into 178 each.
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
        // Value controls start disabled because the field starts unticked.
        for (QWidget* control : {valueControl, buttonControl}) {
            if (control)
                QVERIFY(!control->isEnabled());
        }
        // One field uses exactly one row, so the next top is 16 + 25.
        QCOMPARE(f.group->NextTop(), 41);
    }

    void boldCaptionAndLabel() {
        Fixture f;
        f.group->Add(fieldSpec(FieldKind::CheckBox, u"Bold"_s, {}, {}, {}, true));
        f.group->Add(labelSpec(QStringLiteral("A label whose text is far wider than one column")));
        QVERIFY(f.group->CheckBoxes().front()->Check()->font().bold());
        const QLabel* label = f.group->LabelBoxes().front()->Label();
        // The label follows the bold check box at y 45 and is wider than one column, yet the next
        // slot is 66, two rows down.
        QCOMPARE(label->pos(), QPoint(8, 45));
        QVERIFY(label->font().underline());
        QVERIFY(label->width() > 176);
        QCOMPARE(f.group->NextTop(), 66);
    }

    void markupShowsAsWritten() {
        // What a label or tooltip shows of its text: Qt reads text that looks like markup as
        // rich text unless told otherwise.
        const auto shown = [](const QString& text, Qt::TextFormat format) {
            // Follows Qt's rule: the text is rich text when told so, or in AutoText when
            // Qt::mightBeRichText accepts it; such text is shown as the plain text of a
            // QTextDocument.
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
        // Tags and & in a label's text must appear as written, not as formatting.
        QCOMPARE(shown(label->text(), label->textFormat()), labelText);
        const QString param = QStringLiteral("-q <u>x</u>");
        TRWField* field =
            addField(*f.group, QStringLiteral("edit"), QStringLiteral("Field"), param);
        // A tooltip is read as AutoText, so the tags in the Param must still appear literally,
        // followed by " #".
        QCOMPARE(shown(field->Check()->toolTip(), Qt::AutoText), param + QStringLiteral(" #"));
    }

    // --- Command text -----------------------------------------------------------------------

    void fragments_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fragment");
        // A check box emits its expanded Param and ignores any value.
        QTest::newRow("check") << "check"
                               << "-a"
                               << ""
                               << "-a";
        QTest::newRow("check empty param") << "check"
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("check variable any case") << "check"
                                                 << "-o $FILENAME.x"
                                                 << ""
                                                 << "-o map1.x";
        QTest::newRow("edit no param") << "edit"
                                       << ""
                                       << "-x 5"
                                       << "-x 5";
        // The Param and the text are joined with one blank.
        QTest::newRow("edit") << "edit"
                              << "-size"
                              << "10"
                              << "-size 10";
        QTest::newRow("edit empty text") << "edit"
                                         << "-size"
                                         << ""
                                         << "-size ";
        QTest::newRow("edit text not expanded") << "edit"
                                                << "-o $FileName"
                                                << "$FileName"
                                                << "-o map1 $FileName";
        QTest::newRow("combo") << "combo"
                               << ""
                               << "Low"
                               << "-l";
        QTest::newRow("combo with param") << "combo"
                                          << "-q"
                                          << "Low"
                                          << "-q -l";
        // Option captions match whatever the letter case, so high picks High's -h.
        QTest::newRow("combo case ignored") << "combo"
                                            << ""
                                            << "high"
                                            << "-h";
        QTest::newRow("combo no match") << "combo"
                                        << "-q"
                                        << "Medium"
                                        << "";
        QTest::newRow("combo value expanded") << "combo"
                                              << ""
                                              << "Out"
                                              << "/maps/out";
        QTest::newRow("combo without options") << "plaincombo"
                                               << "$FileName"
                                               << "High"
                                               << "$FileName";
        // A name without blanks is written bare.
        QTest::newRow("browse") << "browse"
                                << "-in"
                                << "C:/work/input.dat"
                                << "-in C:/work/input.dat";
        QTest::newRow("browse blank quoted") << "browse"
                                             << "-in"
                                             << "C:/my work/input.dat"
                                             << "-in \"C:/my work/input.dat\"";
        QTest::newRow("browse empty param") << "browse"
                                            << ""
                                            << "C:/x.dat"
                                            << " C:/x.dat";
        QTest::newRow("browse quotes kept in the name") << "browse"
                                                        << "-in"
                                                        << "\"a b\""
                                                        << "-in \"\\\"a b\\\"\"";
        QTest::newRow("browse only blanks") << "browse"
                                            << "-in"
                                            << "  "
                                            << "-in \"  \"";
        QTest::newRow("browse param expanded") << "browse"
                                               << "-d $FilePath"
                                               << "x"
                                               << "-d /maps x";
        // A colour field writes its three fractions after the Param.
        QTest::newRow("color") << "color"
                               << "-color"
                               << "1 0 0"
                               << "-color 1 0 0";
        // Black renders as "0 0 0", and the empty Param still leaves its blank.
        QTest::newRow("color black, empty param") << "color"
                                                  << ""
                                                  << "0 0 0"
                                                  << " 0 0 0";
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
        f.host.variables.FileName = QStringLiteral("map1");
        f.host.variables.FilePath = QStringLiteral("/maps");
        // With no groups given, the field is part of plain GetParams only.
        TRWField* field = addField(*f.group, kind, QStringLiteral("Field"), param);
        field->Model().LoadPresetValue(value);
        // A fragment carries file names marked; the script writer quotes them where they land.
        QCOMPARE(RenderCommandText(field->Model().GetParam(f.expand())), fragment);
        QCOMPARE(f.model->GetParams(f.expand()), QString()); // unticked
        field->SetChecked(true);
        QCOMPARE(RenderCommandText(f.model->GetParams(f.expand())), fragment);
    }

    void groupParams_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("paramsForX");
        // The check box is in X and the edit box in x; lowering by the group splitter makes both
        // members of X.
        QTest::newRow("kinds in fixed order")
            << list({"color|-c||1 0 0", "browse|-b||f", "combo|-m||High", "edit|-e|x|7",
                     "check|-a|X"})
            << "-a -e 7 -m -h -b f -c 1 0 0"
            << "-a -e 7   ";
        // Line breaks inside the batch Param are kept as they are.
        QTest::newRow("batch command on its own lines")
            << list({"check|-a|x", "batch|echo one\r\necho two|x"}) << "-a\r\necho one\r\necho two"
            << "-a echo one\r\necho two";
        QTest::newRow("batch command first")
            << list({"batch|echo one|", "check|-a|"}) << "echo one -a"
            << "";
        QTest::newRow("empty fragment between")
            << list({"check|-a|", "check||", "check|-c|"}) << "-a  -c"
            << "";
        QTest::newRow("empty fragment first") << list({"check||", "check|-a|"}) << "-a"
                                              << "";
        QTest::newRow("unticked fields skipped")
            << list({"check|-a|x", "!check|-b|x", "check|-c|x"}) << "-a -c"
            << "-a -c";
        // The browse box's empty Param leaves its own blank, so two blanks come before C:/x.dat.
        // No field is in X, so that result is empty.
        QTest::newRow("browse empty param")
            << list({"check|-a|", "browse|||C:/x.dat"}) << "-a  C:/x.dat"
            << "";
        QTest::newRow("other groups cost a blank")
            << list({"check|-a|x", "check|-b|y", "check|-c| y , X "}) << "-a -b -c"
            << "-a  -c";
    }
    void groupParams() {
        QFETCH(QStringList, fields);
        QFETCH(QString, params);
        QFETCH(QString, paramsForX);
        Fixture f;
        // Fields are declared and ticked before any text is read, so each call sees the final
        // ticks.
        declare(*f.group, fields);
        QCOMPARE(RenderCommandText(f.model->GetParams(f.expand())), params);
        QCOMPARE(RenderCommandText(f.model->GetParamsFor(QStringLiteral("X"), f.expand())),
                 paramsForX);
    }

    // --- Presets ----------------------------------------------------------------------------

    void presetText_data() {
        QTest::addColumn<bool>("requireExe");
        QTest::addColumn<bool>("run");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("text");
        QTest::newRow("labels only") << false << false << list({"label"}) << "[Class = g]";
        // With requireExe the text ends with a Run line that is True when Run is set.
        QTest::newRow("labels only, stage")
            << true << true << list({"label"}) << "[Class = g]\r\nRun = True";
        // A stage with no fields still writes its Run line.
        QTest::newRow("stage not run")
            << true << false << QStringList{} << "[Class = g]\r\nRun = False";
        // high and 12,5 are stored unvalidated, and unticked fields still write their Value.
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
        // Run is set directly on the model; GetPresetText reads it back.
        f.model->Run = run;
        declare(*f.group, fields);
        QCOMPARE(f.model->GetPresetText(), text);
    }

    // Entries written by one group, read back into a fresh one, give the same preset text.
    void presetRoundTrip() {
        // Two check boxes with the same Param, one ticked and one not, must come back with their
        // own ticks.
        const QStringList fields = list({"check|-a|", "!check|-a|", "edit|-e||7", "!combo|-m||High",
                                         "browse|-i||/tmp/a b", "color|-c||0.5 0.25 1"});
        Fixture source;
        declare(*source.group, fields);
        const QString text = source.model->GetPresetText();

        Fixture target;
        QStringList unticked = fields;
        for (QString& entry : unticked)
            entry = u'!' + entry.section(u'|', 0, 0).remove(u'!');
        declare(*target.group, unticked);
        target.model->BeginPresetLoad();
        // Splitting on CRLF gives one line per header or key.
        const QStringList lines = text.split(crlf);
        for (int i = 1; i < lines.size(); ++i) {
            if (!lines[i].startsWith(QStringLiteral("[Field = ")))
                continue;
            const bool ticked = lines[i + 1] == QStringLiteral("Checked = True");
            // lines.value returns an empty string past the end, so a last entry without a Value
            // line reads as no value.
            const QString value = lines.value(i + 2).startsWith(QStringLiteral("Value = "))
                                      ? lines[i + 2].mid(8)
                                      : QString();
            target.model->LoadPresetField(lines[i], ticked, value);
        }
        QCOMPARE(target.model->GetPresetText(), text);
        for (const FieldModel* field : target.model->Fields())
            QVERIFY(field->Loaded());
    }

    void loadPresetField_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("entries"); // "caption|ticked|value"
        QTest::addColumn<QString>("presetText");
        QTest::newRow("equal captions in declaration order")
            << list({"check:Same", "check:Same"}) << list({"Same|1|", "Same|0|"})
            << "[Class = g]\r\n[Field = Same]\r\nChecked = True\r\n"
               "[Field = Same]\r\nChecked = False";
        QTest::newRow("equal captions across kinds in kind order")
            << list({"edit:Dup", "check:Dup"}) << list({"Dup|1|x", "Dup|1|9"})
            << "[Class = g]\r\n[Field = Dup]\r\nChecked = True\r\n"
               "[Field = Dup]\r\nChecked = True\r\nValue = 9";
        // The unticked start state is written back as Checked = False with the Default 5.
        QTest::newRow("caption compared with case") << list({"edit:Size"}) << list({"size|1|9"})
                                                    << "[Class = g]\r\n[Field = Size]\r\n"
                                                       "Checked = False\r\nValue = 5";
        QTest::newRow("third entry for two fields ignored")
            << list({"check:A", "check:A"}) << list({"A|1|", "A|1|", "A|0|"})
            << "[Class = g]\r\n[Field = A]\r\nChecked = True\r\n[Field = A]\r\nChecked = True";
        // The colour fractions "0 1 0" become green and are written back as the same text.
        QTest::newRow("unticked colour still restored")
            << list({"color:C"}) << list({"C|0|0 1 0"})
            << "[Class = g]\r\n[Field = C]\r\nChecked = False\r\nValue = 0 1 0";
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
            // "1" alone means ticked; any other text means unticked.
            f.model->LoadPresetField(QStringLiteral("[Field = ") + parts[0] + u']',
                                     parts[1] == u"1", parts[2]);
        }
        QCOMPARE(f.model->GetPresetText(), presetText);
    }

    // checkClickFocus depends on these flags: with EndPresetLoad called first, a click moves focus
    // into the value control.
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
        // Fixture(true) makes the group a stage with a Run flag.
        Fixture f(true);
        declare(*f.group, {"!check|-a|", "!edit|-e|"});
        f.model->Run = true;
        f.host.modifiedCount = 0;
        f.model->Reset();
        QCOMPARE(f.host.modifiedCount, 0);
        // Reset clears Run whether or not any tick changed.
        QVERIFY(!f.model->Run);

        f.group->EditBoxes().front()->SetChecked(true);
        QCOMPARE(f.host.modifiedCount, 1);
        f.model->Reset();
        QCOMPARE(f.host.modifiedCount, 2);
    }

    void resetRestoresStartingState() {
        Fixture f;
        // QColor::rgba gives the #AARRGGBB value that the fake dialog returns as the picked
        // colour.
        f.host.fakeDialogs.colors.push_back(QColor(0, 255, 0).rgba());
        declare(*f.group, {"edit|-e||7", "combo|-m||High", "browse|-i||/tmp/x", "color|-c|"});
        TRWColorBox& color = *f.group->ColorBoxes().front();
        color.Button()->click();
        f.model->Reset();
        for (const FieldModel* field : f.model->Fields())
            QVERIFY(!field->Checked());
        QCOMPARE(f.group->EditBoxes().front()->Edit()->text(), QStringLiteral("5"));
        QVERIFY(!f.group->EditBoxes().front()->Edit()->isEnabled());
        QCOMPARE(f.group->ComboBoxes().front()->Combo()->currentText(), QStringLiteral("Low"));
        QVERIFY(!f.group->ComboBoxes().front()->Combo()->isEnabled());
        // The browse box comes back empty and its button disabled.
        QCOMPARE(f.group->BrowseBoxes().front()->Edit()->text(), QString());
        QVERIFY(!f.group->BrowseBoxes().front()->Button()->isEnabled());
        QVERIFY(!color.Button()->isEnabled());
        // The colour stays what was picked.
        color.SetChecked(true);
        QCOMPARE(color.Model().GetParam(f.expand()), QStringLiteral("-c 0 1 0"));
    }

    void clearEmptyFields() {
        Fixture f;
        // The check box F1 has no value that could be empty, and the colour box F2 always holds
        // one.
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
        // EditBoxes() lists fields of one kind in the order they were added: [0] is the text box
        // F3 and [1] the number box F4.
        QCOMPARE(f.group->EditBoxes()[0]->Edit()->text(), QStringLiteral("5"));
        QCOMPARE(f.group->EditBoxes()[1]->Edit()->text(), QStringLiteral("5"));
        QCOMPARE(f.group->ComboBoxes()[0]->Combo()->currentText(), QStringLiteral("Low"));
        // BrowseBoxes()[1] is the path box F7, whose blanks are kept.
        QCOMPARE(f.group->BrowseBoxes()[1]->Edit()->text(), QStringLiteral("   "));
        QVERIFY(f.host.modifiedCount >= 4);

        f.host.modifiedCount = 0;
        f.model->ClearEmptyFields();
        QCOMPARE(f.host.modifiedCount, 0);
    }

    // --- Field handlers ---------------------------------------------------------------------

    void checkClickFocus_data() {
        // loaded says whether EndPresetLoad ran before the click; focusMoves says whether the
        // click sends focus into the value control.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("focusMoves");
        QTest::newRow("edit after a preset") << "edit" << true << true;
        QTest::newRow("edit before any preset") << "edit" << false << false;
        QTest::newRow("number after a preset") << "number" << true << true;
        QTest::newRow("combo after a preset") << "combo" << true << true;
        QTest::newRow("combo before any preset") << "combo" << false << false;
        QTest::newRow("browse after a preset") << "browse" << true << true;
        // Colour and check boxes never take focus from their check box.
        QTest::newRow("color never") << "color" << true << false;
        QTest::newRow("check never") << "check" << true << false;
    }
    void checkClickFocus() {
        QFETCH(QString, kind);
        QFETCH(bool, loaded);
        QFETCH(bool, focusMoves);
        Fixture f;
        TRWField* field = addField(*f.group, kind, QStringLiteral("Field"), QStringLiteral("-p"));
        QWidget* target = nullptr;
        if (auto* edit = qobject_cast<TRWEditBox*>(field))
            target = edit->Edit();
        if (auto* combo = qobject_cast<TRWComboBox*>(field))
            target = combo->Combo();
        if (auto* browse = qobject_cast<TRWBrowseBox*>(field))
            target = browse->Edit();
        // Focus only moves in an active window, so the page control is shown and activated first.
        f.tabs.show();
        f.tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.tabs));
        field->Check()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field->Check());
        // EndPresetLoad marks the fields Loaded, which is what lets a click move focus.
        if (loaded)
            f.model->EndPresetLoad();

        int before = f.host.modifiedCount;
        field->Check()->click();
        // Each click reports exactly one modification.
        QCOMPARE(f.host.modifiedCount, before + 1);
        // Ticking enables the value control.
        if (target)
            QVERIFY(target->isEnabled());
        QCOMPARE(QApplication::focusWidget() != field->Check(), focusMoves);
        if (focusMoves)
            QVERIFY(target->hasFocus());

        // Focus goes back to the check box so the second click starts from the same place. That
        // click unticks the field and disables the value control again.
        field->Check()->setFocus();
        before = f.host.modifiedCount;
        field->Check()->click();
        QCOMPARE(f.host.modifiedCount, before + 1);
        if (target)
            QVERIFY(!target->isEnabled());
    }

    void exitHandlersOnRealFocusChange() {
        Fixture f;
        addField(*f.group, QStringLiteral("number"), QStringLiteral("N"));
        addField(*f.group, QStringLiteral("combo"), QStringLiteral("M"));
        TRWEditBox& number = *f.group->EditBoxes().front();
        TRWComboBox& combo = *f.group->ComboBoxes().front();
        f.tabs.show();
        f.tabs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.tabs));
        // Without this, ticking would keep focus on the check boxes and no exit would take place.
        f.model->EndPresetLoad();

        number.Check()->click();
        QTRY_VERIFY(number.Edit()->hasFocus());
        // abc is no number. When focus moves on into the combo, the number box's exit shows its
        // Default 5.
        number.Edit()->setText(QStringLiteral("abc"));
        combo.Check()->click(); // the focus moves on into the combo box
        QTRY_VERIFY(combo.Combo()->hasFocus());
        QCOMPARE(number.Edit()->text(), QStringLiteral("5"));

        // Medium is no option. Moving focus back to the number's check box sets the combo back to
        // its Default Low.
        combo.Combo()->setEditText(QStringLiteral("Medium"));
        number.Check()->setFocus();
        QTRY_VERIFY(number.Check()->hasFocus());
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Low"));
    }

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

        // Hovering a field's control passes that field's hint to the host.
        moveMouse(edit.Check(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("E details"));
        // The frame away from any field clears the details with an empty string.
        moveMouse(f.group->Frame(), QPoint(400, 200));
        QCOMPARE(f.host.details, QString());
        moveMouse(edit.Edit(), QPoint(5, 5)); // disabled, still shows
        QCOMPARE(f.host.details, QStringLiteral("E details"));
        // Hovering the combo's own box leaves the details unchanged; only its check box changes
        // them.
        moveMouse(combo.Combo(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("E details"));
        moveMouse(combo.Check(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("C details"));
        moveMouse(browse.Edit(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("B details"));
        // Neither the browse button nor the colour button changes the details.
        moveMouse(browse.Button(), QPoint(5, 5));
        moveMouse(color.Button(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("B details"));
        moveMouse(color.Check(), QPoint(5, 5));
        QCOMPARE(f.host.details, QStringLiteral("K details"));
    }

    void editExitOnFocusLoss() {
        Fixture f;
        // 12,5 is loaded unvalidated into both a number box and a text box.
        declare(*f.group, {"number|-n||12,5", "edit|-e||12,5"});
        const TRWEditBox& number = *f.group->EditBoxes()[0];
        const TRWEditBox& text = *f.group->EditBoxes()[1];
        QCOMPARE(number.Model().GetParam(f.expand()),
                 QStringLiteral("-n 12,5")); // shown unchecked until left
        f.host.modifiedCount = 0;

        // Switching windows or opening a menu does not leave the box.
        loseFocus(number.Edit(), Qt::ActiveWindowFocusReason);
        loseFocus(number.Edit(), Qt::PopupFocusReason);
        QCOMPARE(number.Edit()->text(), QStringLiteral("12,5"));
        QCOMPARE(f.host.modifiedCount, 0);

        // A tab exit validates: 12,5 is no number, so the box shows its Default 5 and reports
        // Modified.
        loseFocus(number.Edit(), Qt::TabFocusReason);
        QCOMPARE(number.Edit()->text(), QStringLiteral("5"));
        QCOMPARE(f.host.modifiedCount, 1);
        number.Edit()->setText(QStringLiteral("2.123456789"));
        loseFocus(number.Edit(), Qt::MouseFocusReason);
        // RoundTo keeps eight decimals here, so 2.123456789 becomes 2.12345679.
        QCOMPARE(number.Edit()->text(), QStringLiteral("2.12345679"));
        loseFocus(number.Edit(), Qt::MouseFocusReason); // unchanged, still Modified
        // The three modifications come from 12,5, from 2.123456789 and from the exit that changed
        // nothing.
        QCOMPARE(f.host.modifiedCount, 3);

        loseFocus(text.Edit(), Qt::TabFocusReason); // a text box is never validated
        QCOMPARE(text.Edit()->text(), QStringLiteral("12,5"));
        QCOMPARE(f.host.modifiedCount, 3);
    }

    void comboOptions() {
        Fixture f;
        FieldSpec spec = fieldSpec(FieldKind::ComboBox, u"M"_s);
        spec.Default = QStringLiteral("Neither");
        // "a" repeats "A" in another case, so B becomes index 1.
        spec.Options = {{u"A"_s, u"-a"_s}, {u"a"_s, u"-second"_s}, {u"B"_s, u"-b"_s}};
        f.group->Add(spec);
        const TRWComboBox& combo = *f.group->ComboBoxes().front();
        // A caption equal to an earlier one, letter case ignored, adds no option.
        QCOMPARE(combo.Model().Options(),
                 (QList<ComboOption>{{u"A"_s, u"-a"_s}, {u"B"_s, u"-b"_s}}));
        QCOMPARE(combo.Combo()->count(), 2);
        // The combo is editable, so any text can be typed and is judged on exit.
        QVERIFY(combo.Combo()->isEditable());
        // Adding options leaves the Default shown; a Default that is no caption gives nothing.
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Neither"));
        QCOMPARE(combo.Model().GetParam(f.expand()), QString());
        // Index 1 is B once the repeated caption is dropped.
        combo.Combo()->setCurrentIndex(1);
        QCOMPARE(combo.Model().GetParam(f.expand()), QStringLiteral("-b"));

        combo.Combo()->setEditText(QStringLiteral("Medium"));
        loseFocus(combo.Combo(), Qt::PopupFocusReason); // opening the list is no exit
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Medium"));
        // A tab exit puts back the Default, here a text that is no caption.
        loseFocus(combo.Combo(), Qt::TabFocusReason);
        QCOMPARE(combo.Combo()->currentText(), QStringLiteral("Neither"));
    }

    void comboExit_data() {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Exit corrects the case of a matching caption.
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
        f.host.modifiedCount = 0;
        loseFocus(combo->Combo(), Qt::TabFocusReason);
        QCOMPARE(combo->Combo()->currentText(), shown);
        // Exit corrections do not report Modified.
        QCOMPARE(f.host.modifiedCount, 0);
    }

    void browseFile() {
        Fixture f;
        TRWBrowseBox& box = *qobject_cast<TRWBrowseBox*>(addField(
            *f.group, QStringLiteral("browse"), QStringLiteral("In"), QStringLiteral("-in")));
        platform::FakeDialogs& dialogs = f.host.fakeDialogs;
        box.SetChecked(true);
        f.host.modifiedCount = 0;

        // Queued before the click, this is what the fake dialog returns as the chosen file.
        dialogs.files.push_back(QStringLiteral("/nowhere/my maps/a.dat"));
        box.Button()->click();
        QCOMPARE(box.Edit()->text(), QStringLiteral("/nowhere/my maps/a.dat"));
        QCOMPARE(RenderCommandText(box.Model().GetParam(f.expand())),
                 QStringLiteral("-in \"/nowhere/my maps/a.dat\""));
        // An open dialog, not a save dialog, gets the field's Filter and no start folder the first
        // time.
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(!dialogs.fileRequests[0].save);
        QCOMPARE(dialogs.fileRequests[0].options.filter, QStringLiteral("Data (*.dat)|*.dat"));
        QCOMPARE(dialogs.fileRequests[0].options.initialFolder, QString());

        // The box holds no existing file: the dialog opens where it was left. Cancel keeps text.
        box.Button()->click();
        // "/nowhere/my maps" is the folder of the name picked last, although it does not exist.
        QCOMPARE(dialogs.fileRequests[1].options.initialFolder, QStringLiteral("/nowhere/my maps"));
        QCOMPARE(box.Edit()->text(), QStringLiteral("/nowhere/my maps/a.dat"));

        // An existing file in the box: the dialog starts in its folder.
        QTemporaryDir dir;
        // Creates an empty real file so the box holds an existing name.
        const QString existing = dir.filePath(QStringLiteral("in.dat"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        box.Edit()->setText(existing);
        box.Button()->click();
        // The folder is expected in absolute form, as QDir gives it.
        QCOMPARE(dialogs.fileRequests[2].options.initialFolder, QDir(dir.path()).absolutePath());
        QCOMPARE(box.Edit()->text(), existing);
        // Choosing and cancelling through the button reported no Modified.
        QCOMPARE(f.host.modifiedCount, 0);
    }

    void browseName() {
        Fixture f;
        TRWBrowseBox& box = *qobject_cast<TRWBrowseBox*>(
            addField(*f.group, QStringLiteral("name"), QStringLiteral("N"), QStringLiteral("-n")));
        box.SetChecked(true);
        f.host.fakeDialogs.files.push_back(QStringLiteral("/nowhere/b/notes.txt"));
        box.Button()->click();
        // A name box keeps only the file name from the dialog's answer.
        QCOMPARE(box.Edit()->text(), QStringLiteral("notes.txt"));
        box.Button()->click();
        // The next dialog still starts in the folder the name came from.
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
        // A path box asks for a folder, not a file.
        box.Button()->click();
        QCOMPARE(box.Edit()->text(), QStringLiteral("/chosen/folder"));
        box.Button()->click(); // cancelled
        QCOMPARE(box.Edit()->text(), QStringLiteral("/chosen/folder"));
        // Both clicks asked the folder dialog; the empty queue made the second a cancel.
        QCOMPARE(f.host.fakeDialogs.folderRequests, 2);
        QVERIFY(f.host.fakeDialogs.fileRequests.isEmpty());
    }

    void colorButton() {
        Fixture f;
        FieldSpec spec = fieldSpec(FieldKind::ColorBox, u"C"_s, u"-color"_s);
        spec.Color = 255; // pure red, as "0 0 255" reads
        f.group->Add(spec);
        TRWColorBox& box = *f.group->ColorBoxes().front();
        // The chosen colour is shown as the button's caption colour.
        const auto captionColor = [&box] {
            return box.Button()->palette().color(QPalette::Active, QPalette::ButtonText);
        };
        QCOMPARE(captionColor(), QColor(255, 0, 0));
        box.SetChecked(true);
        QCOMPARE(box.Model().GetParam(f.expand()), QStringLiteral("-color 1 0 0"));
        f.host.modifiedCount = 0;

        f.host.fakeDialogs.colors.push_back(QColor(128, 64, 0).rgba());
        box.Button()->click();
        // The picked QColor(128, 64, 0) is stored with red in the low byte: 128 | 64<<8.
        QCOMPARE(box.Model().ColorValue(), 128 | 64 << 8);
        QCOMPARE(captionColor(), QColor(128, 64, 0));
        QCOMPARE(box.Model().GetParam(f.expand()),
                 QStringLiteral("-color 0.501960784313725 0.250980392156863 0"));
        box.Button()->click(); // cancelled
        QCOMPARE(box.Model().ColorValue(), 128 | 64 << 8);
        // Neither the pick nor the cancel reported Modified.
        QCOMPARE(f.host.modifiedCount, 0);

        // A preset value also recolours the button: "0 0 1" is pure blue.
        box.Model().LoadPresetValue(QStringLiteral("0 0 1"));
        QCOMPARE(captionColor(), QColor(0, 0, 255));
    }

    void colorOutside24BitsMasked() {
        Fixture f;
        // 300*65536 + 255 has a blue part above 255, and -1 has every bit set.
        for (const int color : {300 * 65536 + 255, -1}) {
            FieldSpec spec = fieldSpec(FieldKind::ColorBox, u"C"_s);
            spec.Color = color;
            f.group->Add(spec);
        }
        // Masked to 24 bits, blue 300 becomes 44 and red 255 stays.
        QCOMPARE(f.model->Fields()[0]->ColorValue(), (300 - 256) * 65536 + 255);
        // -1 keeps its low 24 bits, giving white.
        QCOMPARE(f.model->Fields()[1]->ColorValue(), 0xFFFFFF);
    }
};

// Expands to main(), which creates the application object and runs each slot as a test.
QTEST_MAIN(TestFields)
#include "tst_fields.moc"

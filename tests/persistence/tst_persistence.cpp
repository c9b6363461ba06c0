/*
 * Tests how preset files (.rwp) and the settings file are read and written, the preset commands of
 * the main window, how recent and favourite lists merge between windows, start-up from the command
 * line, and the bundled C example. Most tests build a Harness, whose program folder in a temporary
 * directory holds two fixture specifications, and then make a main window on fake dialogs, shell
 * and system through create() or restart(). File names and answers queued in the fake dialogs play
 * the user's part, and the messages they record are checked afterwards. Pure functions such as
 * ApplySettingsLines, SettingsFileText, MergeSharedLists and NormalizePath are tested without a
 * window. Order matters: the settings file and presets are written before the window is made, and
 * answers are queued before the command that asks.
 */
#include "common/Paths.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/core/MainRules.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/core/presets/PresetRules.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/gui/fields/ColorBox.h"
#include "runwright/gui/fields/Field.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/persistence/RecentLists.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <unistd.h>

using namespace rw;
using namespace rw::test;
using platform::Answer;
using platform::FakeDialogs;
using Kind = platform::FakeDialogs::Kind;

// Registers Answer with Qt's meta-type system so that it can be a QTest data column and be read
// back with QFETCH in saveChangesQuestion.
Q_DECLARE_METATYPE(rw::platform::Answer)

namespace {

// The title expected whenever no preset file is named: the untitled preset's name, then the
// program name.
const QString Untitled = QStringLiteral("untitled.rwp - Runwright");

// Joins a name to the test data folder compiled in as RW_TESTDATA; fixture("every.rws") gives that
// folder plus "/every.rws".
QString fixture(const QString& name) {
    return QStringLiteral(RW_TESTDATA "/") + name;
}

// A main window on fakes whose program folder, with the fixture specifications in SpecFiles,
// lies in a temporary folder. The window is made by create(), so that a test can lay out the
// settings file and the presets it starts with first.
struct Harness : test::MainHarness {
    // Copies both fixture specifications into SpecFiles before any window exists, so the
    // specifications menu that create() builds offers "every" and "other".
    Harness() {
        for (const char* spec : {"every.rws", "other.rws"}) {
            const QString name = QString::fromLatin1(spec);
            writeAll(prog() + QStringLiteral("/SpecFiles/") + name, readAll(fixture(name)));
        }
    }

    // Tests write this file before create() to set the start-up state, and read it after close()
    // to see what the window wrote.
    QString configFile() const { return prog() + QStringLiteral("/Config/config.ini"); }

    // {dir} and {in} stand for the temporary folder and the folder of the input files.
    QString fill(QString text) const {
        // Replaces the placeholders in fixture texts and expected strings with the real temporary
        // paths; "{in}/hello.c" becomes the "in/hello.c" below the temporary folder.
        text.replace(QStringLiteral("{dir}"), dir.path());
        text.replace(QStringLiteral("{in}"), path(QStringLiteral("in")));
        return text;
    }

    // Writes a small C source below in/ and returns its full path; hello.c is the default because
    // the start-up tests list it in their recent files.
    QString inputFile(const QString& name = QStringLiteral("hello.c")) {
        const QString file = path(QStringLiteral("in/") + name);
        writeAll(file, "int main(void) { return 0; }\n");
        return file;
    }

    // The menu items' data hold the base name without ".rws", so choose("every") finds the item of
    // every.rws; the result is null when no item matches.
    QAction* specificationItem(const QString& baseName) {
        for (QAction* item : actionGroup("grpSpecifications")->actions()) {
            if (item->data().toString() == baseName)
                return item;
        }
        return nullptr;
    }

    // An empty string means no item is checked, as happens after a preset names a specification
    // the catalogue cannot give.
    QString checkedSpecification() {
        QAction* item = actionGroup("grpSpecifications")->checkedAction();
        return item ? item->data().toString() : QString();
    }

    // Chooses a specification from the menu, as the user does.
    void choose(const QString& baseName) {
        // A failed QVERIFY returns only from this helper; the calling test is marked failed and
        // stops at its next check.
        QAction* item = specificationItem(baseName);
        QVERIFY(item);
        item->trigger();
    }

    // A preset for every.rws that ticks Verbose, with an input file when one is given.
    QString writePreset(const QString& name, const QString& file = {}) {
        // An empty file argument becomes std::nullopt, so the header carries no input file at all
        // rather than an empty one.
        const QString presetPath = path(name);
        const PresetHeader header{QStringLiteral("every.rws"),
                                  file.isEmpty() ? std::nullopt : std::optional<QString>(file)};
        // The single entry text, with CRLF line ends like the files the program writes, ticks the
        // Build stage and its Verbose field.
        writeAll(presetPath,
                 PresetFileText(header, {QStringLiteral("[Class = Build]\r\nRun = True\r\n"
                                                        "[Field = Verbose]\r\nChecked = True")}));
        return presetPath;
    }

    // Every tick, value, colour, stage and the input file, one line each.
    QStringList snapshot() {
        // Gives one line per group ("group build run=1"), one per field ("  Verbose 1 [text]"),
        // one per stage row and a last "file ..." line, so two snapshots compare whole workspaces.
        QStringList lines;
        for (const auto& g : main->workspace().Groups) {
            lines.append(QStringLiteral("group %1 run=%2").arg(g->Name).arg(g->Run));
            for (const FieldModel* f : g->Fields()) {
                const QString value =
                    f->Kind() == FieldKind::ColorBox ? QString::number(f->ColorValue()) : f->Text();
                lines.append(
                    QStringLiteral("  %1 %2 [%3]").arg(f->Caption()).arg(f->Checked()).arg(value));
            }
        }
        // Stage rows are read from the list widget rather than from the groups, so the widget's
        // tick state is checked as well as the model's Run flag.
        for (int i = 0; i < control<QListWidget>("lstStages")->count(); ++i) {
            const QListWidgetItem* row = control<QListWidget>("lstStages")->item(i);
            lines.append(
                QStringLiteral("row %1 %2").arg(row->text()).arg(row->checkState() == Qt::Checked));
        }
        // Kept as the last line on purpose: roundTripRestoresEverything replaces it when the input
        // file is not remembered.
        lines.append(QStringLiteral("file ") + control<QLineEdit>("txtFile")->text());
        return lines;
    }
};

// Sets a field's tick and value the way the user does through its controls.
void setField(TRWField* field, bool checked, const QString& value = {}) {
    // Fails the calling test when h.field found no field with that caption.
    QVERIFY(field);
    field->SetChecked(checked);
    // A colour box takes the value as an integer colour; any other field loads it through
    // LoadPresetValue, the path a preset read takes, and a null value leaves its text as it was.
    if (auto* color = dynamic_cast<TRWColorBox*>(field))
        color->Model().SetColorValue(value.toInt());
    else if (!value.isNull())
        field->Model().LoadPresetValue(value);
}

// The workspace of the layout fixture: every kind ticked or not, a colour, a stage, an input file.
void fillEvery(Harness& h) {
    // Covers each kind of field in the layout fixture, including the second of two fields that
    // share the caption "Twice" (index 1).
    setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), true);
    setField(h.field(QStringLiteral("build"), QStringLiteral("Twice"), 1), true);
    setField(h.field(QStringLiteral("build"), QStringLiteral("Define")), true,
             QStringLiteral("NAME=1"));
    setField(h.field(QStringLiteral("build"), QStringLiteral("Mode")), true,
             QStringLiteral("Small"));
    // 255 + 128 * 256 = 33023, which the colour box stores as one integer and a preset later
    // writes as that number.
    setField(h.field(QStringLiteral("build"), QStringLiteral("Background")), true,
             QString::number(255 + 128 * 256));
    setField(h.field(QStringLiteral("pack"), QStringLiteral("Best")), true);
    setField(h.field(QStringLiteral("notes"), QStringLiteral("Title")), true,
             QStringLiteral("hello world"));
    // Ticks the build stage's row, so the written preset has a stage with Run set.
    QVERIFY(h.tickStage(QStringLiteral("build")));
    // The input file is set before "remember file" is ticked, because that box is enabled only
    // while an input file is shown.
    h.main->SetInputFile(h.inputFile());
    h.control<QCheckBox>("chkRememberFile")->setChecked(true);
}

} // namespace

// QtTest runs each private slot as one test; a slot whose name ends in "_data" supplies the rows
// for the slot of the same name, which then runs once per row.
class TestPersistence : public QObject {
    Q_OBJECT

private slots:
    // ---- The preset file ---------------------------------------------------------------------

    void writtenPresetHasTheExactLayout() {
        // Compares the saved file byte for byte with expected-every.rwp after its placeholders are
        // filled, so any change of order, spacing or line ends fails; a successful save also
        // clears Modified.
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        fillEvery(h);
        const QString preset = h.path(QStringLiteral("every.rwp"));
        QVERIFY(h.saveAs(preset));
        QCOMPARE(
            QString::fromLocal8Bit(readAll(preset)),
            h.fill(QString::fromLocal8Bit(readAll(fixture(QStringLiteral("expected-every.rwp"))))));
        QVERIFY(!h.ws().Modified);
    }

    // One row keeps the input file in the preset and one leaves it out, so both header forms are
    // read back.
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
        h.control<QCheckBox>("chkRememberFile")->setChecked(rememberFile);
        // The snapshot is taken before saving, from the window that made the preset, so the
        // read-back window has to rebuild it without help.
        const QStringList written = h.snapshot();
        const QString preset = h.path(QStringLiteral("round.rwp"));
        // The fake Save As dialog hands back this queued name when the command asks for a file.
        h.dialogs.files = {preset};
        h.action("cmdSavePresetAs")->trigger();
        QVERIFY(QFileInfo(preset).isFile());

        // A new window on another specification reads it back.
        h.create();
        // Choosing "other" first means that opening the preset has to switch back to every.rws
        // before its entries can land.
        h.choose(QStringLiteral("other"));
        QVERIFY(h.main->OpenPreset(preset, false));
        QStringList expected = written;
        // Without a remembered file the new window's input box stays empty, so only the last
        // snapshot line changes.
        if (!rememberFile)
            expected.last() = QStringLiteral("file ");
        QCOMPARE(h.snapshot(), expected);
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("every"));
        QCOMPARE(h.main->windowTitle(), QStringLiteral("round.rwp - Runwright"));
        QCOMPARE(h.ws().PresetFile, preset);
        // Opening puts the preset at the head of the recent presets.
        QCOMPARE(h.ws().RecentPresets.value(0), preset);
        QVERIFY(!h.ws().Modified);
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->isChecked(), rememberFile);
        // The remember box and the compile button are enabled only while an input file is shown,
        // so both follow whether the preset brought one back.
        QCOMPARE(h.control<QCheckBox>("chkRememberFile")->isEnabled(), rememberFile);
        QCOMPARE(h.control<QPushButton>("cmdCompile")->isEnabled(), rememberFile);
        QVERIFY(h.action("cmdSavePreset")->isEnabled());
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // Reads the hand-written edge-case fixture over a workspace with Verbose and Output already
    // set, so each check tells a reset field from an untouched one.
    void handWrittenPresetReadsAsLaidDown() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), true);
        setField(h.field(QStringLiteral("build"), QStringLiteral("Output")), true,
                 QStringLiteral("/before"));
        // Unchecks the menu item by hand so that the test sees the load mark it again.
        h.actionGroup("grpSpecifications")->checkedAction()->setChecked(false);
        QVERIFY(h.main->OpenPreset(fixture(QStringLiteral("edge-cases.rwp")), false));

        // "EVERY.RWS" is the loaded specification: its groups are reset, not loaded again, and
        // its menu item is marked. Group headers match without letter case too.
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("every"));
        // Fields with one caption take the entries in file order.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Twice"), 0)->Checked());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"), 1)->Checked());
        // A value keeps every "=" after the first and loses the blanks around it.
        TRWField* define = h.field(QStringLiteral("build"), QStringLiteral("Define"));
        QVERIFY(define->Checked());
        QCOMPARE(define->Model().Text(), QStringLiteral("A=B = C"));
        const auto* background = dynamic_cast<TRWColorBox*>(
            h.field(QStringLiteral("build"), QStringLiteral("Background")));
        QVERIFY(background->Checked());
        QCOMPARE(background->Model().ColorValue(), 255 + 128 * 256);
        // The renamed field's entry is dropped; untouched fields keep their reset state.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QCOMPARE(h.field(QStringLiteral("build"), QStringLiteral("Mode"))->Model().Text(),
                 QStringLiteral("Fast"));
        // Nothing of the unknown group reaches the group before it.
        TRWField* output = h.field(QStringLiteral("build"), QStringLiteral("Output"));
        QVERIFY(!output->Checked());
        QCOMPARE(output->Model().Text(), QString());
        // "Run = False" after "Run = True" leaves the stage ticked; "yes" is no Boolean.
        QVERIFY(h.group(QStringLiteral("pack"))->Model().Run);
        QCOMPARE(h.stageRow(QStringLiteral("pack"))->checkState(), Qt::Checked);
        QCOMPARE(h.stageRow(QStringLiteral("build"))->checkState(), Qt::Checked);
        QVERIFY(!h.field(QStringLiteral("pack"), QStringLiteral("Best"))->Checked());
        // The last entry of the file, without a line end, is restored too.
        TRWField* title = h.field(QStringLiteral("notes"), QStringLiteral("Title"));
        QVERIFY(title->Checked());
        QCOMPARE(title->Model().Text(), QStringLiteral("last entry"));

        // The one line without "=" gets the reader's box with its line number.
        QCOMPARE(h.dialogs.messages.size(), 1);
        QCOMPARE(h.dialogs.messages[0].kind, Kind::ProgramError);
        QCOMPARE(h.dialogs.messages[0].text,
                 QStringLiteral("Expected: \"=\", got: no equals sign here\r\nLine: 19"));
        // After the read the workspace's line count stands at 39 for this fixture, the value the
        // reader kept after its last line.
        QCOMPARE(h.ws().LineNumber, 39);
        QVERIFY(!h.ws().Modified);
    }

    // first.rwp ticks Verbose; Twice is then ticked by hand, so the second read has something it
    // could wrongly clear.
    void headerWithoutSpecificationChangesNothing() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("first.rwp")), false));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);

        // No reset, and every field still counts as loaded by the read before: nothing is taken.
        QVERIFY(h.main->OpenPreset(fixture(QStringLiteral("no-specfile.rwp")), false));
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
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
        // The magic line comes first, then the broken lines, and only then the header, so the
        // broken lines are read before any specification is named by the file.
        QByteArray bytes = "RWP200\r\n";
        for (int i = 0; i < badLines; ++i)
            bytes += "broken line\r\n";
        bytes += "[Header]\r\nSpecFile = every.rws\r\n[Class = Pack]\r\n[Field = Best]\r\n"
                 "no equals\r\nChecked = True\r\n";
        const QString preset = h.path(QStringLiteral("broken.rwp"));
        QVERIFY(writeAll(preset, bytes));
        QVERIFY(h.main->OpenPreset(preset, false));
        // The exact texts are compared, so the count, the wording and the listed line numbers all
        // have to match.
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
        const QString value = QString(100000, u'v') + u'!';
        QByteArray bytes = "RWP200\r\n[Header]\r\nSpecFile = every.rws\r\n[Class = Build]\r\n";
        // The same long value goes to three different fields of the Build group, so each field
        // kind that holds text is exercised.
        for (const char* caption : {"Define", "Mode", "Output"})
            bytes += "[Field = " + QByteArray(caption) +
                     "]\r\nChecked = True\r\nValue = " + value.toLatin1() + "\r\n";
        const QString preset = h.path(QStringLiteral("long.rwp"));
        QVERIFY(writeAll(preset, bytes));
        QVERIFY(h.main->OpenPreset(preset, false));
        for (const char* caption : {"Define", "Mode", "Output"}) {
            TRWField* field = h.field(QStringLiteral("build"), QLatin1String(caption));
            QVERIFY(field);
            QCOMPARE(field->Model().Text().size(), value.size());
            QCOMPARE(field->Model().Text(), value);
        }
        QVERIFY(h.saveAs(preset));
        // Each of the three fields writes its value once, whole and on one line.
        QCOMPARE(readAll(preset).count("Value = " + value.toLatin1() + "\r\n"), 3);
    }

    // The Build entry comes before the header, so the reader takes it while every.rws is still
    // loaded; the header then switches to other.rws.
    void entryReadBeforeASwitchGoesNowhere() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        // The entry belongs to a group of the specification that the header then replaces.
        const QString preset = h.path(QStringLiteral("late-header.rwp"));
        QVERIFY(writeAll(preset, "RWP200\r\n[Class = build]\r\n[Field = Verbose]\r\n"
                                 "Checked = True\r\n[Header]\r\nSpecFile = other.rws\r\n"));
        QVERIFY(h.main->OpenPreset(preset, false));
        QCOMPARE(h.ws().SpecFile, QStringLiteral("other.rws"));
        // The build group's Verbose in the switched-to specification stays unticked, and no
        // message is shown.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // Letter case is ignored and CRLF, LF or a lone CR may end the magic line, but a blank on
    // either side or another version number rejects the file, and so does an empty file.
    void firstLineMustBeTheMagic_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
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
        // Verbose is ticked first, so a rejected file can be seen to leave the workspace untouched
        // and still modified.
        setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), true);
        const QString preset = h.path(QStringLiteral("magic.rwp"));
        // Every row puts a header naming other.rws after the magic line, so an accepted file
        // switches the specification.
        QVERIFY(writeAll(preset, bytes + "[Header]\r\nSpecFile = other.rws\r\n"));
        // The empty case is rewritten to hold nothing at all, since otherwise the header line
        // would become its first line.
        if (bytes.isEmpty())
            QVERIFY(writeAll(preset, bytes));

        QCOMPARE(h.main->OpenPreset(preset, false), accepted);
        if (accepted) {
            QCOMPARE(h.ws().SpecFile, QStringLiteral("other.rws"));
            QVERIFY(h.dialogs.messages.isEmpty());
            return;
        }
        // A rejected file changes nothing: the specification, the ticked field, the Modified flag
        // and the untitled title all stay.
        QCOMPARE(h.dialogs.texts(Kind::Error),
                 QStringList{preset + QStringLiteral(" is not a valid .rwp v200 file.")});
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(h.ws().Modified);
        QCOMPARE(h.main->windowTitle(), Untitled);
    }

    // other.rwp names other.rws, so opening it switches the specification first and only then
    // loads its extra group.
    void presetOfAnotherSpecificationSwitchesFirst() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        QVERIFY(h.main->OpenPreset(fixture(QStringLiteral("other.rwp")), false));
        QCOMPARE(h.ws().SpecFile, QStringLiteral("other.rws"));
        QCOMPARE(h.checkedSpecification(), QStringLiteral("other"));
        QVERIFY(h.field(QStringLiteral("extra"), QStringLiteral("Fast"))->Checked());
        QCOMPARE(h.stageRow(QStringLiteral("extra"))->checkState(), Qt::Checked);
        QCOMPARE(h.main->windowTitle(), QStringLiteral("other.rwp - Runwright"));
        // The page tabs become visible once the switched-to specification's pages are loaded.
        QVERIFY(h.control<PageTabs>("tabMain")->isVisibleTo(h.main.get()));
    }

    void importTakesWhatFitsIntoTheLoadedSpecification() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("mine.rwp")), false));
        setField(h.field(QStringLiteral("pack"), QStringLiteral("Best")), true);
        QVERIFY(h.tickStage(QStringLiteral("pack")));
        // Saving under mine.rwp clears Modified, so the Modified flag seen after the import can
        // come only from the import.
        h.action("cmdSavePreset")->trigger();
        QVERIFY(!h.ws().Modified);

        // The import takes its file from the queued dialog answer, just as Open does.
        h.dialogs.files = {fixture(QStringLiteral("other.rwp"))};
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
        // The imported file does not join the recent presets, which still hold only mine.rwp.
        QCOMPARE(h.ws().RecentPresets, QStringList{h.path(QStringLiteral("mine.rwp"))});

        // The next command asks about the untitled preset.
        h.action("cmdNewPreset")->trigger();
        QCOMPARE(h.dialogs.texts(Kind::Confirm),
                 QStringList{QStringLiteral("Save changes to untitled preset file?")});
    }

    // Each row names a specification in the header that the catalogue cannot give.
    void specificationTheCatalogueCannotGiveKeepsTheLoadedOne_data() {
        QTest::addColumn<QString>("specFile");
        QTest::newRow("missing file") << QStringLiteral("gone.rws");
        // A preset names its specification by file name: a folder part must not reach beyond
        // SpecFiles, even to a specification that exists there.
        QTest::newRow("folder part") << QStringLiteral("../outside.rws");
        // The filled path points at a real specification inside SpecFiles, and it is still refused
        // because it is a path rather than a bare file name.
        QTest::newRow("absolute path") << QStringLiteral("{dir}/prog/SpecFiles/other.rws");
    }

    void specificationTheCatalogueCannotGiveKeepsTheLoadedOne() {
        QFETCH(QString, specFile);
        Harness h;
        // A real specification is placed in the program folder, one level above SpecFiles, so
        // "../outside.rws" would reach an existing file if folder parts were followed.
        writeAll(h.prog() + QStringLiteral("/outside.rws"),
                 readAll(fixture(QStringLiteral("other.rws"))));
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        const QString preset = h.path(QStringLiteral("elsewhere.rwp"));
        // h.fill turns "{dir}" in the absolute-path row into the real temporary path.
        writeAll(preset, PresetFileText({h.fill(specFile), std::nullopt},
                                        {QStringLiteral("[Class = Build]\r\n[Field = Verbose]\r\n"
                                                        "Checked = True")}));

        QVERIFY(h.main->OpenPreset(preset, false));
        QCOMPARE(h.ws().SpecFile, QStringLiteral("every.rws"));
        // Silent; not reset; the entries go to the loaded specification by name.
        QVERIFY(h.dialogs.messages.isEmpty());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        // No specification item is checked while the workspace holds a preset whose specification
        // could not be loaded.
        QCOMPARE(h.checkedSpecification(), QString());
        // The details box says why, until a specification is loaded.
        QCOMPARE(h.control<QPlainTextEdit>("txtDetails")->toPlainText(),
                 h.fill(specFile) + QStringLiteral(" was not found in the specifications folder ") +
                     h.prog() + QStringLiteral("/SpecFiles; this preset's pages cannot be shown."));
        // Choosing a specification from the menu clears the explanation from the details box.
        h.choose(QStringLiteral("every"));
        QCOMPARE(h.control<QPlainTextEdit>("txtDetails")->toPlainText(), QString());
    }

    void presetWithoutInputFileKeepsTheShownOne() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        const QString input = h.inputFile();
        h.main->SetInputFile(input);
        // writePreset without a file writes no input file, so the file that is already shown
        // stays, and its "remember" box and the compile button stay as they were.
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
        // OpenPreset returns false, one error names the path, and the missing file does not join
        // the recent presets.
        QVERIFY(!h.main->OpenPreset(missing, false));
        QCOMPARE(h.dialogs.texts(Kind::Error),
                 QStringList{missing + QStringLiteral(" not found.")});
        QVERIFY(h.ws().RecentPresets.isEmpty());
    }

    // ---- The preset commands -----------------------------------------------------------------

    void newPresetStartsUntitled() {
        // The workspace is filled, a preset is opened, and the state is saved under state.rwp, so
        // New meets no unsaved changes and asks nothing.
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        fillEvery(h);
        QVERIFY(h.main->OpenPreset(h.writePreset(QStringLiteral("p.rwp")), false));
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        // A page other than the first is shown, so the test can see New return to page 0.
        h.control<PageTabs>("tabMain")->setCurrentIndex(2);

        h.action("cmdNewPreset")->trigger();
        for (const auto& g : h.ws().Groups) {
            QVERIFY(!g->Run);
            for (const FieldModel* f : g->Fields())
                QVERIFY2(!f->Checked(), qPrintable(f->Caption()));
        }
        QCOMPARE(h.stageRow(QStringLiteral("build"))->checkState(), Qt::Unchecked);
        QCOMPARE(h.control<PageTabs>("tabMain")->currentIndex(), 0);
        // The input box is emptied even though the workspace still keeps the file's parts (next
        // check).
        QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
        QVERIFY(!h.ws().FileName.isEmpty()); // the workspace keeps the parts
        QVERIFY(!h.control<QCheckBox>("chkRememberFile")->isChecked());
        QVERIFY(!h.control<QCheckBox>("chkRememberFile")->isEnabled());
        // Save is disabled for an untitled preset, while the tool-bar save button stays enabled
        // because it falls back to Save As.
        QVERIFY(!h.action("cmdSavePreset")->isEnabled());
        QVERIFY(h.action("cmdToolSavePreset")->isEnabled());
        QVERIFY(!h.control<QPushButton>("cmdCompile")->isEnabled());
        QCOMPARE(h.main->windowTitle(), Untitled);
        QVERIFY(h.ws().PresetFile.isEmpty());
        QVERIFY(!h.ws().Modified);
    }

    void saveAsNamesThePreset() {
        Harness h;
        // The older preset lies in its own subfolder, so the dialog's starting folder can be told
        // apart from the temporary folder.
        const QString older = h.writePreset(QStringLiteral("older/x.rwp"));
        // The window restarts with older.rwp as its only recent preset.
        h.restart(4, {}, {}, {older});
        h.choose(QStringLiteral("every"));
        // The tool-bar button saves an untitled preset through Save As.
        const QString preset = h.path(QStringLiteral("named.rwp"));
        h.dialogs.files = {preset};
        h.action("cmdToolSavePreset")->trigger();

        QCOMPARE(h.dialogs.fileRequests.size(), 1);
        const platform::FileDialogOptions& options = h.dialogs.fileRequests[0].options;
        QVERIFY(h.dialogs.fileRequests[0].save);
        QCOMPARE(options.title, QStringLiteral("Save Preset File As"));
        QCOMPARE(options.filter, QStringLiteral("Preset Files (*.rwp)|*.rwp"));
        QCOMPARE(options.defaultSuffix, QStringLiteral("rwp"));
        // The Save As dialog opens in the folder of the most recent preset.
        QCOMPARE(options.initialFolder, h.path(QStringLiteral("older")));
        QCOMPARE(h.ws().PresetFile, preset);
        QCOMPARE(h.main->windowTitle(), QStringLiteral("named.rwp - Runwright"));
        // The newly named preset goes ahead of the older one in the recent list.
        QCOMPARE(h.ws().RecentPresets, (QStringList{preset, older}));
        QVERIFY(h.action("cmdSavePreset")->isEnabled());

        // Save under the present name: neither the title nor the recent list changes.
        setField(h.field(QStringLiteral("pack"), QStringLiteral("Best")), true);
        // Saving under the present name writes the change, asks for no file, and leaves one file
        // request in all.
        h.action("cmdSavePreset")->trigger();
        QVERIFY(readAll(preset).contains("[Field = Best]\r\nChecked = True"));
        QCOMPARE(h.ws().RecentPresets, (QStringList{preset, older}));
        QCOMPARE(h.main->windowTitle(), QStringLiteral("named.rwp - Runwright"));
        QVERIFY(!h.ws().Modified);
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
    }

    void openDialogStartsAtTheMostRecentPreset() {
        Harness h;
        // The window restarts with recent/r.rwp as its only recent preset.
        h.restart(4, {}, {}, {h.writePreset(QStringLiteral("recent/r.rwp"))});
        // No file is queued, so the fake Open dialog returns none, which the window treats as a
        // cancel.
        h.action("cmdToolOpenPreset")->trigger();
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
        const platform::FileDialogOptions& options = h.dialogs.fileRequests[0].options;
        QVERIFY(!h.dialogs.fileRequests[0].save);
        QCOMPARE(options.title, QStringLiteral("Open Preset File"));
        QCOMPARE(options.filter, QStringLiteral("Preset Files (*.rwp)|*.rwp"));
        QCOMPARE(options.initialFolder, h.path(QStringLiteral("recent")));
        // Cancelled: nothing happens.
        QVERIFY(h.ws().SpecFile.isEmpty());
        // With no specification loaded and no preset named, the title is the bare program name.
        QCOMPARE(h.main->windowTitle(), QStringLiteral("Runwright"));
    }

    void rememberFileMarksThePresetChanged() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        h.main->SetInputFile(h.inputFile());
        // Saving once clears Modified, so the following click alone has to set it again.
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        h.control<QCheckBox>("chkRememberFile")->click();
        QVERIFY(h.ws().Modified);
        // The click is undone by saving again; the second click, which now unticks the box, must
        // also count as a change.
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        h.control<QCheckBox>("chkRememberFile")->click();
        QVERIFY(h.ws().Modified);
    }

    // Each of the eight commands gets one row per answer, 24 rows in all, named like "new, yes".
    void saveChangesQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Answer>("answer");
        const char* commands[] = {"new",           "open",          "import", "presets menu",
                                  "recent preset", "specification", "close",  "run and close"};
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
        const QString other = h.writePreset(QStringLiteral("q.rwp"));
        // The window restarts with q.rwp as its one favourite, so the presets menu has exactly one
        // item.
        h.restart(4, {other});
        // The window is shown so that the close commands can be judged by isVisible().
        h.main->show();
        h.choose(QStringLiteral("every"));
        h.main->SetInputFile(h.inputFile());
        const QString preset = h.path(QStringLiteral("p.rwp"));
        // The workspace is saved as p.rwp first, so the question names "p.rwp"; ticking Twice
        // afterwards makes it modified.
        h.dialogs.files = {preset};
        h.action("cmdSavePresetAs")->trigger();
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        QVERIFY(h.ws().Modified);
        // One answer per expected question; a question that finds no queued answer would show up
        // in the later checks.
        h.dialogs.answers = {answer};

        std::function<bool()> wentOn;
        if (command == u"new") {
            h.action("cmdNewPreset")->trigger();
            wentOn = [&h] { return h.main->windowTitle() == Untitled; };
        } else if (command == u"open" || command == u"import") {
            h.dialogs.files = {other};
            (command == u"open" ? h.action("cmdOpenPreset") : h.action("cmdImportPreset"))
                ->trigger();
            // The first file request was the Save As above, so a second one means the command went
            // past the question to its own Open dialog.
            wentOn = [&h] { return h.dialogs.fileRequests.size() == 2; };
        } else if (command == u"presets menu") {
            QCOMPARE(h.menu("cmdPresetsMenu")->actions().size(), 1);
            h.menu("cmdPresetsMenu")->actions()[0]->trigger();
            wentOn = [&h, other] { return h.ws().PresetFile == other; };
        } else if (command == u"recent preset") {
            // The preset itself, opened again from the recent presets: its changes go.
            QCOMPARE(RecentItemPath(h.menu("cmdRecentPresets")->actions()[0]), preset);
            h.menu("cmdRecentPresets")->actions()[0]->trigger();
            wentOn = [&h] { return !h.ws().Modified; };
        } else if (command == u"specification") {
            h.choose(QStringLiteral("other"));
            wentOn = [&h] { return h.ws().SpecFile == u"other.rws"; };
        } else if (command == u"close") {
            h.action("cmdExit")->trigger();
            wentOn = [&h] { return !h.main->isVisible(); };
        } else {
            // With close-on-run set, starting the compile also closes the window once the script
            // has been handed to the shell.
            h.action("cmdCloseProgramOnRun")->setChecked(true);
            // After a No the changes are still unsaved, so closing asks a second time.
            h.dialogs.answers = {answer, answer};
            h.control<QPushButton>("cmdCompile")->click();
            QCOMPARE(h.shell.scripts.size(), 1);
            wentOn = [&h] { return !h.main->isVisible(); };
        }

        // Only "run and close" answered with No asks twice; every other row asks once.
        const int questions = command == u"run and close" && answer == Answer::No ? 2 : 1;
        QCOMPARE(h.dialogs.texts(Kind::Confirm),
                 QStringList(questions, QStringLiteral("Save changes to p.rwp?")));
        QCOMPARE(wentOn(), answer != Answer::Cancel);
        // The file contains the Twice entry only when Yes saved it.
        const bool saved = readAll(preset).contains("[Field = Twice]\r\nChecked = True");
        QCOMPARE(saved, answer == Answer::Yes);
        QCOMPARE(h.dialogs.texts(Kind::Error), QStringList());
    }

    // The script has started already; Cancel at the second question keeps the window open.
    void runAndCloseNoThenCancel() {
        // The script is handed to the shell before any question, so Cancel at the second question
        // cannot undo the run; it only keeps the window open with its changes.
        Harness h;
        h.create();
        h.main->show();
        h.choose(QStringLiteral("every"));
        h.main->SetInputFile(h.inputFile());
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        h.action("cmdCloseProgramOnRun")->setChecked(true);
        h.dialogs.answers = {Answer::No, Answer::Cancel};
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(h.shell.scripts.size(), 1);
        QCOMPARE(h.dialogs.texts(Kind::Confirm).size(), 2);
        QVERIFY(h.main->isVisible());
        QVERIFY(h.ws().Modified);
    }

    void nothingToSaveAsksNothing() {
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        // Saving clears Modified, so New goes ahead without a box and resets the tick.
        QVERIFY(h.saveAs(h.path(QStringLiteral("state.rwp"))));
        h.action("cmdNewPreset")->trigger();
        QVERIFY(h.dialogs.messages.isEmpty());
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
    }

    // Yes means keep the changes: when the Save As dialog is then cancelled, New must not throw
    // them away.
    void yesOnUntitledWithSaveAsCancelledStops() {
        // The workspace is untitled and modified; Yes leads to the Save As dialog, and with no
        // file queued that dialog returns none.
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        h.dialogs.answers = {Answer::Yes}; // and no file: the Save As dialog is cancelled
        h.action("cmdNewPreset")->trigger();
        QCOMPARE(h.dialogs.texts(Kind::Confirm),
                 QStringList{QStringLiteral("Save changes to untitled preset file?")});
        // The one file request is the Save As dialog, showing that Yes tried to save before giving
        // up.
        QCOMPARE(h.dialogs.fileRequests.size(), 1);
        QVERIFY(h.dialogs.fileRequests[0].save);
        QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
        QVERIFY(h.ws().Modified);
        QVERIFY(h.ws().RecentPresets.isEmpty());
    }

    // Each row makes the preset's write fail because a folder stands where the file should go.
    void failedWriteChangesNothing_data() {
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
        // Saving as p.rwp first gives the workspace a file name, a title and a recent entry that
        // the failed write must leave in place.
        const QString preset = h.path(QStringLiteral("p.rwp"));
        h.dialogs.files = {preset};
        h.action("cmdSavePresetAs")->trigger();
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        const QString title = h.main->windowTitle();

        // The target is the path whose write fails; only the Save As row changes it.
        QString target = preset;
        if (how == u"save as") {
            target = h.path(QStringLiteral("folder.rwp"));
            QVERIFY(QDir().mkpath(target));
            h.dialogs.files = {target};
            h.action("cmdSavePresetAs")->trigger();
        } else {
            // The saved file is replaced by a folder of the same name, so Save and the save behind
            // Yes both fail on p.rwp.
            QVERIFY(QFile::remove(preset) && QDir().mkpath(preset));
            if (how == u"save") {
                h.action("cmdSavePreset")->trigger();
            } else {
                h.dialogs.answers = {Answer::Yes};
                h.action("cmdNewPreset")->trigger();
                // The command that asked does not go on: the changes are still there.
                QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Twice"))->Checked());
            }
        }
        const QStringList errors = h.dialogs.texts(Kind::Error);
        QCOMPARE(errors.size(), 1);
        // The one error names the failing path and the system's reason, which mentions a
        // directory.
        QVERIFY2(errors[0].contains(target) && errors[0].contains(QStringLiteral("directory")),
                 qPrintable(errors[0]));
        QVERIFY(QFileInfo(target).isDir());
        // Nothing moved: the preset name, the title, the Modified flag and the recent list are
        // those of the earlier save.
        QCOMPARE(h.ws().PresetFile, preset);
        QCOMPARE(h.main->windowTitle(), title);
        QVERIFY(h.ws().Modified);
        QCOMPARE(h.ws().RecentPresets, QStringList{preset});
    }

    void presetsMenuOpensFavourites() {
        Harness h;
        // a/same.rwp and b/Same.rwp differ only in case, and R&D.rwp has an ampersand in its name.
        const QString first = h.writePreset(QStringLiteral("a/same.rwp"));
        const QString second = h.writePreset(QStringLiteral("b/Same.rwp"));
        const QString amp = h.writePreset(QStringLiteral("c/R&D.rwp"));
        h.restart(4, {first, second, amp});
        QVERIFY(h.menu("cmdPresetsMenu")->menuAction()->isVisible());
        const QList<QAction*> items = h.menu("cmdPresetsMenu")->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("same.rwp"));
        // The "&" is doubled in the item text, because Qt would otherwise read a single "&" as a
        // shortcut mark.
        QCOMPARE(items[2]->text(), QStringLiteral("R&&D.rwp"));

        // Equal names, ignoring letter case: both items open the first of them.
        items[1]->trigger();
        QCOMPARE(h.ws().PresetFile, first);
        items[2]->trigger();
        QCOMPARE(h.ws().PresetFile, amp);

        // A name no favourite has any more.
        QVERIFY(FindFavouritePreset({first}, QStringLiteral("r&d.rwp")).isEmpty());

        // The favourites taken away in the Options dialog take the menu with them.
        TfrmOptions& options = optionsDialog(*h.main);
        // Fill loads the dialog from the workspace; the loop then removes the first row until none
        // is left.
        options.Fill();
        while (options.lstPresets->count() > 0) {
            options.lstPresets->item(0)->setSelected(true);
            options.cmdRemovePreset->click();
        }
        options.cmdOK->click();
        QVERIFY(h.ws().Presets.isEmpty());
        QVERIFY(h.dialogs.messages.isEmpty());
        QVERIFY(!h.menu("cmdPresetsMenu")->menuAction()->isVisible());
        QVERIFY(h.menu("cmdPresetsMenu")->actions().isEmpty());
    }

    // A path with "x/../" resolves to the canonical path of the existing file, while a missing
    // path and a folder both give an empty string.
    void normalizePathGivesTheCanonicalFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.rwp"));
        QVERIFY(writeAll(file, "RWP200"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("x/../p.rwp"))),
                 QFileInfo(file).canonicalFilePath());
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("missing.rwp"))), QString());
        QCOMPARE(NormalizePath(dir.path()), QString());
    }

    // ---- The settings file -------------------------------------------------------------------

    void settingsLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        // Each expected text lists the values after reading, as settingsSummary gives them.
        const QString defaults = QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 "
                                                "top=90 left=282 presets=[] files=[] favs=[]");
        QTest::newRow("nothing") << QStringList{} << defaults;
        // Key names match in any letter case and the section headers are ignored; the line without
        // "=" and the unknown key are passed over.
        QTest::newRow("keys in any case and any section, before the first section")
            << L({"oPaCiTy = 200", "[Presets]", "VIEWLOGAFTERCOMPILE = true", "[Recent Files]",
                  "closeprogramonrun=1", "showDetails = FALSE", "junk line", "other = 1"})
            << QStringLiteral("count=4 opacity=200 log=1 close=1 details=0 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // Each line moves its path to the front and drops its earlier copy: a, b, a, A gives
        // [A,a,b]; "a" and "A" are different paths.
        QTest::newRow("a path twice ends up once, at its last line's place")
            << L({"RecentPreset = {dir}/a", "RecentPreset = {dir}/b", "RecentPreset = {dir}/a",
                  "RecentPreset = {dir}/A"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[A,a,b] files=[] favs=[]");
        // With a count of 2 the lines a to e leave only the last two, newest first: [e,d].
        QTest::newRow("two recent entries keep the last two lines")
            << L({"RecentFiles = 2", "RecentFile = {dir}/a", "RecentFile = {dir}/b",
                  "RecentFile = {dir}/c", "RecentFile = {dir}/d", "RecentFile = {dir}/e"})
            << QStringLiteral("count=2 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[e,d] favs=[]");
        // a, b and c are read while the count is still 4 and stay; the count of 1 then limits only
        // the presets read after it, so e replaces d.
        QTest::newRow("the count cuts only what follows it")
            << L({"RecentFile = {dir}/a", "RecentFile = {dir}/b", "RecentFile = {dir}/c",
                  "RecentFiles = 1", "RecentPreset = {dir}/d", "RecentPreset = {dir}/e"})
            << QStringLiteral("count=1 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[e] files=[c,b,a] favs=[]");
        QTest::newRow("no recent entries")
            << L({"RecentFiles = 0", "RecentFile = {dir}/a", "RecentPreset = {dir}/b"})
            << QStringLiteral("count=0 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // A negative count is taken as 0, so nothing is kept.
        QTest::newRow("negative count is none")
            << L({"RecentFiles = -3", "RecentFile = {dir}/a"})
            << QStringLiteral("count=0 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // An unreadable count gives the default 4, not the 2 from the line before.
        QTest::newRow("unreadable count")
            << L({"RecentFiles = 2", "RecentFiles = many"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // Missing files and a folder named as a preset are dropped; favourites keep their file
        // order [b,a] instead of the newest-first order of the recent lists.
        QTest::newRow("missing files dropped, favourites in order")
            << L({"RecentFile = {dir}/gone", "Preset = {dir}/b", "Preset = {dir}/gone",
                  "Preset = {dir}/a", "RecentPreset = {dir}"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[b,a]");
        // Values under the floor are raised to 105.
        QTest::newRow("opacity too low") << L({"Opacity = 50"})
                                         << QStringLiteral("count=4 opacity=105 log=0 close=0 "
                                                           "details=1 top=90 left=282 presets=[] "
                                                           "files=[] favs=[]");
        // A value over the range is ignored, so the 200 of the earlier line stays.
        QTest::newRow("opacity too high leaves the window")
            << L({"Opacity = 200", "Opacity = 300"})
            << QStringLiteral("count=4 opacity=200 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        QTest::newRow("opacity unreadable leaves the window")
            << L({"Opacity = 200", "Opacity = x"})
            << QStringLiteral("count=4 opacity=200 log=0 close=0 details=1 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // "yes", an empty value and "no" are all unreadable and leave the defaults.
        QTest::newRow("unreadable toggles")
            << L({"ViewLogAfterCompile = yes", "CloseProgramOnRun = ", "ShowDetails = no"})
            << defaults;
        // Numbers are read as toggles: any value other than zero, 0.5 included, is true, and 0 is
        // false.
        QTest::newRow("toggles as numbers")
            << L({"ViewLogAfterCompile = 2", "CloseProgramOnRun = 0.5", "ShowDetails = 0"})
            << QStringLiteral("count=4 opacity=255 log=1 close=1 details=0 top=90 left=282 "
                              "presets=[] files=[] favs=[]");
        // The work area is 1280 x 1024 at 0, 0; the window 704 wide, 600 high with details and
        // 480 without.
        QTest::newRow("inside the work area")
            << L({"Top = 1000", "Left = 1200"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=1000 left=1200 "
                              "presets=[] files=[] favs=[]");
        // A position beyond the area is moved so that the window ends at the edge: top 1024 - 600
        // = 424 and left 1280 - 704 = 576.
        QTest::newRow("below and right of the work area")
            << L({"Top = 1025", "Left = 1281"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=424 left=576 "
                              "presets=[] files=[] favs=[]");
        // With details off, read on an earlier line, the height used is 480, so the top becomes
        // 1024 - 480 = 544.
        QTest::newRow("the height read before counts")
            << L({"ShowDetails = False", "Top = 5000"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=0 top=544 left=282 "
                              "presets=[] files=[] favs=[]");
        // A negative top stays as it is, while an unreadable left becomes 75, unlike the 282 that
        // an absent key leaves.
        QTest::newRow("negative stays, unreadable is the default")
            << L({"Top = -20", "Left = x"})
            << QStringLiteral("count=4 opacity=255 log=0 close=0 details=1 top=-20 left=75 "
                              "presets=[] files=[] favs=[]");
    }

    void settingsLines() {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Only these names exist on disk, so paths such as "gone" are dropped as missing files.
        for (const char* name : {"a", "b", "c", "d", "e", "A"})
            QVERIFY(writeAll(dir.filePath(QString::fromLatin1(name)), "x"));
        for (QString& line : lines)
            line.replace(QStringLiteral("{dir}"), dir.path());

        SettingsValues values;
        SettingsPlacement placement;
        placement.workArea = QRect(0, 0, 1280, 1024);
        placement.windowWidth = 704;
        // The height depends on the details setting, so the lines read earlier decide which height
        // a later Top line is checked against.
        placement.windowHeight = [](bool details) { return details ? 600 : 480; };
        ApplySettingsLines(lines, values, placement);
        // Reduces each path to its file name, so a summary reads like "[e,d]" whatever the
        // temporary folder is.
        const auto names = [](const QStringList& paths) {
            QStringList fileNames;
            for (const QString& path : paths)
                fileNames.append(QFileInfo(path).fileName());
            return u'[' + fileNames.join(u',') + u']';
        };
        const QString summary =
            QStringLiteral("count=%1 opacity=%2 log=%3 close=%4 details=%5 top=%6 left=%7 "
                           "presets=%8 files=%9 favs=%10")
                .arg(values.RecentCount)
                .arg(values.Opacity)
                .arg(values.ViewLogAfterCompile)
                .arg(values.CloseProgramOnRun)
                .arg(values.ShowDetails)
                .arg(values.Top)
                .arg(values.Left)
                .arg(names(values.RecentPresets), names(values.RecentFiles), names(values.Presets));
        QCOMPARE(summary, expected);
    }

    void positionNeverCorrectedBelowZero() {
        SettingsValues values;
        SettingsPlacement placement;
        // The area is smaller than the window, so fitting the window would give 200 - 600 and 300
        // - 704; both results are raised to 0.
        placement.workArea = QRect(0, 0, 300, 200);
        placement.windowWidth = 704;
        placement.windowHeight = [](bool) { return 600; };
        ApplySettingsLines({QStringLiteral("Top = 400"), QStringLiteral("Left = 400")}, values,
                           placement);
        QCOMPARE(values.Top, 0);
        QCOMPARE(values.Left, 0);
    }

    // The recent lists are written oldest first, the reverse of their newest-first order in
    // memory, so a later read's last-line-first rule restores them; favourites keep their order,
    // and toggles are written as True or False.
    void settingsFileLayout() {
        SettingsValues values;
        values.RecentCount = 6;
        values.Opacity = 200;
        values.ViewLogAfterCompile = true;
        values.ShowDetails = false;
        values.Top = -5;
        values.Left = 120;
        values.RecentPresets = {QStringLiteral("/p/new.rwp"), QStringLiteral("/p/old.rwp")};
        values.RecentFiles = {QStringLiteral("/in/b.c"), QStringLiteral("/in/a.c")};
        values.Presets = {QStringLiteral("/fav/1.rwp"), QStringLiteral("/fav/2.rwp")};
        QCOMPARE(SettingsFileText(values), QByteArray("[Runwright]\r\n"
                                                      "RecentFiles = 6\r\n"
                                                      "Opacity = 200\r\n"
                                                      "ViewLogAfterCompile = True\r\n"
                                                      "CloseProgramOnRun = False\r\n"
                                                      "ShowDetails = False\r\n"
                                                      "\r\n"
                                                      "[Position]\r\n"
                                                      "Top = -5\r\n"
                                                      "Left = 120\r\n"
                                                      "\r\n"
                                                      "[Recent Presets]\r\n"
                                                      "RecentPreset = /p/old.rwp\r\n"
                                                      "RecentPreset = /p/new.rwp\r\n"
                                                      "\r\n"
                                                      "[Recent Files]\r\n"
                                                      "RecentFile = /in/a.c\r\n"
                                                      "RecentFile = /in/b.c\r\n"
                                                      "\r\n"
                                                      "[Presets]\r\n"
                                                      "Preset = /fav/1.rwp\r\n"
                                                      "Preset = /fav/2.rwp\r\n"));
        // For default values the file ends with the two empty list sections: a 31-byte tail from
        // the blank line before "[Recent Files]" to the final CRLF.
        QCOMPARE(SettingsFileText(SettingsValues{}).right(31),
                 QByteArray("\r\n[Recent Files]\r\n\r\n[Presets]\r\n"));
    }

    // A help address of the user's own survives a restart; the default one is never written.
    void onlineHelpSetting() {
        Harness h;
        // A help address set by the user in the settings file is read at start.
        QVERIFY(writeAll(h.configFile(), "[Runwright]\r\nOnlineHelp = https://example.org/rw\r\n"));
        TfrmMain& main = h.create();
        action(main, "cmdOnlineHelp")->trigger();
        // The command hands the user's address to the shell unchanged.
        QCOMPARE(h.shell.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/rw"))});
        QVERIFY(main.close());
        // On close the address is written back, right after ShowDetails in the first section.
        QVERIFY(readAll(h.configFile())
                    .contains("ShowDetails = True\r\nOnlineHelp = https://example.org/rw\r\n\r\n"));
        // A window that never had an address of the user's own writes no OnlineHelp line.
        Harness plain;
        QVERIFY(plain.create().close());
        QVERIFY(readAll(plain.configFile()).contains("ShowDetails = True\r\n\r\n"));
        QVERIFY(!readAll(plain.configFile()).contains("OnlineHelp"));
    }

    // A settings file that is there but cannot be read is told once at start, with the reason;
    // the defaults stay.
    void unreadableSettingsAreReported_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << "folder"
                                               << "Is a directory";
        QTest::newRow("a Config folder that loops") << "loop"
                                                    << "Too many levels of symbolic links";
        // Root ignores permission bits, so the two permission rows are added only for other users.
        if (::geteuid() != 0) {
            QTest::newRow("a Config folder that may not be read") << "closed"
                                                                  << "Permission denied";
            QTest::newRow("a file that may not be read") << "unreadable"
                                                         << "Permission denied";
        }
    }
    void unreadableSettingsAreReported() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        Harness h;
        const QString config = h.prog() + QStringLiteral("/Config");
        if (damage == u"folder") {
            QVERIFY(QDir().mkpath(h.configFile()));
        } else if (damage == u"loop") {
            // A symbolic link named Config that points at itself, so any path through it loops.
            QVERIFY(QFile::link(config, config));
        } else {
            QVERIFY(writeAll(h.configFile(), "RecentFiles = 9\r\n"));
            // Clearing all permission bits, on either the Config folder or the file, makes the
            // file unreadable.
            QVERIFY(QFile::setPermissions(damage == u"closed" ? config : h.configFile(), {}));
        }
        h.create();
        // One error, formatted by fileErrorText with the settings path and the system's reason;
        // the file's count of 9 is not used, so the default 4 stays.
        QCOMPARE(h.dialogs.texts(Kind::Error), QStringList{fileErrorText(h.configFile(), reason)});
        QCOMPARE(h.ws().RecentCount, 4);
        // Restores permissions so that the temporary folder can be removed afterwards.
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(h.configFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void windowTakesTheSettingsFile() {
        Harness h;
        // any-case.ini is read the way settingsLines shows, and the window's look follows the
        // values it holds.
        QVERIFY(writeAll(h.configFile(), readAll(fixture(QStringLiteral("any-case.ini")))));
        TfrmMain& main = h.create();
        // Opacity is kept as 0 to 255 and shown as the window's 0 to 1 opacity, so 200 comes back
        // after scaling and rounding.
        QCOMPARE(qRound(main.windowOpacity() * 255), 200);
        QVERIFY(action(main, "cmdViewLogAfterCompile")->isChecked());
        QVERIFY(action(main, "cmdCloseProgramOnRun")->isChecked());
        QVERIFY(!action(main, "cmdShowDetails")->isChecked());
        QVERIFY(!action(main, "cmdToolShowDetails")->isChecked());
        // With details hidden, the client area takes the smaller height that DetailsClientHeight
        // gives.
        QCOMPARE(control<QWidget>(main, "client")->height(), DetailsClientHeight(false));
        QCOMPARE(main.pos(), QPoint(120, 100));
        QCOMPARE(main.workspace().RecentCount, 7);
        QVERIFY(h.dialogs.messages.isEmpty());
        // Empty recent and favourite lists hide their submenus.
        QVERIFY(!menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdPresetsMenu")->menuAction()->isVisible());
    }

    void windowTakesTheListsOfTheSettingsFile() {
        Harness h;
        const QString a = h.writePreset(QStringLiteral("a.rwp"));
        // An "&" in the file name checks that menu text and stored path are kept apart.
        const QString b = h.writePreset(QStringLiteral("b&c.rwp"));
        QVERIFY(
            writeAll(h.configFile(),
                     h.fill(QStringLiteral("RecentPreset = {dir}/a.rwp\r\nRecentPreset = "
                                           "{dir}/b&c.rwp\r\nRecentFile = {in}/gone.c\r\n"
                                           "Preset = {dir}/a.rwp\r\nPreset = {dir}/gone.rwp\r\n"))
                         .toLocal8Bit()));
        TfrmMain& main = h.create();
        // b's line comes last, so b is the most recent preset.
        QCOMPARE(main.workspace().RecentPresets, (QStringList{b, a}));
        // The only recent file is missing, so the list is empty and its submenu hidden; the
        // missing favourite is dropped too.
        QVERIFY(main.workspace().RecentFiles.isEmpty());
        QCOMPARE(main.workspace().Presets, QStringList{a});
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(menu(main, "cmdPresetsMenu")->menuAction()->isVisible());
        QCOMPARE(menu(main, "cmdPresetsMenu")->actions().value(0)->text(), QStringLiteral("a.rwp"));
        // A recent item opens the very path it shows, "&" and all.
        const QList<QAction*> recent = menu(main, "cmdRecentPresets")->actions();
        QCOMPARE(recent.size(), 2);
        // The item's stored path is opened, not its menu text with the doubled "&".
        recent[0]->trigger();
        QCOMPARE(main.workspace().PresetFile, b);
        QCOMPARE(main.windowTitle(), QStringLiteral("b&c.rwp - Runwright"));
    }

    void zeroRecentCountShowsEmptySubmenus() {
        Harness h;
        const QString a = h.writePreset(QStringLiteral("a.rwp"));
        const QString input = h.inputFile();
        // With a count of 0 the recent lists stay empty even though both named files exist.
        QVERIFY(writeAll(h.configFile(), (QStringLiteral("RecentFiles = 0\r\nRecentPreset = ") + a +
                                          QStringLiteral("\r\nRecentFile = ") + input)
                                             .toLocal8Bit()));
        TfrmMain& main = h.create();
        QVERIFY(main.workspace().RecentPresets.isEmpty());
        QVERIFY(main.workspace().RecentFiles.isEmpty());
        // With a count of 0 both submenus stay visible although they are empty, unlike an empty
        // list under a nonzero count, which hides its submenu.
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(menu(main, "cmdRecentFiles")->menuAction()->isVisible());
        QVERIFY(menu(main, "cmdRecentPresets")->actions().isEmpty());
    }

    void trimRecentListsKeepsVisibility() {
        Harness h;
        QStringList presets;
        for (const char* name : {"3.rwp", "2.rwp", "1.rwp"})
            presets.append(h.writePreset(QString::fromLatin1(name)));
        // The recent presets are 3, 2, 1, newest first.
        TfrmMain& main = h.restart(4, {}, {}, presets);
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdRecentFiles")->menuAction()->isVisible());
        // Options > Setup, the recent count down to 1.
        TfrmOptions& options = optionsDialog(main);
        options.Fill();
        // Three presses lower the spin box from 4 to 1.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(options.numRecentFiles, Qt::Key_Down);
        options.cmdOK->click();
        QCOMPARE(main.workspace().RecentCount, 1);
        // Lowering the count trims the lists at once and keeps the newest preset, 3.rwp.
        QCOMPARE(main.workspace().RecentPresets, QStringList{h.path(QStringLiteral("3.rwp"))});
        QVERIFY(main.workspace().RecentFiles.isEmpty());
        QCOMPARE(menu(main, "cmdRecentPresets")->actions().size(), 1);
        QVERIFY(menu(main, "cmdRecentFiles")->actions().isEmpty());
        // Each submenu keeps the visibility it had: presets still have an item, files still have
        // none.
        QVERIFY(menu(main, "cmdRecentPresets")->menuAction()->isVisible());
        QVERIFY(!menu(main, "cmdRecentFiles")->menuAction()->isVisible());
    }

    void settingsSurviveARestart() {
        Harness h;
        const QString a = h.writePreset(QStringLiteral("a.rwp"));
        const QString b = h.writePreset(QStringLiteral("b.rwp"));
        const QString input = h.inputFile();
        QByteArray before;
        {
            TfrmMain& main = h.create();
            action(main, "cmdViewLogAfterCompile")->setChecked(true);
            // Triggering the command turns details off, since they are on by default.
            action(main, "cmdShowDetails")->trigger();
            main.move(300, 200);
            // Opening a and then b makes b the most recent preset.
            QVERIFY(main.OpenPreset(a));
            QVERIFY(main.OpenPreset(b));
            main.SetInputFile(input);
            // Options > Setup: transparency, the recent count up to 5, two favourites.
            TfrmOptions& options = optionsDialog(main);
            options.Fill();
            // The slider at 75 is written below as Opacity = 180.
            options.sldTrancparency->setValue(75);
            // One press raises the count from 4 to 5.
            QTest::keyClick(options.numRecentFiles, Qt::Key_Up);
            h.dialogs.files = {b, a};
            // Each click takes the next queued file, so b is added before a.
            options.cmdAddPreset->click();
            options.cmdAddPreset->click();
            options.cmdOK->click();
            QCOMPARE(main.workspace().Presets, (QStringList{b, a}));
            QVERIFY(main.close());
            before = readAll(h.configFile());
        }
        // A second window that changes nothing writes the same bytes, so reading and writing the
        // settings are each other's inverse.
        TfrmMain& again = h.create();
        QVERIFY(again.close());
        QCOMPARE(readAll(h.configFile()), before);
        QVERIFY(
            before.contains("RecentFiles = 5\r\nOpacity = 180\r\nViewLogAfterCompile = True\r\n"));
        QVERIFY(before.contains("ShowDetails = False\r\n"));
        QVERIFY(before.contains("Top = 200\r\nLeft = 300\r\n"));
        QVERIFY(before.contains("RecentPreset = ") && before.contains("RecentFile = "));
    }

    void closeWritesTheSettingsAlsoWhenCancelled() {
        Harness h;
        TfrmMain& main = h.create();
        main.show();
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);
        main.move(150, 160);
        // Cancel at the save question keeps the window open, and the settings are written all the
        // same.
        h.dialogs.answers = {Answer::Cancel};
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        const QByteArray written = readAll(h.configFile());
        // The file starts with the first section and holds the position set just before the close.
        QVERIFY2(written.startsWith("[Runwright]\r\nRecentFiles = 4\r\n"), written.constData());
        QVERIFY2(written.contains("\r\n[Position]\r\nTop = 160\r\nLeft = 150\r\n"),
                 written.constData());
        QVERIFY(h.dialogs.texts(Kind::Error).isEmpty());
    }

    void settingsThatCannotBeWrittenAreReportedOnce_data() {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("Config is a file") << QStringLiteral("Config");
        QTest::newRow("config.ini is a folder") << QStringLiteral("Config/config.ini");
    }

    void settingsThatCannotBeWrittenAreReportedOnce() {
        QFETCH(QString, blocker);
        Harness h;
        TfrmMain& main = h.create();
        main.show();
        // Something is placed after the window exists, so that reading at start succeeds and only
        // the writes on close fail.
        const QString blocked = h.prog() + u'/' + blocker;
        if (blocker.endsWith(u".ini"))
            QVERIFY(QDir().mkpath(blocked));
        else
            QVERIFY(writeAll(blocked, "not a folder"));
        h.choose(QStringLiteral("every"));
        setField(h.field(QStringLiteral("build"), QStringLiteral("Twice")), true);

        // The first close is cancelled at the question and the second goes on with No; each close
        // tries to write the settings.
        h.dialogs.answers = {Answer::Cancel, Answer::No};
        QVERIFY(!main.close()); // the user stays
        QVERIFY(main.isVisible());
        QVERIFY(main.close()); // the user leaves: the window closes despite the file
        QVERIFY(!main.isVisible());
        const QStringList errors = h.dialogs.texts(Kind::Error);
        // Two failed writes give one error in all, and it names the blocked path.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(blocked), qPrintable(errors[0]));
    }

    // Each row gives this window's list, the list read at its start (base), the list now in the
    // file, and the merged result expected.
    void mergeSharedLists_data() {
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("merged");
        const auto L = [](const char* text) {
            return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
        };
        // The file is unchanged since the start, so this window's list is taken as it stands.
        QTest::newRow("alone: this window's list")
            << L("x a b c") << L("a b c d") << L("a b c d") << L("x a b c");
        // Each window opened a new entry: this window's comes first, the other's next, and the
        // rest follow, cut to the count of 4.
        QTest::newRow("each window opened one")
            << L("y a b c") << L("a b c d") << L("x a b c") << L("y x a b");
        // Both windows moved an older entry to the front: this window's c leads, then the other's
        // d.
        QTest::newRow("both reopened older ones")
            << L("c a b d") << L("a b c d") << L("d a b c") << L("c d a b");
        QTest::newRow("the same one in both")
            << L("x a b c") << L("a b c d") << L("x a b c") << L("x a b c");
        // With no file at the start, this window's y comes before the x another window wrote.
        QTest::newRow("no file at start") << L("y") << L("") << L("x") << L("y x");
        QTest::newRow("file gone since") << L("y a") << L("a b") << L("") << L("y a");
        // A count lowered here to 2 keeps only this window's first two entries.
        QTest::newRow("count lowered here") << L("a b") << L("a b c d") << L("a b c d") << L("a b");
    }
    void mergeSharedLists() {
        QFETCH(QStringList, ours);
        QFETCH(QStringList, base);
        QFETCH(QStringList, file);
        QFETCH(QStringList, merged);
        // The count is 4 for the long results and 2 for the short ones, which are the rows that
        // test cutting and a lowered count.
        const int count = merged.size() > 2 ? 4 : 2;
        // The same list goes in as both recent presets and recent files, with no favourites, so
        // both recent lists have to merge alike.
        const SharedLists result =
            MergeSharedLists({ours, ours, {}}, {base, base, {}}, {file, file, {}}, count);
        QCOMPARE(result.RecentPresets, merged);
        QCOMPARE(result.RecentFiles, merged);
    }

    void mergeFavourites() {
        const auto L = [](const char* text) {
            return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
        };
        // This window removed b and added y; the other one added x.
        QCOMPARE(
            MergeSharedLists({{}, {}, L("a y c")}, {{}, {}, L("a b c")}, {{}, {}, L("a b c x")}, 4)
                .Presets,
            L("a y c x"));
    }

    void secondWindowBesideTheFirst() {
        // Two windows from one program folder, as a preset opened from the desktop while the
        // program runs starts a second one.
        Harness first;
        const QString a = first.writePreset(QStringLiteral("a.rwp"));
        const QString b = first.writePreset(QStringLiteral("b.rwp"));
        TfrmMain& one = first.create();
        one.show();
        // The second window has its own fake dialogs and shell but shares the first one's system,
        // and with it the program folder and settings file.
        platform::FakeDialogs dialogs;
        platform::FakeShell shell;
        TfrmMain two(platform::Platform{dialogs, shell, first.system}, {});
        two.show();
        // The second window opens 30 pixels right of and below the first.
        QCOMPARE(two.pos(), one.pos() + QPoint(30, 30));

        // Each window opens a different preset, so the merge on close has to keep both.
        QVERIFY(one.OpenPreset(a, false));
        QVERIFY(two.OpenPreset(b, false));
        // A favourite chosen in the first window's Options.
        TfrmOptions& options = optionsDialog(one);
        options.Fill();
        first.dialogs.files = {a};
        options.cmdAddPreset->click();
        options.cmdOK->click();
        QCOMPARE(one.workspace().Presets, QStringList{a});
        // The first window writes its lists on closing; the second then merges them with its own.
        QVERIFY(one.close());
        QVERIFY(two.close());
        const QPoint lastPlace = two.pos();
        // Neither window's preset is lost; the one that closed last comes first.
        TfrmMain& again = first.create();
        // b, opened in the window that closed last, comes first, and a follows.
        QCOMPARE(again.workspace().RecentPresets, QStringList({b, a}));
        QCOMPARE(again.workspace().Presets, QStringList{a});
        // The first window has ended: the next one takes its number, and the place last written.
        QCOMPARE(again.pos(), lastPlace);
    }

    void exitFromTheTrayEndsTheProgram() {
        Harness h;
        TfrmMain& main = h.create();
        main.show();
        // Runs once the event loop below has started, so close() takes effect while exec() is
        // running.
        QTimer::singleShot(0, &main, [&main] {
            main.hide(); // as in the tray
            main.close();
        });
        // Without the end of the program, this safety net ends the loop with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // Ending from a hidden window still writes the settings file.
        QVERIFY(QFileInfo(h.configFile()).isFile());
    }

    // ---- Start-up ----------------------------------------------------------------------------

    void startUp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("presetFile");
        QTest::addColumn<QString>("inputFile");
        QTest::addColumn<QStringList>("errors");
        // {dir}/p.rwp keeps no input file, {dir}/q.rwp keeps {in}/kept.c; both are for every.rws.
        const QString recent =
            QStringLiteral("RecentPreset = {dir}/p.rwp\r\nRecentPreset = {dir}/q.rwp\r\n"
                           "RecentFile = {in}/old.c\r\nRecentFile = {in}/hello.c\r\n");
        // Here p is the most recent preset; p keeps no input file, so the most recent file,
        // hello.c, is shown.
        QTest::newRow("no argument: most recent preset and input file")
            << QStringList{}
            << QStringLiteral("RecentPreset = {dir}/q.rwp\r\nRecentPreset = {dir}/p.rwp\r\n"
                              "RecentFile = {in}/old.c\r\nRecentFile = {in}/hello.c\r\n")
            << QStringLiteral("p.rwp - Runwright") << QStringLiteral("{dir}/p.rwp")
            << QStringLiteral("{in}/hello.c") << QStringList{};
        // q is the most recent preset and keeps kept.c, which wins over the most recent file.
        QTest::newRow("no argument: the preset's own input file stays")
            << QStringList{} << recent << QStringLiteral("q.rwp - Runwright")
            << QStringLiteral("{dir}/q.rwp") << QStringLiteral("{in}/kept.c") << QStringList{};
        // A recent input file alone loads nothing: no preset, no specification and an empty input
        // box.
        QTest::newRow("no argument, no recent preset: nothing is loaded")
            << QStringList{} << QStringLiteral("RecentFile = {in}/hello.c\r\n")
            << QStringLiteral("Runwright") << QString() << QString() << QStringList{};
        // The argument is normalised to the canonical path; a preset opened this way brings no
        // recent input file.
        QTest::newRow("one existing preset")
            << L({"{dir}/sub/../p.rwp"}) << recent << QStringLiteral("p.rwp - Runwright")
            << QStringLiteral("{dir}/p.rwp") << QString() << QStringList{};
        // A missing argument gives one error, and no recent preset is loaded in its place.
        QTest::newRow("one missing path")
            << L({"{dir}/missing.rwp"}) << recent << QStringLiteral("Runwright") << QString()
            << QString() << L({"File not found: {dir}/missing.rwp"});
        // Two arguments are ignored as if none were given, so the most recent preset, q, is
        // loaded.
        QTest::newRow("two arguments count as none")
            << L({"{dir}/p.rwp", "{dir}/p.rwp"}) << recent << QStringLiteral("q.rwp - Runwright")
            << QStringLiteral("{dir}/q.rwp") << QStringLiteral("{in}/kept.c") << QStringList{};
    }

    void startUp() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, config);
        QFETCH(QString, title);
        QFETCH(QString, presetFile);
        QFETCH(QString, inputFile);
        QFETCH(QStringList, errors);
        Harness h;
        // Canonical paths, so that the one normalised from the command line compares equal.
        const QString base = QFileInfo(h.dir.path()).canonicalFilePath();
        const auto fill = [&h, &base](QString text) {
            text.replace(QStringLiteral("{dir}"), base);
            text.replace(QStringLiteral("{in}"), base + QStringLiteral("/in"));
            return text;
        };
        // The sub folder has to exist for "{dir}/sub/../p.rwp" to resolve to the canonical p.rwp.
        QDir().mkpath(h.path(QStringLiteral("sub")));
        h.inputFile(QStringLiteral("old.c"));
        h.inputFile(QStringLiteral("hello.c"));
        h.writePreset(QStringLiteral("p.rwp"));
        // q.rwp keeps kept.c, which is written below in/ too.
        h.writePreset(QStringLiteral("q.rwp"), h.inputFile(QStringLiteral("kept.c")));
        QVERIFY(writeAll(h.configFile(), fill(config).toLocal8Bit()));
        for (QString& argument : arguments)
            argument = fill(argument);
        for (QString& error : errors)
            error = fill(error);

        // The arguments are passed as the command line of the new window.
        TfrmMain& main = h.create(arguments);
        // The preset is opened on the first show, so the checks come after show().
        main.show();
        QCOMPARE(main.windowTitle(), title);
        QCOMPARE(main.workspace().PresetFile, fill(presetFile));
        QCOMPARE(control<QLineEdit>(main, "txtFile")->text(), fill(inputFile));
        QCOMPARE(h.dialogs.texts(Kind::Error), errors);
        // A specification is loaded exactly when a preset was loaded.
        QCOMPARE(main.workspace().SpecFile.isEmpty(), presetFile.isEmpty());
        if (!presetFile.isEmpty()) {
            QCOMPARE(main.workspace().RecentPresets.value(0), fill(presetFile));
            QVERIFY(h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        }
        QVERIFY(!main.workspace().Modified);
        // The first show is marked done, which keeps later shows from opening the preset again.
        QVERIFY(main.workspace().FirstShowDone);
    }

    void onlyTheFirstShowOpensThePreset() {
        Harness h;
        const QString p = h.writePreset(QStringLiteral("p.rwp"));
        QVERIFY(writeAll(h.configFile(), (QStringLiteral("RecentPreset = ") + p).toLocal8Bit()));
        TfrmMain& main = h.create();
        main.show();
        // Unticking Verbose makes a change that the second show must not undo by reading p.rwp
        // again.
        setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), false);
        QVERIFY(main.workspace().Modified);
        main.hide();
        main.show();
        // The second show leaves Verbose unticked and the workspace modified: the preset was not
        // read again.
        QVERIFY(!h.field(QStringLiteral("build"), QStringLiteral("Verbose"))->Checked());
        QVERIFY(main.workspace().Modified);
    }

    // ---- The bundled example -----------------------------------------------------------------

    void helloExamplePresetOpens() {
        Harness h;
        writeAll(h.prog() + QStringLiteral("/SpecFiles/hello-c.rws"),
                 readAll(QStringLiteral(RW_SOURCE_DIR "/SpecFiles/hello-c.rws")));
        const QString input = h.inputFile();
        // scripts/run.sh puts the example's real input file into the template.
        QByteArray preset = readAll(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.rwp"));
        // The template holds a placeholder for the input file's path, which the test fills with a
        // real file.
        QVERIFY(preset.contains("File = @HELLO_C@\r\n"));
        preset.replace("@HELLO_C@", input.toLocal8Bit());
        const QString path = h.path(QStringLiteral("hello.rwp"));
        QVERIFY(writeAll(path, preset));

        // The preset path is given as the only argument, the way the desktop passes a file.
        TfrmMain& main = h.create({path});
        main.show();
        // The first message, if any, is printed with the failure.
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(main.workspace().SpecFile, QStringLiteral("hello-c.rws"));
        QCOMPARE(control<QLineEdit>(main, "txtFile")->text(), input);
        QVERIFY(control<QPushButton>(main, "cmdCompile")->isEnabled());
        for (const char* stage : {"compile", "strip", "pack"})
            QCOMPARE(h.stageRow(QString::fromLatin1(stage))->checkState(), Qt::Checked);
        QCOMPARE(h.field(QStringLiteral("compile"), QStringLiteral("Optimise"))->Model().Text(),
                 QStringLiteral("Size"));
        // Written back unchanged: the example is in the program's own layout.
        action(main, "cmdSavePreset")->trigger();
        // Saving back gives exactly the bytes read, so the example file already follows the
        // program's own layout.
        QCOMPARE(readAll(path), preset);
    }

    // The C example's preset, opened as the desktop opens it, runs its three stages (stand-ins
    // for its tools; the real chain runs in the command line's test).
    void helloExampleRunsFromItsPreset() {
        Harness h;
        // The tools written below tools/ record their arguments there, and the path file in Config
        // tells the specification where they are.
        const QString tools = h.path(QStringLiteral("tools"));
        writeAll(h.prog() + QStringLiteral("/SpecFiles/hello-c.rws"),
                 readAll(QStringLiteral(RW_SOURCE_DIR "/SpecFiles/hello-c.rws")));
        // What scripts/run.sh lays out: the tool paths, a copy of the input, the filled template.
        writeAll(h.prog() + QStringLiteral("/Config/hello-c.path"),
                 joinLines(writeStandInTools(tools)));
        const QString input = h.path(QStringLiteral("in/hello.c"));
        QVERIFY(
            writeAll(input, readAll(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.c"))));
        QByteArray preset = readAll(QStringLiteral(RW_SOURCE_DIR "/examples/hello-c/hello.rwp"));
        preset.replace("@HELLO_C@", input.toLocal8Bit());
        const QString path = h.path(QStringLiteral("hello.rwp"));
        QVERIFY(writeAll(path, preset));

        TfrmMain& main = h.create({path});
        main.show();
        // From here on the fake shell really runs the scripts it is given, so the run's exit code
        // and output files can be checked.
        h.shell.runScripts = true;
        control<QPushButton>(main, "cmdCompile")->click();
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(h.shell.lastScriptExitCode, 0);
        const QString program = h.path(QStringLiteral("in/hello"));
        const QStringList compiled = standInArguments(tools, QStringLiteral("compile"));
        // The compile step gets the SHOUT define from the preset, with the input file as its last
        // argument.
        QVERIFY(compiled.contains(QStringLiteral("SHOUT")));
        QCOMPARE(compiled.constLast(), input);
        // strip and pack both work on the program built next to the input, in/hello.
        QCOMPARE(standInArguments(tools, QStringLiteral("strip")).value(1), program);
        QCOMPARE(standInArguments(tools, QStringLiteral("pack")).constLast(), program);
        // The packed program appears as in/hello.gz, and the log holds a "done" line from each of
        // the three stages.
        QVERIFY(QFileInfo(program + QStringLiteral(".gz")).isFile());
        const QByteArray log = readAll(h.path(QStringLiteral("in/hello.log")));
        QVERIFY2(log.contains("compile: done") && log.contains("strip: done") &&
                     log.contains("pack: done"),
                 log.constData());
    }
};

QTEST_MAIN(TestPersistence)
#include "tst_persistence.moc"

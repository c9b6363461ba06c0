/*
 * Tests how viewer settings are read from and written as key = value lines, and how the
 * recent-files list behaves. Every read goes through applySettingsLines with a fixed work area and
 * a fake existence check, so which recent entries survive depends only on the path prefix. The
 * tests cover defaults when no keys are present, parsing rules for each key, correction of the
 * window bounds against the work area, a byte-exact round trip against a fixture file, keys that
 * are written only when set, and the order and trimming of the recent list.
 */
#include "common/TextLines.h"
#include "rwlv/core/RecentFiles.h"
#include "rwlv/core/Settings.h"

#include <QFile>
#include <QTest>

using namespace rwlv;

namespace {

// Default work area for read; workAreaCorrection passes its own areas to test the bounds
// correction.
const QRect kWorkArea(0, 0, 1280, 1024);

// Every path whose name starts with "/exists" is there.
bool fakeExists(const QString& path) {
    return path.startsWith(QStringLiteral("/exists"));
}

// Builds a list from Latin-1 literals so expected recent lists can be written tersely.
QStringList paths(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromLatin1(item));
    return list;
}

// Starts from a default-constructed TViewerSettings, so any key the lines leave out keeps its
// default and the lines are applied in order on top of those defaults.
TViewerSettings read(const QStringList& lines, const QRect& workArea = kWorkArea) {
    TViewerSettings settings;
    applySettingsLines(lines, settings, workArea, fakeExists);
    return settings;
}

class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a section header and no keys, so each field must come out as its built-in default.
    void designValuesWithoutKeys() {
        const TViewerSettings settings = read({QStringLiteral("[Runwright Log Viewer]")});
        QCOMPARE(settings.recent.count(), 8);
        QCOMPARE(settings.bounds, QRect(190, 134, 650, 500));
        QCOMPARE(settings.fontName, QStringLiteral("Courier New"));
        QCOMPARE(settings.fontSize, 8);
        QVERIFY(!settings.wordWrap);
        QVERIFY(settings.toolBar);
        QVERIFY(settings.statusBar);
        QVERIFY(!settings.recent.used());
    }

    // Each row names one field and the expected text of its parsed value: booleans as "1" or "0",
    // the recent list joined with '|'. A value that cannot be read falls back to a fixed number
    // rather than the one read before it, as the size, top and left rows show.
    void keys_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // Wraps newRow so each row fits on one call: a name, the input lines, the field to inspect
        // and its expected text.
        const auto row = [](const char* name, QStringList lines, const char* field,
                            const char* value) {
            QTest::newRow(name) << lines << QString::fromLatin1(field)
                                << QString::fromLatin1(value);
        };
        row("capitals, no blanks", {QStringLiteral("WORDWRAP=true")}, "wordWrap", "1");
        row("boolean as number", {QStringLiteral("WordWrap = 2")}, "wordWrap", "1");
        row("unreadable boolean, default true", {QStringLiteral("ToolBar = maybe")}, "toolBar",
            "1");
        row("false in any case", {QStringLiteral("StatusBar = FALSE")}, "statusBar", "0");
        row("zero is false", {QStringLiteral("StatusBar = 0")}, "statusBar", "0");
        // With no RecentFiles key the count stays at its default of 8; the next two rows show that
        // an empty or unreadable value gives 4 instead.
        row("missing recent count keeps 8", {QStringLiteral("X = 1")}, "recentCount", "8");
        row("unreadable recent count gives 4", {QStringLiteral("RecentFiles = many")},
            "recentCount", "4");
        row("empty recent count gives 4", {QStringLiteral("RecentFiles =")}, "recentCount", "4");
        row("negative recent count keeps none", {QStringLiteral("RecentFiles = -3")}, "recentCount",
            "0");
        row("empty font keeps the font", {QStringLiteral("Font =")}, "fontName", "Courier New");
        row("font name", {QStringLiteral("Font = DejaVu Sans Mono")}, "fontName",
            "DejaVu Sans Mono");
        // Bold = False after Bold = True leaves bold set, so a false value does not clear a flag
        // already turned on.
        row("bold false changes nothing",
            {QStringLiteral("Bold = True"), QStringLiteral("Bold = False")}, "bold", "1");
        // 494 is 256 + 238, so only the low byte of the value is kept.
        row("charset low bits", {QStringLiteral("Charset = 494")}, "charset", "238");
        // A valid Size of 12 is followed by an unreadable one, which resets the size to 8 instead
        // of keeping 12.
        row("unreadable size gives 8", {QStringLiteral("Size = 12"), QStringLiteral("Size = x")},
            "fontSize", "8");
        row("minimised is not restored", {QStringLiteral("WindowState = 1")}, "windowState", "0");
        row("maximised", {QStringLiteral("WindowState = 2")}, "windowState", "2");
        row("unknown state ignored",
            {QStringLiteral("WindowState = 2"), QStringLiteral("WindowState = 7")}, "windowState",
            "2");
        row("key applied twice, last wins",
            {QStringLiteral("Width = 300"), QStringLiteral("Width = 400")}, "width", "400");
        row("unreadable top gives 50", {QStringLiteral("Top = high")}, "top", "50");
        row("unreadable left gives 75", {QStringLiteral("Left =")}, "left", "75");
        // Without '=' the line is not a key at all, so the width keeps its default of 650.
        row("line without equals skipped", {QStringLiteral("Width 300")}, "width", "650");
        // Only the first '=' splits the line, so the path keeps its own '='.
        row("path with equals", {QStringLiteral("RecentFile = /exists/a=b.log")}, "recent",
            "/exists/a=b.log");
        row("missing recent file dropped", {QStringLiteral("RecentFile = /gone/a.log")}, "recent",
            "");
        // Entries are added in file order and each add puts its path in front, so the last line
        // read ends up first in the list.
        row("oldest first in the file, newest first in the list",
            {QStringLiteral("RecentFile = /exists/old.log"),
             QStringLiteral("RecentFile = /exists/new.log")},
            "recent", "/exists/new.log|/exists/old.log");
        row("the same path twice gives one entry",
            {QStringLiteral("RecentFile = /exists/a.log"),
             QStringLiteral("RecentFile = /exists/a.log")},
            "recent", "/exists/a.log");
        // The count read first caps the list at one entry, so adding 2.log pushes out 1.log.
        row("count applies to later entries",
            {QStringLiteral("RecentFiles = 1"), QStringLiteral("RecentFile = /exists/1.log"),
             QStringLiteral("RecentFile = /exists/2.log")},
            "recent", "/exists/2.log");
    }
    // Maps the field name to the text of the parsed value; a name matching none of the branches
    // leaves actual empty.
    void keys() {
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const TViewerSettings s = read(lines);
        QString actual;
        const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        if (field == u"wordWrap")
            actual = flag(s.wordWrap);
        else if (field == u"toolBar")
            actual = flag(s.toolBar);
        else if (field == u"statusBar")
            actual = flag(s.statusBar);
        else if (field == u"recentCount")
            actual = QString::number(s.recent.count());
        else if (field == u"fontName")
            actual = s.fontName;
        else if (field == u"fontSize")
            actual = QString::number(s.fontSize);
        else if (field == u"bold")
            actual = flag(s.bold);
        else if (field == u"charset")
            actual = QString::number(s.charset);
        else if (field == u"windowState")
            actual = QString::number(s.windowState);
        else if (field == u"width")
            actual = QString::number(s.bounds.width());
        else if (field == u"top")
            actual = QString::number(s.bounds.top());
        else if (field == u"left")
            actual = QString::number(s.bounds.left());
        else if (field == u"recent")
            actual = s.recent.paths().join(u'|');
        QCOMPARE(actual, value);
    }

    // Worked numbers: a top of 2000 with height 500 in a 1024-high area moves to 1024 - 500 = 524;
    // a left of 3000 with width 600 moves to 1280 - 600 = 680; a height of 1200 in a 770-high area
    // shrinks to 770 and the top goes to 0.
    void workAreaCorrection_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("below the work area moves up")
            << QStringList{QStringLiteral("Height = 500"), QStringLiteral("Top = 2000")}
            << QRect(0, 0, 1280, 1024) << QRect(190, 524, 650, 500);
        QTest::newRow("too tall shrinks to the work area")
            << QStringList{QStringLiteral("Height = 1200"), QStringLiteral("Top = 900")}
            << QRect(0, 0, 1280, 770) << QRect(190, 0, 650, 770);
        QTest::newRow("right of the work area moves left")
            << QStringList{QStringLiteral("Width = 600"), QStringLiteral("Left = 3000")}
            << QRect(0, 0, 1280, 1024) << QRect(680, 134, 600, 500);
        // Only a top outside the area is moved: a top of 1000 lies inside 1024, so it stays even
        // though the bottom reaches 1900.
        QTest::newRow("top inside stays though the bottom is outside")
            << QStringList{QStringLiteral("Height = 900"), QStringLiteral("Top = 1000")}
            << QRect(0, 0, 1280, 1024) << QRect(190, 1000, 650, 900);
        QTest::newRow("negative coordinates are kept")
            << QStringList{QStringLiteral("Top = -40"), QStringLiteral("Left = -20")}
            << QRect(0, 0, 1280, 1024) << QRect(-20, -40, 650, 500);
        // The correction uses the height known when Top is read, so a height that comes later is
        // never checked against the area.
        QTest::newRow("height read after top is not corrected")
            << QStringList{QStringLiteral("Top = 900"), QStringLiteral("Height = 1200")}
            << QRect(0, 0, 1280, 1024) << QRect(190, 900, 650, 1200);
    }
    void workAreaCorrection() {
        QFETCH(QStringList, lines);
        QFETCH(QRect, workArea);
        QFETCH(QRect, bounds);
        QCOMPARE(read(lines, workArea).bounds, bounds);
    }

    // The file the viewer writes, byte for byte, and reading it back gives the same settings.
    void writtenFileRoundTrip() {
        // RW_TESTDATA locates the fixture. The placeholders are swapped for the same paths added
        // to the list below, so the expected bytes match what settingsLines writes for them.
        QFile fixture(QStringLiteral(RW_TESTDATA "/rwlv.ini"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray expected = fixture.readAll()
                                        .replace("@OLDEST@", "/exists/old.log")
                                        .replace("@NEWEST@", "/exists/new.log");

        TViewerSettings settings;
        // The count is set before the adds, and old is added before new, so new comes first both
        // in the list and in the written file.
        settings.recent.setCount(5);
        settings.recent.add(QStringLiteral("/exists/old.log"));
        settings.recent.add(QStringLiteral("/exists/new.log"));
        settings.wordWrap = true;
        settings.toolBar = false;
        settings.bounds = QRect(30, 40, 610, 420);
        settings.fontName = QStringLiteral("DejaVu Sans Mono");
        settings.fontSize = 11;
        settings.bold = true;
        settings.charset = 238;
        // The written lines, joined, must equal the fixture byte for byte, including the order of
        // keys and the spacing around '='.
        QCOMPARE(rw::joinLines(settingsLines(settings)), expected);

        // Reading back through decodeLines must restore both the values set above and the ones
        // left at their defaults, such as italic and statusBar.
        const TViewerSettings back = read(rw::decodeLines(expected));
        QCOMPARE(back.recent.paths(), settings.recent.paths());
        QCOMPARE(back.recent.count(), 5);
        QCOMPARE(back.bounds, settings.bounds);
        QCOMPARE(back.fontName, settings.fontName);
        QCOMPARE(back.fontSize, 11);
        QVERIFY(back.bold && !back.italic && back.wordWrap && !back.toolBar && back.statusBar);
        QCOMPARE(back.charset, 238);
    }

    // The LineNumbers key appears only when the flag is on, and reading False turns it off again.
    void lineNumbersWrittenOnlyWhenOn() {
        TViewerSettings settings;
        QVERIFY(!settingsLines(settings).join(u'\n').contains(QStringLiteral("LineNumbers")));
        settings.lineNumbers = true;
        const QStringList lines = settingsLines(settings);
        QVERIFY(lines.contains(QStringLiteral("LineNumbers = True")));
        QVERIFY(read(lines).lineNumbers);
        QVERIFY(!read({QStringLiteral("LineNumbers = False")}).lineNumbers);
    }

    // OnlineHelp is left out of the output while it is empty; once set, it is written as a single
    // line and reads back unchanged.
    void onlineHelpWrittenOnlyWhenSet() {
        TViewerSettings settings;
        QVERIFY(!settingsLines(settings).join(u'\n').contains(QStringLiteral("OnlineHelp")));
        settings.onlineHelp = QStringLiteral("https://example.org/help");
        const QStringList lines = settingsLines(settings);
        QVERIFY(lines.contains(QStringLiteral("OnlineHelp = https://example.org/help")));
        QCOMPARE(read(lines).onlineHelp, settings.onlineHelp);
    }

    // The command itself holds " = ", yet it reads back whole, because only the first '=' on the
    // line separates the key from its value.
    void editorCommandWrittenOnlyWhenSet() {
        TViewerSettings settings;
        QVERIFY(!settingsLines(settings).join(u'\n').contains(QStringLiteral("EditorCommand")));
        settings.editorCommand = QStringLiteral("ed \"+%l\" %f = x");
        const QStringList lines = settingsLines(settings);
        QVERIFY(lines.contains(QStringLiteral("EditorCommand = ed \"+%l\" %f = x")));
        QCOMPARE(read(lines).editorCommand, settings.editorCommand);
    }

    // With a count of 3, adding four paths drops the oldest. Re-adding b moves it to the front
    // without a second entry, and B counts as a different path. setCount(0) trims nothing until
    // the next add, which then leaves the list empty while used() still reports true.
    void recentFiles() {
        TRecentFiles recent;
        recent.setCount(3);
        for (const char* path : {"a", "b", "c", "d"})
            recent.add(QString::fromLatin1(path));
        QCOMPARE(recent.paths(), paths({"d", "c", "b"}));
        recent.add(QStringLiteral("b"));
        QCOMPARE(recent.paths(), paths({"b", "d", "c"}));
        recent.add(QStringLiteral("B")); // letter case counts
        QCOMPARE(recent.paths(), paths({"B", "b", "d"}));
        recent.setCount(0);
        QCOMPARE(recent.paths().size(), 3); // cut only by the next add
        recent.add(QStringLiteral("e"));
        QVERIFY(recent.paths().isEmpty());
        QVERIFY(recent.used());
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestSettings)

#include "tst_settings.moc"

// Presets, the settings and the tool paths keep one entry a line: a name or value holding a line
// break would start entries of its own there (a stage ticked, a field's value, a tool path). Such
// a name is refused where it enters, and every writer of those files refuses it again.
#include "common/RecentList.h"
#include "runwright/core/OneLineNames.h"
#include "runwright/core/settings/ToolPathsFile.h"
#include "tests/persistence/PersistenceTest.h"

namespace {

// A name that, written into a preset line by line, would tick a stage and set a field's value.
const QString injected = QStringLiteral(
    "h\n[Class = Build]\nRun = True\n[Field = Define]\nChecked = True\nValue = X;touch PWNED\nx.c");

} // namespace

class TestLineBreaks : public QObject {
    Q_OBJECT

private slots:
    void namesChosenInDialogsAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << QStringLiteral("/w/a b;c.c") << false;
        QTest::newRow("line feed") << injected << true;
        QTest::newRow("carriage return") << QStringLiteral("/w/a\rb.c") << true;
        QTest::newRow("CR LF") << QStringLiteral("/w/a\r\nb.c") << true;
    }

    // The file dialogs, the save dialog and the folder picker: a refused name comes back as a
    // cancelled dialog, after a box that shows its line breaks.
    void namesChosenInDialogsAreRefused() {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        rw::platform::FakeDialogs fake;
        rw::OneLineNameDialogs dialogs(fake);
        fake.files = {name, name};
        fake.folders = {name};
        const QString expected = refused ? QString() : name;
        QCOMPARE(dialogs.openFile(nullptr, {}), expected);
        QCOMPARE(dialogs.saveFile(nullptr, {}), expected);
        QCOMPARE(dialogs.browseForFolder(nullptr), expected);
        QCOMPARE(fake.texts(Kind::Error),
                 refused ? QStringList(3, lineBreakInNameMessage(name)) : QStringList{});
        if (refused)
            QVERIFY(!lineBreakInNameMessage(name).contains(u'\n'));
    }

    // Each writer of a line-based file refuses a value with a line break, whoever gave it.
    void writersRefuseLineBreaks() {
        SettingsValues settings;
        settings.RecentFiles = {QStringLiteral("/w/ok.c"), injected};
        QString refused;
        QVERIFY(!SettingsFileText(settings, &refused));
        QVERIFY(refused.contains(injected));
        settings.RecentFiles.removeLast();
        QVERIFY(SettingsFileText(settings));

        QVERIFY(!ToolPathsText(QString(), QString(), {{QStringLiteral("Build"), injected}}));
        QVERIFY(!ToolPathsText(QStringLiteral("/base\r"), QString(), {}));
        QVERIFY(ToolPathsText(QStringLiteral("/base"), QString(), {}));

        QStringList recent{QStringLiteral("/w/a.c")};
        AddRecentEntry(recent, injected, 5);
        QCOMPARE(recent, QStringList{QStringLiteral("/w/a.c")});
    }

    void savingAPresetRefusesLineBreaks_data() {
        QTest::addColumn<bool>("inInputFile");
        QTest::newRow("the input file kept in the preset") << true;
        QTest::newRow("a field's value") << false;
    }

    // Save Preset writes nothing, says why, and the preset on disk stays as it was.
    void savingAPresetRefusesLineBreaks() {
        QFETCH(bool, inInputFile);
        Harness h;
        h.create();
        h.choose(QStringLiteral("every"));
        fillEvery(h);
        const QString preset = h.path(QStringLiteral("every.rwp"));
        QVERIFY(h.saveAs(preset));
        const QByteArray before = readAll(preset);

        // A name with a line feed is a name the file system allows: only a preset line cannot
        // hold it.
        if (inInputFile)
            h.main->SetInputFile(injected);
        else
            setField(h.field(QStringLiteral("notes"), QStringLiteral("Title")), true, injected);
        QVERIFY(!h.saveAs(preset));
        QCOMPARE(h.dialogs.texts(Kind::Error),
                 QStringList{lineBreakNotWrittenMessage(preset, injected)});
        QCOMPARE(readAll(preset), before);
    }

    void presetNamesThatAreNoFileAreTold_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << QStringLiteral("@") << QStringLiteral("@ is not a file.");
        QTest::newRow("a device") << QStringLiteral("/dev/null")
                                  << QStringLiteral("/dev/null is not a file.");
        QTest::newRow("a line break")
            << QStringLiteral("@/a\nb.rwp") << lineBreakInNameMessage(QStringLiteral("@/a\nb.rwp"));
    }

    // Opening a preset by a name that is not a readable file: one box that says what it is, and
    // nothing goes into the recent presets.
    void presetNamesThatAreNoFileAreTold() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Harness h;
        h.create();
        const QString folder = h.path(QStringLiteral("presets"));
        QVERIFY(QDir().mkpath(folder));
        name.replace(u'@', folder);
        message.replace(u'@', folder);
        if (name.contains(u'\n'))
            QVERIFY(writeAll(name, "RWP200\r\n"));
        QVERIFY(!h.main->OpenPreset(name, false));
        QCOMPARE(h.dialogs.texts(Kind::Error), QStringList{message});
        QVERIFY(h.ws().RecentPresets.isEmpty());
    }
};

QTEST_MAIN(TestLineBreaks)
#include "tst_line_breaks.moc"

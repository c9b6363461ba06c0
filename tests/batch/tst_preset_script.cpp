// A preset turned into its script by the core alone: no window, no widget library linked (the
// build holds this test to Qt Core). Text in (a specification, a tool paths file, a preset),
// bytes out.
#include "common/FileLocations.h"
#include "runwright/core/script/PresetScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace rw;

namespace {

// Makes the parent folder first: section(u'/', 0, -2) keeps everything before the last slash, so
// "/t/prog/SpecFiles/t.rws" gives "/t/prog/SpecFiles". mkpath's result is ignored, so a failure
// there shows up as the open failing. The result is true only if the file opened and every UTF-8
// byte of the text was written.
bool write(const QString& path, const QString& text) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The layout has a cc line, an ld line and a plain echo line. Static's "groups = ld" sends its
// parameter to ld as well as cc. The expected scripts below show that a $ClassEXE/$ClassParam line
// is dropped when its group is not run, and that $BasePath comes from the tool paths file. Lines
// end in CRLF here, while the script is expected with bare LF.
const QString specification =
    QStringLiteral("setup = T\r\n{\r\nlayout:\r\n"
                   "\"$ClassEXE=cc\" $ClassParam=cc \"$FilePath/$FileName.$FileExt\"\r\n"
                   "\"$ClassEXE=ld\" $ClassParam=ld -o \"$FileName\"\r\n"
                   "echo $BasePath\r\n"
                   "}\r\n"
                   "group = cc\r\n{\r\nrequireexe = true\r\n"
                   "checkbox = Opt\r\n{\r\nparam = -O2\r\n}\r\n"
                   "editbox = Define\r\n{\r\nparam = -D\r\n}\r\n"
                   "checkbox = Static\r\n{\r\nparam = -static\r\ngroups = ld\r\n}\r\n"
                   "}\r\n"
                   "group = ld\r\n{\r\nrequireexe = true\r\n"
                   "browsebox = Map\r\n{\r\nparam = -Map\r\n}\r\n"
                   "}\r\n");

} // namespace

class TestPresetScript : public QObject {
    Q_OBJECT

private slots:
    // The first row's ld line quotes the browse value "a b.map" because it holds a blank.
    // $FileName gives "main" from main.c. In the second row, cc's $ClassParam expands to nothing
    // between the tool and the input, which leaves two spaces.
    void script_data() {
        QTest::addColumn<QString>("entries"); // the preset's group blocks
        QTest::addColumn<QString>("script");  // @TOOL@ and @IN@ stand for the tool and the input
        QTest::newRow("both stages")
            << "[Class = cc]\r\nRun = True\r\n[Field = Opt]\r\nChecked = True\r\n"
               "[Field = Define]\r\nChecked = True\r\nValue = X=1\r\n"
               "[Field = Static]\r\nChecked = True\r\n"
               "[Class = ld]\r\nRun = True\r\n[Field = Map]\r\nChecked = True\r\nValue = a "
               "b.map\r\n"
            // Check boxes first in a group's own text; Static also goes to ld, after ld's own.
            << "\"@TOOL@\" -O2 -static -D X=1 \"@IN@/src/main.c\"\n"
               "\"@TOOL@\" -Map \"a b.map\" -static -o \"main\"\n"
               "echo /base\n";
        // An unticked stage's lines go; a ticked field with an empty value is reset first.
        QTest::newRow("one stage, empty value")
            << "[Class = cc]\r\nRun = True\r\n[Field = Define]\r\nChecked = True\r\nValue = \r\n"
               "[Class = ld]\r\nRun = False\r\n"
            << "\"@TOOL@\"  \"@IN@/src/main.c\"\n"
               "echo /base\n";
    }

    // Builds a portable program folder inside a temporary folder: prog/SpecFiles/t.rws,
    // prog/Config/t.path (the tool paths file named after the specification), a tool file and an
    // input at in/src/main.c. It then writes a preset that names all of these and compares the
    // made script with the row's text.
    void script() {
        QFETCH(QString, entries);
        QFETCH(QString, script);
        QTemporaryDir dir;
        const QString prog = dir.filePath(QStringLiteral("prog"));
        const QString tool = dir.filePath(QStringLiteral("tool"));
        const QString input = dir.filePath(QStringLiteral("in/src/main.c"));
        // The preset names the specification only as t.rws, so it is placed under the program
        // folder's SpecFiles.
        QVERIFY(write(prog + QStringLiteral("/SpecFiles/t.rws"), specification));
        // The tool must exist as a file: the tool paths tests show a path to a missing file being
        // dropped when the paths file is read.
        QVERIFY(write(tool, QStringLiteral("#!/bin/sh\n")));
        QVERIFY(write(input, QStringLiteral("int main;\n")));
        // BasePath feeds $BasePath ("/base" in the expected echo line). cc and ld point at the
        // same tool, so @TOOL@ stands for both.
        QVERIFY(write(prog + QStringLiteral("/Config/t.path"),
                      QStringLiteral("BasePath = /base\r\ncc = ") + tool +
                          QStringLiteral("\r\nld = ") + tool + QStringLiteral("\r\n")));
        // The header's File line is the input whose $FilePath, $FileName and $FileExt the layout
        // expands; the row's group blocks follow it.
        const QString preset = dir.filePath(QStringLiteral("p.rwp"));
        QVERIFY(
            write(preset, QStringLiteral("RWP200\r\n\r\n[Header]\r\nSpecFile = t.rws\r\nFile = ") +
                              input + QStringLiteral("\r\n\r\n") + entries));

        const PresetScript made = MakePresetScript(FileLocations::portable(prog), preset);
        QVERIFY2(made.ok(), qPrintable(made.error));
        // The placeholders are filled only now, because the temporary folder's path is known only
        // at run time. @IN@ becomes dir/in, so "$FilePath/$FileName.$FileExt" must come out as
        // dir/in/src/main.c.
        script.replace(QStringLiteral("@TOOL@"), tool);
        script.replace(QStringLiteral("@IN@"), dir.filePath(QStringLiteral("in")));
        QCOMPARE(QString::fromUtf8(made.bytes), script);
    }

    // A preset's script for another input than its own (it may keep none): that input's
    // variables; in a queue without the line that opens the viewer, also with View Log After
    // Compile on; one input after another, each with its own values.
    void scriptForInput_data() {
        QTest::addColumn<bool>("viewLog");
        QTest::addColumn<bool>("inQueue");
        QTest::addColumn<bool>("viewerLine");
        QTest::newRow("View Log After Compile, one input") << true << false << true;
        QTest::newRow("View Log After Compile, in a queue") << true << true << false;
        QTest::newRow("no View Log After Compile") << false << false << false;
    }

    // One PresetInputScripts is built and then asked for two inputs in turn, so each script must
    // carry only its own input's values. The preset's header has no File line, so the inputs come
    // only through scriptFor.
    void scriptForInput() {
        QFETCH(bool, viewLog);
        QFETCH(bool, inQueue);
        QFETCH(bool, viewerLine);
        QTemporaryDir dir;
        const QString prog = dir.filePath(QStringLiteral("prog"));
        const QString tool = dir.filePath(QStringLiteral("tool"));
        // The second layout line opens the viewer: $RWLV expands to the program folder plus
        // "/RWLV", and $FileName.log to the input's log name.
        QVERIFY(write(prog + QStringLiteral("/SpecFiles/v.rws"),
                      QStringLiteral("setup = V\r\n{\r\nlayout:\r\n"
                                     "\"$ClassEXE=cc\" \"$FilePath/$FileName.$FileExt\"\r\n"
                                     "\"$RWLV\" \"$FileName.log\"\r\n}\r\n"
                                     "group = cc\r\n{\r\nrequireexe = true\r\n"
                                     "checkbox = Opt\r\n{\r\nparam = -O2\r\n}\r\n}\r\n")));
        QVERIFY(write(tool, QStringLiteral("#!/bin/sh\n")));
        QVERIFY(write(prog + QStringLiteral("/Config/v.path"),
                      QStringLiteral("cc = ") + tool + QStringLiteral("\r\n")));
        // View Log After Compile is turned on without a window by the [Runwright] section of
        // Config/config.ini; rows without it write no config.ini.
        if (viewLog)
            QVERIFY(write(prog + QStringLiteral("/Config/config.ini"),
                          QStringLiteral("[Runwright]\r\nViewLogAfterCompile = True\r\n")));
        const QString preset = dir.filePath(QStringLiteral("p.rwp"));
        QVERIFY(write(preset, QStringLiteral("RWP200\r\n\r\n[Header]\r\nSpecFile = v.rws\r\n\r\n"
                                             "[Class = cc]\r\nRun = True\r\n")));
        PresetInputScripts scripts(FileLocations::portable(prog), preset);
        // An empty error() means the specification, the paths file and the preset were all read.
        QVERIFY2(scripts.error().isEmpty(), qPrintable(scripts.error()));
        // The two inputs sit in different folders and have different extensions, so a value kept
        // over from the first call would show in the second.
        for (const char* name : {"a/one.c", "b/two.txt"}) {
            const QString input = dir.filePath(QString::fromLatin1(name));
            const PresetScript made = scripts.scriptFor(input, inQueue);
            QVERIFY2(made.ok(), qPrintable(made.error));
            // The quoted input is the whole path again, e.g. dir/b/two.txt, rebuilt from
            // $FilePath, $FileName and $FileExt.
            QString expected =
                u'"' + tool + QStringLiteral("\" \"") + input + QStringLiteral("\"\n");
            // Only the single-input row with View Log After Compile on expects this line.
            // completeBaseName turns "one.c" into "one", giving "one.log".
            if (viewerLine)
                expected += u'"' + prog + QStringLiteral("/RWLV\" \"") +
                            QFileInfo(input).completeBaseName() + QStringLiteral(".log\"\n");
            QCOMPARE(QString::fromUtf8(made.bytes), expected);
            // stages names the groups that ran; here only cc.
            QCOMPARE(made.stages, QStringList{QStringLiteral("cc")});
        }
    }
};

// Runs with a QCoreApplication only, so no window or widget can be created.
QTEST_GUILESS_MAIN(TestPresetScript)
#include "tst_preset_script.moc"

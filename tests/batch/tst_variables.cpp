// The variables of a script line and their expansion.
#include "common/DateTimeText.h"
#include "common/Version.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QTest>

using namespace rw;

namespace {

// Builds the context every test starts from; the five paths are, in order, the base path, file
// path, extension, file name and destination, which is how the first expandBatchLine row turns
// "$BASEPATH $filepath/$FileName.$fileext > $FileDest" into "/base /in/hello.c > /dest".
BatchContext expansionContext() {
    BatchContext context;
    context.paths = {QStringLiteral("/base"), QStringLiteral("/in"), QStringLiteral("c"),
                     QStringLiteral("hello"), QStringLiteral("/dest")};
    context.Version = runwrightVersion();
    context.RWLVPath = QStringLiteral("/prog/RWLV");
    // A fixed moment so that $DateTime expands the same on every run; with the German locale it
    // becomes "05.03.24 14:07:09".
    context.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    context.locale = QLocale(QLocale::German, QLocale::Germany);
    // "csg" and "csg2" share a prefix, which the prefix rows rely on; "opts" has an empty tool
    // path, which the row for a group without a tool relies on; "off" is the stage the rows call
    // unticked.
    context.groups = {
        {QStringLiteral("csg"), true, false, QStringLiteral("/t/one"), QStringLiteral("-p1")},
        {QStringLiteral("csg2"), true, true, QStringLiteral("/t/two"), QStringLiteral("-p2")},
        {QStringLiteral("opts"), false, false, QString(), QStringLiteral("-o")},
        {QStringLiteral("off"), true, false, QStringLiteral("/t/off"), QStringLiteral("-f")},
    };
    return context;
}

} // namespace

// Checks how template lines become script lines: single lines through ExpandBatchLine, whole
// layouts through FullScriptLines and StageScriptLines, and what a real /bin/sh makes of the
// result.
class TestVariables : public QObject {
    Q_OBJECT

private slots:
    // ---- Variables -------------------------------------------------------------------------

    void expandBatchLine_data() {
        // A row gives a template line, the expansion mode, whether the first group's stage is
        // ticked, the log viewer option, the file name, the base path and the line expected back.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("singleStage");
        QTest::addColumn<bool>("csgTicked");
        QTest::addColumn<bool>("viewLog");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("expected");
        const QString h = QStringLiteral("hello");
        const QString b = QStringLiteral("/base");
        // The helper takes the expected text before the file name and base path but streams the
        // values in column order, so expected still lands in the last column.
        auto row = [&](const char* name, const char* line, bool single, bool csg, bool log,
                       const char* expected, const QString& fileName, const QString& basePath) {
            QTest::newRow(name) << QString::fromUtf8(line) << single << csg << log << fileName
                                << basePath << QString::fromUtf8(expected);
        };
        // Variable names match in any letter case.
        row("path variables in any case", "$BASEPATH $filepath/$FileName.$fileext > $FileDest",
            false, false, false, "/base /in/hello.c > /dest", h, b);
        // Unknown dollar words and a lone "$" pass through untouched.
        row("other dollar words stay", "echo $HOME $Foo $", false, false, false,
            "echo $HOME $Foo $", h, b);
        // Built with newRow directly because the expected text is only known at run time.
        QTest::newRow("version") << QStringLiteral("echo $version") << false << false << false << h
                                 << b << QString(QStringLiteral("echo ") + runwrightVersion());
        // A value put in by one variable is scanned by later ones: the file name "$Version"
        // replaces $FileName and is then itself replaced, giving "cp " + version + ".map x".
        QTest::newRow("file name $Version.map")
            << QStringLiteral("cp $FileName.map x") << false << false << false
            << QStringLiteral("$Version") << b
            << QString(QStringLiteral("cp ") + runwrightVersion() + QStringLiteral(".map x"));
        // Likewise the base path "/b/$FileName" goes in first and then has $FileName replaced,
        // giving "/b/hello".
        row("base path holding $FileName", "$BasePath", false, false, false, "/b/hello", h,
            QStringLiteral("/b/$FileName"));
        // With the log viewer option off, a line naming $RWLV becomes empty instead of being kept.
        row("log viewer line dropped with the option off", "$RWLV \"$FilePath/$FileName.log\" &",
            false, false, false, "", h, b);
        row("log viewer with the option on", "$RWLV \"$FilePath/$FileName.log\" &", false, false,
            true, "/prog/RWLV \"/in/hello.log\" &", h, b);
        // $RWLV is found inside a longer word: with the option off "$RWLVX" is dropped, and with
        // it on only the first five characters are replaced, leaving "/prog/RWLVX".
        row("$rwlv inside a longer word, option off", "$RWLVX", false, false, false, "", h, b);
        row("$rwlv inside a longer word, option on", "$RWLVX", false, false, true, "/prog/RWLVX", h,
            b);
        row("lower-case $rwlv, option off", "echo $rwlv", false, false, false, "", h, b);
        row("option off drops the line in single-stage mode too", "$RWLV x", true, false, false, "",
            h, b);
        // The plain form "$ClassEXE=name" gives the group's tool and "$ClassParam=name" its
        // parameters.
        row("ticked stage", "$ClassEXE=csg $ClassParam=csg", false, true, false, "/t/one -p1", h,
            b);
        row("names in any case", "$classexe=CSG $CLASSPARAM=Csg", false, true, false, "/t/one -p1",
            h, b);
        row("unticked stage drops its line", "$ClassEXE=csg $ClassParam=csg", false, false, false,
            "", h, b);
        row("unticked stage drops its quoted line", "x $ClassEXE='csg'", false, false, false, "", h,
            b);
        // Once an unticked stage has emptied the line, the later "opts" group has nothing left to
        // fill in.
        row("dropped line stays empty through later groups", "$ClassEXE=csg $ClassParam=opts",
            false, false, false, "", h, b);
        // "$ClassEXE=csg2" begins with "$ClassEXE=csg", so the unticked "csg" stage claims and
        // drops the line.
        row("prefix: unticked csg drops a csg2 line", "$ClassEXE=csg2 in", false, false, false, "",
            h, b);
        // When ticked, "csg" replaces only the text "$ClassEXE=csg" and leaves the "2": "/t/one" +
        // "2" gives "/t/one2 in".
        row("prefix: ticked csg replaces its prefix of csg2", "$ClassEXE=csg2 in", false, true,
            false, "/t/one2 in", h, b);
        // In the quoted form the closing quote ends the name, so "$ClassEXE='csg2'" belongs to
        // "csg2" alone and the unticked "csg" leaves it alone.
        row("prefix: quoted csg2 belongs to csg2 alone", "$ClassEXE='csg2' in", false, false, false,
            "/t/two in", h, b);
        // Same prefix effect for parameters: "-p1" + "2" gives "-p12".
        row("prefix: plain ClassParam of csg2 taken by csg", "$ClassParam=csg2", false, false,
            false, "-p12", h, b);
        row("prefix: quoted ClassParam of csg2", "[$ClassParam='csg2']", false, false, false,
            "[-p2]", h, b);
        // With both forms on one line only the plain one is replaced; the quoted copy stays as
        // written.
        row("plain and quoted form: only the plain one", "$ClassEXE=csg $ClassEXE='csg'", false,
            true, false, "/t/one $ClassEXE='csg'", h, b);
        row("plain and quoted parameters: only the plain one",
            "$ClassParam=opts $ClassParam='opts'", false, false, false, "-o $ClassParam='opts'", h,
            b);
        // Parameters are filled in even when their stage is not ticked, unlike the tool.
        row("parameters of an unticked stage still replaced", "echo $ClassParam=off", false, false,
            false, "echo -f", h, b);
        // A group whose tool path is empty leaves the $ClassEXE text exactly as written.
        row("a group without a tool leaves $ClassEXE", "$ClassEXE=opts x", false, false, false,
            "$ClassEXE=opts x", h, b);
        // In single-stage mode the unticked "off" stage still gets its tool, and nothing on the
        // line is dropped.
        row("single stage fills every stage's tool", "$ClassEXE=csg && $ClassEXE='off'", true,
            false, false, "/t/one && /t/off", h, b);
        // Inside double quotes each of $, back quote, double quote and backslash in the file name
        // gets a backslash in front, so "a$(id)`id`\"b\\" reaches the shell as a plain name.
        row("shell characters in a file name are escaped", "cc \"$FilePath/$FileName.c\"", false,
            false, false, "cc \"/in/a\\$(id)\\`id\\`\\\"b\\\\.c\"",
            QStringLiteral("a$(id)`id`\"b\\"), b);
    }

    // Whatever a file name holds, and however the lines around it are quoted or nested, the
    // shell must see exactly that name and run nothing of it. In the expected output "@" is the
    // name, and "~" the name with its line breaks made blanks (nothing can quote them there).
    void scriptValuesReachTheShellLiterally_data() {
        // A row holds the template lines, the file name to put in, and what the shell must print.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        // Each entry: a label, a template that may span lines, and the expected output using "@"
        // and "~" as the header comment describes.
        const QList<std::tuple<const char*, const char*, const char*>> lines = {
            {"double quotes", "printf '%s' \"$FileName\"", "@"},
            {"backslash outside quotes", "printf '%s' \\$FileName", "@"},
            {"backslash inside double quotes", "printf '%s' \"\\$FileName\"", "\\@"},
            {"back quotes", "printf '%s' \"`printf '%s' \"$FileName\"`\"", "@"},
            {"parameter default", "printf '%s' \"${unset:-$FileName}\"", "@"},
            {"nested single quotes", "printf '%s' \"$(printf '%s' '$FileName')\"", "@"},
            {"comment", "printf '%s' x # $FileName", "x"},
            {"quotes open across lines", "printf '%s' \"a\n$FileName\"", "a\n@"},
            {"here-document", "cat <<EOF\n$FileName\nEOF", "~\n"},
            {"quoted here-document", "cat << 'EOF'\n$FileName\nEOF", "~\n"},
            {"command in a here-document", "cat <<-END\n\t$(printf '%s' \"$FileName\")\n\tEND",
             "@\n"},
        };
        // Each name would run "touch pwned" or expand a variable if the shell read any part of it
        // as code.
        const QList<std::pair<const char*, QString>> names = {
            {"command substitution", QStringLiteral("x$(touch pwned)")},
            {"back quotes", QStringLiteral("x`touch pwned`")},
            {"double quote and separator", QStringLiteral("x\";touch pwned;\"")},
            {"single quote and separator", QStringLiteral("x';touch pwned;'")},
            {"backslash before quote", QStringLiteral("x\\\"y")},
            {"positional parameter", QStringLiteral("price$5")},
            {"environment variable", QStringLiteral("$HOME")},
            {"new line", QStringLiteral("x\ntouch pwned")},
            {"end of a here-document", QStringLiteral("x\nEOF\ntouch pwned\ncat <<EOF")},
            {"brace", QStringLiteral("x}y")},
        };
        // Every line meets every name: 11 templates times 10 names give 110 rows.
        for (const auto& [lineLabel, line, pattern] : lines) {
            for (const auto& [nameLabel, name] : names) {
                QString expected = QString::fromUtf8(pattern);
                // "~" is filled first from a copy of the name, so the name itself keeps its line
                // breaks for the "@" fill; "x\ntouch pwned" in the here-document row gives "x
                // touch pwned\n".
                expected.replace(u'~', QString(name).replace(u'\n', u' '));
                // The template is split at line breaks because FullScriptLines takes a list of
                // lines.
                QTest::addRow("%s, %s", lineLabel, nameLabel)
                    << QString::fromUtf8(line).split(u'\n') << name << expected.replace(u'@', name);
            }
        }
    }
    void scriptValuesReachTheShellLiterally() {
        QFETCH(QStringList, lines);
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        // The shell runs in this empty folder, so a "touch pwned" that got through would leave a
        // file the last check finds.
        QTemporaryDir dir;
        BatchContext context = expansionContext();
        context.paths.FileName = fileName;
        // Expands the whole layout as the full script and joins it back into one text for "sh -c".
        const QString script = FullScriptLines(lines, context).join(u'\n');
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(QString::fromLocal8Bit(shell.readAllStandardOutput()), expected);
        // On failure the script is printed, so the line that let a command through can be seen.
        QVERIFY2(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))), qPrintable(script));
    }
    void expandBatchLine() {
        QFETCH(QString, line);
        QFETCH(bool, singleStage);
        QFETCH(bool, csgTicked);
        QFETCH(bool, viewLog);
        QFETCH(QString, fileName);
        QFETCH(QString, basePath);
        QFETCH(QString, expected);
        BatchContext context = expansionContext();
        // Only the first group's tick comes from the row; the other groups keep the ticks from
        // expansionContext.
        context.groups[0].Run = csgTicked;
        context.ViewLogAfterCompile = viewLog;
        context.paths.FileName = fileName;
        context.paths.BasePath = basePath;
        QCOMPARE(ExpandBatchLine(
                     line, singleStage ? ExpandMode::SingleStage : ExpandMode::FullScript, context),
                 expected);
    }

    // The expected texts follow the locale's short date and long time, which the German locale
    // makes independent of the machine's settings.
    void dateTime() {
        BatchContext context = expansionContext();
        // The long time without the time zone, whatever the machine's zone.
        QCOMPARE(
            ExpandBatchLine(QStringLiteral("echo \"$datetime.\""), ExpandMode::FullScript, context),
            QStringLiteral("echo \"05.03.24 14:07:09.\""));
        // At exactly midnight only the date is written, so the text is "05.03.24" with no time.
        context.now = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QCOMPARE(
            ExpandBatchLine(QStringLiteral("echo $DateTime."), ExpandMode::FullScript, context),
            QStringLiteral("echo 05.03.24."));
        // One second later the time comes back, showing midnight alone is the special case.
        context.now = QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1));
        QCOMPARE(dateTimeText(context.now, context.locale), QStringLiteral("05.03.24 00:00:01"));
    }

    // The rows fit joining the other texts with blanks, trimming the ends and adding that to the
    // own text: empties at the ends vanish, while an empty one between "-b" and "-c" leaves two
    // blanks.
    void joinClassParam_data() {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("expected");
        const QString a = QStringLiteral("-a");
        QTest::newRow("empty, -b, empty")
            << a << QStringList{{}, QStringLiteral("-b"), {}} << QStringLiteral("-a -b");
        QTest::newRow("-b, empty, -c")
            << a << QStringList{QStringLiteral("-b"), {}, QStringLiteral("-c")}
            << QStringLiteral("-a -b  -c");
        QTest::newRow("no own text")
            << QString() << QStringList{{}, QStringLiteral("-b")} << QStringLiteral("-b");
        QTest::newRow("nothing at all") << QString() << QStringList{{}, {}} << QString();
        // With no other groups the own text comes back unchanged.
        QTest::newRow("no other groups") << a << QStringList{} << a;
        QTest::newRow("line breaks at the ends trimmed, inner ones kept")
            << QStringLiteral("\r\necho one\r\necho two\r\n") << QStringList{{}}
            << QStringLiteral("echo one\r\necho two");
    }
    void joinClassParam() {
        QFETCH(QString, own);
        QFETCH(QStringList, others);
        QFETCH(QString, expected);
        QCOMPARE(JoinClassParam(own, others), expected);
    }

    // Both messages separate their lines with "\n\r".
    void missingToolsMessage() {
        QCOMPARE(MissingToolsMessage({QStringLiteral("cc"), QStringLiteral("lnk")},
                                     QStringLiteral("Options > Setup > Paths")),
                 QStringLiteral("The path for the following groups could not be found:\n\r"
                                "Group = cc\n\rGroup = lnk\n\rPlease set these paths up.\n\r"
                                "They are set in Options > Setup > Paths."));
        QCOMPARE(MissingStageToolMessage(QStringLiteral("cc"), QStringLiteral("/p/x.path")),
                 QStringLiteral("The path for cc could not be found.\n\rIt is set in /p/x.path."));
    }

    // One rule folds the letter case of every stage variable: a stage named "Ü" written
    // "$ClassEXE=ü" is the same stage in the full script and in its own script.
    void stageNamesFoldOneWay() {
        BatchContext context = expansionContext();
        // One group whose name is an upper-case umlaut, so the fold has to handle letters beyond A
        // to Z.
        context.groups = {
            {QStringLiteral("Ü"), true, true, QStringLiteral("/t/umlaut"), QStringLiteral("-u")}};
        const QStringList layout{QStringLiteral("$ClassEXE=ü $ClassParam='ü'"),
                                 QStringLiteral("echo other")};
        const QStringList script{QStringLiteral("/t/umlaut -u"), QStringLiteral("echo other")};
        QCOMPARE(FullScriptLines(layout, context), script);
        // The same layout expanded as the script of stage 0 alone must give the same lines as the
        // full script.
        QCOMPARE(StageScriptLines(layout, context, 0), script);
        // The first template line is found to belong to stage 0 although it spells the name in
        // lower case.
        QCOMPARE(TemplateLineStage(layout.front(), context.groups), 0);
    }

    // Each entry ends with the given separator, line breaks inside an entry become that separator,
    // and an empty entry gives an empty line.
    void scriptBytes() {
        QCOMPARE(ScriptBytes({QStringLiteral("a -O2\r\necho one"), QString(), QStringLiteral("b")},
                             "\n"),
                 QByteArray("a -O2\necho one\n\nb\n"));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestVariables)
#include "tst_variables.moc"

/*
 * Checks that a file name reaches a tool as exactly its bytes, whatever characters it holds and
 * wherever a specification's layout places it. The name can arrive as the input file, a browse box
 * pick, a tool path or the program folder behind $RWLV. Each row writes a specification whose
 * layout calls a recorder script once per quoting context. It compiles through MainHarness, runs
 * the written compile.sh with /bin/sh, and compares the NUL-separated records with the arguments
 * each context should yield. Names that cannot be carried exactly must instead be refused with an
 * error box. A second test checks that a value landing inside shell arithmetic stops the script
 * from being written or started.
 */
#include "runwright/gui/fields/BrowseBox.h"
#include "runwright/gui/fields/Group.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

// Appends one record per call: the argument count, $0 and every argument, each ended by a NUL.
const QByteArray recorder = "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$0\" \"$@\" >> \"$RECORD\"\n";

// "@" stands for the value's variable, {rec} for the recorder. Each line's first argument names
// the place the value lands in; a line in a comment must record no value.
const QStringList contexts = {
    QStringLiteral("{rec} unquoted @"),
    QStringLiteral("{rec} double-quoted \"@\""),
    QStringLiteral("{rec} single-quoted '@'"),
    QStringLiteral("{rec} longer-word -o@.out"),
    QStringLiteral("{rec} next-to-a-variable @$Version"),
    QStringLiteral("{rec} nested \"$(printf %s \"@\")\""),
    QStringLiteral("{rec} comment # @"),
    QStringLiteral("{rec} end"),
};

// Gives the one value argument the recorder should receive for a context. "-o@.out" becomes "-o" +
// value + ".out". "@$Version" is the value followed by $Version's expansion, e.g. value "/h/x" and
// version V give "/h/xV". Every quoted and nested form must yield the raw value. Comment and end
// contexts are never passed here.
QByteArray expectedArgument(const QString& context, const QByteArray& value,
                            const QByteArray& version) {
    if (context.contains(u"longer-word"))
        return "-o" + value + ".out";
    if (context.contains(u"next-to-a-variable"))
        return value + version;
    return value;
}

// Each record starts with $#, then $0 and the $# arguments, so count + 1 fields follow the count.
// E.g. "2","/h/rec","unquoted","/h/in/x.c" gives a record of the last three fields, and i moves on
// by 4. removeLast drops the empty piece after the final NUL, so empty input yields no records.
QList<QByteArrayList> readRecords(const QByteArray& bytes) {
    QByteArrayList fields = bytes.split('\0');
    fields.removeLast(); // after the last NUL
    QList<QByteArrayList> records;
    for (qsizetype i = 0; i < fields.size();) {
        const qsizetype count = fields[i].toLongLong() + 1;
        records.append(fields.mid(i + 1, count));
        i += 1 + count;
    }
    return records;
}

// The owner-execute bit is added to the existing permissions so the script can run the file
// directly by its path.
bool makeExecutable(const QString& path, const QByteArray& bytes) {
    return writeAll(path, bytes) &&
           QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace

class TestQuoting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever a file name holds and wherever the template puts it, the script hands the tool
    // exactly its bytes and runs nothing else; a name that cannot be carried exactly is refused.
    void fileNamesNeverBecomeShellSyntax_data() {
        // Each row pairs a source with one raw name, named "source: label".
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("name");
        const QList<std::pair<const char*, QByteArray>> names = {
            {"blanks", "a b  c"},
            {"single quote", "x';touch PWNED;'"},
            {"double quote", "x\";touch PWNED;\""},
            {"back quote", "x`touch PWNED`"},
            {"command substitution", "x$(touch PWNED)"},
            {"semicolon", "x;touch PWNED"},
            {"ampersand", "x&touch PWNED"},
            {"pipe", "x|touch PWNED"},
            {"less than", "x<PWNED"},
            {"greater than", "x>PWNED"},
            {"star", "*"},
            {"new line", "x\ntouch PWNED"},
            {"leading dash", "-x"},
            {"backslash, hash, tilde", "#~x\\"},
            {"holding $FileName", "x$FileName"},
            {"not UTF-8", "x\xff"},
            {"carriage return", "x\ry"},
        };
        for (const char* source : {"input file", "browse box", "tool path", "viewer path"}) {
            for (const auto& [label, name] : names) {
                // The program's own folder and a tool path come from the system and the
                // Options dialog, not through a pick the program could refuse.
                const bool picked =
                    qstrcmp(source, "input file") == 0 || qstrcmp(source, "browse box") == 0;
                // Such names are kept only where the program can refuse them, since the refusal
                // branch in the test needs a pick to reject.
                if (!picked && (name.contains('\xff') || name.contains('\r')))
                    continue;
                QTest::addRow("%s: %s", source, label) << QString::fromLatin1(source) << name;
            }
        }
    }
    void fileNamesNeverBecomeShellSyntax() {
        QFETCH(QString, source);
        QFETCH(QByteArray, name);
        MainHarness h;
        // The folder is taken as raw bytes so each name is joined byte for byte; local turns bytes
        // back into a QString for Qt calls.
        const QByteArray dir = QFile::encodeName(h.dir.path());
        const auto local = [](const QByteArray& bytes) { return QFile::decodeName(bytes); };
        QVERIFY(QDir().mkpath(h.path(QStringLiteral("in"))));
        QVERIFY(QDir().mkpath(h.path(QStringLiteral("bin"))));
        const QString rec = h.path(QStringLiteral("rec"));
        QVERIFY(makeExecutable(rec, recorder));

        QByteArray value;
        QString expression;
        // The input stays plain.c unless the input file itself is the source, in which case the
        // name goes into its path.
        QByteArray input = dir + "/in/plain.c";
        if (source == u"input file") {
            value = input = dir + "/in/" + name + ".c";
            expression = QStringLiteral("$FilePath/$FileName.$FileExt");
        } else if (source == u"browse box") {
            // The picked file reaches the layout through $ClassParam=g, group g's browse box,
            // which has no param, so only the path is expected.
            value = dir + "/in/" + name + ".dat";
            expression = QStringLiteral("$ClassParam=g");
        } else if (source == u"tool path") {
            // The tool is itself a copy of the recorder, so the layout's first line, "$ClassEXE=t
            // tool", records too.
            value = dir + "/bin/" + name;
            QVERIFY(makeExecutable(local(value), recorder));
            expression = QStringLiteral("$ClassEXE=t");
        } else {
            // The program folder is named by the tested name; $RWLV expands to that folder plus
            // "/RWLV", and compile.sh is read from this folder below.
            h.system.folder = local(dir + '/' + name);
            QVERIFY(QDir().mkpath(h.system.folder));
            value = dir + '/' + name + "/RWLV";
            expression = QStringLiteral("$RWLV");
        }
        // Made from the bytes: a name that is not UTF-8 cannot be written through a QString.
        QFile inputFile;
        // fopen takes the path as bytes. AutoCloseHandle makes close() also close the FILE*.
        QVERIFY(inputFile.open(::fopen(input.constData(), "w"), QFile::WriteOnly,
                               QFile::AutoCloseHandle));
        inputFile.close();
        // Nor can Qt remove it with the temporary folder.
        const auto removeInput = qScopeGuard([&input] { ::unlink(input.constData()); });

        // The first line runs stage t's tool with the word "tool". Each context line has its @
        // replaced by the source's expression and {rec} by the recorder's path. line is a copy, so
        // contexts stays unchanged.
        QStringList layout{QStringLiteral("$ClassEXE=t tool")};
        for (QString line : contexts)
            layout.append(line.replace(u'@', expression).replace(QStringLiteral("{rec}"), rec));
        const QString spec = h.path(QStringLiteral("quoting.rws"));
        QVERIFY(writeAll(spec, "setup = Quoting\n{\nlayout:\n" + layout.join(u'\n').toUtf8() +
                                   "\n}\ngroup = t\n{\nrequireexe = true\ncheckbox = "
                                   "Unused\n{\nparam = -u\n}\n}\ngroup = g\n{\n"
                                   "browsebox = Pick\n{\ntype = file\n}\n}\n"));
        // The window is created before the specification is loaded; any message box at load fails
        // the test.
        h.create();
        h.main->LoadSpecification(spec);
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));

        // Uses the same rule as the row filter: the bytes 0xFF and carriage return cannot be
        // carried exactly.
        const bool exact = !name.contains('\xff') && !name.contains('\r');
        h.main->SetInputFile(local(input));
        if (source == u"browse box") {
            // The box is ticked and a file is queued for the fake file dialog before the button is
            // clicked. For a refused name the edit must stay empty.
            auto& box = *h.group(QStringLiteral("g"))->BrowseBoxes().front();
            box.SetChecked(true);
            h.dialogs.files.push_back(local(value));
            box.Button()->click();
            QCOMPARE(box.Edit()->text(), exact ? local(value) : QString());
        } else if (source == u"tool path") {
            // The tool path goes straight into the model, and the stage is ticked so the
            // $ClassEXE=t line is in the script. In other rows t is not ticked, and the expected
            // records hold no line for it.
            h.group(QStringLiteral("t"))->Model().ToolPath = local(value);
            QVERIFY(h.tickStage(QStringLiteral("t")));
        }
        // The $RWLV line is wanted only for the viewer source; every other row turns it off.
        h.action("cmdViewLogAfterCompile")->setChecked(source == u"viewer path");
        // A refused name yields exactly one error naming the decoded path, and the test stops
        // there. A refused input file also leaves txtFile empty.
        if (!exact) {
            QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                     QStringList{local(value) + QStringLiteral(": this file name cannot be "
                                                               "passed on exactly; rename "
                                                               "the file.")});
            if (source == u"input file")
                QVERIFY(h.control<QLineEdit>("txtFile")->text().isEmpty());
            return;
        }

        // Compile must raise no message and start exactly one panel run, which is waited out.
        h.control<QPushButton>("cmdCompile")->click();
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.messages.value(0).text));
        QCOMPARE(h.panelRuns, 1);
        h.waitForPanelRun();
        // Any record left from the panel's run is removed, so only the run below, which sets
        // RECORD, is compared.
        QFile::remove(h.path(QStringLiteral("record")));
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("RECORD"), h.path(QStringLiteral("record")));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(h.dir.path());
        // The shell's working folder is the harness folder, so a name that split into a command
        // would create PWNED where the check below looks.
        shell.start(QStringLiteral("/bin/sh"), {h.system.folder + QStringLiteral("/compile.sh")});
        QVERIFY(shell.waitForFinished());

        // For the tool source, the first record is the tool line: $0 is the tool path and its one
        // argument is "tool". Each context then adds the recorder path, the context's label word
        // (the second space-separated word) and, unless the value sits in a comment or there is
        // none, the expected argument.
        QList<QByteArrayList> expected;
        if (source == u"tool path")
            expected.append({value, "tool"});
        const QByteArray version = h.ws().Version.toUtf8();
        const QByteArray recBytes = QFile::encodeName(rec);
        for (const QString& context : contexts) {
            QByteArrayList record{recBytes, context.section(u' ', 1, 1).toUtf8()};
            if (!context.contains(u"comment") && !context.contains(u" end"))
                record.append(expectedArgument(context, value, version));
            expected.append(record);
        }
        QCOMPARE(readRecords(readAll(h.path(QStringLiteral("record")))), expected);
        QVERIFY2(!QFile::exists(h.path(QStringLiteral("PWNED"))), "a file name ran a command");
        // Anything on standard error, such as a syntax or expansion message, fails the test even
        // when the records match.
        const QByteArray errors = shell.readAllStandardError();
        QVERIFY2(errors.isEmpty(), errors.constData());
    }

    // Where a value cannot be written so that every shell reads it exactly, Run says why in an
    // error box naming the specification's line, and writes and starts nothing.
    void refusedScriptIsNeitherWrittenNorStarted() {
        // The value sits inside $(( )), where the shell would evaluate it. ":5" is the layout
        // line's place in the file: setup, {, layout:, echo start, then this line. Even "echo
        // start" must not run, so no panel run happens and no compile.sh exists.
        MainHarness h;
        const QString spec = h.path(QStringLiteral("refused.rws"));
        QVERIFY(writeAll(spec, "setup = Refused\n{\nlayout:\necho start\n"
                               "echo \"$((1 + $FileName))\"\n}\n"));
        const QString input = h.path(QStringLiteral("plain.c"));
        QVERIFY(writeAll(input, "int main;\n"));
        h.create();
        h.main->LoadSpecification(spec);
        h.main->SetInputFile(input);
        h.control<QPushButton>("cmdCompile")->click();
        QCOMPARE(h.dialogs.texts(platform::FakeDialogs::Kind::Error),
                 QStringList{spec + QStringLiteral(":5: the script was not written: a value would "
                                                   "land in an arithmetic expression, which reads "
                                                   "it as arithmetic.")});
        QCOMPARE(h.panelRuns, 0);
        QVERIFY(!QFile::exists(h.system.folder + QStringLiteral("/compile.sh")));
    }
};

QTEST_MAIN(TestQuoting)
#include "tst_quoting.moc"

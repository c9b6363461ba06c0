// Differential fuzzing of the script writer against real shells. The input chooses a layout from
// a grammar of sh constructs (quotes, "$(...)", back quotes nested in each other, "${...}",
// arithmetic, case, compound commands, functions, pipelines, here-documents, comments, eval and
// sh -c) and a file name made of the characters that matter to a shell. The layout is expanded
// with that name; the script, when written, runs under dash, bash, bash as sh and busybox sh
// with a tool that records its arguments. Properties:
// - no command of the name ever runs (a marker file would appear);
// - where the script is written, every shell hands the tool exactly what the layout says, the
//   name's bytes included;
// - at every line where the run puts a stage marker, the writer's reading was at the top level
//   between complete commands, and the marked copy does under dash what the script does.
#include "FuzzInput.h"
#include "runwright/core/run/ScriptMarkers.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"
#include "runwright/core/shell/ShellQuote.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

// Stands for the file name in the expected arguments.
constexpr QChar nameMark(0x1);

// Text of the layout and what the shell makes of it.
struct Piece {
    // The layout's own shell text, with $FileName wherever the name goes.
    QString text;
    // What the shell should make of text, with nameMark wherever the name's bytes belong; the real
    // name replaces it only in the expected records.
    QString literal;
};

// Builds a random layout from the fuzz input. It gives lines of shell text and, for each call of
// rec, the arguments that call should record. A shared budget of 24 room() calls bounds the
// nesting.
class Layout {
public:
    explicit Layout(FuzzedDataProvider& input)
        : in(input) {}

    // One element per script line, because add splits multi-line constructs.
    QStringList lines;
    QList<QStringList> records; // per call of the tool: its arguments ("-" then stdin)
    // A line that the shells read differently: with no value after it the script is still
    // written, and what the tool gets is then the layout's own affair.
    bool divergent = false;

    // Zero to two prefix lines without the name, then one to three statements, each allowed two
    // levels of compound nesting.
    void generate() {
        const int prefixes = in.ConsumeIntegralInRange(0, 2);
        for (int k = 0; k < prefixes; ++k)
            add(prefix());
        const int statements = in.ConsumeIntegralInRange(1, 3);
        for (int k = 0; k < statements; ++k)
            add(statement(2));
    }

private:
    FuzzedDataProvider& in;
    // Once it reaches zero, every generator falls back to its simplest case, so recursion ends
    // however long the input is.
    int budget = 24;

    int pick(int n) { return in.ConsumeIntegralInRange(0, n - 1); }
    // The decrement comes first, so the 24th call and every call after it return false.
    bool room() { return --budget > 0; }

    void add(const QString& text) { lines.append(text.split(u'\n')); }

    template <typename T> T one(std::initializer_list<T> choices) {
        // With the input used up, pick gives 0, so the first entry in the list is the fallback.
        return choices.begin()[pick(static_cast<int>(choices.size()))];
    }

    // Inside back quotes a backslash only escapes a backslash, a back quote or a dollar. Escaping
    // exactly those gives back the inner command once the shell removes the backslashes.
    static QString escapedForBackquotes(const QString& text) {
        QString result;
        for (const QChar c : text) {
            if (c == u'\\' || c == u'`' || c == u'$')
                result += u'\\';
            result += c;
        }
        return result;
    }

    // One argument word that gives exactly its literal: no splitting, no patterns.
    Piece word(int depth) {
        Piece w;
        // One to three pieces with no blank between them, so the shell reads them as one word.
        const int pieces = 1 + pick(3);
        for (int k = 0; k < pieces; ++k) {
            Piece p;
            // When the input runs out, choices fall to 0: let that be the bare value.
            switch (room() ? (pick(8) + 1) % 8 : 1) {
            // Reached when pick gives 7. The plain words include an option-like dash and a
            // non-ASCII letter.
            case 0: {
                const QString plain = one({u"a"_s, u"x.y"_s, u"-o"_s, u"1"_s, u"é"_s});
                p = {plain, plain};
                break;
            }
            case 1:
                // The $FileName is unquoted, yet the expected argument is the whole name as one
                // word. The writer's expansion must keep a name with blanks or pattern characters
                // from being split or matched against files.
                p = {QStringLiteral("$FileName"), QString(nameMark)};
                break;
            case 2: {
                const Piece d = doubleQuoted(depth);
                p = {u'"' + d.text + u'"', d.literal};
                break;
            }
            case 3:
                // Between single quotes, the expected argument is still just the name, with no
                // quote characters around it.
                p = {QStringLiteral("'$FileName'"), QString(nameMark)};
                break;
            case 4: {
                const Piece d = paramWord(depth, false);
                // The default word of an unset variable, expanded as the shell would expand it.
                p = {QStringLiteral("${UNSET:-") + d.text + u'}', d.literal};
                break;
            }
            case 5: {
                const QString c =
                    one({u";"_s, u"|"_s, u"&"_s, u"<"_s, u"("_s, u"'"_s, u"\""_s, u" "_s, u"#"_s});
                // The backslash makes an operator, a quote, a blank or a hash an ordinary
                // character of the word.
                p = {u'\\' + c, c};
                break;
            }
            case 6:
                // Arithmetic expansion: 1 shifted left by 2 is 4.
                p = {QStringLiteral("$((1<<2))"), QStringLiteral("4")};
                break;
            default:
                p = {QStringLiteral("'a b'"), QStringLiteral("a b")};
                break;
            }
            w.text += p.text;
            w.literal += p.literal;
        }
        return w;
    }

    // What goes between double quotes.
    Piece doubleQuoted(int depth) {
        Piece d;
        // Zero to three pieces; with zero, the quotes add nothing to the word's literal.
        const int pieces = pick(4);
        for (int k = 0; k < pieces; ++k) {
            Piece p;
            // As in word, used-up input gives case 1, the name.
            int choice = room() ? (pick(10) + 1) % 10 : 1;
            // At depth 0, the command substitutions (cases 2 to 4) become the name instead, which
            // ends the nesting.
            if (depth == 0 && choice >= 2 && choice <= 4)
                choice = 1;
            switch (choice) {
            case 0: {
                // Blanks, hashes, quotes and operator characters are plain text inside double
                // quotes.
                const QString plain = one(
                    {u" "_s, u"a b"_s, u"#"_s, u"'"_s, u"x}"_s, u"("_s, u";"_s, u"|"_s, u"<<"_s});
                p = {plain, plain};
                break;
            }
            case 1:
                p = {QStringLiteral("$FileName"), QString(nameMark)};
                break;
            case 2: {
                const Piece w = word(depth - 1);
                // printf %s prints the word with nothing added, so the substitution yields exactly
                // the word's literal.
                p = {QStringLiteral("$(printf %s ") + w.text + u')', w.literal};
                break;
            }
            case 3: {
                const Piece w = word(depth - 1);
                // The pattern's closing parenthesis sits inside $( ), so a reader that only
                // matched parentheses would end the substitution too early.
                p = {QStringLiteral("$(case x in x) printf %s ") + w.text +
                         QStringLiteral(";; esac)"),
                     w.literal};
                break;
            }
            case 4: {
                const Piece w = word(depth - 1);
                // A back-quoted substitution, with its body escaped for the back quotes and its
                // word one level deeper.
                p = {u'`' + escapedForBackquotes(QStringLiteral("printf %s ") + w.text) + u'`',
                     w.literal};
                break;
            }
            case 5:
                p = {QStringLiteral("$((1 << 2))"), QStringLiteral("4")};
                break;
            case 6: {
                const Piece w = paramWord(depth, true);
                p = {QStringLiteral("${UNSET:-") + w.text + u'}', w.literal};
                break;
            }
            case 7:
                // The expected value keeps the single quotes around the name: inside double quotes
                // they are taken here as ordinary characters of the default word.
                p = {QStringLiteral("${UNSET:-'$FileName'}"), u'\'' + QString(nameMark) + u'\''};
                break;
            case 8:
                // The length of an unset variable, 0.
                p = {QStringLiteral("${#UNSET}"), QStringLiteral("0")};
                break;
            default:
                // Inside double quotes, an escaped dollar, double quote or backslash loses its
                // backslash.
                p = {QStringLiteral("\\$\\\"\\\\"), QStringLiteral("$\"\\")};
                break;
            }
            d.text += p.text;
            d.literal += p.literal;
        }
        return d;
    }

    // The word of ${UNSET:-...}, outside double quotes or inside them.
    Piece paramWord(int depth, bool inDouble) {
        Piece w;
        const int pieces = 1 + pick(2);
        for (int k = 0; k < pieces; ++k) {
            switch (room() ? pick(4) : 0) {
            case 0:
                w.text += QStringLiteral("a");
                w.literal += QStringLiteral("a");
                break;
            case 1:
                w.text += QStringLiteral("$FileName");
                w.literal += nameMark;
                break;
            case 2: {
                // The nested quotes go one level deeper but never below 0, where substitutions are
                // no longer chosen.
                const Piece d = doubleQuoted(depth > 0 ? depth - 1 : 0);
                w.text += u'"' + d.text + u'"';
                w.literal += d.literal;
                break;
            }
            default:
                if (inDouble) { // a blank and a hash are ordinary characters here
                    w.text += QStringLiteral(" #");
                    w.literal += QStringLiteral(" #");
                } else {
                    // Outside double quotes the single quotes are removed, leaving only the name.
                    w.text += QStringLiteral("'$FileName'");
                    w.literal += nameMark;
                }
                break;
            }
        }
        return w;
    }

    // A call of the tool, possibly inside compound commands; its record is noted.
    QString statement(int depth) {
        // While depth and budget last, one time in three the inner statement is wrapped in a
        // compound command. Each wrapper runs the inner statement exactly once, so its records
        // stay as they are.
        if (depth > 0 && room() && pick(3) == 1) {
            const QString inner = statement(depth - 1);
            switch (pick(12)) {
            case 0:
                return QStringLiteral("if true; then ") + inner + QStringLiteral("; fi");
            case 1:
                return QStringLiteral("{ ") + inner + QStringLiteral("; }");
            case 2:
                return QStringLiteral("( ") + inner + QStringLiteral(" )");
            case 3:
                return QStringLiteral("case x in x) ") + inner + QStringLiteral(";; esac");
            case 4:
                return QStringLiteral("while :; do ") + inner + QStringLiteral("; break; done");
            case 5:
                return QStringLiteral("for i in 1; do ") + inner + QStringLiteral("; done");
            case 6:
                return QStringLiteral("true && ") + inner;
            case 7:
                // The closing brace on a line of its own means the reader must carry the open
                // group across lines.
                return QStringLiteral(": | { ") + inner +
                       QStringLiteral("\n}"); // a function defined here stays here
            case 8:
                return QStringLiteral("if true\nthen\n") + inner + QStringLiteral("\nfi");
            case 9:
                return QStringLiteral("f() {\n") + inner + QStringLiteral("\n}\nf");
            case 10:
                // A comment holding an apostrophe sits inside $( ) across lines. A reader that
                // took the apostrophe for a quote would lose the substitution's end.
                return QStringLiteral("x=$(\n") + inner + QStringLiteral(" # it's\n)");
            default:
                return inner + QStringLiteral(" 2>/dev/null");
            }
        }
        switch (pick(6)) {
        case 0:
        case 1: {
            // rec with one or two words; it should record exactly their literals.
            QStringList texts{QStringLiteral("rec")};
            QStringList arguments;
            const int count = 1 + pick(2);
            for (int k = 0; k < count; ++k) {
                const Piece w = word(depth);
                texts << w.text;
                arguments << w.literal;
            }
            records.append(arguments);
            return texts.join(u' ');
        }
        case 2: {
            // The eval and -c forms read their text a second time, yet each should still hand rec
            // the name as one unchanged argument.
            records.append({QString(nameMark)});
            return one({u"eval \"rec \\\"$FileName\\\"\""_s, u"eval \"rec $FileName\""_s,
                        u"eval 'rec \"$FileName\"'"_s, u"eval rec \"$FileName\""_s,
                        u"sh -c 'rec \"$FileName\"'"_s, u"bash -c \"rec $FileName\""_s,
                        u"eval \"set -- $FileName\"; rec \"$@\""_s});
        }
        case 3: {
            const QString line =
                one({u"$FileName"_s, u"a $FileName b"_s, u"$(printf %s \"$FileName\")"_s});
            // A quoted delimiter leaves the here-document body unexpanded; an unquoted one lets
            // the shell expand it.
            const bool quoted = pick(2) == 0;
            QString body = line;
            // With a quoted delimiter the $(printf ...) stays as text with the name inside it;
            // without quotes it gives just the name. Every other $FileName is expected as the name
            // in both cases.
            body.replace(QStringLiteral("$(printf %s \"$FileName\")"),
                         quoted
                             ? QStringLiteral("$(printf %s \"") + nameMark + QStringLiteral("\")")
                             : QString(nameMark));
            body.replace(QStringLiteral("$FileName"), QString(nameMark));
            // The record is '-' followed by what rec reads on stdin: the body line and its line
            // feed.
            records.append({QStringLiteral("-"), body + u'\n'});
            return (quoted ? QStringLiteral("rec - <<'E'\n") : QStringLiteral("rec - <<E\n")) +
                   line + QStringLiteral("\nE\n:"); // a wrapper goes on after ":"
        }
        case 4:
            // The $FileName follows #, so it is part of a comment and rec gets only a.
            records.append({QStringLiteral("a")});
            return QStringLiteral("rec a # $FileName\n:");
        default:
            // A comment line with an unmatched back quote; it makes no call, so it adds no record.
            return QStringLiteral("# $FileName `\n:");
        }
    }

    // A line of its own before the calls, with nothing of the name.
    QString prefix() {
        // Lines without the name that exercise the writer's reading of arithmetic, nested back
        // quotes, case, here-documents, aliases and function definitions.
        const QString line =
            one({u"n=$((1<<2))"_s, u": \"$((1 << 2))\""_s, u"x=`echo \\`echo y\\``"_s,
                 u"y=$(case a in a) echo z;; esac)"_s, u": \"${UNSET:-'}\""_s,
                 u"cat >/dev/null <<'E'\nbody \"'\nE"_s, u": ${#UNSET} ${HOME%%/*}"_s,
                 u"alias a=b"_s, u"g() { case $1 in (a) :;; esac; }"_s});
        // An unmatched quote in a parameter default and an alias definition mark the layout as
        // divergent.
        divergent = divergent || line.startsWith(u": \"${") || line.startsWith(u"alias");
        return line;
    }
};

// The characters of the name, each a choice.
QString fileName(FuzzedDataProvider& in) {
    static const QStringList alphabet{u"a"_s,
                                      u" "_s,
                                      u";"_s,
                                      u"|"_s,
                                      u"&"_s,
                                      u"$"_s,
                                      u"("_s,
                                      u")"_s,
                                      u"`"_s,
                                      u"\""_s,
                                      u"'"_s,
                                      u"\\"_s,
                                      u"*"_s,
                                      u"?"_s,
                                      u"["_s,
                                      u"]"_s,
                                      u"{"_s,
                                      u"}"_s,
                                      u"#"_s,
                                      u"~"_s,
                                      u"="_s,
                                      u"<"_s,
                                      u">"_s,
                                      u"!"_s,
                                      u"%"_s,
                                      u"-"_s,
                                      u"."_s,
                                      u","_s,
                                      u":"_s,
                                      u"\t"_s,
                                      u"é"_s,
                                      u"日"_s,
                                      u"E"_s,
                                      u"1"_s,
                                      u"touch PWNED"_s,
                                      u"$(touch PWNED)"_s,
                                      u"`touch PWNED`"_s,
                                      u"END"_s,
                                      u"if"_s,
                                      u"x=y"_s,
                                      u"2"_s};
    QString name;
    // One to twelve choices; some choices add whole words, such as a command that would create the
    // marker file.
    const int length = in.ConsumeIntegralInRange(1, 12);
    for (int k = 0; k < length; ++k)
        name += alphabet[in.ConsumeIntegralInRange<qsizetype>(0, alphabet.size() - 1)];
    return name;
}

QString folder() {
    // Made once per process and reused by every input: a fresh folder holding bin/rec. If mkdtemp
    // fails, the run stops.
    static const QString path = [] {
        char pattern[] = "/tmp/rw-fuzz-shell-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        const QString dir = QString::fromLocal8Bit(made);
        QDir().mkpath(dir + QStringLiteral("/bin"));
        QFile rec(dir + QStringLiteral("/bin/rec"));
        rec.open(QIODevice::WriteOnly);
        // rec appends its argument count and each argument to $RECORD, each followed by a NUL
        // byte. When its first argument is -, it also appends all of stdin and one more NUL.
        rec.write("#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> \"$RECORD\"\n"
                  "if [ \"$1\" = - ]; then { cat; printf '\\0'; } >> \"$RECORD\"; fi\n");
        rec.close();
        // Made executable for its owner, so the shells can run rec from PATH.
        rec.setPermissions(rec.permissions() | QFile::ExeOwner);
        return dir;
    }();
    return path;
}

// Runs a shell on the script in the fuzz folder; the exit status, or -1 when it had to be killed.
int runShell(const std::vector<std::string>& command, const QString& dir) {
    // bin comes first on PATH, so rec resolves to the recording tool. The string is built once, as
    // the folder never changes.
    static const std::string path = "PATH=" + (dir + QStringLiteral("/bin:")).toStdString() +
                                    std::string(::getenv("PATH") ? ::getenv("PATH") : "");
    static const std::string record = "RECORD=" + (dir + QStringLiteral("/record")).toStdString();
    // The shells get only these variables; LC_ALL=C.UTF-8 sets a UTF-8 locale for the name's
    // bytes.
    std::vector<char*> env{const_cast<char*>(path.c_str()), const_cast<char*>(record.c_str()),
                           const_cast<char*>("PWN=PWNED"), const_cast<char*>("LC_ALL=C.UTF-8"),
                           nullptr};
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input, output and error all go to /dev/null, so a shell reading input sees end of
    // file and prints nothing into the fuzzer's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string cwd = dir.toStdString();
    // The shell starts in the fuzz folder: a "touch PWNED" lands there.
    const int saved = ::open(".", O_RDONLY | O_DIRECTORY);
    // The child inherits the current directory, so the fuzzer changes into the folder only for the
    // spawn and goes back through the saved descriptor straight after.
    if (::chdir(cwd.c_str()) != 0)
        std::abort();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    if (::fchdir(saved) != 0)
        std::abort();
    ::close(saved);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        std::abort();
    int status = 0;
    // Polls once a millisecond. A shell still running after about 20000 polls is killed, so a
    // layout that loops or waits cannot hang the fuzzer.
    for (int waited = 0;; ++waited) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (waited > 20000) { // 20 s
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        ::usleep(1000);
    }
    // A shell ended by a signal reports 128 plus the signal's number; for example, SIGKILL, 9,
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

QList<QStringList> readRecords(const QString& dir) {
    QFile file(dir + QStringLiteral("/record"));
    QList<QStringList> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    // A record is a count field, that many arguments and, when the first argument is '-', one more
    // field holding stdin. The final NUL leaves an empty last field, which is dropped.
    QByteArrayList fields = file.readAll().split('\0');
    fields.removeLast();
    for (qsizetype i = 0; i < fields.size();) {
        const qsizetype count = fields[i].toLongLong();
        QStringList record;
        // The bounds check stops at the end of the data when a record is cut short.
        for (qsizetype k = 0; k < count && i + 1 + k < fields.size(); ++k)
            record << QString::fromUtf8(fields[i + 1 + k]);
        i += 1 + count;
        if (!record.isEmpty() && record.front() == u"-" && i < fields.size())
            record << QString::fromUtf8(fields[i++]);
        records.append(record);
    }
    return records;
}

void report(const char* what, const QStringList& layout, const QString& name,
            const QByteArray& script) {
    // Prints the name, the layout and the script before aborting, so the failing case is visible.
    std::fprintf(stderr, "PROPERTY FAILED: %s\nname: %s\nlayout:\n%s\nscript:\n%s\n", what,
                 name.toUtf8().constData(), layout.join(u'\n').toUtf8().constData(),
                 script.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString name = fileName(in);
    Layout layout(in);
    // The name and then the layout are drawn from the input in this order, so the same input gives
    // the same case.
    layout.generate();

    rw::BatchContext context;
    context.paths.FileName = name;
    context.Version = QStringLiteral("2.0.3.1");

    // The writer, line by line as the program writes it, noting where its reading stands.
    rw::ScriptRefusal refusal;
    // The whole script as the program writes it, or a refusal with its reason.
    const QStringList lines = rw::FullScriptLines(layout.lines, context, &refusal);
    rw::shell::ScriptQuoter quoter;
    QList<bool> boundaries;
    // Replays the writer line by line with its own quoter and notes, after each line, whether it
    // stands between complete commands. It stops at the first line that is refused or expands to
    // nothing.
    for (const QString& line : layout.lines) {
        const std::optional<QString> expanded =
            rw::ExpandBatchLine(line, rw::ExpandMode::FullScript, context, quoter);
        if (!expanded || expanded->isEmpty())
            break;
        quoter.endLine();
        if (!quoter.refusal().isEmpty())
            break;
        boundaries.append(quoter.atCommandBoundary());
    }

    const QString dir = folder();
    const QByteArray script = rw::ScriptBytes(lines, "\n");
    // RW_FUZZ_SHOW=1 prints what an input makes, to look at a corpus or a crash.
    if (::getenv("RW_FUZZ_SHOW"))
        std::fprintf(stderr, "name: %s\nlayout:\n%s\n%s\n\n", name.toUtf8().constData(),
                     layout.lines.join(u'\n').toUtf8().constData(),
                     refusal.refused() ? qPrintable(u"refused: "_s + refusal.reason) : "written");
    // The marker file is removed before anything runs, so one left by an earlier input is not
    // blamed on this one.
    QFile::remove(dir + QStringLiteral("/PWNED"));
    // A refused script is never run; only written scripts must meet the properties.
    if (refusal.refused())
        return 0;
    QFile out(dir + QStringLiteral("/compile.sh"));
    if (!out.open(QIODevice::WriteOnly) || out.write(script) != script.size())
        std::abort();
    out.close();

    QList<QStringList> expected;
    // Each record is taken by value, so nameMark becomes the name only in the expected list.
    for (QStringList record : layout.records) {
        for (QString& argument : record)
            argument.replace(nameMark, name);
        expected.append(record);
    }

    // The same script under four shells, each run starting with no record file.
    const std::vector<std::vector<std::string>> shells{{"dash", "compile.sh"},
                                                       {"bash", "compile.sh"},
                                                       {"bash", "--posix", "compile.sh"},
                                                       {"busybox", "sh", "compile.sh"}};
    int dashStatus = 0;
    for (const auto& shell : shells) {
        QFile::remove(dir + QStringLiteral("/record"));
        const int status = runShell(shell, dir);
        if (QFile::exists(dir + QStringLiteral("/PWNED")))
            report(("a command of the name ran under " + shell.front()).c_str(), layout.lines, name,
                   script);
        // Divergent layouts skip only the argument check; the marker-file check applies under
        // every shell.
        if (!layout.divergent && readRecords(dir) != expected)
            report(("the tool got other arguments under " + shell.front()).c_str(), layout.lines,
                   name, script);
        // dash's exit status is kept for comparison with the marked copy's run.
        if (shell.front() == "dash")
            dashStatus = status;
    }

    // The marked copy, as a run makes it, does what the script does.
    const QList<bool> places = rw::run::MarkerPlaces(script);
    // places[k] is paired with boundaries[k - 1]; the loop stops when either list runs out.
    for (qsizetype k = 1; k < places.size() && k - 1 < boundaries.size(); ++k) {
        if (places[k] && !boundaries[k - 1])
            report("a marker place where the writer's reading was not at the top level",
                   layout.lines, name, script);
    }
    const rw::run::MarkedScript marked = rw::run::MarkScript(script, "rw_mark_fuzz", "/dev/null");
    QFile markedFile(dir + QStringLiteral("/marked"));
    if (!markedFile.open(QIODevice::WriteOnly) ||
        markedFile.write(marked.text) != marked.text.size())
        std::abort();
    markedFile.close();
    QFile::remove(dir + QStringLiteral("/record"));
    // Under -c, the word after the command becomes $0, so the sourced copy sees compile.sh as the
    // plain runs do.
    const int markedStatus = runShell({"dash", "-c", ". ./marked", "compile.sh"}, dir);
    // The marked copy must create no marker file, give the same records unless the layout is
    // divergent, and end with dash's status.
    if (QFile::exists(dir + QStringLiteral("/PWNED")) ||
        (!layout.divergent && readRecords(dir) != expected) || markedStatus != dashStatus)
        report("the marked copy does something else than the script", layout.lines, name, script);
    return 0;
}

/*
 * Runs the program without its window. IsCommandLineRun looks at the raw arguments to decide
 * whether any option is one the window system does not take, and WindowArguments prepares the
 * arguments the window gets. RunCommandLine parses and checks the options, then takes one of four
 * paths: checking specification files, writing a preset's script to standard output or a file,
 * writing the script where Run writes it and running it once, or handing many inputs to a
 * RunQueue, each with its own script. Every message goes to standard error through printError, and
 * the exit statuses are those listed in ExitStatusHelp, with UsageError for a wrong command line
 * and PresetError for anything else that fails.
 */
#include "runwright/core/cli/CommandLine.h"

#include "common/FileLocations.h"
#include "common/SafeSave.h"
#include "runwright/core/run/ConsoleRun.h"
#include "runwright/core/run/RunQueue.h"
#include "runwright/core/script/PresetScript.h"
#include "runwright/core/script/ScriptFormat.h"
#include "runwright/core/script/WorkspaceScript.h"
#include "runwright/core/settings/InstalledFiles.h"
#include "runwright/core/specification/SpecificationReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <optional>

namespace rw {

namespace {

// The status 2 that ExitStatusHelp gives for a wrong command line.
constexpr int UsageError = 2;

// What the exit status tells a cron job or a CI step; the end of --help.
const QString ExitStatusHelp =
    QStringLiteral("\nExit status:\n"
                   "  0        --script wrote the script; --run ran it and no stage failed\n"
                   "           (with --input: every input ended done);\n"
                   "           --check: every file is a good specification\n"
                   "  1 - 125  --run: the status of the first stage that failed (1 when that\n"
                   "           status is above 125), also when the script's last line succeeded;\n"
                   "           when no stage failed but the script did, the script's own status\n"
                   "  1        --run with --input: an input failed or was not found;\n"
                   "           the preset, its specification, a tool or the input file is\n"
                   "           missing or wrong, or the script could not be written;\n"
                   "           --check: a specification file has a problem\n"
                   "  2        the command line is wrong, or --output names a file the script\n"
                   "           is made from\n"
                   "  128 + N  --run was stopped by signal N (Ctrl+C: 130)\n");
// The status 1 that ExitStatusHelp gives for a preset, specification, input or write that failed.
constexpr int PresetError = 1;

// Message texts carry the line breaks of the message boxes (CR LF, and LF CR in one of them); a
// terminal wants plain line feeds.
void printError(const QString& text) {
    QString lines = text;
    // CR LF has to be replaced before a lone CR; done the other way round, "a\r\nb" would become
    // "a\n\nb", with a blank line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    // The newline added here ends every message, so callers pass text without a final line break.
    const QByteArray bytes = lines.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// The error, then the usage, both on standard error: the output of a command that went wrong
// stays empty.
int usageError(const QCommandLineParser& parser, const QString& text) {
    // The extra '\n' on top of the one printError adds leaves a blank line between the error and
    // the usage text.
    printError(QCoreApplication::applicationName() + QStringLiteral(": ") + text + u'\n');
    // Trimmed so that the usage text ends with exactly one line break.
    printError(parser.helpText().trimmed());
    return UsageError;
}

bool writeToStandardOutput(const QByteArray& bytes) {
    // A short write counts as a failure, and so does a flush that fails, so that for example a
    // closed pipe turns into status 1 in the callers instead of a silent success.
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
        static_cast<std::size_t>(bytes.size()))
        return false;
    return std::fflush(stdout) == 0;
}

// Every file is read, also after one with a problem, so that one run tells them all.
int checkSpecifications(const QStringList& files) {
    bool good = true;
    for (const QString& file : files) {
        // The loop records a failure but keeps going, so every problem in every file gets printed
        // before the status is returned.
        for (const QString& problem : CheckSpecificationFile(file)) {
            printError(problem);
            good = false;
        }
    }
    return good ? 0 : PresetError;
}

// The inputs --inputs-from names, one a line, from a file or, for "-", from standard input.
// Empty lines are skipped; nothing, with *error, when the list cannot be read.
std::optional<QStringList> readInputList(const QString& from, QString* error) {
    QFile file;
    bool opened = false;
    if (from == u"-") {
        // QFile is opened on the C stdin stream here, so "-" reads the list piped to the program.
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(from);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        *error = fileErrorText(from, file.errorString());
        return std::nullopt;
    }
    QStringList inputs;
    // The whole list is read at once and split on LF. For "a\n\nb\n" both the blank middle line
    // and the empty piece after the final LF are skipped, which leaves ["a", "b"].
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            inputs.append(QFile::decodeName(line));
    }
    return inputs;
}

// Runs the preset over inputs, at most jobs at once, each with a script of its own in a run
// folder of its own: runs of the same preset in several terminals, or on several machines that
// share the program folder, never meet.
int runInputs(const FileLocations& files, const QString& preset, const QStringList& inputs,
              int jobs, bool stopOnError) {
    // The preset is loaded once for all inputs, and an error with it ends the run before any queue
    // exists.
    PresetInputScripts scripts(files, preset);
    if (!scripts.error().isEmpty()) {
        printError(scripts.error());
        return PresetError;
    }
    run::RunQueue queue;
    queue.setOptions({jobs, stopOnError, {}});
    // The lambda captures scripts by reference. This holds because queue is declared after scripts
    // and is therefore destroyed before it. Each input's script is made on demand with true as the
    // second argument, while a single --script --input passes false.
    queue.setScriptMaker([&scripts](const QString& input) {
        const PresetScript made = scripts.scriptFor(input, true);
        return run::InputScript{
            made.error, made.bytes, made.stages, made.lineStages, scriptFormat().fileName, {}};
    });
    queue.add(inputs);
    // The queue's console run decides the exit status.
    return run::RunQueueOnConsole(queue);
}

} // namespace

// The result is true as soon as any dash argument is not one of the window-system options, and
// false at "--" or once the arguments run out.
bool IsCommandLineRun(int argc, const char* const* argv) {
    // The options the window system takes from the command line of every Qt program, with
    // whether a value follows them; they start the window as before.
    struct WindowSystemOption {
        const char* name;
        bool takesValue;
    };
    static constexpr WindowSystemOption windowSystemOptions[] = {
        {"platform", true},        {"platformpluginpath", true},
        {"platformtheme", true},   {"plugin", true},
        {"qwindowgeometry", true}, {"qwindowicon", true},
        {"qwindowtitle", true},    {"session", true},
        {"display", true},         {"geometry", true},
        {"style", true},           {"stylesheet", true},
        {"reverse", false},        {"widgetcount", false},
        {"nograb", false},         {"dograb", false},
        {"sync", false},
    };
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Arguments that do not start with a dash, and a lone "-", are skipped; they can only be
        // paths for the window.
        if (argument[0] != '-' || argument[1] == '\0')
            continue; // a path, or "-"
        if (std::strcmp(argument, "--") == 0)
            return false; // the rest are paths
        // Qt takes its own options with one dash or two, and a value after a blank or "=".
        const char* name = argument + (argument[1] == '-' ? 2 : 1);
        const char* equals = std::strchr(name, '=');
        const std::size_t length = equals ? std::size_t(equals - name) : std::strlen(name);
        const WindowSystemOption* found = nullptr;
        for (const WindowSystemOption& option : windowSystemOptions) {
            // The lengths are compared first so that neither "plat" nor "platformx" matches
            // "platform".
            if (std::strlen(option.name) == length && std::strncmp(option.name, name, length) == 0)
                found = &option;
        }
        // Any other option, such as --run, --check or --help, means the command-line mode.
        if (!found)
            return true;
        if (found->takesValue && !equals)
            ++i;
    }
    return false;
}

QStringList WindowArguments(QStringList arguments) {
    // Only the first "--" is removed. Any later "--" stays in the list and reaches the window as a
    // path.
    arguments.removeOne(QStringLiteral("--"));
    return arguments;
}

int RunCommandLine() {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the tool chain of a Runwright preset, or checks specification "
                       "files, without the window.\n"
                       "With a preset file alone and no option, the window opens on it."));
    // --help-all is tested by name further down, so that it too prints the exit-status text.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption script(
        QStringLiteral("script"),
        QStringLiteral("Writes the script that Run writes for the preset, to standard output or "
                       "to the --output file."),
        QStringLiteral("preset"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("The file --script writes the script to."),
                                    QStringLiteral("file"));
    const QCommandLineOption run(
        QStringLiteral("run"),
        QStringLiteral("Writes the script where Run writes it (beside a portable program, else "
                       "in $XDG_STATE_HOME/runwright) and runs it with /bin/sh; a stage that "
                       "failed makes the exit status non-zero."),
        QStringLiteral("preset"));
    const QCommandLineOption stopOnError(
        QStringLiteral("stop-on-error"),
        QStringLiteral("With --run: the first command that fails ends the run (sh -e)."));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Reads each specification file given (FILE.rws...) as loading it would and "
                       "prints each problem as FILE:LINE: message on standard error."));
    const QCommandLineOption input(
        QStringLiteral("input"),
        QStringLiteral("With --run: runs the preset over this input instead of its own; give it "
                       "once per input. Each input runs with a script of its own in a private run "
                       "folder, without the line that opens the log viewer, and ends with a line "
                       "of its own on standard error. With --script: writes the script for this "
                       "input."),
        QStringLiteral("file"));
    const QCommandLineOption inputsFrom(
        QStringLiteral("inputs-from"),
        QStringLiteral("With --run: more inputs, one a line, from this file, or from standard "
                       "input for \"-\"."),
        QStringLiteral("list"));
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QStringLiteral("With --run and inputs: how many inputs run at once (default: the number "
                       "of processors)."),
        QStringLiteral("n"));
    parser.addOptions({script, output, run, stopOnError, check, input, inputsFrom, jobs});
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("With --check: the specification files."),
                                 QStringLiteral("[FILE.rws...]"));

    // parse() is used rather than process() so that an unknown option ends with the usage error
    // and status 2, not with the parser's own exit.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        const QByteArray text = (parser.helpText() + ExitStatusHelp).toLocal8Bit();
        // Help and version go to standard output. If that write fails, the status is 1.
        return writeToStandardOutput(text) ? 0 : PresetError;
    }
    if (parser.isSet(versionOption)) {
        const QByteArray text = (QCoreApplication::applicationName() + u' ' +
                                 QCoreApplication::applicationVersion() + u'\n')
                                    .toLocal8Bit();
        return writeToStandardOutput(text) ? 0 : PresetError;
    }
    // The misused option is named before the command it needs.
    if (parser.isSet(output) && !parser.isSet(script))
        return usageError(parser, QStringLiteral("--output goes with --script."));
    if (parser.isSet(stopOnError) && !parser.isSet(run))
        return usageError(parser, QStringLiteral("--stop-on-error goes with --run."));
    if (parser.isSet(inputsFrom) && !parser.isSet(run))
        return usageError(parser, QStringLiteral("--inputs-from goes with --run."));
    if (parser.isSet(input) && !parser.isSet(run) && !parser.isSet(script))
        return usageError(parser, QStringLiteral("--input goes with --run or --script."));
    // --jobs only makes sense when a queue runs, which needs --run together with --input or
    // --inputs-from.
    if (parser.isSet(jobs) &&
        !(parser.isSet(run) && (parser.isSet(input) || parser.isSet(inputsFrom))))
        return usageError(parser,
                          QStringLiteral("--jobs goes with --run and --input or --inputs-from."));
    // --check is handled before the rule that needs --script or --run, because it takes positional
    // files and no preset.
    if (parser.isSet(check)) {
        if (parser.isSet(script) || parser.isSet(run))
            return usageError(parser, QStringLiteral("--check goes alone, with its files."));
        if (parser.positionalArguments().isEmpty())
            return usageError(parser, QStringLiteral("--check needs a specification file."));
        return checkSpecifications(parser.positionalArguments());
    }
    // Equal means both or neither of --script and --run was given; exactly one of them is needed.
    if (parser.isSet(script) == parser.isSet(run))
        return usageError(parser,
                          QStringLiteral("give either --script or --run, with one preset."));
    // A repeated option is refused because only one of its values would be used. --input is left
    // out of this check, since --run takes it more than once.
    if (parser.values(script).size() > 1 || parser.values(run).size() > 1 ||
        parser.values(output).size() > 1 || parser.values(jobs).size() > 1 ||
        parser.values(inputsFrom).size() > 1)
        return usageError(parser, QStringLiteral("give each option once."));
    if (parser.isSet(script) && parser.values(input).size() > 1)
        return usageError(parser, QStringLiteral("--script writes the script for one input."));
    // The default is the number of processors. "abc" fails the conversion and "0" fails the lower
    // bound, and both give status 2.
    int jobCount = QThread::idealThreadCount();
    if (parser.isSet(jobs)) {
        bool number = false;
        jobCount = parser.value(jobs).toInt(&number);
        if (!number || jobCount < 1)
            return usageError(parser, QStringLiteral("--jobs needs a whole number above 0."));
    }
    // Positional arguments are only allowed with --check, which has already returned by this
    // point.
    if (!parser.positionalArguments().isEmpty())
        return usageError(parser, QStringLiteral("unexpected argument: ") +
                                      parser.positionalArguments().constFirst());

    // The program folder and the environment decide where scripts are written, beside a portable
    // program or under $XDG_STATE_HOME as the --run help says.
    const FileLocations files = FileLocations::choose(QCoreApplication::applicationDirPath(),
                                                      QProcessEnvironment::systemEnvironment());
    // The preset path is made absolute against the current directory.
    const QString preset =
        QFileInfo(parser.isSet(script) ? parser.value(script) : parser.value(run))
            .absoluteFilePath();
    // --run with any input, even a single --input, goes through the queue, so each input gets its
    // own script and run folder.
    if (parser.isSet(run) && (parser.isSet(input) || parser.isSet(inputsFrom))) {
        QStringList inputs;
        // Inputs keep their order: the --input values first, then those from the --inputs-from
        // list.
        for (const QString& path : parser.values(input))
            inputs.append(QFileInfo(path).absoluteFilePath());
        if (parser.isSet(inputsFrom)) {
            QString error;
            const std::optional<QStringList> listed =
                readInputList(parser.value(inputsFrom), &error);
            if (!listed) {
                printError(error);
                return PresetError;
            }
            for (const QString& path : *listed)
                inputs.append(QFileInfo(path).absoluteFilePath());
        }
        return runInputs(files, preset, inputs, jobCount, parser.isSet(stopOnError));
    }
    // The input is checked to be a regular file before any script is made, so a folder is also
    // reported as not found.
    if (parser.isSet(input) && !QFileInfo(parser.value(input)).isFile()) {
        printError(parser.value(input) + QStringLiteral(" not found."));
        return PresetError;
    }
    // The preset's own input uses MakePresetScript. A given input gets a script made for it with
    // false as the second argument.
    const PresetScript made =
        parser.isSet(input)
            ? PresetInputScripts(files, preset)
                  .scriptFor(QFileInfo(parser.value(input)).absoluteFilePath(), false)
            : MakePresetScript(files, preset);
    if (!made.ok()) {
        printError(made.error);
        return PresetError;
    }
    const ScriptFormat& format = scriptFormat();

    if (parser.isSet(script)) {
        if (!parser.isSet(output)) {
            // Without --output the script goes to standard output, and a failed write gives status
            // 1.
            if (writeToStandardOutput(made.bytes))
                return 0;
            printError(QStringLiteral("The script could not be written to standard output."));
            return PresetError;
        }
        // The script never takes the place of a file it is made from.
        const QString target = QDir::cleanPath(QFileInfo(parser.value(output)).absoluteFilePath());
        for (const QString& source : made.sources) {
            if (isSameFile(target, source) || target == QDir::cleanPath(source)) {
                printError(QCoreApplication::applicationName() +
                           QStringLiteral(": --output names ") + source +
                           QStringLiteral(", which the script is made from; nothing was "
                                          "written."));
                return UsageError;
            }
        }
        QString error;
        // The script gets the permissions its format asks for.
        if (!saveFile(parser.value(output), made.bytes, &error, format.permissions)) {
            printError(error);
            return PresetError;
        }
        return 0;
    }

    // The script Run writes, where Run writes it.
    const QString scriptPath = ScriptPath(files);
    QString error;
    // The || stops at the first failure, so error holds the message of whichever step failed.
    if (!ensureFolder(files.scriptFolder(), &error) ||
        !saveFile(scriptPath, made.bytes, &error, format.permissions)) {
        printError(error);
        return PresetError;
    }
    run::RunPlan plan;
    plan.scriptPath = scriptPath;
    plan.stageNames = made.stages;
    plan.lineStages = made.lineStages;
    plan.stopAtFirstFailure = parser.isSet(stopOnError);
    // The plan carries the stage names and the line-to-stage map, which RunOnConsole needs to
    // report the status of the first failed stage.
    plan.viewerProgram = ViewerProgram(files);
    return run::RunOnConsole(plan);
}

} // namespace rw

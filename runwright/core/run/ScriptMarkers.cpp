#include "runwright/core/run/ScriptMarkers.h"

#include "runwright/core/shell/ShellLexer.h"
#include "runwright/core/shell/ShellQuote.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <vector>

namespace rw::run {

qsizetype ScriptLineCount(const QByteArray& script) {
    if (script.isEmpty())
        return 0;
    const qsizetype feeds = script.count('\n');
    return script.endsWith('\n') ? feeds : feeds + 1;
}

QList<bool> MarkerPlaces(const QByteArray& script) {
    // Every shell that may run the script must be between complete commands at the place: the
    // same lexer as the script's writer uses, fed the script's bytes one by one (Latin-1 keeps
    // each byte one character; only ASCII is syntax).
    std::vector<std::unique_ptr<shell::Lexer>> lexers;
    for (const shell::Shell shell : shell::EveryShell())
        lexers.push_back(std::make_unique<shell::Lexer>(shell));
    const auto boundary = [&lexers] {
        return std::all_of(lexers.cbegin(), lexers.cend(),
                           [](const auto& lexer) { return lexer->atCommandBoundary(); });
    };
    QList<bool> places{true};
    for (const char byte : script) {
        const QChar c = QChar::fromLatin1(byte);
        for (const auto& lexer : lexers)
            lexer->feed(c);
        if (byte == '\n')
            places.append(boundary());
    }
    // A last line without a line end: its end is the end of the script.
    if (!script.isEmpty() && !script.endsWith('\n')) {
        for (const auto& lexer : lexers)
            lexer->finish();
        places.append(boundary());
    }
    places.resize(ScriptLineCount(script) + 1, false);
    // From a line after which a mark could show or change, no more marks: a shell that traces
    // its commands (set -x) or echoes what it reads (set -v) would show them, and a function of
    // the script's named printf would take the marks' place. Tracing: "set" with an option
    // cluster holding x or v, "-o xtrace" or "-o verbose", or options that come from a variable.
    static const QRegularExpression unsafe(QStringLiteral(
        "(^|[^A-Za-z0-9_])(set(\\s+[-+][A-Za-z]+)*\\s+([-+][A-Za-z]*[xv]|[-+]o\\s+\\S*(xtrace|"
        "verbose|\\$)|[-+]?[\"']?\\$)|printf\\s*\\(|function\\s+printf)"));
    qsizetype line = 0;
    for (const QByteArray& text : script.split('\n')) {
        if (line + 1 >= places.size())
            break;
        if (unsafe.match(QString::fromLatin1(text)).hasMatch()) {
            std::fill(places.begin() + line + 1, places.end(), false);
            break;
        }
        ++line;
    }
    return places;
}

MarkedScript MarkScript(const QByteArray& script, const QByteArray& functionName,
                        const QByteArray& markerPath) {
    const QList<bool> places = MarkerPlaces(script);
    const qsizetype lines = ScriptLineCount(script);
    MarkedScript marked;
    // "set --" keeps the function free of variables of its own, and the quotes keep "$?" whole
    // whatever IFS holds; printf is the shell's built-in, so a mark starts no process; a marker
    // file that cannot be written costs the marks only. The definition and each call stand on
    // the line they come before, so that every line keeps its number ($LINENO, and the shell's
    // messages).
    marked.text = functionName + "() { set -- \"$?\" \"$1\"; printf '%s %s\\n' \"$2\" \"$1\" " +
                  "2>/dev/null 1<>" + shell::Word(markerPath) + " || :; return \"$1\"; }; ";
    // With "&& :" a failed status is the list's own and neither -e nor the script's own "set -e"
    // ends anything there: the shell stops where it would have stopped without the marks, and
    // nowhere else. "$?" after the list is still the status handed on.
    const auto mark = [&](qsizetype line) {
        marked.text += functionName + ' ' + QByteArray::number(marked.marks.size()) + " && :; ";
        marked.marks.append(line);
    };
    qsizetype start = 0;
    for (qsizetype line = 0; line < lines; ++line) {
        if (places[line])
            mark(line);
        qsizetype end = script.indexOf('\n', start);
        if (end < 0)
            end = script.size();
        marked.text += script.mid(start, end - start) + '\n';
        start = end + 1;
    }
    if (lines > 0 && places[lines]) {
        // After the last line: a line of its own, which leaves "$?" as the call hands it on.
        marked.text += functionName + ' ' + QByteArray::number(marked.marks.size()) + " && :\n";
        marked.marks.append(lines);
    }
    if (!marked.text.endsWith('\n'))
        marked.text += '\n'; // an empty script: the definition alone
    return marked;
}

} // namespace rw::run

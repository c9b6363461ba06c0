/*
 * Turns a build log, line by line, into diagnostics with a severity, a place, a message and an
 * optional parent entry. It also turns such an entry into a source path and an editor command
 * line. read tries a Python traceback first, then make's own lines, then a compiler's
 * "file:line:col: severity: message", then a linker's "file:(section): message", and last a line
 * the caller marked as a problem. What carries from line to line is kept in TState: the traceback
 * frames, make's folder stack, the last file name and the last problem that later notes attach to.
 * completeLine commits into m_entries and m_state, while lastLineEntries reads on a copy and keeps
 * nothing.
 */
#include "rwlv/core/Diagnostics.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <string_view>

namespace rwlv {

namespace {

using std::string_view;

// These are ASCII-only tests that ignore the locale. A UTF-8 byte above 127 is neither a digit nor
// a letter, whether char is signed or not.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Folds only A to Z; every other byte is returned unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

bool startsWith(string_view text, string_view start) {
    // substr clamps to the text's length, so a text shorter than start simply compares unequal.
    return text.substr(0, start.size()) == start;
}

// Only text is folded, so end must be given in lower case. For example, "Error" ends with "error",
// but nothing ends with "Error".
bool endsWithFolded(string_view text, string_view end) {
    if (text.size() < end.size())
        return false;
    const string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (lower(tail[i]) != end[i])
            return false;
    }
    return true;
}

// Strips blanks and tabs only. Line ends and other white space stay.
string_view trimmed(string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A line or column number: up to nine digits, so that it fits an int.
std::optional<int> number(string_view digits) {
    // An empty run, or more than nine digits, is refused rather than allowed to overflow;
    // 999999999 is below INT_MAX. Signs and blanks fail as non-digits.
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Takes ":<number>" off the end of place, giving the number.
std::optional<int> takeTrailingNumber(string_view& place) {
    // For example, "a.c:12:5" gives 5 and leaves "a.c:12". "a.c:x" gives nothing and leaves place
    // as it was, because place changes only on success.
    const std::size_t colon = place.rfind(':');
    if (colon == string_view::npos)
        return std::nullopt;
    const std::optional<int> value = number(place.substr(colon + 1));
    if (value)
        place = place.substr(0, colon);
    return value;
}

// A file's name holds a letter: "12" of a time stamp "12:30:45 error:" is no file.
bool looksLikeFile(string_view name) {
    for (const char c : name) {
        if (isLetter(c))
            return true;
    }
    return false;
}

// file views the line's bytes and is valid only while they are. A column of 0 means the text gave
// none.
struct TPlaceText {
    string_view file;
    int line = 0;
    int column = 0;
};

// "file:line:col" or "file:line"; nothing when the text ends in no line number.
std::optional<TPlaceText> readPlace(string_view place) {
    const std::optional<int> last = takeTrailingNumber(place);
    if (!last)
        return std::nullopt;
    TPlaceText result;
    if (const std::optional<int> before = takeTrailingNumber(place)) {
        result.line = *before;
        result.column = *last;
    } else {
        result.line = *last;
    }
    if (place.empty() || !looksLikeFile(place))
        return std::nullopt;
    result.file = place;
    return result;
}

// '  File "x.py", line 6, in main': the file, the line and the function.
struct TFrameText {
    string_view file;
    int line = 0;
    string_view function;
};

std::optional<TFrameText> readFrame(string_view text) {
    const string_view body = trimmed(text);
    // Frames must be indented: equal sizes mean trimming removed nothing, so an unindented 'File
    // "' line is no frame.
    if (body.size() == text.size() || !startsWith(body, "File \""))
        return std::nullopt;
    // The search starts at 6, past 'File "', and close + 8 skips the 8 bytes of '", line '.
    const std::size_t close = body.find("\", line ", 6);
    if (close == string_view::npos)
        return std::nullopt;
    string_view rest = body.substr(close + 8);
    const std::size_t comma = rest.find(", in ");
    // Without ", in " the whole rest must be the number; with it, only the part before.
    const std::optional<int> line = number(rest.substr(0, comma));
    if (!line)
        return std::nullopt;
    // The file is the text between the quotes. The function stays empty when ", in " is absent.
    TFrameText frame{body.substr(6, close - 6), *line, {}};
    if (comma != string_view::npos)
        frame.function = rest.substr(comma + 5);
    return frame;
}

// "make: ", "make[2]: ": the length of that start, or 0.
std::size_t makePrefix(string_view text) {
    // The offset returned is never 0 on a match, so 0 can mean "no prefix". For example, "make[2]:
    // x" gives 9 and "make: x" gives 6. "make[]: " and "maker: " give 0.
    if (!startsWith(text, "make"))
        return 0;
    std::size_t at = 4;
    if (at < text.size() && text[at] == '[') {
        const std::size_t close = text.find(']', at);
        if (close == string_view::npos || !number(text.substr(at + 1, close - at - 1)))
            return 0;
        at = close + 1;
    }
    return text.substr(at, 2) == ": " ? at + 2 : 0;
}

// "'folder'" or "`folder'", as make quotes the folder it enters or leaves.
string_view quotedFolder(string_view text) {
    // A text without matching quotes comes back trimmed but otherwise as it is.
    text = trimmed(text);
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '`') && text.back() == '\'')
        return text.substr(1, text.size() - 2);
    return text;
}

// Where a compiler's severity word ("error", "fatal error", "warning", "note", Python's
// "DeprecationWarning") stands: the first colon that ends such a word and is followed by a
// blank or the line's end.
struct TSeverityWord {
    std::size_t start = 0; // the word's first byte ("fatal" of "fatal error")
    // The offset of the colon after the word; for a plain word the message starts after it.
    std::size_t colon = 0;
    TSeverity severity = TSeverity::Error;
    bool plain = false; // "error", "fatal error", "warning", "note": the severity column says it
};

std::optional<TSeverityWord> findSeverityWord(string_view text) {
    // Only a colon followed by a blank, or by nothing, can end a word. In "c:12: error: x", the
    // colon at 1 is skipped, the one at 4 has no word before it, and the one at 11 gives "error"
    // starting at 6.
    for (std::size_t at = text.find(':'); at != string_view::npos; at = text.find(':', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] != ' ')
            continue;
        std::size_t start = at;
        while (start > 0 && isLetter(text[start - 1]))
            --start;
        const string_view word = text.substr(start, at - start);
        TSeverityWord found;
        found.colon = at;
        // "note" must be the whole word. "error" and "warning" may end a longer word, so
        // "TypeError:" is an Error and "DeprecationWarning:" a Warning, neither of them plain.
        if (word.size() == 4 && endsWithFolded(word, "note")) {
            found.severity = TSeverity::Note;
        } else if (endsWithFolded(word, "error")) {
            found.severity = TSeverity::Error;
        } else if (endsWithFolded(word, "warning")) {
            found.severity = TSeverity::Warning;
        } else {
            continue;
        }
        found.plain = found.severity == TSeverity::Note ||
                      (found.severity == TSeverity::Error && word.size() == 5) ||
                      (found.severity == TSeverity::Warning && word.size() == 7);
        // The preceding "fatal " pulls start back, so the place ends before it and the message
        // keeps "fatal error".
        if (found.plain && found.severity == TSeverity::Error && start >= 6 &&
            text.substr(start - 6, 6) == "fatal ")
            start -= 6;
        found.start = start;
        return found;
    }
    return std::nullopt;
}

} // namespace

QString TDiagnosticList::text(QByteArrayView bytes) const {
    return m_utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Reads the line into the kept entries and state, with entry indices starting at 0.
void TDiagnosticList::completeLine(QByteArrayView line, qsizetype number, TProblem problem) {
    read(line, number, problem, m_state, m_entries, 0);
}

std::vector<TDiagnostic> TDiagnosticList::lastLineEntries(QByteArrayView line,
                                                          qsizetype number) const {
    // The state is copied so that m_state stays as it was. base makes the returned indices
    // continue m_entries' numbering, as if the entries were appended.
    TState state = m_state;
    std::vector<TDiagnostic> entries;
    read(line, number, classifyLine(line), state, entries, int(m_entries.size()));
    return entries;
}

// Returns true exactly when the line added entries. Every index it returns or stores in
// state.lastProblem is base plus a position in entries, so it indexes the whole list.
template <typename Entries>
bool TDiagnosticList::read(QByteArrayView line, qsizetype number, TProblem problem, TState& state,
                           Entries& entries, int base) const {
    const string_view t(line.data(), std::size_t(line.size()));
    // Taken before this line is read, so an Entering line does not apply to itself.
    const QString folder = state.folders.isEmpty() ? QString() : state.folders.constLast();
    const auto add = [&](TSeverity severity, string_view file, int lineNumber, int column,
                         string_view message, qsizetype logLine, int parent) {
        TDiagnostic entry;
        entry.severity = severity;
        const QByteArrayView fileBytes(file.data(), qsizetype(file.size()));
        // Consecutive entries from one file share a single decoded QString; the file is decoded
        // again only when its bytes differ.
        if (fileBytes != QByteArrayView(state.lastFileBytes)) {
            state.lastFileBytes = fileBytes.toByteArray();
            state.lastFile = text(fileBytes);
        }
        entry.file = state.lastFile;
        entry.line = lineNumber;
        entry.column = column;
        entry.message = text(QByteArrayView(message.data(), qsizetype(message.size())));
        entry.logLine = logLine;
        entry.folder = folder;
        entry.parent = parent;
        entries.push_back(std::move(entry));
        return base + int(entries.size()) - 1;
    };

    // Python: a traceback's frames, then its exception line.
    if (const std::optional<TFrameText> frame = readFrame(t)) {
        // A frame line opens a traceback even without a Traceback header. It adds no entry until
        // the exception line.
        state.inTraceback = true;
        state.frames.push_back(
            {text(QByteArrayView(frame->file.data(), frame->file.size())), frame->line,
             text(QByteArrayView(frame->function.data(), frame->function.size())), number});
        return false;
    }
    if (startsWith(t, "Traceback")) {
        state.inTraceback = true;
        // A new header drops the frames of any traceback left unfinished.
        state.frames.clear();
        return false;
    }
    if (state.inTraceback) {
        // Source lines and the carets under them are indented; the exception line is not.
        if (t.empty() || t.front() == ' ' || t.front() == '\t')
            return false;
        state.inTraceback = false;
        std::vector<TFrame> frames;
        frames.swap(state.frames);
        const string_view message = trimmed(t);
        // A traceback with no frames still gives one error, with no file.
        if (frames.empty()) {
            state.lastProblem = add(TSeverity::Error, {}, 0, 0, message, number, -1);
            return true;
        }
        // The innermost frame is where it went wrong; the outer ones lead there.
        const TFrame& inner = frames.back();
        TDiagnostic entry;
        entry.severity = TSeverity::Error;
        entry.file = inner.file;
        entry.line = inner.line;
        entry.message = text(QByteArrayView(message.data(), qsizetype(message.size())));
        entry.logLine = number;
        entry.folder = folder;
        entries.push_back(entry);
        const int error = base + int(entries.size()) - 1;
        for (auto frame = frames.rbegin() + 1; frame != frames.rend(); ++frame) {
            TDiagnostic note;
            note.severity = TSeverity::Note;
            note.file = frame->file;
            note.line = frame->line;
            note.message = frame->function.isEmpty() ? QStringLiteral("called from here")
                                                     : QStringLiteral("in ") + frame->function;
            note.logLine = frame->logLine;
            note.folder = folder;
            note.parent = error;
            entries.push_back(std::move(note));
        }
        state.lastProblem = error;
        return true;
    }

    // make: the folders it enters and leaves, and its own errors.
    if (const std::size_t start = makePrefix(t)) {
        // 19 is the length of "Entering directory ".
        const string_view rest = t.substr(start);
        if (startsWith(rest, "Entering directory ")) {
            const string_view entered = quotedFolder(rest.substr(19));
            state.folders.append(text(QByteArrayView(entered.data(), qsizetype(entered.size()))));
            return false;
        }
        if (startsWith(rest, "Leaving directory ")) {
            // Leaving with an empty stack is ignored.
            if (!state.folders.isEmpty())
                state.folders.removeLast();
            return false;
        }
        if (startsWith(rest, "*** ")) {
            const string_view message = trimmed(rest.substr(4));
            // "[Makefile:4: x.o] Error 1": the rule's place in its makefile.
            if (startsWith(message, "[")) {
                const std::size_t close = message.find("] ");
                const string_view inside =
                    close == string_view::npos ? string_view() : message.substr(1, close - 1);
                const std::size_t colon = inside.find(": ");
                if (colon != string_view::npos) {
                    if (const std::optional<TPlaceText> place =
                            readPlace(inside.substr(0, colon))) {
                        state.lastProblem =
                            add(TSeverity::Error, place->file, place->line, 0, message, number, -1);
                        return true;
                    }
                }
            }
            // Every other "***" line is an error with no file.
            state.lastProblem = add(TSeverity::Error, {}, 0, 0, message, number, -1);
            return true;
        }
    }

    // A line the marking passed over says nothing here unless it is a compiler's note.
    if (problem == TProblem::None && t.find("note: ") == string_view::npos)
        return false;

    if (const std::optional<TSeverityWord> word = findSeverityWord(t)) {
        // On an unmarked line the first severity word decides. If "error:" comes before "note:",
        // the line yields nothing.
        if (problem == TProblem::None && word->severity != TSeverity::Note)
            return false;
        // The place ends where ": " comes before the severity word.
        const string_view before = t.substr(0, word->start);
        std::optional<TPlaceText> place;
        // The place needs ": " right before the word. For example, "a.c:3:7: warning: unused x"
        // reads "a.c:3:7".
        if (before.size() >= 2 && before.substr(before.size() - 2) == ": ")
            place = readPlace(before.substr(0, before.size() - 2));
        if (place) {
            string_view message = t.substr(word->start);
            // Plain words are dropped with their colon, so "warning: unused x" becomes "unused x".
            // "fatal error" and longer words such as "TypeError" keep their text.
            if (word->plain && !startsWith(message, "fatal "))
                message = message.substr(word->colon + 1 - word->start);
            // A note attaches to the last error or warning. Notes never update lastProblem, so
            // several notes share one parent.
            const int parent = word->severity == TSeverity::Note ? state.lastProblem : -1;
            const int index = add(word->severity, place->file, place->line, place->column,
                                  trimmed(message), number, parent);
            if (word->severity != TSeverity::Note)
                state.lastProblem = index;
            return true;
        }
        // A note with no readable place still attaches, with its whole trimmed line as the
        // message.
        if (word->severity == TSeverity::Note) {
            add(TSeverity::Note, {}, 0, 0, trimmed(t), number, state.lastProblem);
            return true;
        }
    }

    // From here on, only marked lines remain.
    if (problem == TProblem::None)
        return false;
    // The linker: "file:(.text+0x5): undefined reference to `x'".
    if (const std::size_t section = t.find(":("); section != string_view::npos && section > 0) {
        const std::size_t close = t.find("): ", section);
        if (close != string_view::npos && t.substr(section + 2, 1) == ".") {
            state.lastProblem = add(TSeverity::Error, t.substr(0, section), 0, 0,
                                    trimmed(t.substr(close + 3)), number, -1);
            return true;
        }
    }
    // Otherwise the whole trimmed line becomes an entry without a place. An Error marking gives an
    // Error and any other marking a Warning.
    state.lastProblem = add(problem == TProblem::Error ? TSeverity::Error : TSeverity::Warning, {},
                            0, 0, trimmed(t), number, -1);
    return true;
}

// read is a template defined only in this file, so each container it is used with is instantiated
// here. The vector form is the one lastLineEntries passes.
template bool TDiagnosticList::read(QByteArrayView, qsizetype, TProblem, TState&,
                                    std::deque<TDiagnostic>&, int) const;
template bool TDiagnosticList::read(QByteArrayView, qsizetype, TProblem, TState&,
                                    std::vector<TDiagnostic>&, int) const;

// No file gives an empty string, and an absolute file is only cleaned. A relative file is resolved
// against the folder make was in, or else logFolder; for example, "../a.c" in folder "/b/c" gives
// "/b/a.c".
QString diagnosticSourcePath(const TDiagnostic& entry, const QString& logFolder) {
    if (entry.file.isEmpty())
        return {};
    if (QFileInfo(entry.file).isAbsolute())
        return QDir::cleanPath(entry.file);
    const QString base = entry.folder.isEmpty() ? logFolder : entry.folder;
    return QDir::cleanPath(QDir(base).filePath(entry.file));
}

QStringList editorCommandLine(const QString& command, const QString& file, int line, int column) {
    // Splits command with QProcess's quoting rules, then replaces %f, %l, %c and %% inside each
    // argument; any other % is kept. The file goes into a single argument, so its spaces are not
    // split again.
    QStringList arguments = QProcess::splitCommand(command);
    const QString lineText = QString::number(std::max(line, 1));
    const QString columnText = QString::number(std::max(column, 1));
    for (QString& argument : arguments) {
        QString result;
        result.reserve(argument.size());
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument[i];
            const QChar next = i + 1 < argument.size() ? argument[i + 1] : QChar();
            if (c != u'%' || !QStringView(u"flc%").contains(next)) {
                result += c;
                continue;
            }
            ++i;
            if (next == u'f')
                result += file;
            else if (next == u'l')
                result += lineText;
            else if (next == u'c')
                result += columnText;
            else
                result += u'%';
        }
        argument = result;
    }
    return arguments;
}

QString placeArgument(int line, int column) {
    return QStringLiteral("--goto=%1:%2").arg(std::max(line, 1)).arg(std::max(column, 1));
}

std::optional<TPlace> readPlaceArgument(const QString& argument) {
    if (!argument.startsWith(QStringLiteral("--goto=")))
        return std::nullopt;
    // toLatin1 turns any other character into '?', which number() then refuses.
    const QByteArray value = argument.mid(7).toLatin1();
    string_view rest(value.constData(), std::size_t(value.size()));
    TPlace place;
    const std::size_t colon = rest.find(':');
    const std::optional<int> line = number(rest.substr(0, colon));
    if (!line || *line < 1)
        return std::nullopt;
    place.line = *line;
    place.column = 1;
    if (colon != string_view::npos) {
        const std::optional<int> column = number(rest.substr(colon + 1));
        if (!column || *column < 1)
            return std::nullopt;
        place.column = *column;
    }
    return place;
}

TStartArguments readStartArguments(const QStringList& arguments) {
    TStartArguments result{arguments, std::nullopt};
    // Only a list of exactly two whose first entry is a valid --goto loses that entry and yields
    // the place. For example, "--goto=5:3" with "a.log" leaves "a.log" at 5:3, and any other list
    // comes back unchanged with no place.
    if (arguments.size() == 2) {
        if (const std::optional<TPlace> place = readPlaceArgument(arguments.constFirst())) {
            result.place = place;
            result.arguments.removeFirst();
        }
    }
    return result;
}

} // namespace rwlv

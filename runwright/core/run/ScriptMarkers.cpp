#include "runwright/core/run/ScriptMarkers.h"

#include <vector>

namespace rw::run {

namespace {

// Follows just enough of the shell's grammar to tell where a complete command ends at the end of
// a line. Any construct it does not follow sets `lost`, after which no place is offered.
class CommandScanner {
public:
    explicit CommandScanner(const QByteArray& text)
        : s(text) {}

    QList<bool> places() {
        const qsizetype n = s.size();
        while (i < n && !lost) {
            if (contexts.empty())
                scanCommandText();
            else
                scanInsideContext();
        }
        QList<bool> result{true};
        result.append(recorded);
        // A last line without a line end: its end is the end of the script.
        if (!lost && n > 0 && s.back() != '\n') {
            endWord();
            result.append(complete());
        }
        result.resize(ScriptLineCount(s) + 1, false);
        return result;
    }

private:
    enum class Context { Single, Double, Backquote, Substitution, Parameter, Arithmetic };
    enum class Head { None, CaseWord, CaseIn, Pattern, ForName, ForIn, ForWords };

    const QByteArray& s;
    qsizetype i = 0;
    std::vector<Context> contexts;
    std::vector<int> parens; // open parentheses of each substitution or arithmetic context
    std::vector<char> compounds;
    QList<bool> recorded; // one entry per line feed outside a here-document's body
    struct HereDocument {
        QByteArray delimiter;
        bool stripTabs = false;
    };
    std::vector<HereDocument> hereDocuments;

    QByteArray word;
    bool inWord = false;
    bool plainWord = true; // no quoting or expansion in it: it may be a reserved word
    bool commandPosition = true;
    bool afterCommandName = false;
    bool continued = false;
    bool functionParen = false;
    bool needBody = false;
    bool redirectTarget = false;
    int hereDocumentWord = 0; // 1: "<<" seen, 2: "<<-" seen
    Head head = Head::None;
    bool lost = false;

    char at(qsizetype k) const { return k < s.size() ? s[k] : '\0'; }

    bool complete() const {
        return !lost && contexts.empty() && compounds.empty() && !continued && !needBody &&
               !functionParen && head == Head::None && hereDocuments.empty() && !redirectTarget &&
               hereDocumentWord == 0;
    }

    void startWord() {
        if (!inWord) {
            inWord = true;
            plainWord = true;
            word.clear();
        }
    }

    void push(Context context) {
        startWord();
        plainWord = false;
        contexts.push_back(context);
        parens.push_back(context == Context::Arithmetic ? 2 : (context == Context::Substitution));
    }

    void pop() {
        contexts.pop_back();
        parens.pop_back();
    }

    // At a quote: single, double or back quotes open their context.
    bool pushQuote() {
        const char c = s[i];
        if (c != '\'' && c != '"' && c != '`')
            return false;
        push(c == '\'' ? Context::Single : c == '"' ? Context::Double : Context::Backquote);
        ++i;
        return true;
    }

    bool pushExpansion() {
        // At a '$': a command substitution, arithmetic or a braced parameter opens a context.
        if (at(i + 1) == '(' && at(i + 2) == '(') {
            push(Context::Arithmetic);
            i += 3;
            return true;
        }
        if (at(i + 1) == '(') {
            push(Context::Substitution);
            i += 2;
            return true;
        }
        if (at(i + 1) == '{') {
            push(Context::Parameter);
            i += 2;
            return true;
        }
        return false;
    }

    // A backslash and the character it quotes.
    void skipEscape() {
        if (at(i + 1) == '\n')
            recordLineFeed(false);
        i += 2;
    }

    void scanInsideContext() {
        const char c = s[i];
        if (c == '\n')
            recordLineFeed(false);
        switch (contexts.back()) {
        case Context::Single:
            if (c == '\'')
                pop();
            else
                word += c;
            ++i;
            return;
        case Context::Double:
            if (c == '\\') {
                word += at(i + 1);
                skipEscape();
            } else if (c == '"') {
                pop();
                ++i;
            } else if (c == '`') {
                push(Context::Backquote);
                ++i;
            } else if (c == '$' && pushExpansion()) {
            } else {
                word += c;
                ++i;
            }
            return;
        case Context::Backquote:
            if (c == '\\')
                skipEscape();
            else {
                if (c == '`')
                    pop();
                ++i;
            }
            return;
        case Context::Parameter:
            if (c == '\\')
                skipEscape();
            else if (c == '}') {
                pop();
                ++i;
            } else if (pushQuote() || (c == '$' && pushExpansion())) {
            } else
                ++i;
            return;
        case Context::Substitution:
        case Context::Arithmetic:
            if (c == '\\')
                skipEscape();
            else if (pushQuote() || (c == '$' && pushExpansion())) {
            } else if (c == '<' && at(i + 1) == '<' && contexts.back() == Context::Substitution) {
                lost = true; // a here-document inside a substitution: not followed
            } else {
                if (c == '(')
                    ++parens.back();
                else if (c == ')' && --parens.back() == 0)
                    pop();
                ++i;
            }
            return;
        }
    }

    void recordLineFeed(bool place) { recorded.append(place && !lost); }

    void scanCommandText() {
        const char c = s[i];
        if (c == '\\') {
            if (at(i + 1) == '\n') {
                recordLineFeed(false); // the line goes on
                i += 2;
                return;
            }
            startWord();
            plainWord = false;
            word += at(i + 1);
            i += 2;
            return;
        }
        if (pushQuote())
            return;
        if (c == '$') {
            if (!pushExpansion()) {
                startWord();
                plainWord = false;
                word += c;
                ++i;
            }
            return;
        }
        if (c == '#' && !inWord) {
            while (i < s.size() && s[i] != '\n')
                ++i;
            return;
        }
        if (c == ' ' || c == '\t') {
            endWord();
            ++i;
            return;
        }
        if (c == '\n') {
            endWord();
            ++i;
            lineEnd();
            return;
        }
        if (c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' || c == '>') {
            endWord();
            scanOperator();
            return;
        }
        startWord();
        word += c;
        ++i;
    }

    void lineEnd() {
        if (hereDocumentWord != 0 || redirectTarget) {
            lost = true; // a redirection without its word
            return;
        }
        if (head == Head::ForName || head == Head::ForIn || head == Head::ForWords)
            head = Head::None;
        if (head != Head::Pattern && head != Head::CaseWord && head != Head::CaseIn)
            commandPosition = true;
        afterCommandName = false;
        if (!hereDocuments.empty()) {
            recordLineFeed(false);
            readHereDocuments();
            return;
        }
        recordLineFeed(complete());
    }

    void readHereDocuments() {
        for (const HereDocument& document : hereDocuments) {
            for (;;) {
                if (i >= s.size()) {
                    lost = true;
                    return;
                }
                qsizetype end = s.indexOf('\n', i);
                const bool lastLine = end < 0;
                if (lastLine)
                    end = s.size();
                QByteArray line = s.mid(i, end - i);
                if (document.stripTabs) {
                    qsizetype tabs = 0;
                    while (tabs < line.size() && line[tabs] == '\t')
                        ++tabs;
                    line.remove(0, tabs);
                }
                i = lastLine ? end : end + 1;
                const bool terminator = line == document.delimiter;
                if (!lastLine && !(terminator && &document == &hereDocuments.back()))
                    recordLineFeed(false);
                if (terminator)
                    break;
            }
        }
        hereDocuments.clear();
        if (i <= s.size() && at(i - 1) == '\n')
            recordLineFeed(complete());
    }

    void scanOperator() {
        const char c = s[i];
        const char next = at(i + 1);
        if ((c == '&' && next == '&') || (c == '|' && next == '|')) {
            i += 2;
            separator(true);
            return;
        }
        if (c == ';' && next == ';') {
            i += 2;
            if (compounds.empty() || compounds.back() != 'c') {
                lost = true;
                return;
            }
            head = Head::Pattern;
            commandPosition = false;
            continued = false;
            return;
        }
        if (c == '|' && head == Head::Pattern) {
            ++i; // between the alternatives of a pattern
            return;
        }
        if (c == '|' || c == ';' || c == '&') {
            ++i;
            separator(c == '|');
            return;
        }
        if (c == '(') {
            ++i;
            if (afterCommandName) {
                functionParen = true; // name ( ) introduces a function body
                afterCommandName = false;
            } else if (head == Head::Pattern) {
                // an optional parenthesis before a pattern
            } else if (commandPosition) {
                compounds.push_back('(');
                needBody = false;
                continued = false;
            } else {
                lost = true;
            }
            return;
        }
        if (c == ')') {
            ++i;
            if (functionParen) {
                functionParen = false;
                needBody = true;
                commandPosition = true;
            } else if (head == Head::Pattern) {
                head = Head::None;
                commandPosition = true;
            } else if (!compounds.empty() && compounds.back() == '(') {
                compounds.pop_back();
                commandPosition = false;
            } else {
                lost = true;
            }
            return;
        }
        // Redirections: "<<" and "<<-" take a here-document's delimiter, the others a file name.
        if (c == '<' && next == '<') {
            i += 2;
            hereDocumentWord = 1;
            if (at(i) == '-') {
                ++i;
                hereDocumentWord = 2;
            }
            return;
        }
        ++i;
        if (next == '>' || next == '&' || next == '|' || (c == '<' && next == '>'))
            ++i;
        redirectTarget = true;
    }

    void separator(bool continues) {
        if (functionParen || needBody || hereDocumentWord != 0 || redirectTarget) {
            lost = true;
            return;
        }
        if (head == Head::ForName || head == Head::ForIn || head == Head::ForWords)
            head = Head::None;
        if (head != Head::None) {
            lost = true;
            return;
        }
        continued = continues;
        commandPosition = true;
        afterCommandName = false;
    }

    void open(char kind) {
        compounds.push_back(kind);
        needBody = false;
        commandPosition = true;
    }

    void close(char kind) {
        if (compounds.empty() || compounds.back() != kind) {
            lost = true;
            return;
        }
        compounds.pop_back();
        commandPosition = false;
    }

    void endWord() {
        if (!inWord)
            return;
        inWord = false;
        continued = false;
        if (hereDocumentWord != 0) {
            hereDocuments.push_back({word, hereDocumentWord == 2});
            hereDocumentWord = 0;
            return;
        }
        if (redirectTarget) {
            redirectTarget = false;
            return;
        }
        switch (head) {
        case Head::CaseWord:
            head = Head::CaseIn;
            return;
        case Head::CaseIn:
            if (plainWord && word == "in")
                head = Head::Pattern;
            else
                lost = true;
            return;
        case Head::Pattern:
            if (plainWord && word == "esac") {
                close('c');
                head = Head::None;
            }
            return;
        case Head::ForName:
            head = Head::ForIn;
            return;
        case Head::ForIn:
            if (plainWord && word == "in")
                head = Head::ForWords;
            else if (plainWord && word == "do")
                head = Head::None, commandPosition = true;
            else
                lost = true;
            return;
        case Head::ForWords:
            return;
        case Head::None:
            break;
        }
        if (commandPosition && plainWord) {
            if (word == "if" || word == "while" || word == "until" || word == "{") {
                open(word == "if" ? 'i' : word == "{" ? '{' : 'l');
                return;
            }
            if (word == "then" || word == "else" || word == "elif" || word == "do" || word == "!") {
                if (needBody)
                    lost = true;
                commandPosition = true;
                return;
            }
            if (word == "case" || word == "for") {
                open(word == "case" ? 'c' : 'l');
                head = word == "case" ? Head::CaseWord : Head::ForName;
                return;
            }
            if (word == "fi" || word == "done" || word == "}" || word == "esac") {
                close(word == "fi" ? 'i' : word == "done" ? 'l' : word == "}" ? '{' : 'c');
                return;
            }
        }
        if (needBody) {
            lost = true; // a function body must be a compound command
            return;
        }
        if (commandPosition && plainWord && word.contains('=') && !word.startsWith('='))
            return; // an assignment before the command name
        afterCommandName = commandPosition;
        commandPosition = false;
    }
};

QByteArray quotedForShell(const QByteArray& text) {
    QByteArray quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + '\'';
}

} // namespace

qsizetype ScriptLineCount(const QByteArray& script) {
    if (script.isEmpty())
        return 0;
    const qsizetype feeds = script.count('\n');
    return script.endsWith('\n') ? feeds : feeds + 1;
}

QList<bool> MarkerPlaces(const QByteArray& script) {
    return CommandScanner(script).places();
}

MarkedScript MarkScript(const QByteArray& script, const QByteArray& functionName,
                        const QByteArray& markerPath, bool stopOnFailure) {
    const QList<bool> places = MarkerPlaces(script);
    const qsizetype lines = ScriptLineCount(script);
    MarkedScript marked;
    // "set --" keeps the function free of variables of its own; printf is the shell's built-in,
    // so a mark starts no process; a marker file that cannot be written costs the marks only.
    marked.text = functionName + "() { set -- $? \"$1\"; printf '%s %s\\n' \"$2\" \"$1\" " +
                  "2>/dev/null 1<>" + quotedForShell(markerPath) + " || :; return \"$1\"; }\n";
    // With "&& :" a failed status is the list's own and neither -e nor the script's own "set -e"
    // ends anything; "$?" after the list is still the status handed on.
    const QByteArray callEnd = stopOnFailure ? "\n" : " && :\n";
    const auto mark = [&](qsizetype line) {
        marked.text += functionName + ' ' + QByteArray::number(marked.marks.size()) + callEnd;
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
        mark(lines);
        marked.endMark = true;
    }
    return marked;
}

} // namespace rw::run

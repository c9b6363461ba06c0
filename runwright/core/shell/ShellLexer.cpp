/*
 * Follows a shell script one character at a time, as a given shell dialect would read it, so that
 * place() can say what kind of spot the next character lands in and whether a value may go there.
 * feed() sends each character through process() to the handler of the top frame. The handlers push
 * and pop frames, end words and keep the Grammar of the nearest command frame. A Root shared with
 * the child lexers of back quotes and here-document bodies holds the first reason the reading was
 * lost, a refusal about here-document end lines, and the text captured between beginValue() and
 * endValue(). Words that eval, sh -c, su -c or ssh parse again are also fed to extra lexers, one
 * per shell that would read them. Once the reading is lost, feeding does nothing and place()
 * refuses.
 */
#include "runwright/core/shell/ShellLexer.h"

#include <algorithm>
#include <utility>

namespace rw::shell {

// How the lexer is built. Every shell construct that holds others is a frame on a stack: the
// command text (at the top of the script and inside "$(...)"), quotes, "${...}", arithmetic and
// comments. Two kinds of frame feed a lexer of their own: a back-quoted substitution, whose text
// the shell reads only after it has taken away one level of backslashes, and the body of a
// here-document, whose lines are compared with the delimiter before anything in them is
// expanded. Each frame of command text keeps the grammar it needs: the word being read, reserved
// words, compound commands, case patterns, redirections and the here-documents still to read.
//
// Where a shell would read a construct in a way this lexer does not follow, it does not guess:
// it is lost, no value may be written from there on, and no command of our own is put between
// the lines.

namespace {

// The syntax a dialect adds to the POSIX shell; featuresOf fills it afresh on each call.
struct Features {
    bool dollarSingle = false;        // $'...'
    bool dollarDouble = false;        // $"..."
    bool paramSingleQuotes = false;   // '...' quotes inside "${x-...}"
    bool doubleParen = false;         // (( ... )) as a command
    bool doubleBracket = false;       // [[ ... ]]
    bool processSubstitution = false; // <(...) and >(...)
    bool bashOperators = false;       // <<<, &>, &>>, |&, ;& and ;;&
    bool functionKeyword = false;     // function name { ...; }
    bool braceExpansion = false;      // {a,b} and {1..3}
    bool shopt = false;               // shopt -s extglob changes what a word may hold
};

// Dash gets none of these. Bash and bash-as-sh get all of them, except that only Bash reads single
// quotes inside "${x-...}". Busybox gets $'...', process substitution and the function keyword.
Features featuresOf(Shell shell) {
    Features f;
    switch (shell) {
    case Shell::Dash:
        break;
    case Shell::Bash:
    case Shell::BashPosix:
        f.dollarSingle = f.dollarDouble = f.doubleParen = f.doubleBracket = true;
        f.processSubstitution = f.bashOperators = f.functionKeyword = true;
        f.braceExpansion = f.shopt = true;
        f.paramSingleQuotes = shell == Shell::Bash;
        break;
    case Shell::Busybox:
        f.dollarSingle = f.processSubstitution = f.functionKeyword = true;
        break;
    }
    return f;
}

// A plain enum, so kinds can be stored as int in Frame and returned by shape(); the enumerators
// are also the names the handlers switch on.
enum FrameKind {
    Command,
    Double,
    Single,
    DollarSingle,
    Param,
    BashParamSingle,
    Arith,
    ArithCommand,
    Comment,
    Backquote,
    HereBody,
    HereText,
};

// Where a case or for command's header stands. CaseWord expects the word after "case", CaseIn
// expects "in", and Pattern holds while patterns are read up to ")". ForName, ForIn and ForWords
// step through "for name in words".
enum class Head { None, CaseWord, CaseIn, Pattern, ForName, ForIn, ForWords };
// Which word an operator is waiting for: a file name, a descriptor after >& or <&, or a
// here-document delimiter, with or without tab stripping.
enum class Redirect { None, File, Dup, HereDoc, HereDocTabs };
// State after a "$": Bare means only "$" was seen, Paren means "$(" was seen and the next
// character decides between "$((" and "$(", and Name means a variable name is being read.
enum class Dollar { None, Bare, Paren, Name };
// The kind of operator inside "${...}": Default covers -, =, ? and + (with or without ":"),
// Pattern covers # and %, and Other covers everything whose word place() refuses.
enum class ParamOp { Default, Pattern, Other };

// Whether c makes the operator op longer (the shell takes the longest operator it can).
bool extendsOperator(const QString& op, QChar c, const Features& features) {
    // Operators are built one character at a time: "<" then "<" gives "<<", and "-" then gives
    // "<<-". ";;&" can form only when bashOperators is set. Single-character operators are not
    // listed because the caller starts op with one.
    static const QStringList posix{
        QStringLiteral("&&"),  QStringLiteral("||"), QStringLiteral(";;"), QStringLiteral("<<"),
        QStringLiteral("<<-"), QStringLiteral(">>"), QStringLiteral("<&"), QStringLiteral(">&"),
        QStringLiteral("<>"),  QStringLiteral(">|")};
    static const QStringList bash{QStringLiteral("<<<"), QStringLiteral("&>"),
                                  QStringLiteral("&>>"), QStringLiteral("|&"),
                                  QStringLiteral(";&"),  QStringLiteral(";;&")};
    const QString longer = op + c;
    return posix.contains(longer) || (features.bashOperators && bash.contains(longer));
}

// ASCII letters and underscore only; other letters never start a name.
bool isNameStart(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isNameChar(QChar c) {
    return isNameStart(c) || isDigit(c);
}

bool isSpecialParameter(QChar c) {
    // The one-character parameters $@ $* $# $? $- $$ $!.
    return QStringView(u"@*#?-$!").contains(c);
}

bool isName(QStringView text) {
    return !text.isEmpty() && isNameStart(text.front()) &&
           std::all_of(text.begin(), text.end(), isNameChar);
}

// "name=..." with the name unquoted: the word assigns a variable.
bool isAssignment(QStringView raw) {
    // "FOO=1" assigns, but "=x" does not (no name) and "1A=2" does not (the name starts with a
    // digit).
    const qsizetype equals = raw.indexOf(u'=');
    return equals > 0 && isName(raw.left(equals));
}

QString baseName(const QString& path) {
    // "/usr/bin/env" gives "env"; with no slash, lastIndexOf gives -1 and the whole path is
    // returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The delimiter a here-document's word stands for: quotes and backslashes removed.
QString delimiterOf(const QString& raw) {
    // Examples: 'EOF' gives EOF, E\OF gives EOF, "a\$b" gives a$b, but "a\x" keeps its backslash
    // because inside double quotes it escapes only $ ` " and \. A lone backslash at the very end
    // is kept.
    QString text;
    QChar quote;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (quote == u'"' && c == u'\\' && i + 1 < raw.size() &&
                     QStringView(u"$`\"\\").contains(raw[i + 1]))
                text += raw[++i];
            else
                text += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'\\' && i + 1 < raw.size()) {
            text += raw[++i];
        } else {
            text += c;
        }
    }
    return text;
}

// Commands that run the command named by their arguments: each with the options that take a
// value of their own and the number of operands before that command.
struct Wrapper {
    const char16_t* name;
    const char16_t* valueOptions;
    int operands;
};

constexpr Wrapper wrappers[] = {
    {u"exec", u"a", 0},     {u"command", u"", 0},
    {u"builtin", u"", 0},   {u"nohup", u"", 0},
    {u"setsid", u"", 0},    {u"time", u"", 0},
    {u"stdbuf", u"ioe", 0}, {u"nice", u"n", 0},
    {u"ionice", u"cnt", 0}, {u"timeout", u"sk", 1},
    {u"env", u"uCS", 0},    {u"sudo", u"ughpCDrtTUR", 0},
    {u"doas", u"uC", 0},    {u"xargs", u"adEeIiLlnPs", 0},
    {u"chroot", u"", 1},
};

} // namespace

// Every dialect once, in the enum's order.
const QList<Shell>& EveryShell() {
    static const QList<Shell> shells{Shell::Dash, Shell::Bash, Shell::BashPosix, Shell::Busybox};
    return shells;
}

QString ShellName(Shell shell) {
    switch (shell) {
    case Shell::Dash:
        return QStringLiteral("dash");
    case Shell::Bash:
        return QStringLiteral("bash");
    case Shell::BashPosix:
        return QStringLiteral("bash as sh");
    case Shell::Busybox:
        return QStringLiteral("busybox sh");
    }
    return {};
}

// What every lexer reading one script shares with the lexers of its back quotes and
// here-documents.
struct Lexer::Root {
    // Once set, feed() does nothing, and only the first lostReason is kept.
    bool lost = false;
    QString lostReason;
    // Raised in endWord when a frame's first here-document is announced and lowered in lineEnd
    // when that frame's bodies are pushed, so lineEnd can tell whether another frame still waits
    // for bodies.
    int framesWithPendingHere = 0; // here-documents announced and not read yet, by frame
    // Between beginValue() and endValue(): every character passed to literal() is also added to
    // capture, and here-document lines note that they hold a value.
    bool valueMode = false;
    bool valueTouched = false; // a value was fed since the last here-document line began
    QString capture;
    // The first here-document end line that a value would form; set by hereBodyChar and kept apart
    // from lost.
    QString refusal;
};

namespace {

// raw holds the word's characters as written, quotes and escapes included, and is what delimiterOf
// and place() read. literal holds what the command receives from plain quotes and unquoted text.
// plain means no quote, escape or "$" so far, and digits means only digits so far, which marks a
// descriptor number before < or >. tainted means the word holds an expansion known only at run
// time. regex is set for the word after =~. The reparse fields are set by startWord.
struct WordState {
    bool active = false;
    QString raw;
    QString literal;
    bool plain = true;
    bool digits = true;
    bool tainted = false;
    bool quoted = false;
    bool braceOpen = false;
    bool regex = false;
    bool reparsing = false;
    bool reparseUnknown = false;
    QString reparseWhy;
    bool optionHazard = false;
    bool attachedCommand = false; // su --command=..., where the shell parses the rest again
};

// quoted is set when the delimiter word held a quote or a backslash. The body is then read raw
// with no child lexer, while an unquoted body expands.
struct HereDocument {
    QString delimiter;
    bool quoted = false;
    bool stripTabs = false;
};

struct Grammar {
    // The open compound commands, innermost last: 'i' for if, 'l' for while, until and for (all
    // closed by done), '{', 'c' for case and '(' for a subshell.
    std::vector<char> compounds;
    Head head = Head::None;
    // The next word may be a command name or a reserved word.
    bool commandPosition = true;
    // The last word was the command name, so a following "(" makes a function definition.
    bool afterCommandName = false;
    // Set after a separator such as &&, ||, | or |&, and cleared by the next word;
    // atCommandBoundary and closeText treat a set value as an unfinished command.
    bool continued = false;
    bool functionParen = false;
    // A function's parentheses are done, and its body must now be a compound command.
    bool needBody = false;
    bool functionName = false;
    // Inside [[ ]], where words stop at a plain "]]" and only some operators are allowed.
    bool inTest = false;
    bool regexNext = false;
    Redirect redirect = Redirect::None;
    // Here-documents announced on the current line, in order; their bodies are read after the
    // line's newline.
    std::vector<HereDocument> pendingHere;
    // The words of the simple command being read, as the command receives them.
    QStringList words;
    QList<bool> tainted;
    // The shells that parse a word of this command once more.
    std::vector<std::unique_ptr<Lexer>> reparse;
    // The reparse lexers belong to a joined reading (eval, ssh) that gets every later word after a
    // blank; otherwise they read a single operand and go when the word ends.
    bool reparseJoined = false;
    // A word fed to the reparse lexers held run-time text, so place() refuses to put a value after
    // it.
    bool reparseTainted = false;
};

// A simple command ended: its words and the shells that parse one of them again go.
void endCommand(Grammar& g) {
    g.words.clear();
    g.tainted.clear();
    g.reparse.clear();
    g.reparseJoined = false;
    g.reparseTainted = false;
}

} // namespace

struct Lexer::Frame {
    int kind = Command;
    bool escaped = false;
    Dollar dollar = Dollar::None;

    // Command text.
    QChar closer; // ")" ends $(...) and <(...); none at the top and in a back quote's text
    // Operator characters collected so far. The operator is decided only when a character cannot
    // extend it, in commandChar, closeText or settle.
    QString op;
    WordState word;
    Grammar g;
    // The command frame stands at the start of a line. lineEnd and the end of a here-document set
    // it, and any character fed while the frame is on top clears it.
    bool newlineJustNow = false;

    // ${...}
    bool nameDone = false;
    bool colon = false;
    QChar prefix;
    QString paramName;
    ParamOp paramOp = ParamOp::Default;
    // For Param, the "${" stood inside double-quote-like text, which changes escapes and single
    // quotes. For Backquote, the back quote stood inside "...", which lets \" lose its backslash.
    bool inDouble = false;

    // $((...)) and ((...))
    int parens = 0;
    bool closing = false;

    // Where the nearest frame of command text below this one stands; the frames below never
    // change while this one is open.
    std::size_t commandBelow = noFrame;

    // Back quotes and here-documents read through a lexer of their own.
    std::unique_ptr<Lexer> child;
    bool pendingBackslash = false;
    HereDocument document;
    // The body's current line, compared with the delimiter at each newline; lineHasValue is set
    // when a value was fed while the line was read.
    QString line;
    bool lineHasValue = false;
};

namespace {

std::unique_ptr<Lexer::Frame> frame(int kind) {
    auto f = std::make_unique<Lexer::Frame>();
    f->kind = kind;
    return f;
}

// The role a word of a simple command plays for the shells that parse it once more.
struct Role {
    enum Kind { None, Joined, Operand, Unknown } kind = None;
    QList<Shell> shells;
    bool optionHazard = false;
    QString why;
};

Role unknownRole(const QString& why) {
    return {Role::Unknown, {}, false, why};
}

// words: the command's words so far, its name first; the word being decided comes next.
Role reparseRole(const QStringList& words, const QList<bool>& tainted, Shell self) {
    const qsizetype n = words.size();
    qsizetype i = 0;
    for (;;) {
        // A run-time command name, or words that end inside the wrappers, means the next word is
        // itself the command name and is not parsed again.
        if (i >= n || tainted[i])
            return {};
        const QString name = baseName(words[i]);
        const auto wrapper = std::find_if(std::begin(wrappers), std::end(wrappers),
                                          [&name](const Wrapper& w) { return name == w.name; });
        if (wrapper == std::end(wrappers))
            break;
        qsizetype j = i + 1;
        const QStringView valueOptions(wrapper->valueOptions);
        while (j < n) {
            if (tainted[j])
                return unknownRole(QStringLiteral("the options of ") + name +
                                   QStringLiteral(" are known only when the script runs"));
            const QString& w = words[j];
            // command -v and -V only report on a command; they do not run it.
            if (name == u"command" && (w == u"-v" || w == u"-V"))
                return {};
            // env's NAME=value words come before the command and are passed over.
            if (name == u"env" && isAssignment(w)) {
                ++j;
                continue;
            }
            if (w == u"--") {
                ++j;
                break;
            }
            if (w.size() < 2 || w.front() != u'-')
                break;
            // Long options are taken as standing alone: "--foo value" would read "value" as the
            // command.
            if (w.startsWith(u"--")) {
                ++j;
                continue;
            }
            if (name == u"env" && w.contains(u'S'))
                return unknownRole(QStringLiteral("env -S splits its text into words"));
            bool takesNext = false;
            // The first value letter in a cluster decides: it takes the next word only when it is
            // the cluster's last letter. nice "-n5" stands alone, while "-n" followed by "5" takes
            // two words.
            for (qsizetype k = 1; k < w.size(); ++k) {
                if (valueOptions.contains(w[k])) {
                    takesNext = k == w.size() - 1;
                    break;
                }
            }
            j += takesNext ? 2 : 1;
        }
        // The operands skipped here are timeout's duration and chroot's new root.
        j += wrapper->operands;
        i = j;
    }
    const QString name = baseName(words[i]);
    // eval joins its words and parses them in the shell that runs the script.
    if (name == u"eval")
        return {Role::Joined, {self}, false, QStringLiteral("eval")};

    QList<Shell> shells;
    // The names sh, dash, bash and ash map to the dialects each could be; "busybox sh" and
    // "busybox ash" also step over the applet name.
    if (name == u"sh")
        shells = {Shell::Dash, Shell::BashPosix, Shell::Busybox};
    else if (name == u"dash")
        shells = {Shell::Dash};
    else if (name == u"bash")
        shells = {Shell::Bash};
    else if (name == u"ash")
        shells = {Shell::Busybox};
    else if (name == u"busybox" && i + 1 < n && !tainted[i + 1] &&
             (words[i + 1] == u"sh" || words[i + 1] == u"ash")) {
        shells = {Shell::Busybox};
        ++i;
    }
    if (!shells.isEmpty()) {
        bool command = false;
        qsizetype j = i + 1;
        while (j < n) {
            if (tainted[j])
                return unknownRole(name + QStringLiteral("'s options are known only when the "
                                                         "script runs"));
            const QString& w = words[j];
            // "--" or a lone "-" ends the shell's options.
            if (w == u"--" || w == u"-") {
                ++j;
                break;
            }
            if (w.size() < 2 || (w.front() != u'-' && w.front() != u'+'))
                break;
            if (w.startsWith(u"--")) {
                // Only --rcfile and --init-file take a value among the long options.
                j += (w == u"--rcfile" || w == u"--init-file") ? 2 : 1;
                continue;
            }
            // Any option cluster or +o holding "o" takes the next word as its value: "bash -o
            // errexit -c" reaches "-c" at the end.
            if (w.front() == u'-' && w.contains(u'c'))
                command = true;
            j += w.contains(u'o') ? 2 : 1;
        }
        // The next word is the script only when the -c cluster ended the words. In "bash -c 'x' y"
        // the word after 'x' is an argument to the script, not a script.
        if (command && j == n)
            return {Role::Operand, shells, true, name + QStringLiteral(" -c")};
        return {};
    }

    const QList<Shell>& any = EveryShell();
    if (name == u"su" || name == u"runuser") {
        for (qsizetype j = i + 1; j < n; ++j) {
            if (tainted[j])
                return unknownRole(name + QStringLiteral("'s options are known only when the "
                                                         "script runs"));
            // A -c or --command followed by its value is skipped; only a -c that is the last word
            // makes the next word a command, which any shell may read. An attached --command=...
            // is caught in place() through attachedCommand.
            if (words[j] == u"-c" || words[j] == u"--command") {
                if (j + 1 == n)
                    return {Role::Operand, any, true, name + QStringLiteral(" -c")};
                ++j;
            }
        }
        return {};
    }
    if (name == u"ssh") {
        // The single-letter options that take a value; the first word that is not an option is the
        // host, and every word after it joins into the remote command.
        const QStringView valueOptions(u"BbcDEeFIiJLlmOopQRSWw");
        qsizetype j = i + 1;
        while (j < n) {
            if (tainted[j])
                return unknownRole(QStringLiteral("ssh's options are known only when the script "
                                                  "runs"));
            const QString& w = words[j];
            if (w == u"--") {
                ++j;
                break;
            }
            if (w.size() < 2 || w.front() != u'-')
                break;
            j += (w.size() == 2 && valueOptions.contains(w[1])) ? 2 : 1;
        }
        // When the words end at the options, the next word may be a value, an option or the host,
        // so its role is unknown.
        if (j >= n)
            return unknownRole(QStringLiteral("an option or the host of ssh"));
        // Any shell, since which shell runs on the remote side is not known here.
        return {Role::Joined, any, false, QStringLiteral("ssh")};
    }
    return {};
}

} // namespace

// A script's own lexer: it owns a Root and starts at the beginning of a line.
Lexer::Lexer(Shell shell)
    : m_shell(shell)
    , m_ownRoot(std::make_unique<Root>())
    , m_root(m_ownRoot.get()) {
    push(frame(Command));
    m_frames.back()->newlineJustNow = true;
}

// A child shares the parent's Root, so a loss or capture inside a back quote or here-document
// counts for the whole script; baseKind is Command for a back quote and HereText for an unquoted
// body.
Lexer::Lexer(Shell shell, Lexer* parent, int baseKind)
    : m_shell(shell)
    , m_root(parent->m_root) {
    push(frame(baseKind));
}

Lexer::~Lexer() = default;

void Lexer::push(std::unique_ptr<Frame> f) {
    // commandBelow is inherited from the frame below unless that frame is itself command text.
    // With frames [Command, Double, Param], both Double and Param point at index 0.
    if (!m_frames.empty()) {
        const Frame& top = *m_frames.back();
        f->commandBelow = top.kind == Command ? m_frames.size() - 1 : top.commandBelow;
    }
    m_frames.push_back(std::move(f));
}

Lexer::Frame* Lexer::nearestCommand() {
    Frame& top = *m_frames.back();
    if (top.kind == Command)
        return &top;
    // Null in a HereText child lexer, which has no command frame at all.
    return top.commandBelow == noFrame ? nullptr : m_frames[top.commandBelow].get();
}

void Lexer::pop() {
    m_frames.pop_back();
}

void Lexer::lose(const QString& reason) {
    if (!m_root->lost) {
        m_root->lost = true;
        m_root->lostReason = reason;
    }
}

bool Lexer::lost() const {
    return m_root->lost;
}

QString Lexer::lostReason() const {
    return m_root->lostReason;
}

QString Lexer::refusal() const {
    return m_root->refusal;
}

// valueTouched is set too, so a here-document line that a value began on is seen as holding it.
void Lexer::beginValue() {
    m_root->valueMode = true;
    m_root->valueTouched = true;
    m_root->capture.clear();
}

// Capture is handed over and cleared, ready for the next value.
QString Lexer::endValue() {
    m_root->valueMode = false;
    return std::exchange(m_root->capture, QString());
}

QList<int> Lexer::shape() const {
    // Frames from bottom to top, each child's shape following the frame that owns it.
    QList<int> kinds;
    for (const auto& f : m_frames) {
        kinds.append(f->kind);
        if (f->child)
            kinds.append(f->child->shape());
    }
    return kinds;
}

void Lexer::feed(QStringView text) {
    for (const QChar c : text)
        feed(c);
}

void Lexer::feed(QChar c) {
    if (m_root->lost)
        return;
    Frame& top = *m_frames.back();
    // Any character clears the start-of-line mark before it is handled; a newline's lineEnd sets
    // it again.
    if (top.kind == Command)
        top.newlineJustNow = false;
    process(c);
}

void Lexer::finish() {
    // The closing newline ends the last word and line, and starts any here-document bodies still
    // pending.
    if (!m_root->lost)
        feed(QChar(u'\n'));
}

bool Lexer::atCommandBoundary() const {
    // True only with a single command frame at the start of a line, with no operator, escape, "$",
    // compound, header, redirection or here-document still open.
    if (m_root->lost || m_frames.size() != 1)
        return false;
    const Frame& f = *m_frames.front();
    const Grammar& g = f.g;
    return f.kind == Command && f.newlineJustNow && f.op.isEmpty() && !f.escaped &&
           f.dollar == Dollar::None && g.compounds.empty() && g.head == Head::None &&
           !g.continued && !g.needBody && !g.functionParen && !g.functionName && !g.inTest &&
           g.redirect == Redirect::None && g.pendingHere.empty();
}

// The end of a back-quoted command's text: what is pending ends, and nothing may be left open.
bool Lexer::closeText() {
    if (m_root->lost)
        return false;
    // A comment inside back quotes ends at the closing back quote, not at a newline.
    if (m_frames.size() == 2 && m_frames.back()->kind == Comment)
        pop();
    if (m_frames.size() != 1)
        return false;
    Frame& f = *m_frames.front();
    if (f.kind != Command || f.escaped || f.dollar == Dollar::Paren)
        return false;
    // A "$" at the end of the text stands for itself; a "$(" still open keeps the text from
    // closing.
    if (f.dollar == Dollar::Bare)
        literal(u'$');
    f.dollar = Dollar::None;
    // A pending operator is decided now. A ")" here can close the frame's own substitution and
    // leave the stack unbalanced, which makes the text fail to close.
    if (!f.op.isEmpty()) {
        const QString op = std::exchange(f.op, QString());
        operatorDone(f, op);
        if (m_root->lost || m_frames.size() != 1)
            return false;
    }
    endWord(f);
    const Grammar& g = f.g;
    return !m_root->lost && g.compounds.empty() && g.head == Head::None && !g.continued &&
           !g.needBody && !g.functionParen && !g.functionName && !g.inTest &&
           g.redirect == Redirect::None && g.pendingHere.empty();
}

Lexer::Frame* Lexer::wordFrame() {
    // The frame that owns literal characters is found by looking through plain quotes only. Text
    // inside ${...}, arithmetic or comments finds no frame, so it is not part of the word the
    // command receives.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        const int kind = (*it)->kind;
        if (kind == Command)
            return it->get();
        if (kind != Double && kind != Single && kind != DollarSingle)
            return nullptr;
    }
    return nullptr;
}

void Lexer::literal(QChar c) {
    // The capture takes every literal character, even those outside a word.
    if (m_root->valueMode)
        m_root->capture += c;
    Frame* f = wordFrame();
    if (!f || !f->word.active)
        return;
    f->word.literal += c;
    // The reparse lexers read the word as the command receives it, quotes already removed.
    if (f->word.reparsing) {
        for (const auto& inner : f->g.reparse)
            inner->feed(c);
    }
}

void Lexer::taint() {
    // Unlike wordFrame(), this reaches the command frame through any frames between, so an
    // expansion nested in ${...} still taints the word.
    Frame* f = nearestCommand();
    if (f && f->word.active) {
        f->word.tainted = true;
        f->word.plain = false;
        f->word.digits = false;
        if (f->word.reparsing)
            f->g.reparseTainted = true;
    }
}

// A back-quoted command substitution reads its text with a lexer of its own once the closing
// back quote is found; inDouble says whether it stands inside "...", which changes its escapes.
void Lexer::openBackquote(bool inDouble) {
    auto b = frame(Backquote);
    b->inDouble = inDouble;
    // The child is a separate Lexer on the shared Root; it reads the text only after backquoteChar
    // removes a level of backslashes.
    b->child.reset(new Lexer(m_shell, this, Command));
    push(std::move(b));
}

void Lexer::startWord(Frame& f) {
    // The role is decided once, when a word begins. Only argument words of a simple command
    // qualify: no command name, redirection target, case or for header word, [[ ]] word or
    // function name.
    if (f.word.active)
        return;
    Grammar& g = f.g;
    f.word = WordState{};
    f.word.active = true;
    f.word.regex = g.regexNext;
    if (g.commandPosition || g.redirect != Redirect::None || g.head != Head::None || g.inTest ||
        g.functionName || g.words.isEmpty())
        return;
    const Role role = reparseRole(g.words, g.tainted, m_shell);
    switch (role.kind) {
    case Role::None:
        return;
    case Role::Unknown:
        f.word.reparseUnknown = true;
        f.word.reparseWhy = role.why;
        return;
    case Role::Joined:
        // For eval echo hi: at "echo" one lexer is made for the running shell. At "hi" the role is
        // Joined again, so the same lexer is kept and gets a blank before "h".
        if (g.reparse.empty() || !g.reparseJoined) {
            g.reparse.clear();
            for (const Shell shell : role.shells)
                g.reparse.push_back(std::make_unique<Lexer>(shell));
            g.reparseJoined = true;
        } else {
            // The shell joins the words with blanks before it parses them.
            for (const auto& inner : g.reparse)
                inner->feed(QChar(u' '));
        }
        break;
    case Role::Operand:
        // An operand is one whole script, so fresh lexers are made for each such word, and endWord
        // drops them when it ends.
        g.reparse.clear();
        for (const Shell shell : role.shells)
            g.reparse.push_back(std::make_unique<Lexer>(shell));
        g.reparseJoined = false;
        break;
    }
    f.word.reparsing = true;
    f.word.reparseWhy = role.why;
    f.word.optionHazard = role.optionHazard;
    const QString first = g.words.isEmpty() ? QString() : baseName(g.words.front());
    // su and runuser also accept the command attached to the option, which place() refuses.
    f.word.attachedCommand = first == u"su" || first == u"runuser";
}

void Lexer::process(QChar c) {
    if (m_root->lost)
        return;
    Frame& f = *m_frames.back();
    if (f.kind != Command) {
        // The word being read holds this character too (the delimiter of a here-document is
        // the word's text with its quotes taken away).
        Frame* command = nearestCommand();
        if (command && command->word.active)
            command->word.raw += c;
    }
    switch (f.kind) {
    case Command:
        commandChar(f, c);
        return;
    case Double:
        expandingTextChar(f, c, true);
        return;
    case Single:
        if (c == u'\'')
            pop();
        else
            literal(c);
        return;
    case DollarSingle:
        // The escaped character is kept as written, without the backslash; no escape sequence is
        // decoded here.
        if (f.escaped) {
            f.escaped = false;
            literal(c);
        } else if (c == u'\\') {
            f.escaped = true;
        } else if (c == u'\'') {
            pop();
        } else {
            literal(c);
        }
        return;
    case Param:
        paramChar(f, c);
        return;
    case BashParamSingle:
        if (f.escaped) {
            f.escaped = false;
            if (!QStringView(u"$`\"\\\n").contains(c))
                literal(u'\\');
            if (c != u'\n')
                literal(c);
        } else if (f.dollar != Dollar::None && dollarChar(f, c)) {
        } else if (c == u'\\') {
            f.escaped = true;
        } else if (c == u'$') {
            f.dollar = Dollar::Bare;
        } else if (c == u'`') {
            openBackquote(true);
        } else if (c == u'"') {
            lose(QStringLiteral("a double quote inside single quotes inside \"${...}\", which "
                                "bash reads its own way"));
        } else if (c == u'\'') {
            pop();
        } else {
            literal(c);
        }
        return;
    case Arith:
    case ArithCommand:
        arithChar(f, c);
        return;
    case Comment:
        // The newline ends the comment and is then handled again by the frame below, so the line
        // ends there too.
        if (c == u'\n') {
            pop();
            process(c);
        } else {
            literal(c);
        }
        return;
    case Backquote:
        backquoteChar(f, c);
        return;
    case HereBody:
        hereBodyChar(f, c);
        return;
    case HereText:
        expandingTextChar(f, c, false);
        return;
    }
}

// After a "$": what follows decides what it begins. True when c was taken.
bool Lexer::dollarChar(Frame& f, QChar c) {
    const Features features = featuresOf(m_shell);
    switch (f.dollar) {
    case Dollar::None:
        return false;
    case Dollar::Bare: {
        f.dollar = Dollar::None;
        // Contexts that read like double quotes, where $'...' and $"..." do not apply.
        const bool doubleQuotish = f.kind == Double || f.kind == HereText ||
                                   f.kind == BashParamSingle || f.kind == Arith ||
                                   f.kind == ArithCommand || (f.kind == Param && f.inDouble);
        if (c == u'{') {
            taint();
            auto p = frame(Param);
            p->inDouble = doubleQuotish;
            push(std::move(p));
            return true;
        }
        if (c == u'(') {
            f.dollar = Dollar::Paren;
            return true;
        }
        if (isNameStart(c)) {
            taint();
            f.dollar = Dollar::Name;
            return true;
        }
        // A digit or special character is a one-character parameter: "$10" reads as $1 followed by
        // a literal 0.
        if (isDigit(c) || isSpecialParameter(c)) {
            taint();
            return true;
        }
        const bool unquoted = f.kind == Command || (f.kind == Param && !f.inDouble);
        if (c == u'\'' && features.dollarSingle && unquoted) {
            taint();
            push(frame(DollarSingle));
            return true;
        }
        if (c == u'"' && features.dollarDouble && unquoted) {
            taint();
            push(frame(Double));
            return true;
        }
        // Any other "$" stands for itself, and returning false lets the caller handle c as usual.
        literal(u'$');
        return false;
    }
    case Dollar::Paren:
        f.dollar = Dollar::None;
        taint();
        if (c == u'(') {
            // "$((" is arithmetic. Otherwise a command frame closed by ")" opens, and c is handled
            // again inside it.
            push(frame(Arith));
            return true;
        }
        {
            auto sub = frame(Command);
            sub->closer = u')';
            push(std::move(sub));
        }
        process(c);
        return true;
    case Dollar::Name:
        // Name characters are consumed and not added to the literal. For "$HOME/x", H O M E go
        // here and "/" ends the name and is handled by the caller.
        if (isNameChar(c))
            return true;
        f.dollar = Dollar::None;
        return false;
    }
    return false;
}

void Lexer::commandChar(Frame& f, QChar c) {
    const Features features = featuresOf(m_shell);
    Grammar& g = f.g;
    if (!f.op.isEmpty()) {
        // With process substitution, "<(" and ">(" start a run-time word instead of a redirection.
        if ((f.op == u"<" || f.op == u">") && c == u'(' && features.processSubstitution) {
            f.op.clear();
            startWord(f);
            taint();
            auto sub = frame(Command);
            sub->closer = u')';
            push(std::move(sub));
            return;
        }
        // "((" is an arithmetic command only where a command can start and no function name came
        // before.
        if (f.op == u"(" && c == u'(' && features.doubleParen && g.commandPosition &&
            !g.afterCommandName && g.head == Head::None && !g.inTest) {
            f.op.clear();
            g.needBody = false;
            push(frame(ArithCommand));
            return;
        }
        if (extendsOperator(f.op, c, features)) {
            f.op += c;
            return;
        }
        const QString op = std::exchange(f.op, QString());
        operatorDone(f, op);
        // After deciding the operator, c is handled again from the new top, which may be another
        // frame if a ")" closed a substitution.
        process(c); // f may be gone: a ")" closes its substitution
        return;
    }
    if (f.escaped) {
        f.escaped = false;
        // A backslash-newline joins the lines, and the word goes on.
        if (c == u'\n')
            return; // the line goes on
        f.word.raw += c;
        literal(c);
        return;
    }
    if (f.dollar != Dollar::None && dollarChar(f, c))
        return;
    switch (c.unicode()) {
    case u'\\':
        startWord(f);
        f.word.raw += c;
        f.word.plain = f.word.digits = false;
        f.escaped = true;
        return;
    case u'\'':
    case u'"':
        startWord(f);
        f.word.raw += c;
        f.word.plain = f.word.digits = false;
        f.word.quoted = true;
        push(frame(c == u'\'' ? Single : Double));
        return;
    case u'`': {
        startWord(f);
        f.word.raw += c;
        taint();
        openBackquote(false);
        return;
    }
    case u'$':
        startWord(f);
        f.word.raw += c;
        f.word.plain = f.word.digits = false;
        f.dollar = Dollar::Bare;
        return;
    case u' ':
    case u'\t':
        endWord(f);
        return;
    case u'\n':
        endWord(f);
        lineEnd(f);
        return;
    case u';':
    case u'&':
    case u'|':
    case u'<':
    case u'>':
    case u'(':
    case u')':
        // A word of digits only, directly before < or >, is a descriptor number and not a word.
        // "2>file" drops "2", whereas in [[ ]] < and > compare.
        if ((c == u'<' || c == u'>') && f.word.active && f.word.plain && f.word.digits &&
            !f.word.raw.isEmpty() && !g.inTest) {
            f.word = WordState{}; // a descriptor number, part of the redirection
        } else {
            endWord(f);
        }
        f.op = c;
        return;
    case u'#':
        // "#" starts a comment only where a word could start; "a#b" is one word.
        if (!f.word.active) {
            push(frame(Comment));
            return;
        }
        break;
    default:
        break;
    }
    startWord(f);
    f.word.raw += c;
    if (!isDigit(c))
        f.word.digits = false;
    // An unquoted "{" in a word can start brace expansion, which place() reports for dialects that
    // have it.
    if (c == u'{')
        f.word.braceOpen = true;
    literal(c);
}

// Inside "..." and in the body of a here-document whose delimiter is not quoted the shell reads
// alike: a backslash escapes only what would otherwise be special there, and "$" and "`" expand.
// Only inside "..." is a double quote special: it ends the text.
void Lexer::expandingTextChar(Frame& f, QChar c, bool doubleQuotes) {
    if (f.escaped) {
        f.escaped = false;
        if (c == u'\n')
            return;
        const QStringView escapable = doubleQuotes ? QStringView(u"$`\"\\") : QStringView(u"$`\\");
        if (!escapable.contains(c))
            literal(u'\\');
        literal(c);
        return;
    }
    if (f.dollar != Dollar::None && dollarChar(f, c))
        return;
    if (c == u'\\') {
        f.escaped = true;
    } else if (c == u'$') {
        f.dollar = Dollar::Bare;
    } else if (c == u'`') {
        // A command substitution in a word makes the word more than its plain characters.
        if (doubleQuotes)
            taint();
        openBackquote(true);
    } else if (doubleQuotes && c == u'"') {
        pop();
    } else {
        literal(c);
    }
}

void Lexer::paramChar(Frame& f, QChar c) {
    if (!f.nameDone) {
        // The parameter's name, then the operator that says what the word after it is.
        if (f.paramName.isEmpty() && f.prefix.isNull() && (c == u'#' || c == u'!')) {
            f.prefix = c; // a length, or bash's indirection
            return;
        }
        const QChar first = f.paramName.isEmpty() ? QChar() : f.paramName.front();
        // A name is a name-start followed by name characters, a run of digits such as ${10}, or
        // one special character. For ${#}, "}" ends the read with an empty name, and the prefix
        // becomes the parameter.
        if (f.paramName.isEmpty()
                ? (isNameChar(c) || isSpecialParameter(c))
                : (isNameStart(first) ? isNameChar(c) : isDigit(first) && isDigit(c))) {
            f.paramName += c;
            return;
        }
        f.nameDone = true;
        if (f.paramName.isEmpty() && !f.prefix.isNull()) {
            f.paramName = f.prefix; // ${#} or ${!}: the prefix is the parameter itself
            f.prefix = QChar();
        }
        if (c == u'}') {
            pop();
            return;
        }
        if (f.paramName.isEmpty()) {
            lose(QStringLiteral("a \"${\" without a parameter"));
            return;
        }
        // With a # or ! prefix, whatever follows is read as Other.
        if (!f.prefix.isNull()) {
            f.paramOp = ParamOp::Other;
        } else if (c == u':') {
            f.colon = true;
            return;
        } else if (QStringView(u"-=?+").contains(c)) {
            f.paramOp = ParamOp::Default;
            return;
        } else if (c == u'#' || c == u'%') {
            f.paramOp = ParamOp::Pattern;
            return;
        } else {
            f.paramOp = ParamOp::Other; // bash's own operators, or an error
        }
    } else if (f.colon) {
        f.colon = false;
        if (QStringView(u"-=?+").contains(c)) {
            f.paramOp = ParamOp::Default;
            return;
        }
        f.paramOp = ParamOp::Other; // bash's ${x:offset:length}
    }
    if (f.escaped) {
        f.escaped = false;
        if (c == u'\n')
            return;
        if (f.inDouble && !QStringView(u"$`\"\\}").contains(c))
            literal(u'\\');
        literal(c);
        return;
    }
    if (f.dollar != Dollar::None && dollarChar(f, c))
        return;
    if (c == u'}') {
        pop();
    } else if (c == u'\\') {
        f.escaped = true;
    } else if (c == u'$') {
        f.dollar = Dollar::Bare;
    } else if (c == u'`') {
        openBackquote(f.inDouble);
    } else if (c == u'"') {
        push(frame(Double));
    } else if (c == u'\'') {
        // Unquoted, or after # or %, '...' quotes as usual. Inside "..." after a Default operator,
        // only bash (not bash-as-sh) treats it as quoting; other dialects keep the quote literal.
        if (!f.inDouble || f.paramOp == ParamOp::Pattern)
            push(frame(Single));
        else if (featuresOf(m_shell).paramSingleQuotes)
            push(frame(BashParamSingle));
        else
            literal(c);
    } else {
        literal(c);
    }
}

void Lexer::arithChar(Frame& f, QChar c) {
    // After a ")" at depth zero, only a second ")" is accepted; anything else loses the reading.
    if (f.closing) {
        if (c == u')') {
            const bool command = f.kind == ArithCommand;
            pop();
            // A finished (( )) is a complete command, so words after it are neither a command name
            // nor a function name.
            if (command) {
                Frame& owner = *m_frames.back();
                owner.g.commandPosition = false;
                owner.g.afterCommandName = false;
            }
        } else {
            lose(QStringLiteral("\"$((\" or \"((\" closed by a single \")\", which shells read "
                                "differently"));
        }
        return;
    }
    if (f.escaped) {
        // An escaped character in arithmetic is dropped; arithmetic text is never passed to
        // literal().
        f.escaped = false;
        return;
    }
    if (f.dollar != Dollar::None && dollarChar(f, c))
        return;
    if (c == u'\\') {
        f.escaped = true;
    } else if (c == u'$') {
        f.dollar = Dollar::Bare;
    } else if (c == u'`') {
        openBackquote(true);
    } else if (c == u'"') {
        push(frame(Double));
    } else if (c == u'\'') {
        push(frame(Single));
    } else if (c == u'(') {
        ++f.parens;
    } else if (c == u')') {
        if (f.parens > 0)
            --f.parens;
        else
            f.closing = true;
    }
}

void Lexer::backquoteChar(Frame& f, QChar c) {
    // The shell finds the closing back quote first, taking away the backslashes that quote a
    // back quote, a "$" or a backslash (and, inside "...", a double quote); the text then goes
    // to a parser of its own.
    if (f.pendingBackslash) {
        f.pendingBackslash = false;
        // For a back quote inside "...", \` gives a back quote to the child, and \n gives
        // backslash then n. \" loses its backslash only when the back quote stood inside double
        // quotes.
        if (c == u'$' || c == u'`' || c == u'\\' || (f.inDouble && c == u'"')) {
            f.child->feed(c);
        } else {
            f.child->feed(QChar(u'\\'));
            f.child->feed(c);
        }
        return;
    }
    if (c == u'\\') {
        f.pendingBackslash = true;
    } else if (c == u'`') {
        // The closing back quote is accepted only if the child's text closes cleanly; otherwise
        // the reading is lost.
        if (!f.child->closeText()) {
            lose(QStringLiteral("a back-quoted command that ends with something left open"));
            return;
        }
        pop();
    } else {
        f.child->feed(c);
    }
}

void Lexer::hereBodyChar(Frame& f, QChar c) {
    if (m_root->valueMode)
        f.lineHasValue = true;
    if (c != u'\n') {
        f.line += c;
        if (f.child)
            f.child->feed(c);
        else
            literal(c);
        return;
    }
    // An unquoted body joins a line that ends in an unquoted backslash with the next one before
    // the delimiter is looked for.
    if (f.child) {
        qsizetype backslashes = 0;
        while (backslashes < f.line.size() && f.line[f.line.size() - 1 - backslashes] == u'\\')
            ++backslashes;
        // An odd number of trailing backslashes ends in an unquoted backslash. "a\" joins the next
        // line, but "a\\" does not; the kept newline goes to the child, where the backslash
        // consumes it.
        if (backslashes % 2 == 1) {
            f.line.chop(1);
            f.child->feed(c);
            return;
        }
    }
    QStringView line(f.line);
    if (f.document.stripTabs) {
        while (line.startsWith(u'\t'))
            line = line.mid(1);
    }
    const bool end = line == f.document.delimiter;
    // A value fed while this line was read, or since it began, would become part of a line equal
    // to the delimiter, so the first such case is stored as the refusal.
    const bool valueInLine = f.lineHasValue || m_root->valueTouched;
    f.line.clear();
    // A value still open when the line ends counts for the next line too.
    f.lineHasValue = m_root->valueMode;
    m_root->valueTouched = m_root->valueMode;
    if (end) {
        if (valueInLine && m_root->refusal.isEmpty())
            m_root->refusal = QStringLiteral("a value would form the line \"") +
                              f.document.delimiter +
                              QStringLiteral("\" that ends the here-document");
        // An end line reached while the child is still inside an expansion is read differently by
        // different shells.
        if (f.child && f.child->m_frames.size() != 1)
            lose(QStringLiteral("a here-document whose end line stands inside an expansion"));
        pop();
        Frame& below = *m_frames.back();
        // Only a command frame below is at a line start; another pending body may be on top
        // instead.
        if (below.kind == Command)
            below.newlineJustNow = true;
        return;
    }
    // An expansion may go on to the next line: bash looks for the end line first and dash only
    // outside expansions, which is the same while no line inside equals the delimiter (see above).
    if (f.child) {
        f.child->feed(c);
    } else {
        literal(c);
    }
}

void Lexer::operatorDone(Frame& f, const QString& op) {
    Grammar& g = f.g;
    // Inside [[ ]], && || < > ( ) are part of the test; any other operator loses the reading.
    if (g.inTest) {
        if (op == u"&&" || op == u"||" || op == u"<" || op == u">" || op == u"(" || op == u")")
            return;
        lose(QStringLiteral("\"") + op + QStringLiteral("\" inside [[ ]]"));
        return;
    }
    if (op == u"&&" || op == u"||" || op == u"|&") {
        separator(f, true);
    } else if (op == u";;" || op == u";&" || op == u";;&") {
        // ;; ;& and ;;& are accepted only when the innermost compound is a case; the next word is
        // then a pattern again.
        if (g.compounds.empty() || g.compounds.back() != 'c') {
            lose(QStringLiteral("\"") + op + QStringLiteral("\" outside a case command"));
            return;
        }
        g.head = Head::Pattern;
        g.commandPosition = false;
        g.continued = false;
        endCommand(g);
    } else if (op == u"|" && g.head == Head::Pattern) {
        // between the alternatives of a pattern
    } else if (op == u"|" || op == u";" || op == u"&") {
        separator(f, op == u"|");
    } else if (op == u"(") {
        // "(" either opens a function's parentheses after a command name, opens a pattern, or
        // starts a subshell where a command can start.
        if (g.afterCommandName) {
            g.functionParen = true; // name ( ) introduces a function body
            g.afterCommandName = false;
            endCommand(g);
        } else if (g.head == Head::Pattern) {
            // an optional parenthesis before a pattern
        } else if (g.commandPosition && !g.functionName) {
            g.compounds.push_back('(');
            g.needBody = false;
            g.continued = false;
        } else {
            lose(QStringLiteral("a \"(\" where no command can start"));
        }
    } else if (op == u")") {
        // In order, ")" closes a function's parentheses, a pattern (the commands of that branch
        // follow), a subshell, or the frame's own "$(...)", which must close with nothing left
        // open.
        if (g.functionParen) {
            g.functionParen = false;
            g.needBody = true;
            g.commandPosition = true;
        } else if (g.head == Head::Pattern) {
            g.head = Head::None;
            g.commandPosition = true;
        } else if (!g.compounds.empty() && g.compounds.back() == '(') {
            g.compounds.pop_back();
            g.commandPosition = false;
            g.afterCommandName = false;
        } else if (f.closer == u')') {
            if (!g.compounds.empty() || g.head != Head::None || g.continued || g.needBody ||
                g.functionName || g.redirect != Redirect::None || !g.pendingHere.empty() ||
                f.escaped) {
                lose(QStringLiteral("a \"$(...)\" that ends with something left open"));
                return;
            }
            pop(); // f is gone
        } else {
            lose(QStringLiteral("a \")\" that closes nothing"));
        }
    } else if (op == u"<<" || op == u"<<-") {
        // Anything not named here is a file redirection, such as <, >, >>, <>, >|, <<<, &> and
        // &>>.
        g.redirect = op == u"<<" ? Redirect::HereDoc : Redirect::HereDocTabs;
    } else if (op == u"<&" || op == u">&") {
        g.redirect = Redirect::Dup;
    } else {
        g.redirect = Redirect::File; // <, >, >>, <>, >|, <<<, &>, &>>
    }
}

void Lexer::separator(Frame& f, bool continues) {
    Grammar& g = f.g;
    // A separator cannot come while a redirection, a function name or a function body is still
    // awaited.
    if (g.functionParen || g.needBody || g.functionName || g.redirect != Redirect::None) {
        lose(QStringLiteral("a command that ends before its redirection or body"));
        return;
    }
    // "for x in a b;" or "for x;" ends the loop header, so "do" is read next as a reserved word.
    if (g.head == Head::ForName || g.head == Head::ForIn || g.head == Head::ForWords)
        g.head = Head::None;
    if (g.head != Head::None) {
        lose(QStringLiteral("a case command this reading does not follow"));
        return;
    }
    // Only && || | |& set continued, so the command continues on the next line.
    g.continued = continues;
    g.commandPosition = true;
    g.afterCommandName = false;
    endCommand(g);
}

void Lexer::lineEnd(Frame& f) {
    Grammar& g = f.g;
    if (g.redirect != Redirect::None) {
        lose(QStringLiteral("a redirection without its word"));
        return;
    }
    if (g.inTest) {
        lose(QStringLiteral("a line break inside [[ ]]"));
        return;
    }
    // A here-document still to be read by a construct around this one: shells differ on where
    // its body begins.
    if (m_root->framesWithPendingHere > (g.pendingHere.empty() ? 0 : 1)) {
        lose(QStringLiteral("a line break inside a substitution on the line of a here-document"));
        return;
    }
    if (g.head == Head::ForName || g.head == Head::ForIn || g.head == Head::ForWords)
        g.head = Head::None;
    // Inside a case header or pattern, a line break does not put a command name next.
    if (g.head != Head::Pattern && g.head != Head::CaseWord && g.head != Head::CaseIn)
        g.commandPosition = true;
    g.afterCommandName = false;
    endCommand(g);
    if (!g.pendingHere.empty()) {
        // The bodies follow this line, the first on top.
        for (auto it = g.pendingHere.rbegin(); it != g.pendingHere.rend(); ++it) {
            auto body = frame(HereBody);
            body->document = *it;
            if (!it->quoted)
                body->child.reset(new Lexer(m_shell, this, HereText));
            push(std::move(body));
        }
        g.pendingHere.clear();
        --m_root->framesWithPendingHere;
        m_root->valueTouched = false;
        // Body lines follow, so this frame is not at a line start until the last body ends.
        f.newlineJustNow = false;
        return;
    }
    f.newlineJustNow = true;
}

bool Lexer::close(Frame& f, char kind) {
    Grammar& g = f.g;
    // The closing word must match the innermost open compound: fi with 'i', done with 'l', } with
    // '{', esac with 'c'.
    if (g.compounds.empty() || g.compounds.back() != kind) {
        lose(QStringLiteral("a reserved word that closes nothing open"));
        return false;
    }
    g.compounds.pop_back();
    // After a closing word, only redirections and separators may follow, not a command name.
    g.commandPosition = false;
    g.afterCommandName = false;
    return true;
}

void Lexer::endWord(Frame& f) {
    if (!f.word.active)
        return;
    WordState w = std::exchange(f.word, WordState{});
    Grammar& g = f.g;
    // Operand lexers belong to this word alone; joined ones stay for the words that follow.
    if (w.reparsing && !g.reparseJoined)
        g.reparse.clear();
    if (w.raw.isEmpty())
        return; // an empty value: the shell sees no word here
    // The word after a plain =~ in [[ ]] is a regular expression; place() reports it as
    // literalOnly.
    const bool regexWord = g.inTest && w.plain && w.raw == u"=~";
    g.regexNext = regexWord;
    g.continued = false;
    if (g.redirect == Redirect::HereDoc || g.redirect == Redirect::HereDocTabs) {
        // The frame is counted once, at its first pending here-document. <<'EOF' gives the
        // delimiter EOF, quoted, and a body read raw.
        if (g.pendingHere.empty())
            ++m_root->framesWithPendingHere;
        g.pendingHere.push_back({delimiterOf(w.raw), w.quoted || w.raw.contains(u'\\'),
                                 g.redirect == Redirect::HereDocTabs});
        g.redirect = Redirect::None;
        return;
    }
    // The word after any other redirection is its target, not part of the command's words.
    if (g.redirect != Redirect::None) {
        g.redirect = Redirect::None;
        return;
    }
    if (g.inTest) {
        if (w.plain && w.raw == u"]]") {
            g.inTest = false;
            g.commandPosition = false;
            g.afterCommandName = false;
        }
        return;
    }
    // The word after "function" is the name. A body must follow, and afterCommandName lets
    // "function f ()" take its parentheses.
    if (g.functionName) {
        g.functionName = false;
        g.needBody = true;
        g.afterCommandName = true;
        g.commandPosition = true;
        return;
    }
    switch (g.head) {
    case Head::CaseWord:
        g.head = Head::CaseIn;
        return;
    case Head::CaseIn:
        if (w.plain && w.raw == u"in")
            g.head = Head::Pattern;
        else
            lose(QStringLiteral("a case command without \"in\""));
        return;
    case Head::Pattern:
        // In patterns, only a plain "esac" matters: it closes the case.
        if (w.plain && w.raw == u"esac") {
            close(f, 'c');
            g.head = Head::None;
        }
        return;
    case Head::ForName:
        g.head = Head::ForIn;
        return;
    case Head::ForIn:
        if (w.plain && w.raw == u"in") {
            g.head = Head::ForWords;
        } else if (w.plain && w.raw == u"do") {
            g.head = Head::None;
            g.commandPosition = true;
        } else {
            lose(QStringLiteral("a for loop this reading does not follow"));
        }
        return;
    case Head::ForWords:
        return;
    case Head::None:
        break;
    }
    const Features features = featuresOf(m_shell);
    // Reserved words count only plain and where a command can start, so a quoted "if" or an "if"
    // as an argument is an ordinary word.
    if (g.commandPosition && w.plain) {
        const QString& r = w.raw;
        if (r == u"if" || r == u"while" || r == u"until" || r == u"{") {
            // while and until share 'l' with for, since done closes all three.
            g.compounds.push_back(r == u"if" ? 'i' : r == u"{" ? '{' : 'l');
            g.needBody = false;
            g.commandPosition = true;
            return;
        }
        // These keywords do not check which compound is open; they only keep a command able to
        // start.
        if (r == u"then" || r == u"else" || r == u"elif" || r == u"do" || r == u"!") {
            if (g.needBody)
                lose(QStringLiteral("a function without its body"));
            g.commandPosition = true;
            return;
        }
        if (r == u"case" || r == u"for") {
            g.compounds.push_back(r == u"case" ? 'c' : 'l');
            g.needBody = false;
            g.head = r == u"case" ? Head::CaseWord : Head::ForName;
            return;
        }
        if (r == u"fi" || r == u"done" || r == u"}" || r == u"esac") {
            close(f, r == u"fi" ? 'i' : r == u"done" ? 'l' : r == u"}" ? '{' : 'c');
            return;
        }
        if (features.doubleBracket && r == u"[[") {
            g.inTest = true;
            g.regexNext = false;
            return;
        }
        if (features.functionKeyword && r == u"function") {
            g.functionName = true;
            return;
        }
        if (features.doubleParen && r == u"time")
            return; // bash's reserved word before a pipeline
    }
    // A function body must begin with a compound command's reserved word; anything else loses the
    // reading.
    if (g.needBody) {
        lose(QStringLiteral("a function body that is not a compound command"));
        return;
    }
    // NAME=value before the command name is not one of the command's words. A backslash in the
    // name part makes it an ordinary word.
    if (g.commandPosition && isAssignment(w.raw) &&
        !w.raw.left(w.raw.indexOf(u'=')).contains(u'\\'))
        return; // an assignment before the command name
    if (g.commandPosition && !w.tainted && w.literal == u"alias")
        lose(QStringLiteral("an alias definition, which changes how the lines after it are "
                            "read"));
    // In bash, "shopt" with extglob, or with a run-time word, changes how later patterns read.
    if (features.shopt && !g.words.isEmpty() && g.words.front() == u"shopt" &&
        (w.tainted || w.literal.contains(QStringLiteral("extglob"))))
        lose(QStringLiteral("shopt extglob, which changes what bash takes for a pattern"));
    g.words.append(w.literal);
    g.tainted.append(w.tainted);
    // afterCommandName is true only when this word was the command name.
    g.afterCommandName = g.commandPosition;
    g.commandPosition = false;
}

void Lexer::settle() {
    // Before a value is placed, the state is put where the value will start. A pending operator is
    // decided, so the value cannot extend it. A pending "$(" becomes a command substitution. A
    // word is opened in a command frame, so startWord decides its reparse role. Children settle
    // too, unless a backslash waits.
    for (;;) {
        if (m_root->lost)
            return;
        Frame& f = *m_frames.back();
        if (f.kind == Command && !f.op.isEmpty()) {
            const QString op = std::exchange(f.op, QString());
            operatorDone(f, op);
            continue;
        }
        if (f.dollar == Dollar::Paren) {
            f.dollar = Dollar::None;
            taint();
            auto sub = frame(Command);
            sub->closer = u')';
            push(std::move(sub));
            continue;
        }
        if (f.kind == Command && !f.word.active && !f.escaped && f.dollar == Dollar::None)
            startWord(f);
        if ((f.kind == Backquote || f.kind == HereBody) && f.child && !f.pendingBackslash)
            f.child->settle();
        return;
    }
}

Place Lexer::place() {
    settle();
    Place p;
    if (m_root->lost) {
        p.refusal = QStringLiteral("the script's quoting cannot be followed for sure past ") +
                    m_root->lostReason;
        return p;
    }
    Frame& f = *m_frames.back();
    const auto refused = [&p](const QString& why) {
        p.kind = Place::Kind::Refused;
        p.refusal = why;
        return p;
    };
    p.escaped = f.escaped;
    // A bare "$" or a name being read would join with the value's first character; the caller
    // learns which through join.
    p.join = f.dollar == Dollar::Bare   ? Place::Join::Dollar
             : f.dollar == Dollar::Name ? Place::Join::Name
                                        : Place::Join::None;
    switch (f.kind) {
    case Command: {
        const Grammar& g = f.g;
        if (g.redirect == Redirect::HereDoc || g.redirect == Redirect::HereDocTabs)
            return refused(
                QStringLiteral("a value would land in the delimiter word of a here-document"));
        if (g.redirect == Redirect::Dup)
            return refused(QStringLiteral(
                "a value would land after \">&\" or \"<&\", where a file descriptor goes"));
        p.kind = Place::Kind::Word;
        p.wordSoFar = f.word.raw;
        p.wordPlain = f.word.plain && !f.escaped && f.dollar == Dollar::None;
        p.wordDigits = f.word.digits && !f.escaped && f.dollar == Dollar::None;
        // A value here could form a reserved word or, where a command can start, an assignment.
        p.reservedPosition = (g.commandPosition || g.head == Head::CaseIn ||
                              g.head == Head::ForIn || g.head == Head::Pattern) &&
                             g.redirect == Redirect::None && !g.inTest;
        p.assignmentPossible = g.commandPosition && !g.inTest && g.redirect == Redirect::None;
        p.braceOpen = f.word.braceOpen && featuresOf(m_shell).braceExpansion;
        p.literalOnly = f.word.regex;
        break;
    }
    case Double:
        p.kind = Place::Kind::Double;
        break;
    case Single:
        p.kind = Place::Kind::Single;
        break;
    case DollarSingle:
        if (f.escaped)
            return refused(QStringLiteral("a value would follow a backslash inside $'...'"));
        p.kind = Place::Kind::DollarSingle;
        break;
    case Param:
        if (!f.nameDone)
            return refused(
                QStringLiteral("a value would land in the name of a parameter in \"${...}\""));
        if (f.paramOp == ParamOp::Other || f.colon)
            return refused(QStringLiteral("a value would land in a \"${...}\" whose word is read "
                                          "as arithmetic or by rules of bash's own"));
        p.kind = Place::Kind::ParamWord;
        p.inDouble = f.inDouble;
        break;
    case BashParamSingle:
        p.kind = Place::Kind::BashParamSingle;
        break;
    case Arith:
    case ArithCommand:
        return refused(QStringLiteral("a value would land in an arithmetic expression, which "
                                      "reads it as arithmetic"));
    case Comment:
        p.kind = Place::Kind::Comment;
        break;
    case Backquote: {
        if (f.pendingBackslash)
            return refused(QStringLiteral(
                "a value would follow a backslash of the script inside back quotes"));
        // A back quote reports where its child's text stands, with an entry for each back-quote
        // level (outermost first) telling whether it stood inside "...".
        p = f.child->place();
        p.backquotes.prepend(f.inDouble);
        break;
    }
    case HereBody:
        if (!f.child)
            p.kind = Place::Kind::HereRaw;
        else
            p = f.child->place();
        // In a <<- body, a value after nothing but tabs would have its own leading tabs stripped.
        p.lineStartTabs = f.document.stripTabs && std::all_of(f.line.cbegin(), f.line.cend(),
                                                              [](QChar c) { return c == u'\t'; });
        break;
    case HereText:
        p.kind = Place::Kind::HereText;
        break;
    }
    if (p.kind == Place::Kind::Refused)
        return p;

    // A word that a shell parses once more: the value must survive both readings.
    bool direct = true;
    // From the top down, plain quote frames are passed over. Any other frame makes the words below
    // it not direct. A reparsing word is accepted only when the value lands in it directly and
    // after no run-time text; then its lexers are handed to the caller to check the value against
    // each reading.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        Frame& frame = **it;
        if (frame.kind == Double || frame.kind == Single || frame.kind == DollarSingle)
            continue;
        if (frame.kind == Command && frame.word.active) {
            if (frame.word.reparseUnknown)
                return refused(
                    QStringLiteral("a value would land in a word that may be parsed again (") +
                    frame.word.reparseWhy + u')');
            if (frame.word.reparsing) {
                // In sh -c "${x:-V", the ${...} frame lies between the value and the word, so it
                // is refused, while sh -c "V is accepted.
                if (!direct || frame.g.reparseTainted)
                    return refused(QStringLiteral("a value would reach ") + frame.word.reparseWhy +
                                   QStringLiteral(", which parses its text again, after text "
                                                  "known only when the script runs"));
                if (frame.word.attachedCommand &&
                    (frame.word.raw.startsWith(u"--command=") || frame.word.raw.startsWith(u"-c")))
                    return refused(QStringLiteral("a value would land in ") +
                                   frame.word.reparseWhy +
                                   QStringLiteral(" with the command attached to the option"));
                if (frame.word.optionHazard && !frame.word.raw.isEmpty() &&
                    (frame.word.raw.front() == u'-' || frame.word.raw.front() == u'+'))
                    return refused(QStringLiteral("a value would land in an option of ") +
                                   frame.word.reparseWhy);
                p.optionHazard = p.optionHazard || frame.word.optionHazard;
                for (const auto& inner : frame.g.reparse) {
                    if (inner->lost())
                        return refused(QStringLiteral("a value would reach ") +
                                       frame.word.reparseWhy +
                                       QStringLiteral(", which parses its text again, and that "
                                                      "text cannot be followed for sure past ") +
                                       inner->lostReason());
                    // These pointers stay owned by the grammar's reparse list, and hold only until
                    // the word or command ends.
                    p.reparse.push_back(inner.get());
                }
            }
        }
        direct = false;
    }
    return p;
}

} // namespace rw::shell

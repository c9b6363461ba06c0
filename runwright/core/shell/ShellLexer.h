#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace rw::shell {

// The shells a written script meets: Debian's /bin/sh, bash run directly, bash as /bin/sh (its
// POSIX mode) and BusyBox's sh. They agree on POSIX sh and differ in what each adds to it.
enum class Shell { Dash, Bash, BashPosix, Busybox };

const QList<Shell>& EveryShell();
QString ShellName(Shell shell);

class Lexer;

// Where a value written next would land, as one shell reads the script so far.
struct Place {
    enum class Kind {
        Word,            // an unquoted word
        Double,          // "..."
        Single,          // '...'
        DollarSingle,    // bash's $'...'
        ParamWord,       // the word of ${name-word} or the pattern of ${name#pattern}
        BashParamSingle, // '...' inside "${name-...}", which only bash takes for quotes
        Comment,
        HereText, // the body of a here-document whose delimiter is not quoted
        HereRaw,  // the body of a here-document whose delimiter is quoted
        Refused,  // nothing can keep a value literal here, or the reading is not sure
    };
    // The text of the script just before the place that a value's first character could join.
    enum class Join { None, Dollar, Name };

    Kind kind = Kind::Refused;
    QString refusal;       // Refused: what the place is
    bool inDouble = false; // ParamWord: the ${...} stands inside "..."
    bool escaped = false;  // a backslash of the script stands just before
    Join join = Join::None;
    // Enclosing back-quoted command substitutions, outermost first: true for one inside "...".
    QList<bool> backquotes;

    // Word only: what the word holds so far and which of the shell's rules could still take it.
    QString wordSoFar;
    bool wordPlain = true;  // no quoting or expansion in the word so far
    bool wordDigits = true; // nothing but digits so far: the word could become a descriptor number
    bool reservedPosition = false;
    bool assignmentPossible = false;
    bool braceOpen = false;      // an unquoted "{" earlier in the word: bash's brace expansion
    bool literalOnly = false;    // the right side of bash's [[ ... =~ ... ]]: a regular expression
    bool optionHazard = false;   // a value starting with "-" or "+" would be read as an option
    bool lineStartTabs = false;  // "<<-" takes leading tabs away from the line here
    std::vector<Lexer*> reparse; // the shells that parse this word once more (eval, sh -c, ...)
};

// Follows one shell's reading of a script, character by character: quotes, expansions nested to
// any depth, back quotes with their own escaping, here-documents, comments, and enough of the
// grammar to know reserved words, case patterns, redirections, and where a complete command
// ends. What it cannot follow for sure it does not guess: it is then lost and says why.
class Lexer {
public:
    explicit Lexer(Shell shell);
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    Shell shell() const { return m_shell; }

    void feed(QChar c);
    void feed(QStringView text);
    // The end of the script: a last line without its line feed ends here.
    void finish();

    // Just after a line feed that ended a complete command at the top level, with nothing open:
    // a command of our own may be put here without changing what the script does.
    bool atCommandBoundary() const;
    bool lost() const;
    QString lostReason() const;

    // Where a value written now would land.
    Place place();

    // The characters fed between beginValue and endValue are a value's: endValue gives what the
    // shell takes them for (their literal characters).
    void beginValue();
    QString endValue();
    // Set when a value helped form the line that ends a here-document.
    QString refusal() const;

    // The kinds of the open constructs, innermost last, for checks.
    QList<int> shape() const;

    struct Frame;
    struct Root;
    static constexpr std::size_t noFrame = std::size_t(-1);

private:
    friend struct Frame;
    Lexer(Shell shell, Lexer* parent, int baseKind);

    void process(QChar c);
    void commandChar(Frame& f, QChar c);
    void expandingTextChar(Frame& f, QChar c, bool doubleQuotes);
    void paramChar(Frame& f, QChar c);
    void arithChar(Frame& f, QChar c);
    void backquoteChar(Frame& f, QChar c);
    void hereBodyChar(Frame& f, QChar c);
    bool dollarChar(Frame& f, QChar c);
    void finishOperator(Frame& f);
    void operatorDone(Frame& f, const QString& op);
    void endWord(Frame& f);
    void commandWord(Frame& f);
    void lineEnd(Frame& f);
    void separator(Frame& f, bool continues);
    bool close(Frame& f, char kind);
    void startWord(Frame& f);
    void settle();
    void push(std::unique_ptr<Frame> frame);
    void pop();
    void literal(QChar c);
    void taint();
    void openBackquote(bool inDouble);
    Frame* wordFrame();
    Frame* nearestCommand();
    void startReparse(Frame& f);
    bool closeText();
    void lose(const QString& reason);

    Shell m_shell;
    std::unique_ptr<Root> m_ownRoot;
    Root* m_root;
    std::vector<std::unique_ptr<Frame>> m_frames;
};

} // namespace rw::shell

#pragma once

#include "runwright/core/shell/ShellLexer.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

namespace rw::shell {

// A value written for one place: the text that goes into the script, and what the shell takes
// that text for there.
struct Quoting {
    QString text;
    QString literal;
    // 0: the value as it is; 1: in double quotes, where the place allows the choice.
    int rung = 0;
};

// The one quote function: the value written for the place so that the shell reads exactly its
// characters and nothing of it becomes syntax, or nothing (with the reason in *why) where no
// writing can promise that. In a comment or a here-document's body, where nothing can quote a
// line break, line breaks become blanks. minimumRung asks for the quoted form where the place
// allows it. following is the script's text right after the value up to the next value, when it
// is known: some of the shell's rules (reserved words, assignments, descriptor numbers) look at
// the whole word.
std::optional<Quoting> Quote(const QString& value, const Place& place, int minimumRung,
                             std::optional<QStringView> following, QString* why);

// A value as one word of a command, outside any quotes: as it is when nothing in it is special to
// the shell, else in double quotes.
QString Word(const QString& value);
// The same for bytes (a path as the file system has it): bytes outside ASCII are plain.
QByteArray Word(const QByteArray& bytes);

// Follows a script while it is written, as each shell that may run it reads it, and writes every
// value so that all of them read it as the same literal text, or refuses.
class ScriptQuoter {
public:
    ScriptQuoter();
    ~ScriptQuoter();
    ScriptQuoter(const ScriptQuoter&) = delete;
    ScriptQuoter& operator=(const ScriptQuoter&) = delete;

    // Text of the script's own (the template), as it goes into the script. CR LF and a lone CR
    // are line breaks, as the script's writer makes them.
    void feed(QStringView text);
    // The end of a script line.
    void endLine();
    // The value as it is written here; nothing when it cannot be written safely (refusal()
    // says why, and the quoter takes no further text).
    std::optional<QString> quote(const QString& value,
                                 std::optional<QStringView> following = std::nullopt);
    // Why the script cannot be written; empty while it can.
    QString refusal() const { return m_refusal; }
    // The line (counted by endLine) on which the reading was lost, when a refusal comes from it.
    qsizetype lostLine() const { return m_lostLine; }
    // True when every shell is at the top level, right after a complete command's line.
    bool atCommandBoundary() const;

private:
    void noteLost();

    std::vector<std::unique_ptr<Lexer>> m_lexers;
    bool m_carriageReturn = false;
    QString m_refusal;
    qsizetype m_line = 0;
    qsizetype m_lostLine = -1;
};

} // namespace rw::shell

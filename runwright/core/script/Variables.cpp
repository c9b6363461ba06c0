#include "runwright/core/script/Variables.h"

#include "runwright/core/shell/StageVariables.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace rw {

// How expansion and quoting meet. A line is held as a list of pieces, each either command text
// or one value. Every step looks for its name in every piece: in command text the name is cut
// out and its value put in its place as a piece of its own; inside a value the name is replaced
// there and the result stays one value (so a file named "$Version.map" still gets the version,
// and the whole name is then quoted as one value). A name is never found across the border of
// two pieces. Only when every step has run is the line written out: the shell module's quoter
// follows how each shell reads the command text (from the lines before, too) and quotes each
// value for its place, or refuses the line.

namespace {

struct Piece {
    QString text;
    bool value = false;
};
using Pieces = QList<Piece>;

// Unicode noncharacters, for a program's internal use only.
constexpr QChar valueOpen(0xFDD0);
constexpr QChar valueClose(0xFDD1);
constexpr QChar valueEscape(0xFDD2);

Pieces parseMarked(const QString& text) {
    Pieces pieces;
    QString command;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != valueOpen) {
            command += text[i];
            continue;
        }
        pieces.append({command, false});
        command.clear();
        QString value;
        for (++i; i < text.size() && text[i] != valueClose; ++i) {
            if (text[i] == valueEscape && i + 1 < text.size())
                ++i;
            value += text[i];
        }
        pieces.append({value, true});
    }
    pieces.append({command, false});
    return pieces;
}

QString markedText(const Pieces& pieces) {
    QString text;
    for (const Piece& piece : pieces)
        text += piece.value ? MarkValue(piece.text) : piece.text;
    return text;
}

QString plainText(const Pieces& pieces) {
    QString text;
    for (const Piece& piece : pieces)
        text += piece.text;
    return text;
}

bool contains(const Pieces& line, const QString& name) {
    return std::any_of(line.cbegin(), line.cend(),
                       [&name](const Piece& piece) { return ContainsName(piece.text, name); });
}

void replaceAll(Pieces& line, const QString& name, const Pieces& replacement) {
    Pieces result;
    const QString plain = plainText(replacement);
    for (Piece& piece : line) {
        if (piece.value) {
            piece.text.replace(name, plain, Qt::CaseInsensitive);
            result.append(piece);
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at; (at = IndexOfName(piece.text, name, from)) >= 0;
             from = at + name.size()) {
            result.append({piece.text.mid(from, at - from), false});
            result.append(replacement);
        }
        result.append({piece.text.mid(from), false});
    }
    line = std::move(result);
}

void replaceAll(Pieces& line, const QString& name, const QString& value) {
    replaceAll(line, name, Pieces{{value, true}});
}

void expandPaths(Pieces& line, const PathVariables& values) {
    replaceAll(line, QStringLiteral("$BasePath"), values.BasePath);
    replaceAll(line, QStringLiteral("$FilePath"), values.FilePath);
    replaceAll(line, QStringLiteral("$FileExt"), values.FileExt);
    replaceAll(line, QStringLiteral("$FileName"), values.FileName);
    replaceAll(line, QStringLiteral("$FileDest"), values.FileDest);
}

// Writes the line: command text as it is, each value quoted for its place. The quoter follows
// the shells' reading through the command text (from the lines before, too).
std::optional<QString> render(const Pieces& line, shell::ScriptQuoter& quoter) {
    QString text;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const Piece& piece = line[k];
        if (!piece.value) {
            quoter.feed(piece.text);
            text += piece.text;
            continue;
        }
        // The script's text after the value, up to the next value: some of the shell's rules
        // look at the whole word.
        std::optional<QStringView> following;
        if (k + 1 >= line.size()) {
            following = QStringView();
        } else if (!line[k + 1].value) {
            const QString& next = line[k + 1].text;
            const bool wordEnds = std::any_of(next.cbegin(), next.cend(), [](QChar c) {
                return QStringView(u" \t;&|()<>=").contains(c);
            });
            if (k + 2 >= line.size() || wordEnds)
                following = QStringView(next);
        }
        const std::optional<QString> quoted = quoter.quote(piece.text, following);
        if (!quoted)
            return std::nullopt;
        text += *quoted;
    }
    return text;
}

} // namespace

QString ExpandPathVariables(const QString& text, const PathVariables& values) {
    Pieces line{{text, false}};
    expandPaths(line, values);
    return plainText(line);
}

QString MarkValue(const QString& value) {
    QString text{valueOpen};
    for (const QChar c : value) {
        if (c == valueOpen || c == valueClose || c == valueEscape)
            text += valueEscape;
        text += c;
    }
    return text + valueClose;
}

QString MarkedPathVariables(const QString& text, const PathVariables& values) {
    Pieces line{{text, false}};
    expandPaths(line, values);
    return markedText(line);
}

QString RenderCommandText(const QString& marked) {
    shell::ScriptQuoter quoter;
    return render(parseMarked(marked), quoter).value_or(QString());
}

bool CarriedExactly(const QString& path) {
    if (path.contains(u'\r'))
        return false;
    // A file whose name really holds the replacement character exists under that name.
    return !path.contains(QChar::ReplacementCharacter) || QFileInfo::exists(path);
}

QString NotCarriedExactlyMessage(const QString& path) {
    return path + QStringLiteral(": this file name cannot be passed on exactly; rename the file.");
}

QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context,
                        QString* refusal) {
    shell::ScriptQuoter quoter;
    const std::optional<QString> expanded = ExpandBatchLine(line, mode, context, quoter);
    if (refusal)
        *refusal = quoter.refusal();
    return expanded.value_or(QString());
}

std::optional<QString> ExpandBatchLine(const QString& line, ExpandMode mode,
                                       const BatchContext& context, shell::ScriptQuoter& quoter) {
    Pieces pieces{{line, false}};
    expandPaths(pieces, context.paths);
    if (contains(pieces, QStringLiteral("$DateTime")))
        replaceAll(pieces, QStringLiteral("$DateTime"), dateTimeText(context.now, context.locale));
    replaceAll(pieces, QStringLiteral("$Version"), context.Version);
    // With the option off, the line that opens the log in the viewer leaves the script.
    if (!context.ViewLogAfterCompile && contains(pieces, QStringLiteral("$rwlv")))
        return QString();
    replaceAll(pieces, QStringLiteral("$RWLV"), context.RWLVPath);

    for (const ScriptGroup& group : context.groups) {
        const QString exe = ClassExe(group.Name);
        const QString quotedExe = QuotedClassExe(group.Name);
        if (group.RequireExe) {
            if (group.Run || mode == ExpandMode::SingleStage) {
                // The plain form wins; the quoted one is only looked at when it is absent.
                replaceAll(pieces, contains(pieces, exe) ? exe : quotedExe, group.ToolPath);
            } else if (contains(pieces, exe) || contains(pieces, quotedExe)) {
                return QString();
            }
        }
        const QString param = ClassParam(group.Name);
        const Pieces classParam = parseMarked(group.ClassParam);
        if (contains(pieces, param))
            replaceAll(pieces, param, classParam);
        else
            replaceAll(pieces, QuotedClassParam(group.Name), classParam);
    }
    return render(pieces, quoter);
}

} // namespace rw

#include "runwright/core/script/Variables.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace rw {

// How expansion and quoting meet. A line is held as a list of pieces, each either command text
// or one value. Every step looks for its name in every piece: in command text the name is cut
// out and its value put in its place as a piece of its own; inside a value the name is replaced
// there and the result stays one value (so a file named "$Version.map" still gets the version,
// and the whole name is then quoted as one value). A name is never found across the border of
// two pieces. Only when every step has run is the line written out: a scanner follows the
// shell's quoting state through the command text (from the lines before, too) and quotes each
// value for the state at its place.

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
    return std::any_of(line.cbegin(), line.cend(), [&name](const Piece& piece) {
        return piece.text.contains(name, Qt::CaseInsensitive);
    });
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
        for (qsizetype at; (at = piece.text.indexOf(name, from, Qt::CaseInsensitive)) >= 0;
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

// Characters that sh takes as part of a plain word wherever the word stands. Bytes of other
// scripts than Latin are plain for sh too.
bool plainWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= u'0' && u <= u'9') || QStringView(u"_-./,:+@%").contains(c);
}

bool wordBreak(QChar c) {
    return QStringView(u" \t\n;&|()<>").contains(c);
}

// Inside "...": only $, `, " and \ are special, and a backslash takes each of them literally.
QString escapeDoubleQuoted(const QString& value) {
    QString text;
    for (const QChar c : value) {
        if (c == u'$' || c == u'`' || c == u'"' || c == u'\\')
            text += u'\\';
        text += c;
    }
    return text;
}

// Outside quotes: a plain word as it is (so ordinary names keep their script text), anything
// else as one double-quoted word.
QString shellWord(const QString& value) {
    if (std::all_of(value.cbegin(), value.cend(), plainWordCharacter))
        return value;
    return u'"' + escapeDoubleQuoted(value) + u'"';
}

QString render(const Pieces& line, ShellScanner& scanner) {
    QString text;
    for (const Piece& piece : line) {
        if (piece.value) {
            text += scanner.quote(piece.text);
        } else {
            scanner.feed(piece.text);
            text += piece.text;
        }
    }
    return text;
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

QString escaped(const QString& text, QStringView special) {
    QString result;
    for (const QChar c : text) {
        if (special.contains(c))
            result += u'\\';
        result += c;
    }
    return result;
}

// A line break in a value that lands where it cannot be quoted (a comment, a here-document's
// body) would end that place and let the rest run as commands.
QString withoutLineBreaks(QString text) {
    for (QChar& c : text) {
        if (isLineBreak(c))
            c = u' ';
    }
    return text;
}

} // namespace

void ShellScanner::feed(QStringView text) {
    for (const QChar c : text)
        feed(c);
}

void ShellScanner::endLine() {
    feed(QChar(u'\n'));
}

QString ShellScanner::quote(const QString& value) {
    if (value.isEmpty())
        return {};
    QString text;
#ifdef Q_OS_WIN
    // Not built for cmd.exe. There the same rule reads: outside quotes, the value becomes one
    // "..." word (blanks, & | < > ( ) and ^ are literal inside); inside "...", nothing but % is
    // special, and a batch file writes % as %%; after a ^ outside quotes, the value's first
    // character is literal. A " cannot be escaped inside quotes, but Windows file names cannot
    // hold it; a line break ends the command and must be refused.
    text = value;
#else
    const Frame& frame = m_frames.back();
    switch (frame.kind) {
    case Kind::Comment:
        text = withoutLineBreaks(value);
        break;
    case Kind::SingleQuoted:
        // Close, put in a quote as \', reopen.
        text = value;
        text.replace(u'\'', QStringLiteral("'\\''"));
        break;
    case Kind::DoubleQuoted:
        // A template backslash before the value stays a backslash, and a template "$" stays
        // a "$": neither may join the value's characters.
        text = (m_escaped  ? QStringLiteral("\\")
                : m_dollar ? QStringLiteral("\"\"")
                           : QString()) +
               escapeDoubleQuoted(value);
        break;
    case Kind::HereDocument:
        text = withoutLineBreaks(value);
        if (!frame.quoted) {
            // As inside "...", but a " is an ordinary character here.
            text = escaped(text, u"\\$`");
            if (m_escaped || (m_dollar && !text.startsWith(u'\\')))
                text.prepend(u'\\');
        }
        break;
    case Kind::Command:
        if (m_escaped && value.front() == u'\n')
            text = QChar(u'\n') + shellWord(value); // the backslash and this line break vanish
        else if (m_escaped)
            text = value.front() + shellWord(value.mid(1));
        else
            text = (m_dollar ? QStringLiteral("\"\"") : QString()) + shellWord(value);
        break;
    }
    // Inside `...` the shell first takes \, ` and $ after a backslash literally.
    for (const Frame& outer : m_frames) {
        if (outer.closer == u'`')
            text = escaped(text, u"\\`$");
    }
#endif
    m_escaped = false;
    m_dollar = false;
    m_wordStart = false;
    m_line += text.mid(text.lastIndexOf(u'\n') + 1);
    return text;
}

void ShellScanner::feed(QChar c) {
    // The script writer makes CR LF and a lone CR line breaks.
    if (c == u'\n' && m_carriageReturn) {
        m_carriageReturn = false;
        return;
    }
    m_carriageReturn = c == u'\r';
    if (isLineBreak(c)) {
        c = u'\n';
        const QString line = std::exchange(m_line, QString());
        const Frame& frame = m_frames.back();
        if (frame.kind == Kind::HereDocument && !m_escaped) {
            const QStringView body = frame.stripTabs ? trimmedTabs(line) : QStringView(line);
            if (body == frame.delimiter)
                m_frames.removeLast();
            return;
        }
    } else {
        m_line += c;
    }
    if (m_readingDelimiter)
        readDelimiter(c);

    Frame& frame = m_frames.back();
    if (frame.kind == Kind::Comment) {
        if (c == u'\n') {
            m_frames.removeLast();
            feed(c); // the line break ends the command too
        }
        return;
    }
    if (frame.kind == Kind::SingleQuoted || (frame.kind == Kind::HereDocument && frame.quoted)) {
        if (c == u'\'' && frame.kind == Kind::SingleQuoted)
            m_frames.removeLast();
        return;
    }
    const bool dollar = std::exchange(m_dollar, false);
    const int less = std::exchange(m_less, 0);
    if (m_escaped) {
        m_escaped = false;
        m_wordStart = false;
        return;
    }
    const bool command = frame.kind == Kind::Command;
    if (c == u'\\') {
        m_escaped = true;
    } else if (c == u'$') {
        m_dollar = !dollar; // "$$" is complete
    } else if (c == u'`') {
        if (frame.closer == u'`' && command)
            m_frames.removeLast();
        else
            m_frames.append({Kind::Command, u'`'});
    } else if (c == u'(' && dollar) {
        m_frames.append({Kind::Command, u')'});
    } else if (c == u'{' && dollar) {
        m_frames.append({Kind::Command, u'}'});
    } else if (!command) {
        if (c == u'"' && frame.kind == Kind::DoubleQuoted)
            m_frames.removeLast();
    } else if (c == u'"') {
        m_frames.append({Kind::DoubleQuoted, QChar()});
    } else if (c == u'\'') {
        m_frames.append({Kind::SingleQuoted, QChar()});
    } else if (c == u'(' && frame.closer == u')') {
        ++frame.parens;
    } else if (c == u')' && frame.closer == u')') {
        if (frame.parens > 0)
            --frame.parens;
        else
            m_frames.removeLast();
    } else if (c == u'}' && frame.closer == u'}') {
        m_frames.removeLast();
    } else if (c == u'#' && m_wordStart) {
        m_frames.append({Kind::Comment, QChar()});
    } else if (c == u'<') {
        m_less = less + 1;
        if (m_less == 2) {
            m_readingDelimiter = true;
            m_delimiterWord.clear();
            m_stripTabs = false;
        }
    } else if (c == u'\n') {
        // The bodies of the here-documents announced on this line follow it, the first on top.
        while (!m_hereDocuments.isEmpty())
            m_frames.append(m_hereDocuments.takeLast());
    }
    m_wordStart = wordBreak(c) || c == u'`';
}

void ShellScanner::readDelimiter(QChar c) {
    const bool unquoted = m_frames.back().kind == Kind::Command && !m_escaped;
    if (m_delimiterWord.isEmpty() && unquoted) {
        if (c == u'-' && !m_stripTabs) {
            m_stripTabs = true;
            return;
        }
        if (c == u' ' || c == u'\t')
            return;
        if (wordBreak(c)) { // "<<<", or no word at all
            m_readingDelimiter = false;
            return;
        }
    }
    if (!unquoted || !wordBreak(c)) {
        m_delimiterWord += c;
        return;
    }
    m_readingDelimiter = false;
    Frame body{Kind::HereDocument, QChar()};
    // Any quoting in the word makes the body literal; the quotes are not part of the end line.
    body.quoted = m_delimiterWord.contains(u'\'') || m_delimiterWord.contains(u'"') ||
                  m_delimiterWord.contains(u'\\');
    body.delimiter = m_delimiterWord;
    body.delimiter.remove(u'\'').remove(u'"').remove(u'\\');
    body.stripTabs = m_stripTabs;
    m_hereDocuments.append(body);
}

QStringView ShellScanner::trimmedTabs(QStringView line) {
    while (line.startsWith(u'\t'))
        line = line.mid(1);
    return line;
}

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
    ShellScanner scanner;
    return render(parseMarked(marked), scanner);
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

QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context) {
    ShellScanner scanner;
    return ExpandBatchLine(line, mode, context, scanner);
}

QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context,
                        ShellScanner& scanner) {
    Pieces pieces{{line, false}};
    expandPaths(pieces, context.paths);
    if (contains(pieces, QStringLiteral("$DateTime")))
        replaceAll(pieces, QStringLiteral("$DateTime"), dateTimeText(context.now, context.locale));
    replaceAll(pieces, QStringLiteral("$Version"), context.Version);
    // With the option off, the line that opens the log in the viewer leaves the script.
    if (!context.ViewLogAfterCompile && contains(pieces, QStringLiteral("$rwlv")))
        return {};
    replaceAll(pieces, QStringLiteral("$RWLV"), context.RWLVPath);

    for (const ScriptGroup& group : context.groups) {
        const QString exe = QStringLiteral("$ClassEXE=") + group.Name;
        const QString quotedExe = QStringLiteral("$ClassEXE='") + group.Name + u'\'';
        if (group.RequireExe) {
            if (group.Run || mode == ExpandMode::SingleStage) {
                // The plain form wins; the quoted one is only looked at when it is absent.
                replaceAll(pieces, contains(pieces, exe) ? exe : quotedExe, group.ToolPath);
            } else if (contains(pieces, exe) || contains(pieces, quotedExe)) {
                return {};
            }
        }
        const QString param = QStringLiteral("$ClassParam=") + group.Name;
        const Pieces classParam = parseMarked(group.ClassParam);
        if (contains(pieces, param))
            replaceAll(pieces, param, classParam);
        else
            replaceAll(pieces, QStringLiteral("$ClassParam='") + group.Name + u'\'', classParam);
    }
    return render(pieces, scanner);
}

} // namespace rw

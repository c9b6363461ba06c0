#include "runwright/batch/Variables.h"

#include <QFileInfo>
#include <algorithm>

namespace rw {

// How expansion and quoting meet. A line is held as a list of pieces, each either command text
// or one value. Every step looks for its name in every piece: in command text the name is cut
// out and its value put in its place as a piece of its own; inside a value the name is replaced
// there and the result stays one value (so a file named "$Version.map" still gets the version,
// and the whole name is then quoted as one value). A name is never found across the border of
// two pieces. Only when every step has run is the line written out: a scanner follows the
// shell's quoting state through the command text and quotes each value for the state at its
// place.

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

// Follows sh's quoting state through command text: outside quotes, inside "...", inside '...',
// after a backslash, after a "$" that may begin an expansion, in a comment, and nested in $(...),
// ${...} and `...`. Each template line starts outside quotes.
class ShellScanner {
public:
    void feed(QStringView text) {
        for (const QChar c : text)
            feed(c);
    }

    // The value written so that the shell gives exactly its characters at this place.
    QString quote(const QString& value) {
        if (value.isEmpty())
            return {};
        QString text;
#ifdef Q_OS_WIN
        // Not built for cmd.exe. There the same rule reads: outside quotes, the value becomes
        // one "..." word (blanks, & | < > ( ) and ^ are literal inside); inside "...", nothing
        // but % is special, and a batch file writes % as %%; after a ^ outside quotes, the
        // value's first character is literal. A " cannot be escaped inside quotes, but Windows
        // file names cannot hold it; a line break ends the command and must be refused.
        text = value;
#else
        switch (m_frames.back().kind) {
        case Kind::Comment:
            // Nothing here reaches a tool; a line break must not end the comment.
            text = value;
            text.replace(u'\n', u' ');
            break;
        case Kind::SingleQuoted:
            // Close, put in a quote as \', reopen.
            text = value;
            text.replace(u'\'', QStringLiteral("'\\''"));
            break;
        case Kind::DoubleQuoted:
            // A template backslash before the value stays a backslash, and a template "$"
            // stays a "$": neither may join the value's characters.
            text = (m_escaped  ? QStringLiteral("\\")
                    : m_dollar ? QStringLiteral("\"\"")
                               : QString()) +
                   escapeDoubleQuoted(value);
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
        for (const Frame& frame : m_frames) {
            if (frame.closer != u'`')
                continue;
            QString escaped;
            for (const QChar c : text) {
                if (c == u'\\' || c == u'`' || c == u'$')
                    escaped += u'\\';
                escaped += c;
            }
            text = escaped;
        }
#endif
        m_escaped = false;
        m_dollar = false;
        m_wordStart = false;
        return text;
    }

private:
    enum class Kind { Command, DoubleQuoted, SingleQuoted, Comment };
    struct Frame {
        Kind kind = Kind::Command;
        QChar closer; // what ends a nested command: ")", "}" or "`"
        int parens = 0;
    };

    void feed(QChar c) {
        Frame& frame = m_frames.back();
        if (frame.kind == Kind::Comment) {
            if (c == u'\n') {
                m_frames.removeLast();
                m_wordStart = true;
            }
            return;
        }
        if (frame.kind == Kind::SingleQuoted) {
            if (c == u'\'')
                m_frames.removeLast();
            return;
        }
        const bool dollar = m_dollar;
        m_dollar = false;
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
            if (c == u'"')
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
        }
        m_wordStart = wordBreak(c) || (c == u'(' && dollar) || c == u'`';
    }

    QList<Frame> m_frames{Frame{}};
    bool m_escaped = false;
    bool m_dollar = false;
    bool m_wordStart = true;
};

QString render(const Pieces& line) {
    ShellScanner scanner;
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
    return render(parseMarked(marked));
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

QString FormatDateTime(const QDateTime& now, const QLocale& locale) {
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    if (now.time() != QTime(0, 0))
        text += u' ' + locale.toString(now.time(), QLocale::LongFormat);
    return text;
}

QString ExpandBatchLine(const QString& line, ExpandMode mode, const BatchContext& context) {
    Pieces pieces{{line, false}};
    expandPaths(pieces, context.paths);
    if (contains(pieces, QStringLiteral("$DateTime")))
        replaceAll(pieces, QStringLiteral("$DateTime"),
                   FormatDateTime(context.now, context.locale));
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
    return render(pieces);
}

} // namespace rw

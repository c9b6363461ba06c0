/*
 * Reads a specification file line by line into a Specification: a state machine walks the Setup
 * block, an optional layout list of batch commands, then Group blocks whose fields are one-line
 * keys or brace blocks, some with a hint spanning several lines. Each line is cleaned and counted
 * before its state handles it, so LineNumber always names the physical line last read. The first
 * error stores its kind, line and number and stops reading. CheckSpecificationFile opens a file,
 * runs the parser and turns its error into a single line of text.
 */
#include "runwright/core/specification/SpecificationReader.h"

#include "common/KeyValue.h"
#include "common/TextLines.h"
#include "runwright/core/fields/FieldModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace rw {

// Everything from the first "//" is dropped, wherever it stands, and the line is counted even when
// nothing is left of it.
void CleanLine(QString& line, int& lineNumber) {
    const qsizetype comment = line.indexOf(u"//");
    if (comment >= 0)
        line.truncate(comment);
    line = trimControl(line);
    ++lineNumber;
}

// labelbox and spaces are whole on their key line; every other kind that RulesOf knows opens a
// block of its own keys.
bool IsFieldKind(QStringView key) {
    return key == u"labelbox" || key == u"spaces" || RulesOf(key) != nullptr;
}

// Three blank-separated integers give red, green and blue; fewer than two blanks give 0, and a
// part that does not read as an integer counts as 0. Example: "255 128 0" gives 255*65536 +
// 128*256 = 16744448, and "0 0 256" gives the same as "0 1 0".
int ParseColor(QStringView text) {
    const qsizetype firstBlank = text.indexOf(u' ');
    if (firstBlank < 0)
        return 0;
    const QStringView rest = text.mid(firstBlank + 1);
    const qsizetype secondBlank = rest.indexOf(u' ');
    if (secondBlank < 0)
        return 0;
    const qint64 first = ReadInteger(text.left(firstBlank), 0);
    const qint64 second = ReadInteger(rest.left(secondBlank), 0);
    const qint64 third = ReadInteger(rest.mid(secondBlank + 1), 0);
    // Parts beyond 255 carry into the next byte; the sum wraps like 32-bit arithmetic.
    return static_cast<int>(static_cast<quint32>(first * 65536 + second * 256 + third));
}

// Entries are separated by "|", each "caption,value"; the value ends at the next "|" after the
// comma. Example: "A,1|B,2" gives (A, 1) after the first comma, then start moves past the bar to 4
// and (B, 2) follows; with no bar left, the loop ends.
QList<ComboOption> SplitComboOptions(QStringView text) {
    QList<ComboOption> options;
    qsizetype start = 0;
    // The comma and the end of its value stay the same while entries without a comma are
    // dropped one by one, so they are looked up only when start passes them.
    qsizetype comma = -1;
    qsizetype valueEnd = -1;
    while (start < text.size()) {
        if (comma < start) {
            comma = text.indexOf(u',', start);
            if (comma < 0)
                break;
            valueEnd = text.indexOf(u'|', comma + 1);
            if (valueEnd < 0)
                valueEnd = text.size();
        }
        options.append({trimControl(text.mid(start, comma - start)),
                        trimControl(text.mid(comma + 1, valueEnd - comma - 1))});
        const qsizetype bar = text.indexOf(u'|', start);
        if (bar < 0)
            break;
        start = bar + 1;
    }
    return options;
}

// The default stands for any text that parseInteger cannot read, an empty one included.
int ReadInteger(QStringView text, int defaultValue) {
    return parseInteger(text).value_or(defaultValue);
}

double ReadNumber(QStringView text, double defaultValue) {
    return parseNumber(text).value_or(defaultValue);
}

// Only "true", in any letter case, is true; anything else, empty text included, is false.
bool ReadBoolean(QStringView text) {
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

// The message and then the line number on a line of its own.
QString SpecificationError::text() const {
    return message() + QStringLiteral("\r\nLine: ") + QString::number(LineNumber);
}

// The path comes first, in the platform's separators, then the same text as text().
QString SpecificationError::textInFile(const QString& path) const {
    return QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + text();
}

QString SpecificationError::message() const {
    // A line of megabytes would keep a message box busy laying it out for minutes; its start
    // names the line well enough.
    constexpr qsizetype MaxShownLine = 1000;
    QString shown = Line;
    if (shown.size() > MaxShownLine) {
        qsizetype cut = MaxShownLine;
        // A cut after a high surrogate would split a pair, so the cut moves one unit back: the
        // shown start then holds 999 units.
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown = shown.left(cut) + QStringLiteral("...");
    }
    switch (kind) {
    case Kind::MissingEquals:
        return QStringLiteral("Expected: \"=\", got: ") + shown;
    case Kind::MissingSetup:
        return QStringLiteral("Expected: \"Setup\", got: ") + shown;
    case Kind::MissingBrace:
        return QStringLiteral("Expected: \"{\", got: ") + shown;
    case Kind::MissingGroup:
        return QStringLiteral("Expected: \"Group\", got: ") + shown;
    case Kind::NewObject:
        return QStringLiteral("Unexpected start of new object. (Did you miss a \"{\"?)");
    }
    // Reached only by a value outside the enumerators listed above.
    return {};
}

namespace {

// A key of a field block, applied in the order of the lines.
void ApplyFieldKey(FieldSpec& field, const QString& key, const QString& value) {
    // For other kinds each param line replaces the last. A check box keeps its first param, and
    // later ones are added on new lines only when it is a batch command; otherwise they are
    // ignored.
    if (key == u"param") {
        if (field.Kind != FieldKind::CheckBox || field.Param.isEmpty())
            field.Param = value;
        else if (field.BatchCommand)
            field.Param += QStringLiteral("\r\n") + value;
    } else if (key == u"groups") {
        field.Groups = value;
    } else if (key == u"bold") {
        if (ReadBoolean(value))
            field.Bold = true;
    } else if (key == u"width") {
        // Zero, a negative number or text that does not read all give width 1.
        field.Width = std::max(1, ReadInteger(value, 1));
    } else if (const FieldKindRules* rules = RulesOf(field.Kind)) {
        // A key no rule set knows, or a kind without rules, changes nothing.
        rules->applyKey(field, key, value);
    }
}

// A field with every key at its default.
FieldSpec NewField(FieldKind kind, const QString& name) {
    FieldSpec field;
    field.Kind = kind;
    field.Name = name;
    return field;
}

// Keeps a reference to the lines, so it must not outlive them; ParseSpecification builds one per
// call and runs it once.
class Parser {
public:
    explicit Parser(const QStringList& lines)
        : m_lines(lines) {}

    Specification run() {
        QString line;
        // The first error, or a file that ends right after a block header, stops reading. A file
        // that ends inside a block gives no error, and a field whose block is still open is not
        // added.
        while (m_state != State::Stopped && next(line))
            handle(line);
        // m_spec is moved out, so run gives a full result only on its first call.
        return std::move(m_spec);
    }

private:
    enum class State { BeforeSetup, Setup, Layout, BetweenGroups, Group, Field, Hint, Stopped };

    // The next physical line, cleaned and counted; false at the end of the file.
    bool next(QString& line) {
        if (m_next >= m_lines.size())
            return false;
        line = m_lines[m_next++];
        CleanLine(line, m_spec.LineNumber);
        return true;
    }

    void fail(SpecificationError::Kind kind, const QString& line) {
        // The line is kept as cleaned, without comment and surrounding control characters, with
        // the number of the line last read.
        m_spec.Error = SpecificationError{kind, line, m_spec.LineNumber};
        m_state = State::Stopped;
    }

    // The line right after a block header, whatever it holds, must be "{". False when it is
    // not (the error is set) or when the file ends there (reading ends without an error).
    bool openBrace() {
        // This line is read here, not through handle, so an empty or comment-only line is no brace
        // either, and the error names the line after the header.
        QString line;
        if (!next(line)) {
            m_state = State::Stopped;
            return false;
        }
        if (line != u"{") {
            fail(SpecificationError::Kind::MissingBrace, line);
            return false;
        }
        return true;
    }

    // A key line, or the missing-equals error.
    std::optional<KeyValue> split(const QString& line) {
        auto kv = splitKeyValue(line);
        if (!kv)
            fail(SpecificationError::Kind::MissingEquals, line);
        return kv;
    }

    void handle(const QString& line) {
        // Blank and comment-only lines are skipped in every state, so hint text and batch commands
        // never hold an empty line.
        if (line.isEmpty())
            return;
        switch (m_state) {
        case State::BeforeSetup:
            beforeSetup(line);
            break;
        case State::Setup:
            setup(line);
            break;
        case State::Layout:
            // Layout lines are taken whole, not as keys. Its "}" leads straight to BetweenGroups,
            // so a layout ends the Setup block as well.
            if (line == u"}") {
                m_state = State::BetweenGroups;
            } else {
                m_spec.BatchCommands.append(line);
                m_spec.BatchCommandLines.append(m_spec.LineNumber);
            }
            break;
        case State::BetweenGroups:
            betweenGroups(line);
            break;
        case State::Group:
            group(line);
            break;
        case State::Field:
            field(line);
            break;
        case State::Hint:
            hint(line);
            break;
        case State::Stopped:
            break;
        }
    }

    void beforeSetup(const QString& line) {
        const auto kv = split(line);
        if (!kv)
            return;
        if (kv->key != u"setup") {
            fail(SpecificationError::Kind::MissingSetup, line);
            return;
        }
        if (!openBrace())
            return;
        // The name is stored only once the brace has been read, so a header without one leaves no
        // name.
        m_spec.SpecName = kv->value;
        m_state = State::Setup;
    }

    void setup(const QString& line) {
        if (line == u"}") {
            m_state = State::BetweenGroups;
            return;
        }
        // "layout:" matches in any letter case because lowerAscii is applied before comparing.
        if (lowerAscii(line) == u"layout:") {
            m_state = State::Layout;
            return;
        }
        const auto kv = split(line);
        if (!kv)
            return;
        // Keys other than these four are read and ignored.
        if (kv->key == u"author")
            m_spec.SpecAuthor = kv->value;
        else if (kv->key == u"program")
            m_spec.SpecProgram = kv->value;
        else if (kv->key == u"filter")
            m_spec.Filter = kv->value;
        else if (kv->key == u"link")
            m_spec.Links.append(kv->value);
    }

    void betweenGroups(const QString& line) {
        const auto kv = split(line);
        if (!kv)
            return;
        if (kv->key != u"group") {
            fail(SpecificationError::Kind::MissingGroup, line);
            return;
        }
        if (!openBrace())
            return;
        // A group starts with its name plus ":" as caption, the executables filter, RequireExe off
        // and no fields.
        m_group =
            GroupSpec{kv->value, kv->value + u':', AllExecutablesFilter.toString(), false, {}};
        m_groupCreated = false;
        m_state = State::Group;
    }

    void group(const QString& line) {
        if (line == u"}") {
            m_state = State::BetweenGroups;
            return;
        }
        const auto kv = split(line);
        if (!kv)
            return;
        if (IsFieldKind(kv->key)) {
            // The group is added at its first field, so keys before that still shape it; a group
            // without fields never reaches Groups, and handOver's Groups.back() is always this
            // group.
            if (!m_groupCreated) {
                m_spec.Groups.push_back(m_group);
                m_groupCreated = true;
            }
            if (kv->key == u"labelbox") {
                handOver(NewField(FieldKind::LabelBox, kv->value));
            } else if (kv->key == u"spaces") {
                FieldSpec spaces = NewField(FieldKind::Spaces, {});
                spaces.Count = ReadInteger(kv->value, 0);
                handOver(std::move(spaces));
            } else if (openBrace()) {
                // The header's value is the field's name; if the brace is missing, fail has
                // already stopped reading.
                m_field = NewField(RulesOf(kv->key)->kind, kv->value);
                m_state = State::Field;
            }
            return;
        }
        // Once the group exists, its own keys are read and change nothing.
        if (m_groupCreated)
            return;
        if (kv->key == u"name")
            m_group.Caption = kv->value + u':';
        else if (kv->key == u"requireexe")
            m_group.RequireExe = ReadBoolean(kv->value);
        else if (kv->key == u"exefilter")
            m_group.ExeFilter = kv->value;
    }

    void field(const QString& line) {
        if (line == u"}") {
            // A field is added to its group only at its closing brace.
            handOver(std::move(m_field));
            m_state = State::Group;
            return;
        }
        const auto kv = split(line);
        if (!kv)
            return;
        if (kv->key == u"hint") {
            // The hint must be the field's last key: the lines after it are hint text up to "}",
            // which closes the field too. Example: "hint=Pick one" then "Second line" then "}"
            // gives "    Pick one", a blank line, then "    Second line".
            m_field.Hint = QStringLiteral("    ") + kv->value;
            m_state = State::Hint;
            return;
        }
        ApplyFieldKey(m_field, kv->key, kv->value);
    }

    void hint(const QString& line) {
        if (line == u"{") {
            // "{" inside a hint means the field's "}" was never written, so reading stops instead
            // of swallowing the next block.
            fail(SpecificationError::Kind::NewObject, line);
        } else if (line == u"}") {
            handOver(std::move(m_field));
            m_state = State::Group;
        } else {
            m_field.Hint += QStringLiteral("\r\n\r\n    ") + line;
        }
    }

    void handOver(FieldSpec field) { m_spec.Groups.back().Fields.push_back(std::move(field)); }

    const QStringList& m_lines;
    qsizetype m_next = 0;
    State m_state = State::BeforeSetup;
    Specification m_spec;
    GroupSpec m_group;
    bool m_groupCreated = false;
    FieldSpec m_field;
};

} // namespace

Specification ParseSpecification(const QStringList& lines) {
    return Parser(lines).run();
}

QStringList CheckSpecificationFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {path + QStringLiteral(": not found.")};
    if (info.isDir())
        return {path + QStringLiteral(": is a folder, not a specification file.")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {path + QStringLiteral(": ") + file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {path + QStringLiteral(": ") + file.errorString()};
    const Specification spec = ParseSpecification(decodeLines(bytes));
    if (!spec.Error)
        return {};
    // A line that holds a carriage return of its own would break the one-line form.
    QString message = spec.Error->message();
    // The error's line can still hold a lone carriage return, since cleaning trims only the ends.
    message.replace(u'\r', u' ');
    return {path + u':' + QString::number(spec.Error->LineNumber) + QStringLiteral(": ") + message};
}

} // namespace rw

#include "runwright/core/shell/ShellQuote.h"

#include <algorithm>

namespace rw::shell {

namespace {

// Characters that sh takes as part of a plain word wherever the word stands. Characters of other
// scripts than Latin are plain for sh too.
bool plainCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= u'0' && u <= u'9') || QStringView(u"_-./,:+@%").contains(c);
}

bool allPlain(QStringView text) {
    return std::all_of(text.begin(), text.end(), plainCharacter);
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isNameChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || isDigit(c);
}

bool isName(QStringView text) {
    return !text.isEmpty() && !isDigit(text.front()) &&
           std::all_of(text.begin(), text.end(), isNameChar);
}

bool wordBreak(QChar c) {
    return QStringView(u" \t\n\r;&|()<>").contains(c);
}

// A character that would become part of a "$" written just before it.
bool joinsDollar(QChar c) {
    return isNameChar(c) || QStringView(u"{(@*#?-$!'\"").contains(c);
}

bool joins(QChar c, Place::Join join) {
    switch (join) {
    case Place::Join::None:
        return false;
    case Place::Join::Dollar:
        return joinsDollar(c);
    case Place::Join::Name:
        return isNameChar(c);
    }
    return false;
}

const QStringList& reservedWords() {
    static const QStringList words{
        QStringLiteral("if"),    QStringLiteral("then"),     QStringLiteral("else"),
        QStringLiteral("elif"),  QStringLiteral("fi"),       QStringLiteral("do"),
        QStringLiteral("done"),  QStringLiteral("case"),     QStringLiteral("esac"),
        QStringLiteral("while"), QStringLiteral("until"),    QStringLiteral("for"),
        QStringLiteral("in"),    QStringLiteral("function"), QStringLiteral("select"),
        QStringLiteral("time"),  QStringLiteral("coproc"),
    };
    return words;
}

bool isReservedPrefix(const QString& text) {
    return std::any_of(reservedWords().cbegin(), reservedWords().cend(),
                       [&text](const QString& word) { return word.startsWith(text); });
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

// Inside "...": only $, `, " and \ are special, and a backslash takes each of them literally.
QString escapeDouble(const QString& value) {
    return escaped(value, u"$`\"\\");
}

QString doubleQuoted(const QString& value) {
    return u'"' + escapeDouble(value) + u'"';
}

// A line break in a value that lands where it cannot be quoted (a comment, a here-document's
// body) would end that place and let the rest run as commands.
QString withoutLineBreaks(QString text) {
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

// The length of the first character, a surrogate pair counting as one.
qsizetype firstLength(const QString& text) {
    return text.size() > 1 && text.front().isHighSurrogate() ? 2 : 1;
}

// The value as (part of) an unquoted word: as it is where nothing the shell does with words can
// take it apart, else in double quotes.
QString wordForm(const QString& value, const Place& place, int& rung, bool plainSoFar,
                 std::optional<QStringView> following) {
    bool plain = rung == 0 && allPlain(value) && !place.literalOnly;
    if (plain && place.braceOpen && (value.contains(u',') || value.contains(QStringLiteral(".."))))
        plain = false; // bash would take {a,b} and {1..3} apart
    if (plain && plainSoFar && !value.isEmpty()) {
        const QString word = place.wordSoFar + value;
        // The word's rest from the script, when known.
        QString rest;
        bool restKnown = false;
        if (following) {
            qsizetype k = 0;
            while (k < following->size() && !wordBreak((*following)[k]) &&
                   plainCharacter((*following)[k]))
                ++k;
            rest = following->left(k).toString();
            restKnown = k == following->size() || wordBreak((*following)[k]);
        }
        if (place.reservedPosition) {
            if (restKnown ? reservedWords().contains(word + rest) : isReservedPrefix(word))
                plain = false;
        }
        const bool digits = std::all_of(value.cbegin(), value.cend(), isDigit);
        if (place.wordDigits && digits &&
            (!following || following->startsWith(u'<') || following->startsWith(u'>')))
            plain = false; // "2>" would make the digits a descriptor number
        if (place.assignmentPossible && isName(word)) {
            qsizetype k = 0;
            while (following && k < following->size() && isNameChar((*following)[k]))
                ++k;
            if (!following || following->mid(k).startsWith(u'='))
                plain = false; // "name=" would make the word an assignment
        }
    }
    rung = plain ? 0 : 1;
    return plain ? value : doubleQuoted(value);
}

QString paramForm(const QString& value, int& rung) {
    const bool plain = rung == 0 && allPlain(value);
    rung = plain ? 0 : 1;
    return plain ? value : doubleQuoted(value);
}

} // namespace

std::optional<Quoting> Quote(const QString& value, const Place& place, int minimumRung,
                             std::optional<QStringView> following, QString* why) {
    const auto fail = [why](const QString& reason) -> std::optional<Quoting> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    using Kind = Place::Kind;
    if (place.kind == Kind::Refused)
        return fail(place.refusal);
    const bool blanks =
        place.kind == Kind::Comment || place.kind == Kind::HereText || place.kind == Kind::HereRaw;
    if (!blanks && value.contains(u'\r'))
        return fail(QStringLiteral("a value holds a carriage return, which the script's line ends "
                                   "would turn into a line break"));
    const QString v = blanks ? withoutLineBreaks(value) : value;
    Quoting q;
    q.rung = minimumRung;
    if (v.isEmpty())
        return q;
    if (place.lineStartTabs && v.front() == u'\t')
        return fail(QStringLiteral("a value would start a line of a \"<<-\" here-document with a "
                                   "tab, which the shell takes away"));
    const qsizetype n = firstLength(v);
    const bool plainSoFar = place.wordPlain && !place.escaped && place.join == Place::Join::None;
    QString t;
    switch (place.kind) {
    case Kind::Word:
        if (place.optionHazard && place.wordSoFar.isEmpty() &&
            (v.front() == u'-' || v.front() == u'+'))
            return fail(QStringLiteral("a value starting with \"-\" or \"+\" would be read as an "
                                       "option by the shell that parses it again"));
        q.literal = v;
        if (place.escaped) {
            // The script's backslash quotes the value's first character; before a line break
            // it joins the lines instead, and the line break is written once more.
            if (v.front() == u'\n') {
                int rung = q.rung;
                t = QChar(u'\n') + wordForm(v, place, rung, place.wordPlain, following);
                q.rung = rung;
            } else {
                int rung = q.rung;
                t = v.left(n) + wordForm(v.mid(n), place, rung, false, following);
                q.rung = std::max(rung, minimumRung);
            }
        } else if (place.join == Place::Join::Dollar) {
            int rung = q.rung;
            t = wordForm(v, place, rung, false, following);
            if (joinsDollar(t.front())) {
                if (v.front() == u'\n')
                    return fail(QStringLiteral("a value starting with a line break would follow "
                                               "a \"$\" of the script"));
                rung = q.rung;
                t = u'\\' + v.left(n) + wordForm(v.mid(n), place, rung, false, following);
            }
            q.rung = std::max(rung, minimumRung);
            q.literal = u'$' + v;
        } else {
            int rung = q.rung;
            t = wordForm(v, place, rung, plainSoFar, following);
            if (joins(t.front(), place.join))
                t.prepend(QStringLiteral("\"\""));
            q.rung = rung;
        }
        break;
    case Kind::Double:
        t = escapeDouble(v);
        q.literal = v;
        if (place.escaped) {
            // The script's backslash stays a backslash: it may not quote the value's first
            // character.
            t.prepend(u'\\');
            q.literal.prepend(u'\\');
        } else if (place.join != Place::Join::None) {
            if (joins(t.front(), place.join))
                t.prepend(QStringLiteral("\"\""));
            if (place.join == Place::Join::Dollar)
                q.literal.prepend(u'$');
        }
        break;
    case Kind::Single:
        t = v;
        t.replace(u'\'', QStringLiteral("'\\''")); // close, put in a quote as \', reopen
        q.literal = v;
        break;
    case Kind::DollarSingle:
        t = escaped(v, u"\\'");
        q.literal = v;
        break;
    case Kind::ParamWord: {
        int rung = q.rung;
        q.literal = v;
        if (place.escaped && place.inDouble) {
            t = u'\\' + paramForm(v, rung);
            q.literal.prepend(u'\\');
        } else if (place.escaped) {
            if (v.front() == u'\n')
                return fail(QStringLiteral("a value starting with a line break would follow a "
                                           "backslash of the script inside \"${...}\""));
            t = v.left(n) + paramForm(v.mid(n), rung);
        } else {
            t = paramForm(v, rung);
            if (place.join == Place::Join::Dollar && joinsDollar(t.front()))
                return fail(QStringLiteral("a value would follow a \"$\" of the script inside "
                                           "\"${...}\""));
            if (place.join == Place::Join::Dollar)
                q.literal.prepend(u'$');
            if (place.join == Place::Join::Name && isNameChar(t.front()))
                t.prepend(QStringLiteral("\"\""));
        }
        q.rung = std::max(rung, minimumRung);
        break;
    }
    case Kind::BashParamSingle:
        if (!allPlain(v) || place.escaped || joins(v.front(), place.join))
            return fail(QStringLiteral("a value would land inside single quotes inside "
                                       "\"${...}\", which bash and sh read differently"));
        t = v;
        q.literal = place.join == Place::Join::Dollar ? u'$' + v : v;
        break;
    case Kind::Comment:
    case Kind::HereRaw:
        t = v;
        q.literal = v;
        break;
    case Kind::HereText:
        // As inside "...", but a double quote is an ordinary character here.
        t = escaped(v, u"\\$`");
        q.literal = v;
        if (place.escaped) {
            t.prepend(u'\\');
            q.literal.prepend(u'\\');
        } else if (joins(t.front(), place.join)) {
            return fail(QStringLiteral("a value would follow a \"$\" of the script in a "
                                       "here-document, where nothing can keep them apart"));
        } else if (place.join == Place::Join::Dollar) {
            q.literal.prepend(u'$');
        }
        break;
    case Kind::Refused:
        return fail(place.refusal);
    }
    // Inside `...` the shell first takes \, ` and $ after a backslash literally, once for each
    // level.
    for (qsizetype level = place.backquotes.size(); level > 0; --level)
        t = escaped(t, u"\\`$");
    q.text = t;
    return q;
}

QString Word(const QString& value) {
    Place place;
    place.kind = Place::Kind::Word;
    QString why;
    const std::optional<Quoting> quoted = Quote(value, place, 0, QStringView(u" "), &why);
    return quoted ? quoted->text : doubleQuoted(value);
}

QByteArray Word(const QByteArray& bytes) {
    // Latin-1 maps each byte to one character and back: the bytes stay as they are.
    return Word(QString::fromLatin1(bytes)).toLatin1();
}

namespace {

// What one shell makes of a value at its place.
struct Plan {
    Lexer* lexer = nullptr;
    Place place;
    QString value; // what this shell must read: the value, or its text for a second parse
    Quoting quoting;
    std::vector<Plan> inner;
};

QString kindName(Place::Kind kind) {
    switch (kind) {
    case Place::Kind::Word:
        return QStringLiteral("an unquoted word");
    case Place::Kind::Double:
        return QStringLiteral("double quotes");
    case Place::Kind::Single:
        return QStringLiteral("single quotes");
    case Place::Kind::DollarSingle:
        return QStringLiteral("$'...'");
    case Place::Kind::ParamWord:
        return QStringLiteral("the word of a \"${...}\"");
    case Place::Kind::BashParamSingle:
        return QStringLiteral("single quotes inside \"${...}\"");
    case Place::Kind::Comment:
        return QStringLiteral("a comment");
    case Place::Kind::HereText:
    case Place::Kind::HereRaw:
        return QStringLiteral("a here-document");
    case Place::Kind::Refused:
        break;
    }
    return QStringLiteral("something else");
}

// Plans the value for every shell; all must write it the same way.
std::optional<QString> plan(const std::vector<Lexer*>& lexers, const QString& value,
                            std::optional<QStringView> following, std::vector<Plan>& plans,
                            QString* why) {
    const auto fail = [why](const QString& reason) -> std::optional<QString> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    plans.clear();
    for (Lexer* lexer : lexers) {
        Plan p;
        p.lexer = lexer;
        p.place = lexer->place();
        if (p.place.kind == Place::Kind::Refused)
            return fail(lexers.size() > 1 && lexer->shell() != Shell::Dash
                            ? ShellName(lexer->shell()) + QStringLiteral(" reads this place so: ") +
                                  p.place.refusal
                            : p.place.refusal);
        p.value = value;
        if (!p.place.reparse.empty()) {
            // The text this shell hands on must give the value once the other shell parses it.
            const std::optional<QString> text =
                plan(p.place.reparse, value, std::nullopt, p.inner, why);
            if (!text)
                return std::nullopt;
            p.value = *text;
        }
        plans.push_back(std::move(p));
    }
    // The least quoting that every shell accepts, then one text for all.
    int rung = 0;
    for (int round = 0; round < 3; ++round) {
        int highest = rung;
        for (Plan& p : plans) {
            QString reason;
            const std::optional<Quoting> q = Quote(p.value, p.place, rung, following, &reason);
            if (!q) {
                return fail(plans.size() > 1 && p.lexer->shell() != Shell::Dash
                                ? ShellName(p.lexer->shell()) + QStringLiteral(": ") + reason
                                : reason);
            }
            p.quoting = *q;
            highest = std::max(highest, q->rung);
        }
        if (highest == rung)
            break;
        rung = highest;
    }
    for (const Plan& p : plans) {
        if (p.quoting.text != plans.front().quoting.text) {
            return fail(ShellName(plans.front().lexer->shell()) + QStringLiteral(" and ") +
                        ShellName(p.lexer->shell()) +
                        QStringLiteral(" read this place differently (") +
                        kindName(plans.front().place.kind) + QStringLiteral(" and ") +
                        kindName(p.place.kind) + QStringLiteral(")"));
        }
    }
    return plans.empty() ? QString() : plans.front().quoting.text;
}

void beginValue(const std::vector<Plan>& plans) {
    for (const Plan& p : plans) {
        p.lexer->beginValue();
        beginValue(p.inner);
    }
}

// What each shell took the value's text for must be what the plan says.
bool endValue(const std::vector<Plan>& plans) {
    bool exact = true;
    for (const Plan& p : plans) {
        if (p.lexer->endValue() != p.quoting.literal)
            exact = false;
        if (!endValue(p.inner))
            exact = false;
    }
    return exact;
}

} // namespace

ScriptQuoter::ScriptQuoter() {
    for (const Shell shell : EveryShell())
        m_lexers.push_back(std::make_unique<Lexer>(shell));
}

ScriptQuoter::~ScriptQuoter() = default;

void ScriptQuoter::noteLost() {
    if (m_lostLine >= 0)
        return;
    for (const auto& lexer : m_lexers) {
        if (lexer->lost()) {
            m_lostLine = m_line;
            return;
        }
    }
}

void ScriptQuoter::feed(QStringView text) {
    if (!m_refusal.isEmpty())
        return;
    for (QChar c : text) {
        // The script writer makes CR LF and a lone CR line breaks.
        if (c == u'\n' && m_carriageReturn) {
            m_carriageReturn = false;
            continue;
        }
        m_carriageReturn = c == u'\r';
        if (c == u'\r')
            c = u'\n';
        for (const auto& lexer : m_lexers)
            lexer->feed(c);
    }
    noteLost();
}

void ScriptQuoter::endLine() {
    feed(u"\n");
    m_carriageReturn = false;
    for (const auto& lexer : m_lexers) {
        if (m_refusal.isEmpty() && !lexer->refusal().isEmpty())
            m_refusal = lexer->refusal();
    }
    ++m_line;
}

std::optional<QString> ScriptQuoter::quote(const QString& value,
                                           std::optional<QStringView> following) {
    if (!m_refusal.isEmpty())
        return std::nullopt;
    std::vector<Lexer*> lexers;
    for (const auto& lexer : m_lexers)
        lexers.push_back(lexer.get());
    std::vector<Plan> plans;
    QString why;
    const std::optional<QString> text = plan(lexers, value, following, plans, &why);
    if (!text) {
        m_refusal = why;
        return std::nullopt;
    }
    QList<QList<int>> shapes;
    for (const Plan& p : plans)
        shapes.append(p.lexer->shape());
    beginValue(plans);
    for (const Plan& p : plans)
        p.lexer->feed(*text);
    bool same = endValue(plans);
    for (qsizetype k = 0; k < static_cast<qsizetype>(plans.size()); ++k)
        same = same && plans[k].lexer->shape() == shapes[k] && !plans[k].lexer->lost();
    if (!same) {
        // A check on the rules above: the shells must have read the value as planned.
        m_refusal = QStringLiteral("a value could not be written so that every shell reads it "
                                   "exactly");
        return std::nullopt;
    }
    m_carriageReturn = false;
    return text;
}

bool ScriptQuoter::atCommandBoundary() const {
    return std::all_of(m_lexers.cbegin(), m_lexers.cend(),
                       [](const auto& lexer) { return lexer->atCommandBoundary(); });
}

} // namespace rw::shell

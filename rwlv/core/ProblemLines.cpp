#include "rwlv/core/ProblemLines.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace rwlv {

namespace {

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Whether the bytes before position end with word, ignoring letter case (word is lower case).
bool endsWithFolded(std::string_view text, std::size_t position, std::string_view word) {
    if (position < word.size())
        return false;
    const std::size_t start = position - word.size();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[start + i]) != word[i])
            return false;
    }
    return true;
}

// Whether word occurs in text in capitals, standing alone (no letter, digit or underscore on
// either side). With longer set, a longer form that starts with word counts as well.
bool hasCapitalWord(std::string_view text, std::string_view word, std::string_view longer = {}) {
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        if (at > 0 && isWordByte(text[at - 1]))
            continue;
        std::size_t end = at + word.size();
        if (!longer.empty() && text.substr(at, longer.size()) == longer)
            end = at + longer.size();
        if (end >= text.size() || !isWordByte(text[end]))
            return true;
    }
    return false;
}

} // namespace

QString problemCountText(qsizetype errors, qsizetype warnings) {
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
    };
    return count(errors, "error", "errors") + QStringLiteral(", ") +
           count(warnings, "warning", "warnings");
}

TProblem classifyLine(QByteArrayView line) {
    const std::string_view text(line.data(), std::size_t(line.size()));
    bool warning = false;
    // "error:" and "warning:" in any case: look behind every colon.
    for (std::size_t at = text.find(':'); at != std::string_view::npos;
         at = text.find(':', at + 1)) {
        if (endsWithFolded(text, at, "error"))
            return TProblem::Error;
        if (endsWithFolded(text, at, "warning"))
            warning = true;
    }
    if (hasCapitalWord(text, "ERROR"))
        return TProblem::Error;
    if (text.substr(0, 9) == "Traceback")
        return TProblem::Error;
    if (text.substr(0, 4) == "make") {
        // make: *** [Makefile:2: all] Error 1
        const std::size_t stars = text.find(": *** ");
        if (stars != std::string_view::npos && stars < 16)
            return TProblem::Error;
    }
    // The linker names the object or source and its section, then what is missing:
    // main.c:(.text+0x5): undefined reference to `missing'
    if (text.find("): undefined reference to ") != std::string_view::npos ||
        text.find("): multiple definition of ") != std::string_view::npos)
        return TProblem::Error;
    if (text.find("@ error/") != std::string_view::npos ||
        text.find("@ fatal/") != std::string_view::npos)
        return TProblem::Error;
    if (warning || hasCapitalWord(text, "WARN", "WARNING") ||
        text.find("@ warning/") != std::string_view::npos)
        return TProblem::Warning;
    return TProblem::None;
}

void TProblemScanner::feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (m_afterCr && *p == '\n') {
            m_afterCr = false;
            ++p;
            continue;
        }
        m_afterCr = false;
        // The rest of this line: up to the next LF, or a CR before it.
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* const limit = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(limit - p)));
        const char* const stop = cr ? cr : limit;
        if (stop == end) {
            m_partial.append(p, stop - p);
            return;
        }
        m_afterCr = *stop == '\r';
        // A line that lies wholly in this piece is looked at where it is, without a copy.
        if (m_partial.isEmpty()) {
            endLine(QByteArrayView(p, stop - p));
        } else {
            m_partial.append(p, stop - p);
            endLine(m_partial);
            m_partial.resize(0); // keeps the room for the next piece's end
        }
        p = stop + 1;
    }
}

void TProblemScanner::endLine(QByteArrayView line) {
    const TProblem problem = classifyLine(line);
    if (problem != TProblem::None) {
        m_complete.push_back(quint32(m_line) << 1 | (problem == TProblem::Error ? 1u : 0u));
        ++(problem == TProblem::Error ? m_errors : m_warnings);
    }
    if (m_listener)
        m_listener->completeLine(line, m_line, problem);
    ++m_line;
}

TProblem TProblemScanner::lastLineProblem() const {
    return m_partial.isEmpty() ? TProblem::None : classifyLine(m_partial);
}

std::vector<TProblemLine> TProblemScanner::lines() const {
    std::vector<TProblemLine> result;
    result.reserve(m_complete.size() + 1);
    for (const quint32 entry : m_complete)
        result.push_back(
            {qsizetype(entry >> 1), (entry & 1u) ? TProblem::Error : TProblem::Warning});
    if (const TProblem last = lastLineProblem(); last != TProblem::None)
        result.push_back({m_line, last});
    return result;
}

qsizetype TProblemScanner::errors() const {
    return m_errors + (lastLineProblem() == TProblem::Error ? 1 : 0);
}

qsizetype TProblemScanner::warnings() const {
    return m_warnings + (lastLineProblem() == TProblem::Warning ? 1 : 0);
}

qsizetype TProblemScanner::next(qsizetype line) const {
    const auto it = std::upper_bound(m_complete.begin(), m_complete.end(), line,
                                     [](qsizetype l, quint32 p) { return l < qsizetype(p >> 1); });
    if (it != m_complete.end())
        return qsizetype(*it >> 1);
    if (m_line > line && lastLineProblem() != TProblem::None)
        return m_line;
    return -1;
}

qsizetype TProblemScanner::previous(qsizetype line) const {
    if (m_line < line && lastLineProblem() != TProblem::None)
        return m_line;
    const auto it = std::lower_bound(m_complete.begin(), m_complete.end(), line,
                                     [](quint32 p, qsizetype l) { return qsizetype(p >> 1) < l; });
    if (it == m_complete.begin())
        return -1;
    return qsizetype(*std::prev(it) >> 1);
}

} // namespace rwlv

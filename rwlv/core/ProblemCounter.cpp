/*
 * Runs a TProblemScanner over the document's bytes from a timer, one slice per tick, so counting
 * goes on between other events. restart drops the scanner, the list and the tail and raises the
 * generation, while grew resumes a finished count only if it had read exactly up to the old end.
 * Once the whole document is read, the unfinished last line's diagnostics are kept in m_tail and
 * counted is emitted.
 */
#include "rwlv/core/ProblemCounter.h"

#include <QTimer>

namespace rwlv {

TProblemCounter::TProblemCounter(const TDocumentBytes& document, QObject* parent)
    : QObject(parent)
    , m_document(document) {
    m_timer = new QTimer(this);
    // With a zero interval, each tick runs as soon as the event loop has nothing else to do.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TProblemCounter::countSome);
}

void TProblemCounter::setEnabled(bool on) {
    m_enabled = on;
    restart(0);
}

void TProblemCounter::setListing(bool on) {
    if (on == listing())
        return;
    m_list.reset(on ? new TDiagnosticList : nullptr);
    restart(0);
}

std::vector<TDiagnostic> TProblemCounter::diagnostics() const {
    if (!m_list)
        return {};
    // This reads the last line afresh from the scanner, unlike diagnosticCount and diagnosticAt,
    // which use the m_tail snapshot.
    std::vector<TDiagnostic> result(m_list->entries().begin(), m_list->entries().end());
    for (TDiagnostic& entry :
         m_list->lastLineEntries(m_scanner.partialLine(), m_scanner.partialLineNumber()))
        result.push_back(std::move(entry));
    return result;
}

qsizetype TProblemCounter::diagnosticCount() const {
    return m_list ? qsizetype(m_list->entries().size() + m_tail.size()) : 0;
}

const TDiagnostic* TProblemCounter::diagnosticAt(qsizetype index) const {
    if (!m_list || index < 0)
        return nullptr;
    const auto complete = qsizetype(m_list->entries().size());
    if (index < complete)
        return &m_list->entries()[std::size_t(index)];
    index -= complete;
    return index < qsizetype(m_tail.size()) ? &m_tail[std::size_t(index)] : nullptr;
}

void TProblemCounter::restart(int delay) {
    ++m_generation;
    m_tail.clear();
    m_scanner = TProblemScanner();
    if (m_list) {
        // A fresh list drops the entries of the previous pass, so the new scanner's listener must
        // point at it.
        m_list = std::make_unique<TDiagnosticList>(m_document.utf8());
        m_scanner.setListener(m_list.get());
    }
    m_scanned = 0;
    m_done = false;
    if (!m_enabled) {
        m_timer->stop();
        return;
    }
    m_timer->start(delay);
}

void TProblemCounter::grew(qsizetype from) {
    // If the last pass stopped short of from, the old count does not match the document, and only
    // a restart helps.
    if (m_enabled && m_done && m_scanned == from) {
        m_done = false;
        // The last line goes on, and is read with the rest.
        m_tail.clear();
        m_timer->start();
    }
}

void TProblemCounter::countSome() {
    // This undoes the delay that restart(delay) set, so the ticks after the first follow at once.
    m_timer->setInterval(0);
    const qsizetype size = m_document.byteCount();
    // With the default 2 MiB slice, a 5 MiB document takes three ticks: 2, 2, then 1 MiB.
    const qsizetype take = std::min(m_slice, size - m_scanned);
    if (take > 0) {
        m_scanner.feed(m_document.range(m_scanned, take));
        m_scanned += take;
    }
    if (m_scanned < size)
        return;
    m_timer->stop();
    m_done = true;
    if (m_list)
        m_tail = m_list->lastLineEntries(m_scanner.partialLine(), m_scanner.partialLineNumber());
    Q_EMIT counted();
}

int TProblemCounter::nearest(int line, bool forward) {
    if (!m_enabled)
        return -1;
    // Counting finishes here, without waiting for the timer, so the search covers every line.
    while (!m_done)
        countSome();
    return int(forward ? m_scanner.next(line) : m_scanner.previous(line));
}

} // namespace rwlv

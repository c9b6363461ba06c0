#pragma once

#include "rwlv/core/Diagnostics.h"
#include "rwlv/core/DocumentBytes.h"
#include "rwlv/core/ProblemLines.h"

#include <QObject>
#include <memory>

class QTimer;

namespace rwlv {

// Counts the problem lines of a document in the background, a slice at a time, so that a big
// log never holds up the window. An edit starts the count again; bytes appended at the end are
// counted on from where the count was. Off, nothing is counted.
class TProblemCounter final : public QObject {
    Q_OBJECT

public:
    explicit TProblemCounter(const TDocumentBytes& document, QObject* parent = nullptr);

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // Counts from the start again after delay ms.
    void restart(int delay);
    // The document grew at its end, from size from on: only the new bytes need counting when
    // everything before them was counted.
    void grew(qsizetype from);

    // Everything is counted.
    bool done() const { return m_done; }
    qsizetype errors() const { return m_scanner.errors(); }
    qsizetype warnings() const { return m_scanner.warnings(); }
    // The nearest problem line after (or before) line, counting whatever is still uncounted
    // first; -1 when there is none or counting is off.
    int nearest(int line, bool forward);

    // Whether the count also reads the problem lines into a list of diagnostics (the problems
    // pane); switching it on counts again.
    void setListing(bool on);
    bool listing() const { return m_list != nullptr; }
    // The diagnostics counted so far, the last line's included; empty while not listing.
    std::vector<TDiagnostic> diagnostics() const;
    // The same without a copy, for a list that shows them: how many there were when the count
    // was last done, and each of them (null past the end). The generation changes whenever the
    // count starts again from the start: the rows read before are gone.
    qsizetype diagnosticCount() const;
    const TDiagnostic* diagnosticAt(qsizetype index) const;
    quint64 generation() const { return m_generation; }

    // How much of the document one slice reads (for tests).
    void setSlice(qsizetype bytes) { m_slice = bytes; }

Q_SIGNALS:
    // All problem lines are counted (again).
    void counted();

private:
    void countSome();

    const TDocumentBytes& m_document;
    QTimer* m_timer = nullptr; // owned by the counter
    bool m_enabled = true;
    TProblemScanner m_scanner;
    qsizetype m_scanned = 0; // bytes of the document counted so far
    bool m_done = false;
    qsizetype m_slice = qsizetype(2) << 20;
    std::unique_ptr<TDiagnosticList> m_list; // while listing
    std::vector<TDiagnostic> m_tail;         // the last line's, when the count was done
    quint64 m_generation = 0;
};

} // namespace rwlv

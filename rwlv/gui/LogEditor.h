#pragma once

#include "rwlv/core/DocumentBytes.h"
#include "rwlv/core/LogLoader.h"
#include "rwlv/core/ProblemCounter.h"
#include "rwlv/core/TextSearch.h"

#include <Qsci/qsciscintilla.h>
#include <vector>

namespace rwlv {

// The viewer's editor: plain text without the additions of a code editor, holding a log's bytes
// exactly as they are. Positions are byte positions in the document; what the user is shown
// (columns) counts characters. Loading a file in the background, counting its problem lines and
// searching it are the core's; the editor holds the bytes and shows them.
class TLogEditor final : public QsciScintilla, public TDocumentBytes, private TLoadSink {
    Q_OBJECT

public:
    explicit TLogEditor(QWidget* parent = nullptr);
    ~TLogEditor() override;

    // An empty document in the platform's format, without undo history.
    void newDocument();
    // Makes the file's bytes the document, without undo history. On a failure the current
    // document stays as it was and *error names the file and the reason.
    bool loadFile(const QString& path, QString* error);
    // Starts making the file's bytes the document: the first piece is read at once and shown,
    // the rest follows in the background (loadProgress, then loadFinished). Until the whole file
    // is in, the document is read-only. On a failure of the first read the current document
    // stays as it was and *error names the file and the reason.
    bool beginLoad(const QString& path, QString* error);
    // Stops a load: what was read stays, read-only, as a partial view.
    void cancelLoad();
    bool isLoading() const;
    // The document holds only the first part of its file (a load was stopped or failed).
    bool isPartial() const;
    // The bytes read so far and the size of the file, also after a load stopped part way; the
    // document's size otherwise.
    qint64 loadedBytes() const;
    qint64 loadTotal() const;
    // How much a background load reads at a time, and how long it pauses after each piece, as a
    // slow disk would make it wait (for tests and measurements).
    void setLoadPiece(qint64 bytes, int pauseMilliseconds);

    // Writes the document's bytes (with the byte order mark it was read with) through a safe
    // save. On a failure *error names the file and the reason.
    bool saveFile(const QString& path, QString* error) const;

    const TLogFormat& format() const { return m_format; }
    // The number of the file's bytes the document holds (its bytes and the byte order mark).
    qint64 fileSize() const;
    // The first (last) up to count bytes the document would write to its file.
    QByteArray fileHead(qint64 count) const;
    QByteArray fileTail(qint64 count) const;

    // Adds bytes that were appended to the file at the end of the document: no edit, no undo
    // step. The caret and the view stay where they are.
    void appendFileBytes(QByteArrayView bytes);
    // From now on the document is shown one byte per character; a byte order mark it was read
    // with becomes part of the text again.
    void leaveUtf8();
    // Puts the caret at the end of the text and scrolls it into view.
    void goToEnd();
    int firstVisibleLine() const;
    void setFirstVisibleLine(int line);

    // Problem lines: those on screen are marked and coloured; all of them are counted in the
    // background, a slice at a time. Off, nothing is marked or counted.
    void setProblemMarking(bool on);
    // The problems pane: the count also lists the diagnostics of the problem lines.
    void setProblemListing(bool on) { m_problems->setListing(on); }
    std::vector<TDiagnostic> diagnostics() const { return m_problems->diagnostics(); }
    const TProblemCounter& problemCounter() const { return *m_problems; }
    bool problemsCounted() const { return m_problems->done(); }
    qsizetype errorCount() const { return m_problems->errors(); }
    qsizetype warningCount() const { return m_problems->warnings(); }
    // The nearest problem line after (or before) line, counting whatever is still uncounted
    // first; -1 when there is none.
    int problemLine(int line, bool forward);
    // The problem shown on a line (what its marker says).
    TProblem markedProblem(int line) const;
    // The document's bytes as they are held, without the byte order mark.
    QByteArray documentBytes() const;
    qsizetype length() const;
    // The bytes a text takes in this document.
    QByteArray encode(const QString& text) const;

    // TDocumentBytes: what searching and counting read.
    qsizetype byteCount() const override;
    QByteArrayView range(qsizetype position, qsizetype length) const override;
    bool utf8() const override;

    qsizetype caretPosition() const;
    qsizetype selectionStartPosition() const;
    qsizetype selectionEndPosition() const;
    // Selects length bytes from position; the caret goes to the end, scrolled into view when
    // scroll is set (once the current event is done).
    void selectRange(qsizetype position, qsizetype length, bool scroll);
    // Replaces the selection with text and selects the inserted text; gives its length in bytes.
    qsizetype replaceSelectionWith(const QString& text);
    // Replaces every match of needle by replacement as Replace All does (each search starting
    // after the text put in) in one undo step, and selects the last text put in. Gives the
    // number of replacements; nothing changes without one. The text is built once, beside the
    // old one, which stays as it is for the undo.
    qsizetype replaceAll(const QString& needle, const QString& replacement,
                         const TSearchOptions& options);
    // The same for a regular expression (options.regularExpression), each match replaced by
    // replacement with its captures put in. A pattern that does not compile or a search that
    // was stopped changes nothing and says why in problem.
    qsizetype replaceAllMatching(const QString& pattern, const QString& replacement,
                                 const TSearchOptions& options, QString& problem);
    // The replace dialog's text for the selection, with the captures of the match of pattern
    // that the selection is; the text as it is when the selection is no such match.
    QByteArray replacementForSelection(const QString& pattern, const QString& replacement,
                                       const TSearchOptions& options);
    // Replaces the selection with bytes, as replaceSelectionWith does.
    qsizetype replaceSelectionWithBytes(const QByteArray& bytes);
    // The line-number margin, wide enough for the last line's number as the text grows.
    void setLineNumbers(bool on);
    bool lineNumbers() const { return m_lineNumbers; }
    // Whether Undo has anything to undo, a Replace All included.
    bool canUndo() const;

    int lineCountTotal() const;
    int lineAt(qsizetype position) const;
    // The number of characters between the start of position's line and position.
    qsizetype columnAt(qsizetype position) const;
    // Puts the caret, without selection, at the start of line (from 0, kept inside the text)
    // and scrolls it into view.
    void placeCaretAtLine(int line);
    // Puts the caret, without selection, column characters into line (both from 0, kept inside
    // the text and the line) and scrolls it into view.
    void placeCaretAt(int line, int column);

    // Whether the selection is hidden while the editor does not have the focus.
    void setHideSelection(bool hide);
    bool hideSelection() const { return m_hideSelection; }

    // Word wrap as the user asked for it; a document with a line too long to wrap is shown
    // unwrapped all the same (wrapLimited says why).
    void setWordWrap(bool wrap);
    // The longest line that is wrapped, in bytes: the editor component measures every character
    // of a line it wraps, a few microseconds each, and again whenever the width changes.
    static constexpr qsizetype kWrapLimit = qsizetype(256) << 10;

    // Reports a pending change of the text now instead of after the current event.
    void flushChange();
    void updateLineNumberWidth();
    // Puts replacementOf(i) in for each of matches in text (the whole document), as Replace All
    // does; gives the number of replacements.
    qsizetype replaceMatches(QByteArrayView text, const std::vector<TTextMatch>& matches,
                             const std::function<QByteArrayView(std::size_t)>& replacementOf);

    // Editing commands of the wrapper, reporting their change before they return.
    void append(const QString& text) override;
    void clear() override;
    void cut() override;
    void insert(const QString& text) override;
    void paste() override;
    void redo() override;
    void replaceSelectedText(const QString& text) override;
    void setText(const QString& text) override;
    void undo() override;

Q_SIGNALS:
    // The text changed (typing, pasting, deleting, undo, replacing...). Several changes within
    // one event or one command are reported once, right after it.
    void textEdited();
    // Another document is shown (a new one, a file opened, a Replace All's result).
    void documentShown();
    // All problem lines are counted (again).
    void problemsCountChanged();
    // A local file was dropped on the editor.
    void fileDropped(const QString& path);
    // A background load read more of the file.
    void loadProgress();
    // A background load ended: whole, or not (stopped, or a read failed: *error).
    void loadFinished(bool whole, const QString& error);
    // Word wrap is asked for, but the document is shown unwrapped: line (from 0) is longer
    // than kWrapLimit, bytes long.
    void wrapLimited(int line, qsizetype bytes);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Takes the text, background, caret, selection, margin and problem colours from the
    // palette.
    void applyPalette();
    void attachDocument(void* document, const TLogFormat& format);
    // Shows document, keeping its undo history; the editor takes over the reference.
    void showDocument(void* document);
    void releaseUndoDocuments();
    const char* rangePointer(qsizetype position, qsizetype length) const;
    void applySelectionVisibility();
    // Wraps the document as asked unless a line from position on is too long to wrap.
    void applyWrap(qsizetype from = 0);
    void noteModification(int type);
    void scheduleMarks();
    void refreshMarks();
    // A document was put on show: no marker of the last one's is known on it any more.
    void forgetMarks();
    TProblem lineProblem(int line) const;

    // TLoadSink: a background load fills the document.
    void loadBegins() override;
    void loadBytes(QByteArrayView bytes) override;
    void loadFormat(bool bom, bool utf8SoFar) override;
    std::unique_ptr<TLoadTarget> loadTarget() override;
    void loadEnds(bool whole, const TLogFormat& format, const QByteArray& leading,
                  std::unique_ptr<TLoadTarget> target) override;

    TLogLoader* m_loader = nullptr;        // owned by the editor
    TProblemCounter* m_problems = nullptr; // owned by the editor
    void* m_initialDocument = nullptr;
    // The documents as they were before each Replace All, newest last: Undo goes back to them
    // once the document on show has nothing more to undo.
    std::vector<void*> m_undoDocuments;
    bool m_lineNumbers = false;
    bool m_lineWidthPending = false;
    TLogFormat m_format;
    bool m_hideSelection = true;
    bool m_wrapWanted = false;
    bool m_changePending = false;
    bool m_flushQueued = false;
    bool m_silent = false; // changes of the program's own that are no edits

    quint64 m_generation = 0; // changes with every change of the text
    quint64 m_markedGeneration = ~quint64(0);
    int m_markedFirst = -1;
    int m_markedLast = -1;
    std::vector<int> m_markedLines;
    bool m_marksMoved = false; // an edit may have moved the markers off m_markedLines
    bool m_marksQueued = false;
    bool m_scrollQueued = false;
};

} // namespace rwlv

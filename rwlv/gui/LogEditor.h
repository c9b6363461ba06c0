#pragma once

#include "rwlv/core/LogDocument.h"
#include "rwlv/core/TextSearch.h"

#include <Qsci/qsciscintilla.h>

namespace rwlv {

// The viewer's editor: plain text without the additions of a code editor, holding a log's bytes
// exactly as they are. Positions are byte positions in the document; what the user is shown
// (columns) counts characters.
class TLogEditor final : public QsciScintilla {
    Q_OBJECT

public:
    explicit TLogEditor(QWidget* parent = nullptr);
    ~TLogEditor() override;

    // An empty document in the platform's format, without undo history.
    void newDocument();
    // Makes the file's bytes the document, without undo history. On a failure the current
    // document stays as it was and *error names the file and the reason.
    bool loadFile(const QString& path, QString* error);
    // Writes the document's bytes (with the byte order mark it was read with) through a safe
    // save. On a failure *error names the file and the reason.
    bool saveFile(const QString& path, QString* error) const;

    const TLogFormat& format() const { return m_format; }
    // The document's bytes as they are held, without the byte order mark.
    QByteArray documentBytes() const;
    qsizetype length() const;
    // The bytes a text takes in this document.
    QByteArray encode(const QString& text) const;

    std::optional<TTextMatch> find(qsizetype from, const QString& needle,
                                   const TSearchOptions& options) const;
    qsizetype nextCharacterPosition(qsizetype position) const;

    qsizetype selectionStartPosition() const;
    qsizetype selectionEndPosition() const;
    // Selects length bytes from position; the caret goes to the end, scrolled into view when
    // scroll is set.
    void selectRange(qsizetype position, qsizetype length, bool scroll);
    // Replaces the selection with text and selects the inserted text; gives its length in bytes.
    qsizetype replaceSelectionWith(const QString& text);

    int lineCountTotal() const;
    int lineAt(qsizetype position) const;
    // The number of characters between the start of position's line and position.
    qsizetype columnAt(qsizetype position) const;
    // Puts the caret, without selection, at the start of line (from 0, kept inside the text)
    // and scrolls it into view.
    void placeCaretAtLine(int line);

    // Whether the selection is hidden while the editor does not have the focus.
    void setHideSelection(bool hide);
    bool hideSelection() const { return m_hideSelection; }

    void setWordWrap(bool wrap);

    // Reports a pending change of the text now instead of after the current event.
    void flushChange();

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

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void attachDocument(void* document, const TLogFormat& format);
    const char* rangePointer(qsizetype position, qsizetype length) const;
    void applySelectionVisibility();
    void noteModification(int type);

    void* m_initialDocument = nullptr;
    TLogFormat m_format;
    bool m_hideSelection = true;
    bool m_changePending = false;
    bool m_flushQueued = false;
};

} // namespace rwlv

#include "rwlv/gui/LogEditor.h"

#include "common/SafeSave.h"
#include "rwlv/core/RegexSearch.h"
#include "rwlv/core/StatusText.h"
#include "rwlv/gui/EditorAccessibility.h"
#include "rwlv/gui/ScintillaLoader.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

namespace rwlv {

namespace {

// Markers of problem lines: a coloured background over the text and a symbol in the margin.
enum TMarker { mkErrorLine = 0, mkWarningLine = 1, mkErrorSymbol = 2, mkWarningSymbol = 3 };
constexpr int kProblemMargin = 1;

// Colours as the editor component takes them: 0xBBGGRR.
constexpr long bgr(int red, int green, int blue) {
    return long(red) | (long(green) << 8) | (long(blue) << 16);
}

// The first local file among dropped data, if any.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

long scintillaEolMode(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::CrLf:
        return QsciScintillaBase::SC_EOL_CRLF;
    case LineEnd::Cr:
        return QsciScintillaBase::SC_EOL_CR;
    case LineEnd::Lf:
        return QsciScintillaBase::SC_EOL_LF;
    }
    return QsciScintillaBase::SC_EOL_LF;
}

// Key bindings of a code editor that would surprise in a log viewer: line and case commands.
bool isCodeEditorCommand(QsciCommand::Command command) {
    switch (command) {
    case QsciCommand::LineDelete:
    case QsciCommand::LineCut:
    case QsciCommand::LineCopy:
    case QsciCommand::LineTranspose:
    case QsciCommand::SelectionDuplicate:
    case QsciCommand::SelectionLowerCase:
    case QsciCommand::SelectionUpperCase:
    case QsciCommand::Backtab:
        return true;
    default:
        return false;
    }
}

// The whole file, built by the reading thread as a document of the editor component's own that
// no view shows: the bytes go in without notifications, undo history or style bytes, and it is
// put on show once it is complete (or the load stopped).
class TDocumentBuilder final : public TLoadTarget {
public:
    explicit TDocumentBuilder(const QsciScintillaBase& editor)
        : m_editor(editor) {}
    ~TDocumentBuilder() override {
        if (m_loader)
            m_loader->Release();
    }

    bool reserve(qint64 bytes) override {
        // Called on the reading thread: making a loader only makes a new document, which
        // touches nothing the window uses, and clearing its room for the whole file (the first
        // touch of that memory, much of what reading a big log costs) is done there too.
        m_loader = reinterpret_cast<ILoader*>(m_editor.SendScintilla(
            QsciScintillaBase::SCI_CREATELOADER, static_cast<unsigned long>(bytes),
            long(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE)));
        return m_loader != nullptr;
    }
    bool add(QByteArrayView bytes) override {
        return m_loader && m_loader->AddData(bytes.data(), bytes.size()) == kLoaderOk;
    }
    // The document built so far, for the editor to show; null when there is none.
    void* take() {
        if (!m_loader)
            return nullptr;
        void* document = m_loader->ConvertToDocument();
        m_loader = nullptr;
        return document;
    }

private:
    const QsciScintillaBase& m_editor;
    ILoader* m_loader = nullptr;
};

} // namespace

TLogEditor::TLogEditor(QWidget* parent)
    : QsciScintilla(parent)
    , m_loader(new TLogLoader(*this, this))
    , m_problems(new TProblemCounter(*this, this)) {
    installPlainAccessibility();
    // The wrapper keeps account of the document it started with; keep that one alive so that
    // documents can be exchanged underneath it and it is given back before the wrapper goes.
    m_initialDocument = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0ul, m_initialDocument);

    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setFolding(NoFoldStyle);
    setAutoIndent(false);
    setBraceMatching(NoBraceMatch);
    setAutoCompletionSource(AcsNone);
    setCaretLineVisible(false);
    setIndentationGuides(false);
    setEdgeMode(EdgeNone);
    setWrapMode(WrapNone);
    SendScintilla(SCI_SETMARGINLEFT, 0ul, 2l);
    // The lines on screen keep their layout until they change: laying out a line measures each
    // of its characters, which for a line of megabytes takes seconds, and by default only the
    // caret's line would be kept, so every repaint would lay out such a line afresh.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
    SendScintilla(SCI_SETSCROLLWIDTH, 1ul);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1ul);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0ul);
    SendScintilla(SCI_USEPOPUP, static_cast<unsigned long>(SC_POPUP_NEVER));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Whenever its accessibility interface is in use (an assistive technology runs), the
    // wrapper reports every insertion and deletion with the character offset of the change,
    // counted from the start of the document each time: a keystroke near the end of a 100 MB
    // log would cost a second, and Replace All would grow with the square of the matches; it
    // also copies every inserted text once more. Changes are therefore announced before they
    // happen only, and reported to the window right after the event or command that made them.
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int, int) {
                noteModification(type);
            });

    // Problem lines: red for errors, amber for warnings; their colours follow the palette.
    SendScintilla(SCI_MARKERDEFINE, mkErrorLine, long(SC_MARK_BACKGROUND));
    SendScintilla(SCI_MARKERDEFINE, mkWarningLine, long(SC_MARK_BACKGROUND));
    SendScintilla(SCI_MARKERDEFINE, mkErrorSymbol, long(SC_MARK_CIRCLE));
    SendScintilla(SCI_MARKERSETFORE, mkErrorSymbol, bgr(176, 0, 0));
    SendScintilla(SCI_MARKERSETBACK, mkErrorSymbol, bgr(220, 40, 40));
    SendScintilla(SCI_MARKERDEFINE, mkWarningSymbol, long(SC_MARK_CIRCLE));
    SendScintilla(SCI_MARKERSETFORE, mkWarningSymbol, bgr(184, 120, 0));
    SendScintilla(SCI_MARKERSETBACK, mkWarningSymbol, bgr(240, 170, 0));
    applyPalette();
    SendScintilla(SCI_SETMARGINTYPEN, kProblemMargin, long(SC_MARGIN_SYMBOL));
    SendScintilla(SCI_SETMARGINMASKN, kProblemMargin,
                  long((1u << mkErrorSymbol) | (1u << mkWarningSymbol)));
    SendScintilla(SCI_SETMARGINWIDTHN, kProblemMargin, 12l);
    connect(m_loader, &TLogLoader::progress, this, &TLogEditor::loadProgress);
    connect(m_loader, &TLogLoader::finished, this, &TLogEditor::loadFinished);
    connect(m_problems, &TProblemCounter::counted, this, &TLogEditor::problemsCountChanged);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { scheduleMarks(); });
    // The margin's width follows the number of lines once a change is done (only the
    // announcements before a change reach the editor: see above).
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this] {
        if (!m_lineNumbers || m_lineWidthPending)
            return;
        m_lineWidthPending = true;
        QTimer::singleShot(0, this, [this] {
            m_lineWidthPending = false;
            updateLineNumberWidth();
        });
    });

    for (QsciCommand* command : standardCommands()->commands()) {
        // Undo goes through the window's command, which also undoes a Replace All; Esc is the
        // window's, to stop a load.
        if (isCodeEditorCommand(command->command()) || command->command() == QsciCommand::Undo ||
            command->command() == QsciCommand::Cancel) {
            command->setKey(0);
            command->setAlternateKey(0);
        }
    }
    newDocument();
}

TLogEditor::~TLogEditor() {
    m_loader->forget();
    releaseUndoDocuments();
    // Hand the wrapper its own document back; the one on show is released with it.
    SendScintilla(SCI_SETDOCPOINTER, 0ul, m_initialDocument);
    SendScintilla(SCI_RELEASEDOCUMENT, 0ul, m_initialDocument);
}

void TLogEditor::releaseUndoDocuments() {
    for (void* document : m_undoDocuments)
        SendScintilla(SCI_RELEASEDOCUMENT, 0ul, document);
    m_undoDocuments.clear();
}

void TLogEditor::showDocument(void* document) {
    SendScintilla(SCI_SETDOCPOINTER, 0ul, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0ul, document); // the editor holds it now
    // Code page and line end mode belong to the document.
    setUtf8(m_format.utf8);
    SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(scintillaEolMode(m_format.lineEnd)));
    SendScintilla(SCI_SETTABWIDTH, 8ul);
    SendScintilla(SCI_SETUSETABS, 1ul);
    SendScintilla(SCI_SETTABINDENTS, 0ul);
    SendScintilla(SCI_SETBACKSPACEUNINDENTS, 0ul);
    applyWrap();
    forgetMarks();
    updateLineNumberWidth();
    ++m_generation;
    m_problems->restart(0);
    scheduleMarks();
    Q_EMIT documentShown();
}

void TLogEditor::attachDocument(void* document, const TLogFormat& format) {
    releaseUndoDocuments(); // another document: the old undo goes
    m_loader->clearPartial();
    SendScintilla(SCI_SETDOCPOINTER, 0ul, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0ul, document); // the editor holds it now
    m_format = format;
    // Code page, line end mode, tabs and undo belong to the document.
    setUtf8(format.utf8);
    SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(scintillaEolMode(format.lineEnd)));
    SendScintilla(SCI_SETTABWIDTH, 8ul);
    SendScintilla(SCI_SETUSETABS, 1ul);
    SendScintilla(SCI_SETTABINDENTS, 0ul);
    SendScintilla(SCI_SETBACKSPACEUNINDENTS, 0ul);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0ul);
    m_changePending = false; // a new document is no edit
    applyWrap();
    forgetMarks();
    ++m_generation;
    m_problems->restart(0);
    scheduleMarks();
}

bool TLogEditor::beginLoad(const QString& path, QString* error) {
    return m_loader->start(path, error);
}

void TLogEditor::cancelLoad() {
    m_loader->cancel();
}

void TLogEditor::setLoadPiece(qint64 bytes, int pauseMilliseconds) {
    m_loader->setPiece(bytes, pauseMilliseconds);
}

bool TLogEditor::isLoading() const {
    return m_loader->loading();
}

bool TLogEditor::isPartial() const {
    return m_loader->partial();
}

qint64 TLogEditor::loadedBytes() const {
    return m_loader->loading() ? m_loader->readBytes() : fileSize();
}

qint64 TLogEditor::loadTotal() const {
    if (m_loader->loading() || m_loader->partial())
        return m_loader->totalBytes();
    return fileSize();
}

void TLogEditor::loadBegins() {
    void* document = reinterpret_cast<void*>(
        SendScintilla(SCI_CREATEDOCUMENT, 0ul, long(SC_DOCUMENTOPTION_STYLES_NONE)));
    // UTF-8 until a byte says otherwise; the line end mode once all are counted.
    attachDocument(document, TLogFormat{});
    SendScintilla(SCI_SETREADONLY, 1ul);
}

void TLogEditor::loadBytes(QByteArrayView bytes) {
    appendFileBytes(bytes);
}

void TLogEditor::loadFormat(bool bom, bool utf8SoFar) {
    if (!m_format.utf8)
        return;
    // A byte order mark is held back while the file may be UTF-8; once a byte shows that it is
    // not, the view changes at once and the mark becomes text again.
    m_format.bom = bom;
    if (!utf8SoFar)
        leaveUtf8();
}

std::unique_ptr<TLoadTarget> TLogEditor::loadTarget() {
    return std::make_unique<TDocumentBuilder>(*this);
}

void TLogEditor::loadEnds(bool whole, const TLogFormat& format, const QByteArray& leading,
                          std::unique_ptr<TLoadTarget> target) {
    auto* const builder = dynamic_cast<TDocumentBuilder*>(target.get());
    if (void* document = builder ? builder->take() : nullptr) {
        // The whole file (or as much as was read) takes the first piece's place; the view, the
        // caret and the selection stay where the user put them meanwhile.
        const long anchor = SendScintilla(SCI_GETANCHOR);
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        const int first = firstVisibleLine();
        const long xOffset = SendScintilla(SCI_GETXOFFSET);
        attachDocument(document, format);
        if (!leading.isEmpty()) {
            m_silent = true;
            SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
            SendScintilla(SCI_INSERTTEXT, 0ul, leading.constData());
            SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
            SendScintilla(SCI_SETSAVEPOINT);
            m_silent = false;
        }
        const long size = long(length());
        SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(std::min(caret, size)),
                      std::min(anchor, size));
        setFirstVisibleLine(first);
        SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
        m_changePending = false; // the file's bytes are no edit
        Q_EMIT documentShown();
    }
    SendScintilla(SCI_SETREADONLY, static_cast<unsigned long>(!whole));
}

void TLogEditor::newDocument() {
    m_loader->forget();
    void* document = reinterpret_cast<void*>(
        SendScintilla(SCI_CREATEDOCUMENT, 0ul, long(SC_DOCUMENTOPTION_STYLES_NONE)));
    attachDocument(document, TLogFormat{});
}

bool TLogEditor::loadFile(const QString& path, QString* error) {
    // Room beyond the file: the last piece goes in without a reallocation, and so do the first
    // edits (otherwise the first keystroke in a big log would copy all of it).
    const qint64 fileSize = std::max<qint64>(QFileInfo(path).size(), 0);
    const qint64 expected = fileSize + fileSize / 16 + 65536;
    auto* loader = reinterpret_cast<ILoader*>(SendScintilla(SCI_CREATELOADER,
                                                            static_cast<unsigned long>(expected),
                                                            long(SC_DOCUMENTOPTION_STYLES_NONE)));
    if (!loader) {
        if (error)
            *error = rw::fileErrorText(path, QStringLiteral("Not enough memory for the file"));
        return false;
    }
    const TByteSink sink = [loader](QByteArrayView piece) {
        return loader->AddData(piece.data(), piece.size()) == kLoaderOk;
    };
    QByteArray leading;
    const auto format = readLogFile(path, sink, &leading, error);
    if (!format) {
        loader->Release();
        return false;
    }
    attachDocument(loader->ConvertToDocument(), *format);
    if (!leading.isEmpty()) {
        SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
        SendScintilla(SCI_INSERTTEXT, 0ul, leading.constData());
        SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
        SendScintilla(SCI_SETSAVEPOINT);
        SendScintilla(SCI_GOTOPOS, 0ul);
        m_changePending = false;
    }
    return true;
}

const char* TLogEditor::rangePointer(qsizetype position, qsizetype length) const {
    if (length <= 0)
        return "";
    return reinterpret_cast<const char*>(SendScintilla(
        SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), static_cast<long>(length)));
}

qsizetype TLogEditor::length() const {
    return SendScintilla(SCI_GETLENGTH);
}

qsizetype TLogEditor::byteCount() const {
    return length();
}

QByteArrayView TLogEditor::range(qsizetype position, qsizetype length) const {
    return QByteArrayView(rangePointer(position, length), std::max<qsizetype>(length, 0));
}

bool TLogEditor::utf8() const {
    return m_format.utf8;
}

QByteArray TLogEditor::documentBytes() const {
    const qsizetype size = length();
    return QByteArray(rangePointer(0, size), size);
}

bool TLogEditor::saveFile(const QString& path, QString* error) const {
    const qsizetype size = length();
    const QByteArrayView text(rangePointer(0, size), size);
    // Without a byte order mark the document's own bytes are written, not a copy of them.
    const QByteArray bytes = m_format.bom ? fileBytes(text, m_format)
                                          : QByteArray::fromRawData(text.data(), text.size());
    return rw::saveFile(path, bytes, error);
}

QByteArray TLogEditor::encode(const QString& text) const {
    return m_format.utf8 ? text.toUtf8() : text.toLatin1();
}

qsizetype TLogEditor::caretPosition() const {
    return SendScintilla(SCI_GETCURRENTPOS);
}

qsizetype TLogEditor::selectionStartPosition() const {
    return SendScintilla(SCI_GETSELECTIONSTART);
}

qsizetype TLogEditor::selectionEndPosition() const {
    return SendScintilla(SCI_GETSELECTIONEND);
}

void TLogEditor::selectRange(qsizetype position, qsizetype length, bool scroll) {
    const auto anchor = static_cast<unsigned long>(position);
    const auto caret = static_cast<long>(position + length);
    if (!scroll) {
        SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(caret), long(anchor));
        return;
    }
    // A plain selection from anchor to caret, as SCI_SETSEL makes it, but without scrolling at
    // once: scrolling lays out the caret's line to find its x, which costs more than the search
    // itself. One scroll follows when the window next has time, however many selections were
    // made meanwhile (F3 held down, a macro of searches).
    // The editor tells the window of a selection only through the last call: clearing and
    // setting a selection pass quietly, and setting the anchor it already has announces the
    // new selection once. An empty selection on the way would be announced too, and would turn
    // the window's Cut and Copy off and on again for every match.
    SendScintilla(SCI_CLEARSELECTIONS);
    SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(caret), long(anchor));
    SendScintilla(SCI_SETANCHOR, anchor);
    if (m_scrollQueued)
        return;
    m_scrollQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollQueued = false;
            SendScintilla(SCI_SCROLLCARET);
        },
        Qt::QueuedConnection);
}

qsizetype TLogEditor::replaceSelectionWith(const QString& text) {
    return replaceSelectionWithBytes(encode(text));
}

qsizetype TLogEditor::replaceSelectionWithBytes(const QByteArray& bytes) {
    const qsizetype start = selectionStartPosition();
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                  static_cast<long>(selectionEndPosition()));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    selectRange(start, bytes.size(), false);
    flushChange();
    return bytes.size();
}

qsizetype TLogEditor::replaceAll(const QString& needle, const QString& replacement,
                                 const TSearchOptions& options) {
    const QByteArray bytes = encode(replacement);
    const qsizetype size = length();
    const QByteArrayView text(rangePointer(0, size), size);
    const std::vector<TTextMatch> matches =
        replaceAllMatches(text, needle, bytes, options, m_format.utf8);
    return replaceMatches(text, matches, [&bytes](std::size_t) { return QByteArrayView(bytes); });
}

qsizetype TLogEditor::replaceAllMatching(const QString& pattern, const QString& replacement,
                                         const TSearchOptions& options, QString& problem) {
    const qsizetype size = length();
    const QByteArrayView text(rangePointer(0, size), size);
    TRegexSearch search(pattern, options);
    std::vector<TRegexReplacement> found;
    switch (search.replaceAll(text, replacement, m_format.utf8, found)) {
    case TRegexProblem::Invalid:
        problem = search.error();
        return 0;
    case TRegexProblem::Stopped:
        problem = TRegexSearch::stoppedMessage();
        return 0;
    case TRegexProblem::None:
        break;
    }
    std::vector<TTextMatch> matches;
    matches.reserve(found.size());
    for (const TRegexReplacement& r : found)
        matches.push_back(r.match);
    return replaceMatches(text, matches,
                          [&found](std::size_t i) { return QByteArrayView(found[i].bytes); });
}

QByteArray TLogEditor::replacementForSelection(const QString& pattern, const QString& replacement,
                                               const TSearchOptions& options) {
    const qsizetype size = length();
    const qsizetype start = selectionStartPosition();
    TRegexSearch search(pattern, options);
    return search
        .replacementAt(QByteArrayView(rangePointer(0, size), size), start,
                       selectionEndPosition() - start, replacement, m_format.utf8)
        .value_or(encode(replacement));
}

qsizetype
TLogEditor::replaceMatches(QByteArrayView text, const std::vector<TTextMatch>& matches,
                           const std::function<QByteArrayView(std::size_t)>& replacementOf) {
    if (matches.empty())
        return 0;
    const qsizetype size = text.size();
    // The new text goes straight into a new document, in pieces large enough to keep the
    // number of calls low; the old document stays untouched for the undo.
    qsizetype newSize = size;
    for (std::size_t i = 0; i < matches.size(); ++i)
        newSize += replacementOf(i).size() - matches[i].length;
    auto* loader = reinterpret_cast<ILoader*>(
        SendScintilla(SCI_CREATELOADER, static_cast<unsigned long>(newSize + 65536),
                      long(SC_DOCUMENTOPTION_STYLES_NONE)));
    if (!loader)
        return 0;
    QByteArray buffer;
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    buffer.reserve(kPiece);
    bool fits = true;
    const auto flush = [&] {
        fits = fits && loader->AddData(buffer.constData(), buffer.size()) == kLoaderOk;
        buffer.clear();
        return fits;
    };
    const bool written = writeReplacedEach(text, matches, replacementOf, [&](QByteArrayView piece) {
        if (piece.size() >= kPiece)
            return flush() && loader->AddData(piece.data(), piece.size()) == kLoaderOk;
        if (buffer.size() + piece.size() > kPiece && !flush())
            return false;
        buffer.append(piece);
        return true;
    });
    if (!written || !flush()) {
        loader->Release();
        return 0;
    }
    void* old = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0ul, old);
    m_undoDocuments.push_back(old);
    void* document = loader->ConvertToDocument();
    showDocument(document);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // The last text put in is selected, as after the last of the replacements one by one; the
    // bytes after it are those after the last match.
    const TTextMatch& last = matches.back();
    const qsizetype lastSize = replacementOf(matches.size() - 1).size();
    const qsizetype lastStart = newSize - (size - last.position - last.length) - lastSize;
    selectRange(lastStart, lastSize, true);
    m_changePending = true;
    flushChange();
    return qsizetype(matches.size());
}

void TLogEditor::setLineNumbers(bool on) {
    m_lineNumbers = on;
    SendScintilla(SCI_SETMARGINTYPEN, 0ul, long(SC_MARGIN_NUMBER));
    updateLineNumberWidth();
}

void TLogEditor::updateLineNumberWidth() {
    long width = 0;
    if (m_lineNumbers) {
        const QByteArray widest = widestLineNumber(lineCountTotal()).toLatin1();
        const auto textWidth = [this](const char* text) {
            return long(
                SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_LINENUMBER), text));
        };
        // Half a digit of room keeps the numbers off the margin's edges.
        width = textWidth(widest.constData()) + textWidth("9") / 2;
    }
    if (SendScintilla(SCI_GETMARGINWIDTHN, 0ul) != width)
        SendScintilla(SCI_SETMARGINWIDTHN, 0ul, width);
}

bool TLogEditor::canUndo() const {
    return SendScintilla(SCI_CANUNDO) != 0 || !m_undoDocuments.empty();
}

int TLogEditor::lineCountTotal() const {
    return int(SendScintilla(SCI_GETLINECOUNT));
}

int TLogEditor::lineAt(qsizetype position) const {
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

qsizetype TLogEditor::columnAt(qsizetype position) const {
    const qsizetype lineStart =
        SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineAt(position)));
    const qsizetype span = position - lineStart;
    return characterCount(QByteArrayView(rangePointer(lineStart, span), span), m_format.utf8);
}

void TLogEditor::placeCaretAtLine(int line) {
    line = std::clamp(line, 0, std::max(lineCountTotal() - 1, 0));
    const long position = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
    SendScintilla(SCI_SCROLLCARET);
}

void TLogEditor::placeCaretAt(int line, int column) {
    line = std::clamp(line, 0, std::max(lineCountTotal() - 1, 0));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    long position = SendScintilla(SCI_POSITIONRELATIVE, static_cast<unsigned long>(start),
                                  static_cast<long>(std::max(column, 0)));
    // Past the end of the text the editor answers 0.
    if (position == 0 && column > 0)
        position = end;
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(std::min(position, end)));
    SendScintilla(SCI_SCROLLCARET);
}

void TLogEditor::setHideSelection(bool hide) {
    m_hideSelection = hide;
    applySelectionVisibility();
}

void TLogEditor::applySelectionVisibility() {
    SendScintilla(SCI_HIDESELECTION, static_cast<unsigned long>(m_hideSelection && !hasFocus()));
}

void TLogEditor::setWordWrap(bool wrap) {
    m_wrapWanted = wrap;
    applyWrap();
}

void TLogEditor::applyWrap(qsizetype from) {
    bool wrap = m_wrapWanted;
    if (wrap) {
        // A line of megabytes would hold the window for seconds at every wrap.
        const qsizetype start =
            SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineAt(from)));
        const TLineSpan tooLong = firstLineLongerThan(range(start, length() - start), kWrapLimit);
        if (tooLong.start >= 0) {
            wrap = false;
            Q_EMIT wrapLimited(lineAt(start + tooLong.start), tooLong.length);
        }
    }
    if ((wrapMode() != WrapNone) == wrap && from > 0)
        return;
    setWrapMode(wrap ? WrapWord : WrapNone);
    // Wrapped text never needs the horizontal scroll bar; otherwise both are always shown.
    SendScintilla(SCI_SETHSCROLLBAR, static_cast<unsigned long>(!wrap));
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void TLogEditor::noteModification(int type) {
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    ++m_generation;
    scheduleMarks();
    // The program's own changes (appending what the file grew by, the byte order mark put back
    // in front) add no line in front of another, so every marker stays on its line.
    if (m_silent)
        return;
    m_marksMoved = true;
    // An edit anywhere may change any line's number: count again, once the typing pauses.
    m_problems->restart(300);
    m_changePending = true;
    if (!m_flushQueued) {
        // Changes made outside an event of this widget are reported by the event loop.
        m_flushQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_flushQueued = false;
                flushChange();
            },
            Qt::QueuedConnection);
    }
}

qint64 TLogEditor::fileSize() const {
    return length() + (m_format.bom ? utf8Bom().size() : 0);
}

QByteArray TLogEditor::fileHead(qint64 count) const {
    const qsizetype size = length();
    QByteArray head = m_format.bom ? utf8Bom().toByteArray() : QByteArray();
    const qsizetype take = std::min<qsizetype>(size, std::max<qint64>(count - head.size(), 0));
    head.append(rangePointer(0, take), take);
    return head.left(count);
}

QByteArray TLogEditor::fileTail(qint64 count) const {
    const qsizetype size = length();
    const qsizetype take = std::min<qsizetype>(size, count);
    QByteArray tail(rangePointer(size - take, take), take);
    if (take < count && m_format.bom)
        tail.prepend(utf8Bom().last(std::min<qsizetype>(count - take, utf8Bom().size())));
    return tail;
}

void TLogEditor::appendFileBytes(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    const qsizetype from = length();
    const bool collecting = SendScintilla(SCI_GETUNDOCOLLECTION) != 0;
    const bool readOnly = SendScintilla(SCI_GETREADONLY) != 0;
    m_silent = true;
    SendScintilla(SCI_SETREADONLY, 0ul);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(collecting));
    SendScintilla(SCI_SETREADONLY, static_cast<unsigned long>(readOnly));
    m_silent = false;
    // The count goes on from where it was: only the new bytes are read.
    m_problems->grew(from);
    if (m_wrapWanted && wrapMode() != WrapNone)
        applyWrap(from);
}

void TLogEditor::leaveUtf8() {
    if (!m_format.utf8)
        return;
    m_format.utf8 = false;
    setUtf8(false);
    if (m_format.bom) {
        m_format.bom = false;
        const bool collecting = SendScintilla(SCI_GETUNDOCOLLECTION) != 0;
        const bool readOnly = SendScintilla(SCI_GETREADONLY) != 0;
        m_silent = true;
        SendScintilla(SCI_SETREADONLY, 0ul);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
        SendScintilla(SCI_INSERTTEXT, 0ul, QByteArray(utf8Bom().toByteArray()).constData());
        SendScintilla(SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(collecting));
        SendScintilla(SCI_SETREADONLY, static_cast<unsigned long>(readOnly));
        m_silent = false;
        m_problems->restart(0);
    }
}

void TLogEditor::goToEnd() {
    SendScintilla(SCI_DOCUMENTEND);
}

int TLogEditor::firstVisibleLine() const {
    return int(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
}

void TLogEditor::setFirstVisibleLine(int line) {
    SendScintilla(SCI_SETFIRSTVISIBLELINE,
                  static_cast<unsigned long>(SendScintilla(SCI_VISIBLEFROMDOCLINE, line)));
}

// --- Problem lines -------------------------------------------------------------------------

void TLogEditor::setProblemMarking(bool on) {
    SendScintilla(SCI_SETMARGINWIDTHN, kProblemMargin, on ? 12l : 0l);
    m_markedGeneration = ~quint64(0);
    m_problems->setEnabled(on);
    scheduleMarks();
}

int TLogEditor::problemLine(int line, bool forward) {
    return m_problems->nearest(line, forward);
}

void TLogEditor::forgetMarks() {
    // Another document: it may carry markers of its own from when it was shown before.
    SendScintilla(SCI_MARKERDELETEALL, -1ul);
    m_markedLines.clear();
    m_marksMoved = false;
    m_markedGeneration = ~quint64(0);
}

TProblem TLogEditor::lineProblem(int line) const {
    const qsizetype start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const qsizetype end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    return classifyLine(QByteArrayView(rangePointer(start, end - start), end - start));
}

TProblem TLogEditor::markedProblem(int line) const {
    const long markers = SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line));
    if (markers & (1 << mkErrorLine))
        return TProblem::Error;
    if (markers & (1 << mkWarningLine))
        return TProblem::Warning;
    return TProblem::None;
}

void TLogEditor::scheduleMarks() {
    if (m_marksQueued)
        return;
    m_marksQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_marksQueued = false;
            refreshMarks();
        },
        Qt::QueuedConnection);
}

void TLogEditor::refreshMarks() {
    // Only the lines on screen carry markers: a big log full of problems would otherwise hold
    // one for each of its lines.
    const int lines = lineCountTotal();
    const long firstDisplay = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const int first = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, firstDisplay));
    const int last = std::min<int>(
        lines - 1, int(SendScintilla(SCI_DOCLINEFROMVISIBLE,
                                     firstDisplay + SendScintilla(SCI_LINESONSCREEN) + 1)));
    if (first == m_markedFirst && last == m_markedLast && m_generation == m_markedGeneration)
        return;
    if (m_marksMoved && !m_markedLines.empty()) {
        // Lines moved: markers may be anywhere now. Deleting them all visits every line, so
        // it is done only after an edit, never for the text a load or a follow appends.
        SendScintilla(SCI_MARKERDELETEALL, -1ul);
    } else {
        for (const int line : m_markedLines)
            SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(line), -1l);
    }
    m_marksMoved = false;
    m_markedLines.clear();
    m_markedFirst = first;
    m_markedLast = last;
    m_markedGeneration = m_generation;
    if (!m_problems->enabled())
        return;
    for (int line = first; line <= last; ++line) {
        const TProblem problem = lineProblem(line);
        if (problem == TProblem::None)
            continue;
        const bool error = problem == TProblem::Error;
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line),
                      long(error ? mkErrorLine : mkWarningLine));
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line),
                      long(error ? mkErrorSymbol : mkWarningSymbol));
        m_markedLines.push_back(line);
    }
}

void TLogEditor::flushChange() {
    if (!m_changePending)
        return;
    m_changePending = false;
    Q_EMIT textEdited();
}

bool TLogEditor::event(QEvent* event) {
    const bool handled = QsciScintilla::event(event);
    // A new desktop theme or style (light to dark) reaches the editor as a palette change.
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
    // The numbers are drawn in the editor's font: a new font needs a new width.
    if (event->type() == QEvent::FontChange)
        updateLineNumberWidth();
    flushChange();
    return handled;
}

void TLogEditor::applyPalette() {
    // The component paints with colours of its own, set once; the window's palette reaches it
    // only through these calls.
    const QPalette& colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    setPaper(base);
    setColor(text);
    setCaretForegroundColor(text);
    setSelectionBackgroundColor(colours.color(QPalette::Highlight));
    setSelectionForegroundColor(colours.color(QPalette::HighlightedText));
    setMarginsBackgroundColor(colours.color(QPalette::Window));
    setMarginsForegroundColor(colours.color(QPalette::WindowText));

    // Problem lines keep their hue on any background: the light tints on a light one, and on
    // a dark one the same hues mixed into the background, so light text stays readable.
    const auto tint = [&base](QColor light, QColor hue) {
        if (base.lightness() >= 128)
            return light;
        constexpr double share = 0.3;
        return QColor::fromRgbF(float(base.redF() + (hue.redF() - base.redF()) * share),
                                float(base.greenF() + (hue.greenF() - base.greenF()) * share),
                                float(base.blueF() + (hue.blueF() - base.blueF()) * share));
    };
    const auto scintillaColour = [](QColor colour) {
        return bgr(colour.red(), colour.green(), colour.blue());
    };
    SendScintilla(SCI_MARKERSETBACK, mkErrorLine,
                  scintillaColour(tint(QColor(255, 221, 221), QColor(220, 40, 40))));
    SendScintilla(SCI_MARKERSETBACK, mkWarningLine,
                  scintillaColour(tint(QColor(255, 239, 196), QColor(240, 170, 0))));
}

bool TLogEditor::viewportEvent(QEvent* event) {
    const bool handled = QsciScintilla::viewportEvent(event);
    flushChange();
    return handled;
}

void TLogEditor::append(const QString& text) {
    QsciScintilla::append(text);
    flushChange();
}

void TLogEditor::clear() {
    QsciScintilla::clear();
    flushChange();
}

void TLogEditor::cut() {
    QsciScintilla::cut();
    flushChange();
}

void TLogEditor::insert(const QString& text) {
    QsciScintilla::insert(text);
    flushChange();
}

void TLogEditor::paste() {
    QsciScintilla::paste();
    flushChange();
}

void TLogEditor::redo() {
    QsciScintilla::redo();
    flushChange();
}

void TLogEditor::replaceSelectedText(const QString& text) {
    QsciScintilla::replaceSelectedText(text);
    flushChange();
}

void TLogEditor::setText(const QString& text) {
    QsciScintilla::setText(text);
    flushChange();
}

void TLogEditor::undo() {
    if (SendScintilla(SCI_CANUNDO) == 0 && !m_undoDocuments.empty()) {
        // Back to the text before the last Replace All, with the undo history it had then.
        void* document = m_undoDocuments.back();
        m_undoDocuments.pop_back();
        const qsizetype caret = caretPosition();
        showDocument(document);
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(std::min(caret, length())));
        m_changePending = true;
    } else {
        QsciScintilla::undo();
    }
    flushChange();
}

void TLogEditor::keyPressEvent(QKeyEvent* event) {
    // Tab is text here, also over a selection of several lines (no block indenting).
    const auto mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier && !isReadOnly()) {
        SendScintilla(SCI_REPLACESEL, 0ul, "\t");
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backtab) {
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void TLogEditor::focusInEvent(QFocusEvent* event) {
    QsciScintilla::focusInEvent(event);
    applySelectionVisibility();
}

void TLogEditor::focusOutEvent(QFocusEvent* event) {
    QsciScintilla::focusOutEvent(event);
    applySelectionVisibility();
}

} // namespace rwlv

namespace rwlv {

// A file dropped on the editor is opened, not pasted as its name; dropped text stays text.
void TLogEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TLogEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TLogEditor::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    Q_EMIT fileDropped(path);
}

} // namespace rwlv

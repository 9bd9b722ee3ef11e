/*
 * Wraps a QsciScintilla editor as a document of lines held in UTF-8 with CR LF line ends. Lines
 * and columns are 1-based for the caret and selection, and line indexes are 0-based. The line-list
 * methods read the editor's buffer directly and write through Scintilla's target replacement.
 * KeepModified keeps those writes from setting the modified flag, which lives partly in
 * Scintilla's save point and partly in a flag set by commands. A SCN_MODIFIED handler records the
 * line edited last, and checkTrim, run on caret moves, key releases and mouse releases, strips its
 * trailing blanks once the caret leaves it. The highlighter's lexer comes from one factory shared
 * by all documents, and the font, paper and line spacing are applied again over each new lexer.
 */
#include "shell/widgets/document.h"

#include "common/textfile.h"
#include "shell/logic/setup.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

struct Document::Private {
    QsciScintilla *editor = nullptr;
    QString caption;
    QString filePath;
    Highlighter highlighter = Highlighter::None;
    QsciLexer *lexer = nullptr;
    // The nesting depth of beginUndoGroup calls. Only the outermost pair reaches the editor.
    int undoDepth = 0;
    bool trim = true;
    bool showInfoLine = true;
    int trimLine = -1; // the line edited last, trimmed when the caret leaves it
    // True while trimTrailingBlanks deletes, so that the SCN_MODIFIED handler does not record that
    // deletion as a new edit.
    bool trimming = false;
    // Extra line spacing in pixels, split between ascent and descent in applyFontAndPaper.
    int extraSpacing = 0;
    bool forcedModified = false; // set by a command; Scintilla itself only knows edits since the save point
};

namespace {

Document::LexerFactory &factoryStore() {
    // One factory for every document. It is empty until setLexerFactory is called.
    static Document::LexerFactory f;
    return f;
}

QByteArray utf8(const QString &s) { return s.toUtf8(); }

// Every line in UTF-8 followed by CR LF, without a joined copy of the text.
QByteArray utf8Lines(const QStringList &lines) {
    // The reserve is exact for ASCII lines. UTF-16 sizes undercount other text, and the array then
    // grows as needed.
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (const QString &l : lines) {
        const QChar *s = l.constData();
        const qsizetype n = l.size();
        qsizetype i = 0;
        // When every character of the line is ASCII, its bytes are copied directly with no UTF-8
        // encoding step.
        while (i < n && s[i].unicode() < 0x80)
            ++i;
        if (i == n) {
            const qsizetype at = out.size();
            out.resize(at + n);
            char *d = out.data() + at;
            for (qsizetype k = 0; k < n; ++k)
                d[k] = char(s[k].unicode());
        } else {
            out += l.toUtf8();
        }
        out += "\r\n";
    }
    return out;
}

// Splits UTF-8 text into lines as splitLines splits decoded text.
QStringList splitUtf8Lines(const char *p, qsizetype n, qsizetype expected) {
    QStringList out;
    out.reserve(expected);
    qsizetype start = 0;
    // CR, LF and CR LF each end a line. "a\r\n\r\nb" gives ["a", "", "b"], and "a\r\nb\n" gives
    // ["a", "b"], with no empty line after a final break. CR and LF bytes never occur inside a
    // multi-byte UTF-8 sequence, so each piece can be decoded on its own.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(QString::fromUtf8(p + start, i - start));
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        out.append(QString::fromUtf8(p + start, n - start));
    return out;
}

// The text between two byte positions, NUL bytes included.
QString rangeText(QsciScintilla *e, long from, long to) {
    if (to <= from)
        return QString();
    // SCI_GETRANGEPOINTER points into the editor's own buffer. The pointer is used at once, before
    // any edit can move the buffer.
    const char *p = reinterpret_cast<const char *>(
        e->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    return p ? QString::fromUtf8(p, to - from) : QString();
}

} // namespace

Document::Document(QWidget *parent) : QWidget(parent), d(new Private) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->editor = new QsciScintilla(this);
    d->editor->setObjectName(QStringLiteral("Editor"));
    // UTF-8 storage, with Enter inserting CR LF to match the line ends written by utf8Lines.
    d->editor->setUtf8(true);
    d->editor->setEolMode(QsciScintilla::EolWindows);
    d->editor->setAutoIndent(true);
    d->editor->setBackspaceUnindents(true);
    d->editor->setIndentationsUseTabs(false);
    d->editor->setMarginWidth(0, 0);
    d->editor->setMarginWidth(1, 10);
    d->editor->setMarginLineNumbers(1, false);
    // Virtual space lets the caret stand beyond the end of a line. caretColumn and setCaret
    // account for it.
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                             QsciScintillaBase::SCVS_USERACCESSIBLE | QsciScintillaBase::SCVS_RECTANGULARSELECTION);
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETEXTRAASCENT, 2);
    // Long programs: no layout of the whole text in the background.
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    layout->addWidget(d->editor);
    // Focus given to the document goes on to the editor.
    setFocusProxy(d->editor);

    // Each caret move may trim the line left behind.
    connect(d->editor, &QsciScintilla::cursorPositionChanged, this, [this](int, int) {
        checkTrim();
        emit statusChanged();
    });
    // The caret's moves are seen after each key and click too: Scintilla reports them only when it repaints.
    d->editor->installEventFilter(this);
    d->editor->viewport()->installEventFilter(this);
    connect(d->editor, &QsciScintilla::modificationChanged, this, [this](bool) { emit statusChanged(); });
    connect(d->editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int, int, int, int, int, int) {
                // Only inserts and deletions typed or made by commands mark a line for trimming.
                // Undo and redo do not, nor does the trim itself.
                if (d->trimming || !(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
                    return;
                if (type & (QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO))
                    return;
                d->trimLine = int(d->editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
            });
    connect(d->editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_SELECTION)
            emit statusChanged();
    });
    // The tooltip shows the 1-based range of visible lines. With value 40, 30 lines on screen and
    // 100 lines, it reads "41 - 70". With 55 lines it reads "41 - 55". qMax keeps the range from
    // inverting when the document is shorter than the first line.
    connect(d->editor->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        if (!d->showInfoLine)
            return;
        const int first = value + 1;
        const int last = qMin(lineCount(), value + int(d->editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
        QScrollBar *bar = d->editor->verticalScrollBar();
        QToolTip::showText(QCursor::pos(), QStringLiteral("%1 - %2").arg(first).arg(qMax(first, last)), bar);
    });
}

Document::~Document() {
    // The lexer belongs to the editor; drop it first so that nothing it started outlives the editor.
    if (d->lexer) {
        d->editor->setLexer(nullptr);
        delete d->lexer;
    }
    // The editor is a child widget and is deleted after this by QWidget's destructor.
    delete d;
}

QsciScintilla *Document::editor() const { return d->editor; }

QString Document::caption() const { return d->caption; }
void Document::setCaption(const QString &caption) { d->caption = caption; }
QString Document::filePath() const { return d->filePath; }
void Document::setFilePath(const QString &path) { d->filePath = path; }

// --- line list -----------------------------------------------------------------

int Document::lineCount() const {
    // Scintilla always counts at least one line. "a\r\nb\r\n" gives 3 there with an empty last
    // line, so the result is 2. "a\r\nb" gives 2, and an empty text gives 0.
    const int n = d->editor->lines();
    if (n <= 0)
        return 0;
    // The empty line after a final line end is not a line of the document.
    if (d->editor->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, n - 1) == 0)
        return n - 1;
    return n;
}

QString Document::line(int index) const {
    // The index is 0-based. Out of range gives an empty string. The line end is never included.
    if (index < 0 || index >= lineCount())
        return QString();
    const long from = d->editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    const long to = d->editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    return rangeText(d->editor, from, to);
}

QStringList Document::lines() const {
    // Straight from the editor's UTF-8 bytes, line by line: no copy of the whole text.
    const long length = d->editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (length <= 0)
        return {};
    const char *p = reinterpret_cast<const char *>(
        d->editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0, length));
    return p ? splitUtf8Lines(p, length, lineCount()) : QStringList();
}

bool Document::lineEquals(int index, QStringView text) const {
    if (index < 0 || index >= lineCount())
        return false;
    const long from = d->editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    const long to = d->editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    // An empty line equals only empty text.
    if (to <= from)
        return text.isEmpty();
    const char *p = reinterpret_cast<const char *>(
        d->editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    // The UTF-8 bytes are compared with the UTF-16 text directly, with no decoded copy of the
    // line.
    return p && QAnyStringView::compare(QUtf8StringView(p, to - from), text) == 0;
}

QString Document::text() const { return joinLines(lines()); }

namespace {

// Byte position of the start of line `index`; the end of the text for index == lineCount().
long lineStart(QsciScintilla *e, int index) {
    return e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
}

long lineEndNoEol(QsciScintilla *e, int index) { return e->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index); }

void replaceRange(QsciScintilla *e, long from, long to, const QByteArray &bytes) {
    // from and to are byte positions. The bytes replace exactly that range.
    e->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
    e->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, to);
    e->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
}

} // namespace

// Edits made through the line list do not set the modified flag.
class KeepModified {
public:
    // Records whether the editor was modified before the edits in this scope.
    explicit KeepModified(QsciScintilla *e) : e_(e), was_(e->isModified()) {}
    ~KeepModified() {
        // An editor that was unmodified before gets a new save point after the edits, so it still
        // reports no change. The edits stay in the undo history.
        if (!was_)
            e_->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    }

private:
    QsciScintilla *e_;
    bool was_;
};

void Document::replaceLine(int index, const QString &text) {
    if (index < 0 || index >= lineCount())
        return;
    KeepModified keep(d->editor);
    // Only the text is replaced. The line's own break stays.
    replaceRange(d->editor, lineStart(d->editor, index), lineEndNoEol(d->editor, index), utf8(text));
}

void Document::insertLine(int index, const QString &text) {
    const int n = lineCount();
    if (index < 0 || index > n)
        return;
    KeepModified keep(d->editor);
    // Inserting before an existing line adds the text and a CR LF at that line's start, pushing
    // the line down.
    if (index < n) {
        const long pos = lineStart(d->editor, index);
        replaceRange(d->editor, pos, pos, utf8(text + QStringLiteral("\r\n")));
        return;
    }
    // Appending: the last line may lack its line end.
    const long end = d->editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // needsBreak is true when Scintilla has no empty line after the last one, meaning the last
    // line lacks its break. "a" plus "b" gives "a\r\nb\r\n", and "a\r\n" plus "b" gives the same.
    // An empty document gives "b\r\n".
    const bool needsBreak = n > 0 && d->editor->lines() == n;
    replaceRange(d->editor, end, end, utf8((needsBreak ? QStringLiteral("\r\n") : QString()) + text + QStringLiteral("\r\n")));
}

void Document::deleteLine(int index) {
    if (index < 0 || index >= lineCount())
        return;
    KeepModified keep(d->editor);
    long from = lineStart(d->editor, index);
    long to = lineStart(d->editor, index + 1);
    // Normally the line and its own break are deleted. For "a\r\nb", deleting index 1 removes from
    // the end of "a" to the end of the text, leaving "a".
    if (index + 1 >= d->editor->lines() && index > 0) // the last line without a line end: take the break before it
        from = lineEndNoEol(d->editor, index - 1);
    replaceRange(d->editor, from, to, QByteArray());
}

void Document::clear() {
    KeepModified keep(d->editor);
    d->editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
}

void Document::setLines(const QStringList &lines) {
    KeepModified keep(d->editor);
    const long end = d->editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Every line gets CR LF, so the new text always ends with a line end.
    replaceRange(d->editor, 0, end, utf8Lines(lines));
}

void Document::loadUtf8Text(const QByteArray &utf8) {
    // A freshly loaded text is no edit: nothing to undo, not modified.
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    // No change notifications while the text goes in: they would copy the whole text once more.
    const long mask = d->editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    d->editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // SCI_ALLOCATE reserves room for the whole text before it is appended.
    d->editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 1));
    d->editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, mask);
    // The undo buffer is emptied after collection is back on, so no step of the load can be
    // undone.
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    d->editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    d->editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    setModified(false);
}

void Document::replaceLines(int first, int count, const QStringList &replacement) {
    // The list is copied and handed to the overload that takes it by value.
    replaceLines(first, count, QStringList(replacement));
}

void Document::replaceLines(int first, int count, QStringList &&replacement) {
    const int n = lineCount();
    // first is clamped to 0..n and count to the lines left. With n = 3, first = 1 and count = 5
    // give count 2. An empty replacement deletes the range.
    first = qBound(0, first, n);
    count = qBound(0, count, n - first);
    QByteArray bytes = utf8Lines(replacement);
    // The encoded bytes are all that is needed. The strings are freed before the edit.
    replacement = QStringList();
    KeepModified keep(d->editor);
    // Make sure the last line has its line end, so that every replaced line ends with CR LF.
    if (first + count == n && n > 0 && d->editor->lines() == n) {
        const long end = d->editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // For example, "a\r\nb" becomes "a\r\nb\r\n", so lineStart(n) is the end of the text.
        replaceRange(d->editor, end, end, QByteArrayLiteral("\r\n"));
    }
    const long from = lineStart(d->editor, first);
    const long to = lineStart(d->editor, first + count);
    replaceRange(d->editor, from, to, bytes);
}

void Document::rewriteLines(int first, int count, QStringList after) {
    const int n = lineCount();
    first = qBound(0, first, n);
    count = qBound(0, count, n - first);
    // The changed range is found against the editor's own text, so no copy of
    // the old lines is kept while the new ones are written.
    qsizetype head = 0;
    const qsizetype common = std::min<qsizetype>(count, after.size());
    while (head < common && lineEquals(first + int(head), after.at(head)))
        ++head;
    qsizetype endBefore = count, endAfter = after.size();
    while (endBefore > head && endAfter > head && lineEquals(first + int(endBefore) - 1, after.at(endAfter - 1)))
        --endBefore, --endAfter;
    // When nothing differs, no edit is made, but the document is still marked modified below.
    if (head < endBefore || head < endAfter) {
        const int line = caretLine(), column = caretColumn();
        QStringList changed = after.mid(head, endAfter - head);
        after = QStringList();
        beginUndoGroup();
        replaceLines(first + int(head), int(endBefore - head), std::move(changed));
        endUndoGroup();
        // The caret keeps its column and is clamped to the lines that are left.
        setCaret(qMax(1, qMin(line, lineCount())), column);
    }
    setModified(true);
}

void Document::rewriteLines(QStringList lines) { rewriteLines(0, lineCount(), std::move(lines)); }

void Document::beginUndoGroup() {
    // Nested groups collapse into a single undo action in the editor.
    if (d->undoDepth++ == 0)
        d->editor->beginUndoAction();
}

void Document::endUndoGroup() {
    // An end call with no open group is ignored.
    if (d->undoDepth > 0 && --d->undoDepth == 0)
        d->editor->endUndoAction();
}

// --- caret and selection ---------------------------------------------------------

int Document::caretLine() const {
    int line = 0, index = 0;
    d->editor->getCursorPosition(&line, &index);
    return line + 1;
}

int Document::caretColumn() const {
    int line = 0, index = 0;
    d->editor->getCursorPosition(&line, &index);
    const int virt = int(d->editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                                  d->editor->SendScintilla(QsciScintillaBase::SCI_GETMAINSELECTION)));
    // A caret two columns past the end of "abc" has index 3 and virt 2, so the column is 6.
    return index + virt + 1;
}

void Document::setCaret(int line, int column) {
    // For the line "ab" and column 6, c is 5. The real caret goes to 2, and 3 columns of virtual
    // space are added.
    const int l = qMax(0, line - 1);
    const int lineLen = this->line(l).size();
    const int c = qMax(0, column - 1);
    d->editor->setCursorPosition(l, qMin(c, lineLen));
    if (c > lineLen) {
        const long pos = d->editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        // Caret and anchor both get the same position and the same virtual space, so nothing is
        // selected.
        d->editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARET, 0, pos);
        d->editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHOR, 0, pos);
        d->editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, c - lineLen);
        d->editor->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, c - lineLen);
    }
    d->editor->ensureCursorVisible();
    emit statusChanged();
}

bool Document::hasSelection() const { return d->editor->hasSelectedText(); }

void Document::selection(int &lineFrom, int &columnFrom, int &lineTo, int &columnTo) const {
    d->editor->getSelection(&lineFrom, &columnFrom, &lineTo, &columnTo);
    // A negative line means no selection. The caret is returned as an empty range.
    if (lineFrom < 0) {
        lineFrom = lineTo = caretLine();
        columnFrom = columnTo = caretColumn();
        return;
    }
    ++lineFrom, ++columnFrom, ++lineTo, ++columnTo;
}

void Document::setSelection(int lineFrom, int columnFrom, int lineTo, int columnTo) {
    d->editor->setSelection(lineFrom - 1, columnFrom - 1, lineTo - 1, columnTo - 1);
}

QString Document::selectedText() const {
    // Called with a null buffer, SCI_GETSELTEXT returns the length needed. The extra zeroed byte
    // keeps the text terminated for fromUtf8.
    const int len = int(d->editor->SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0ul, static_cast<void *>(nullptr)));
    if (len <= 0)
        return QString();
    QByteArray buf(len + 1, '\0');
    d->editor->SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0ul, buf.data());
    return QString::fromUtf8(buf.constData());
}

void Document::replaceSelection(const QString &text) { d->editor->replaceSelectedText(text); }

QString Document::wordAtCaret() const {
    int line = 0, index = 0;
    d->editor->getCursorPosition(&line, &index);
    return d->editor->wordAtLineIndex(line, index);
}

void Document::insertAtCaret(const QString &text) {
    // SCI_REPLACESEL replaces the selection, or inserts at the caret when nothing is selected.
    d->editor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, utf8(text).constData());
}

// --- state -----------------------------------------------------------------------

bool Document::isModified() const { return d->forcedModified || d->editor->isModified(); }

// true sets only the forced flag. false clears both it and Scintilla's own flag.
void Document::setModified(bool modified) {
    d->forcedModified = modified;
    if (!modified)
        d->editor->setModified(false);
    emit statusChanged();
}

bool Document::overwriteMode() const { return d->editor->overwriteMode(); }

Highlighter Document::highlighter() const { return d->highlighter; }

void Document::setHighlighter(Highlighter h) {
    d->highlighter = h;
    QsciLexer *old = d->lexer;
    d->lexer = nullptr;
    // Without a factory, or with Highlighter::None, the editor gets no lexer.
    if (h != Highlighter::None && factoryStore())
        d->lexer = factoryStore()(h, d->editor);
    // setLexer resets fonts and colours: the editor options go on again afterwards.
    const QFont font = d->editor->font();
    const QColor paper = d->editor->paper();
    d->editor->setLexer(d->lexer);
    // The old lexer is deleted only after the editor has taken the new one.
    delete old;
    applyFontAndPaper(font, paper);
}

void Document::setEditorOptions(const EditorOptions &o) {
    QsciScintilla *e = d->editor;
    // 0 means a block caret and 1 a 2-pixel line. Other values leave the caret as it is.
    if (o.cursor == 0) {
        e->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_BLOCK);
    } else if (o.cursor == 1) {
        e->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_LINE);
        e->setCaretWidth(2);
    }
    e->setProperty("velmoraTabInText", o.tabInText);
    e->setTabWidth(o.tabWidth);
    // The spacing is stored before applyFontAndPaper, which reads it.
    setExtraSpacing(o.spacing);
    e->viewport()->setAcceptDrops(o.dragDrop);
    e->setProperty("velmoraDragDrop", o.dragDrop);
    setShowInfoLine(o.showInfoLine);
    setTrimTrailingBlanks(o.trim);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(o.fontSize);
    const ColorValue c = o.background;
    applyFontAndPaper(font, isSystemColor(c) ? QApplication::palette().color(QPalette::Base)
                                             : QColor(colorRed(c), colorGreen(c), colorBlue(c)));
}

void Document::applyFontAndPaper(const QFont &font, const QColor &paper) {
    d->editor->setFont(font);
    d->editor->setPaper(paper);
    if (d->lexer) {
        d->lexer->setDefaultPaper(paper);
        d->lexer->setPaper(paper, -1);
        // Each lexer style gets the family and size but keeps its own weight and slant.
        for (int style = 0; style < 128; ++style) {
            QFont f = d->lexer->font(style);
            f.setFamily(font.family());
            f.setPointSize(font.pointSize());
            d->lexer->setFont(f, style);
        }
    }
    d->editor->setMarginsBackgroundColor(paper.darker(105));
    // A spacing of 5 gives an ascent of 2 + 2 and a descent of 3. The base 2 matches the value set
    // in the constructor.
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETEXTRAASCENT, 2 + d->extraSpacing / 2);
    d->editor->SendScintilla(QsciScintillaBase::SCI_SETEXTRADESCENT, d->extraSpacing - d->extraSpacing / 2);
}

void Document::setTrimTrailingBlanks(bool on) { d->trim = on; }
void Document::setShowInfoLine(bool on) { d->showInfoLine = on; }
void Document::setExtraSpacing(int pixels) { d->extraSpacing = pixels; }

void Document::trimTrailingBlanks(int index) {
    // The pending line is cleared first, even when nothing is trimmed.
    d->trimLine = -1;
    if (index < 0 || index >= lineCount())
        return;
    const QString t = line(index);
    int end = t.size();
    while (end > 0 && (t[end - 1] == QLatin1Char(' ') || t[end - 1] == QLatin1Char('\t')))
        --end;
    if (end == t.size())
        return;
    // This deletion is an ordinary undoable edit and sets the modified flag.
    d->trimming = true;
    // SCI_POSITIONRELATIVE turns the character count end into a byte position, which matters for
    // UTF-8 text. For "ab  \t" the bytes from character 2 to the line end are deleted.
    const long from = d->editor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, lineStart(d->editor, index), end);
    replaceRange(d->editor, from, lineEndNoEol(d->editor, index), QByteArray());
    d->trimming = false;
}

void Document::checkTrim() {
    // A line is trimmed only when trimming is on, a line is pending, and the caret is on another
    // line.
    if (d->trim && d->trimLine >= 0 && d->trimLine != caretLine() - 1)
        trimTrailingBlanks(d->trimLine);
}

bool Document::eventFilter(QObject *watched, QEvent *event) {
    // Key and mouse releases on the editor or its viewport also check the trim and the status. The
    // event is never consumed.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) {
        checkTrim();
        emit statusChanged();
    }
    return QWidget::eventFilter(watched, event);
}

// A new factory affects only later setHighlighter calls, for every document.
void Document::setLexerFactory(LexerFactory factory) { factoryStore() = std::move(factory); }
const Document::LexerFactory &Document::lexerFactory() { return factoryStore(); }

} // namespace velmora

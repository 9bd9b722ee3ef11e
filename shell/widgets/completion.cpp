/*
 * Provides Ctrl+Space completion and Ctrl+J template expansion for the focused document, using
 * lists that follow the template panel's active set. CodeCompletion loads a set into its
 * CompletionLists when the tab changes or a document opens. complete() builds a list from the
 * caret line and opens CompletionPopup under the caret. While the popup holds the focus, its key
 * filter passes editing keys on to the editor and moves the selection to the matching line. A
 * choice calls back into insertChoice, which replaces the word before the caret as one undo step.
 * expand() replaces the token before the caret with an expansion entry's lines through
 * Document::rewriteLines.
 */
#include "shell/widgets/completion.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Where the word before the caret begins (0-based): after the previous blank.
int wordStart(const QString &textBeforeCaret) {
    int start = int(textBeforeCaret.size());
    // For "ab cd" the scan stops at 3, just after the blank, so the word is "cd". With no blank it
    // reaches 0. On an empty text, or one ending in a blank, the result equals the size, which
    // gives an empty word.
    while (start > 0 && !isBlank(textBeforeCaret[start - 1]))
        --start;
    return start;
}

} // namespace

// --- popup -----------------------------------------------------------------------------------------

CompletionPopup::CompletionPopup(QWidget *parent) : QFrame(parent, Qt::Popup) {
    setObjectName(u"CompletionPopup"_s);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    title_ = new QLabel(this);
    title_->setObjectName(u"CompletionTitle"_s);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setContentsMargins(4, 2, 4, 2);
    title_->setAutoFillBackground(true);
    title_->setBackgroundRole(QPalette::AlternateBase);
    list_ = new QListWidget(this);
    list_->setObjectName(u"CompletionList"_s);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sits on the list, not on the frame, because open() gives the list the focus and
    // so the list gets the keys.
    list_->installEventFilter(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    v->addWidget(title_);
    v->addWidget(list_, 1);
    // A click chooses the current row, just as Enter does.
    connect(list_, &QListWidget::itemClicked, this, [this] { choose(); });
}

QString CompletionPopup::title() const { return title_->text(); }

QStringList CompletionPopup::shownLines() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}

int CompletionPopup::currentRow() const { return list_->currentRow(); }

// Each call replaces all of the popup's state: the document, a copy of the list for followTyping,
// the callback, and the caret line that followTyping checks against.
void CompletionPopup::open(Document *doc, const QString &title, const CompletionList &list, std::function<void(int)> chosen) {
    QsciScintilla *e = doc->editor();
    doc_ = doc;
    entries_ = list;
    chosen_ = std::move(chosen);
    line_ = doc->caretLine();
    title_->setText(title);
    list_->clear();
    list_->addItems(list.display);
    // The lines as the files hold them, in the editor's fixed-width font so that their columns stay.
    QFont fixed = e->font();
    // The editor's size is kept, but never below 8 points.
    fixed.setPointSize(qMax(8, fixed.pointSize()));
    list_->setFont(fixed);
    // An empty list has no current row, so choose() never calls back for it.
    if (list_->count() > 0)
        list_->setCurrentRow(0);

    const QFontMetrics fm(fixed);
    int widest = fm.horizontalAdvance(title) + 24;
    for (const QString &l : list.display)
        widest = qMax(widest, fm.horizontalAdvance(l));
    // For example, 20 lines show 12 rows and scroll, and 1 line still gets room for 3. A widest
    // line of 100 pixels gives the minimum width of 160, and one of 700 pixels is cut to 640.
    const int rows = qBound(3, int(list.display.size()), 12);
    const int width = qBound(160, widest + 32, 640);
    const int height = title_->sizeHint().height() + rows * fm.height() + 2 * list_->spacing() + 10;
    resize(width, height);

    // Below the caret, or above it where the screen ends.
    const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Both coordinates are in the viewport's pixels, at the top of the caret's line.
    const int x = int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, pos));
    const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, pos));
    // SCI_TEXTHEIGHT takes a 0-based line, while caretLine is 1-based.
    const int lineHeight = int(e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, doc->caretLine() - 1));
    QPoint at = e->viewport()->mapToGlobal(QPoint(x, y + lineHeight));
    if (QScreen *screen = e->screen()) {
        const QRect area = screen->availableGeometry();
        // The popup is flipped above the caret's line when it would run past the bottom of the
        // screen.
        if (at.y() + height > area.bottom())
            at.setY(at.y() - lineHeight - height);
        // x is clamped so the whole width stays on screen. The qMax keeps the upper bound from
        // falling below the left edge when the popup is wider than the screen.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width)));
        at.setY(qMax(area.top(), at.y()));
    }
    move(at);
    show();
    raise();
    list_->setFocus();
}

void CompletionPopup::choose() {
    // The row is read first. hide() comes before the callback, so the popup is already gone when
    // the callback edits the document.
    const int row = list_->currentRow();
    hide();
    if (row >= 0 && chosen_)
        chosen_(row);
}

// Typing goes on in the editor; the list follows the word before the caret.
void CompletionPopup::followTyping() {
    // A closed document, or a caret that moved to another line (for example, Left at column 1),
    // closes the popup.
    if (!doc_ || doc_->caretLine() != line_) {
        hide();
        return;
    }
    // caretColumn is 1-based, so left(column - 1) is the text before the caret. In virtual space,
    // left() returns the whole line.
    const QString before = doc_->line(line_ - 1).left(doc_->caretColumn() - 1);
    const QString word = before.mid(wordStart(before));
    // An empty word, just after a blank, leaves the current row where it is.
    if (word.isEmpty())
        return;
    for (int i = 0; i < list_->count(); ++i) {
        // The match is against the insert text, not the displayed line. When nothing matches, the
        // current row stays.
        if (insertTextOf(entries_, i).startsWith(word, Qt::CaseInsensitive)) {
            list_->setCurrentRow(i);
            return;
        }
    }
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses on the list are handled here. Everything else gets the default handling.
    if (watched != list_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Shift: // a modifier alone waits for the key it goes with
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        // Returning false lets the list handle the key itself, moving its current row.
        return false;
    default:
        break;
    }
    // The document was closed while the popup was open.
    if (!doc_) {
        hide();
        return true;
    }
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        hide(); // a command key: the popup gives way without a change
        return true;
    }
    // Keys that edit the caret line or move along it go to the editor as a copy of the event.
    // followTyping then either re-matches the word or closes the popup when the caret changed
    // lines.
    if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Left ||
        ke->key() == Qt::Key_Right || (!ke->text().isEmpty() && ke->text()[0].isPrint())) {
        QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ushort(ke->count()));
        QApplication::sendEvent(doc_->editor(), &copy);
        followTyping();
        return true;
    }
    // Any other key, such as Tab, gets the list's default handling.
    return QFrame::eventFilter(watched, event);
}

// --- completion and expansion -------------------------------------------------------------------------

CodeCompletion::CodeCompletion(Host &host) : QObject(&host), host_(host) {
    setObjectName(u"CodeCompletion"_s);
    // The popup's parent is the main window, and this object's parent is the host, so both live as
    // long as the window does.
    popup_ = new CompletionPopup(host.mainWindow());
    // A new or opened document takes over the active set: its lists, and its highlighter for a Dialog set.
    connect(&host, &Host::documentOpened, this, [this] { templateTabChanged(set_); });
}

void CodeCompletion::templateTabChanged(const QString &setName) {
    // set_ is stored before any check, even when the name is empty or loading fails, so the next
    // opened document tries the same set again.
    set_ = setName;
    // An empty name loads nothing and keeps the lists that are already there.
    if (setName.isEmpty())
        return;
    const QString path = programFile(u"sablony/"_s + setName + u".sab"_s);
    const LoadResult set = loadTextFile(path);
    if (!set.ok) {
        host_.userIO().error(fileReadErrorText(QDir::toNativeSeparators(path), set.error));
        return;
    }
    bool dialog = false;
    // Each problem reported by the lists becomes an error message. An empty reason means the file
    // is missing.
    for (const CatalogueFileProblem &p : lists_.templateSetChosen(set.lines, &dialog)) {
        host_.userIO().error(p.reason.isEmpty()
                                 ? missingFileText(p.path)
                                 : fileReadErrorText(QDir::toNativeSeparators(p.path), p.reason));
    }
    if (dialog) {
        // The Dialog highlighter is switched on through its action, and only when that action
        // exists and is enabled.
        if (QAction *a = host_.action(u"SyntaxeDialog"_s); a && a->isEnabled())
            a->trigger();
    }
}

Document *CodeCompletion::focusedDocument() const {
    Document *doc = host_.activeDocument();
    // The editor must have the focus. While the popup has it, this returns null.
    if (!doc || QApplication::focusWidget() != doc->editor())
        return nullptr;
    return doc;
}

void CodeCompletion::complete() {
    if (popup_->isVisible()) { // pressed again while the popup is open: it closes
        popup_->hide();
        return;
    }
    Document *doc = focusedDocument();
    if (!doc)
        return;
    // caretLine is 1-based, while line() takes a 0-based index.
    const CompletionLists::Popup p = lists_.prepare(doc->line(doc->caretLine() - 1));
    const CompletionList list = p.list;
    // The list is captured by value. The QPointer drops the choice if the document is closed
    // before it is made.
    const QPointer<Document> target(doc);
    popup_->open(doc, p.title, list, [this, target, list](int row) {
        if (target)
            insertChoice(target, insertTextOf(list, row));
    });
}

// The chosen line takes the place of the word before the caret, back to the previous blank.
void CodeCompletion::insertChoice(Document *doc, const QString &text) {
    // For the line "  pri" with the caret at column 6, left(5) is "  pri" and wordStart gives 2.
    // The selection then runs from column 3 to 6 over "pri", and insertAtCaret replaces it.
    const int line = doc->caretLine();
    const int column = doc->caretColumn();
    const QString current = doc->line(line - 1);
    doc->beginUndoGroup();
    // With the caret in virtual space, or with an empty word, nothing is selected and the text
    // goes in at the caret.
    if (column - 1 <= current.size()) {
        const int start = wordStart(current.left(column - 1));
        if (start < column - 1)
            doc->setSelection(line, start + 1, line, column);
    }
    doc->insertAtCaret(text);
    doc->endUndoGroup();
    doc->editor()->setFocus();
    host_.updateStatusBar();
}

void CodeCompletion::expand() {
    Document *doc = focusedDocument();
    if (!doc)
        return;
    const int line = doc->caretLine();
    const int column = doc->caretColumn();
    const QString current = doc->line(line - 1);
    // Virtual space beyond the line end holds no token to expand.
    if (column - 1 > current.size())
        return; // the caret stands beyond the end of the line
    const QString token = expansionToken(QStringView(current).left(column - 1));
    if (token.isEmpty())
        return;
    // The entries are rebuilt from the current lists on every expansion.
    const QList<ExpansionEntry> entries = expansionEntries(lists_.expansionLines());
    const int found = findExpansionEntry(entries, token);
    if (found < 0)
        return;
    // For "  if" with the caret at column 5 and the token "if", start is 2.
    const int start = column - 1 - int(token.size()); // characters before the token
    const ExpandedText text = expandEntry(entries[found], start);
    // The entry's lines take the token's place, as one undo step: the text
    // before the token leads the first, the text after the caret ends the last.
    QStringList lines = text.lines;
    if (lines.isEmpty())
        lines << QString();
    lines.first().prepend(current.left(start));
    lines.last().append(current.mid(column - 1));
    // rewriteLines replaces just the caret line, as one undo group, and marks the document
    // modified.
    doc->rewriteLines(line - 1, 1, lines);
    // On the entry's first line, the caret column counts from start. For example, caretLine 0 with
    // caretColumn 3 and start 2 puts the caret at column 6. On later lines it counts from the
    // line's beginning.
    doc->setCaret(line + text.caretLine, (text.caretLine == 0 ? start : 0) + text.caretColumn + 1);
    host_.updateStatusBar();
}

CodeCompletion *installCompletion(Host &host) {
    // The host is the QObject parent and owns the returned object.
    auto *completion = new CodeCompletion(host);
    // While the popup is open Ctrl+Space closes it; the keys act in a document's editor only.
    host.attach(u"CodeCompletion"_s, [completion] { completion->complete(); });
    host.attach(u"TemplateExpansion"_s, [completion] { completion->expand(); });
    return completion;
}

} // namespace velmora

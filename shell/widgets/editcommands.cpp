/*
 * Carries out the editing commands and the key and mouse rules of every document editor. The
 * constructor attaches undo, clipboard, selection-mode, special-character, blank-removal and
 * highlighter commands, and hooks documentSetUp so each new editor gets this object as event
 * filter on itself and its viewport, plus the default highlighter. eventFilter routes key presses
 * to handleEditorKey, which changes Enter, Tab, Shift with caret keys and lowercase letters by the
 * settings and selectionMode_; mouse drags become Alt drags in column mode or snap to whole lines
 * in line mode. selectionMode_ and lastHighlighterChoice_ are shared by all documents, while
 * lineSelection_ remembers the last whole-line selection so Shift with an arrow can extend it.
 */
#include "shell/widgets/editcommands.h"

#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/commands.h"
#include "shell/widgets/document.h"
#include "shell/widgets/documents.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// An entry's position is the number used below: selectionMode_ 1 makes Alt (rectangular)
// selections and 2 whole-line ones; highlighter choice 3 maps to no colouring.
const char *const kSelectionModes[] = {"NormalniVyber", "SloupcovyVyber", "RadkovyVyber"};
const char *const kHighlighters[] = {"SyntaxeISO", "SyntaxeISO2", "SyntaxeDialog", "SyntaxeNone"};

// Prirazeni: 0 ISO, 1 ISO2, 2 Dialog, 3 none.
Highlighter highlighterOfChoice(int choice) {
    switch (choice) {
    case 0: return Highlighter::ISO;
    case 1: return Highlighter::ISO2;
    case 2: return Highlighter::Dialog;
    default: return Highlighter::None;
    }
}

// Keys that move the caret; with Shift they extend the selection, which column and line mode
// reroute.
bool isCaretKey(int key) {
    switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

long lineStartPos(QsciScintilla *e, long line) {
    // A line past the last one maps to the text length, so a selection through the last line
    // reaches the end: in a 10-line text, line index 10 gives SCI_GETLENGTH.
    if (line >= e->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT))
        return e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

} // namespace

EditCommands::EditCommands(Documents &documents, Commands &commands, UserIO &io,
                           std::function<void(const std::function<void()> &)> runCommand, std::function<void()> focusNext,
                           std::function<void()> statusChanged, QObject *parent)
    : QObject(parent), documents_(documents), commands_(commands), io_(io), runCommand_(std::move(runCommand)),
      focusNext_(std::move(focusNext)), statusChanged_(std::move(statusChanged)) {
    // Builds a command calling an editor member on the active document; without a document it does
    // nothing.
    const auto onActive = [this](void (QsciScintilla::*edit)()) {
        return [this, edit] {
            if (Document *doc = documents_.activeDocument())
                (doc->editor()->*edit)();
        };
    };
    commands.attach(u"Undo"_s, [this] { undo(); });
    commands.attach(u"Redo"_s, onActive(&QsciScintilla::redo));
    commands.attach(u"Cut"_s, onActive(&QsciScintilla::cut));
    commands.attach(u"CopyA"_s, onActive(&QsciScintilla::copy));
    commands.attach(u"Paste"_s, [this] {
        Document *doc = documents_.activeDocument();
        // Paste only runs when the clipboard holds text.
        if (doc && QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText())
            doc->editor()->paste();
    });
    commands.attach(u"SelectAll"_s, [this] {
        if (Document *doc = documents_.activeDocument())
            doc->editor()->selectAll(true);
    });
    // The group makes the three selection-mode actions exclusive.
    auto *group = new QActionGroup(this);
    for (int mode = 0; mode < 3; ++mode)
        group->addAction(commands.attach(QString::fromLatin1(kSelectionModes[mode]), [this, mode] { setSelectionMode(mode); }));
    commands.attach(u"MSpecialChars"_s, [this] { toggleSpecialChars(); });
    commands.attach(u"MRemoveLeftChars"_s, [this] { removeLeftBlanks(); });
    // The syntax commands are not undone by their own check marks: the last choice decides them.
    for (int choice = 0; choice < 4; ++choice)
        commands.attach(QString::fromLatin1(kHighlighters[choice]), [this, choice] { chooseHighlighter(choice); });
    connect(&documents, &Documents::documentSetUp, this, [this](Document *doc) { documentSetUp(doc); });
}

void EditCommands::documentSetUp(Document *doc) {
    QsciScintilla *e = doc->editor();
    e->installEventFilter(this);
    // Keys arrive at the editor but mouse events at its viewport, so both are filtered.
    e->viewport()->installEventFilter(this);
    // A new document gets the highlighter of the settings, whatever was chosen last.
    lastHighlighterChoice_ = -1;
    // The setting is clamped to 0..3 (7 would give 3, no colouring), and force applies it even
    // when it equals the last choice.
    chooseHighlighter(qBound(0, defaultHighlighterChoice(), 3), true);
}

// --- commands --------------------------------------------------------------------------------

void EditCommands::undo() {
    Document *doc = documents_.activeDocument();
    if (!doc)
        return;
    // The message is shown first; the undo call that follows then finds nothing to undo.
    if (!doc->editor()->isUndoAvailable())
        io_.message(MessageKind::Plain, u"No Undo"_s, kOk);
    doc->editor()->undo();
}

void EditCommands::setSelectionMode(int mode) {
    selectionMode_ = mode;
    for (int i = 0; i < 3; ++i)
        commands_.action(QString::fromLatin1(kSelectionModes[i]))->setChecked(i == mode);
    for (Document *doc : documents_.documents())
        doc->editor()->setProperty("velmoraSelectionMode", mode);
}

void EditCommands::toggleSpecialChars() {
    Document *doc = documents_.activeDocument();
    QAction *a = commands_.action(u"MSpecialChars"_s);
    // Without a document the check mark is flipped back, so the action keeps its state.
    if (!doc) {
        a->setChecked(!a->isChecked());
        return;
    }
    // The check state has already toggled when the command runs, so it is the wanted state.
    const bool show = a->isChecked();
    doc->editor()->setWhitespaceVisibility(show ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    doc->editor()->setEolVisibility(show);
}

void EditCommands::removeLeftBlanks() {
    Document *doc = documents_.activeDocument();
    if (!doc)
        return;
    // runCommand_ wraps the edit; every character with code 32 or below at a line start goes, so
    // "\t  G01" becomes "G01", and rewriteLines runs once, as one undo step, only when a line
    // changed.
    runCommand_([doc] {
        QStringList lines = doc->lines();
        bool changed = false;
        for (QString &l : lines) {
            int k = 0;
            while (k < l.size() && l[k].unicode() <= 32)
                ++k;
            if (k) {
                l.remove(0, k);
                changed = true;
            }
        }
        if (changed)
            doc->rewriteLines(std::move(lines));
    });
    statusChanged_();
}

void EditCommands::chooseHighlighter(int choice, bool force) {
    if (!force && choice == lastHighlighterChoice_) {
        // The last choice already: the check marks stay as they were.
        for (int i = 0; i < 4; ++i)
            commands_.action(QString::fromLatin1(kHighlighters[i]))->setChecked(i == choice);
        return;
    }
    lastHighlighterChoice_ = choice;
    for (int i = 0; i < 4; ++i)
        commands_.action(QString::fromLatin1(kHighlighters[i]))->setChecked(i == choice);
    // Only the active document gets the new highlighter; the editor options are applied again
    // after it.
    if (Document *doc = documents_.activeDocument()) {
        doc->setHighlighter(highlighterOfChoice(choice));
        documents_.readIniSetings(doc);
    }
    statusChanged_();
}

// --- key rules -------------------------------------------------------------------------------

void EditCommands::setLineSelection(QsciScintilla *e, long anchorLine, long caretPos) {
    // Whole lines from the anchor's line to the caret's; the caret at the far end.
    LineSelection &s = lineSelection_;
    const long caretLine = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caretPos);
    const long first = qMin(anchorLine, caretLine), last = qMax(anchorLine, caretLine);
    const long start = lineStartPos(e, first), end = lineStartPos(e, last + 1);
    s.editor = e;
    s.anchorLine = anchorLine;
    // caretPos keeps where the caret really stands, while selAnchor and selCaret let the next call
    // recognise this selection as its own.
    s.caretPos = caretPos;
    s.selAnchor = caretLine >= anchorLine ? start : end;
    s.selCaret = caretLine >= anchorLine ? end : start;
    e->SendScintilla(QsciScintillaBase::SCI_SETSELECTION, s.selCaret, s.selAnchor);
    e->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

void EditCommands::extendLineSelection(Document *doc, QKeyEvent *ke) {
    QsciScintilla *e = doc->editor();
    LineSelection &s = lineSelection_;
    const long anchor = e->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // A different editor, or a selection changed since the last snap, starts a new line selection.
    if (s.editor != e || anchor != s.selAnchor || caret != s.selCaret) {
        // A new selection starts on the caret's line (or on the line of a selection made otherwise).
        s.anchorLine = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, anchor);
        s.caretPos = caret;
    }
    // The caret moves as the key moves it without Shift, from where it really stands.
    e->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, s.caretPos);
    // The same key without Shift and with no text, so it moves the caret without typing.
    QKeyEvent plain(ke->type(), ke->key(), ke->modifiers() & ~Qt::ShiftModifier, QString(), ke->isAutoRepeat());
    QApplication::sendEvent(e, &plain);
    setLineSelection(e, s.anchorLine, e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    doc->editor()->setFocus();
}

bool EditCommands::handleEditorKey(Document *doc, QKeyEvent *ke) {
    QsciScintilla *e = doc->editor();
    // The keypad flag is dropped, so Enter on the keypad counts as Return.
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    // While an autocompletion list is open, Enter goes to the list.
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && mods == Qt::NoModifier && !e->isListActive()) {
        // Returning false lets the editor handle Enter itself.
        if (!enterInsertsBlock())
            return false;
        // A new block line below the caret's line; the caret's line stays whole.
        const int line = doc->caretLine();
        // Scintilla counts lines from 0, so the caret's line is line - 1.
        const long end = e->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1);
        const QByteArray text = (u"\r\n"_s + blockPrefix()).toUtf8();
        e->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, end, text.constData());
        doc->setCaret(line + 1, 4);
        return true;
    }
    if (ke->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        // Without the property Tab moves the focus out of the editor.
        if (!e->property("velmoraTabInText").toBool()) {
            focusNext_();
            return true;
        }
        // To the next word start of the line above, else to the next tab stop, with blanks.
        const int line = doc->caretLine();
        const int column = doc->caretColumn();
        int target = -1;
        if (line > 1) {
            const QString above = doc->line(line - 2);
            // above[column] is the character right after the caret's column; a non-blank after a
            // blank is a word start. Above "G01  X10" with the caret at column 2, 'X' at index 5
            // gives target 6 and four blanks.
            for (int i = column; i < above.size(); ++i)
                if (above[i] != u' ' && above[i] != u'\t' && (above[i - 1] == u' ' || above[i - 1] == u'\t')) {
                    target = i + 1;
                    break;
                }
        }
        if (target < 0) {
            // Next tab stop, 1-based: tab width 4 at column 6 gives 9, so three blanks; a width of
            // 0 counts as 1.
            const int tw = qMax(1, e->tabWidth());
            target = ((column - 1) / tw + 1) * tw + 1;
        }
        doc->insertAtCaret(QString(target - column, u' '));
        return true;
    }
    // Line mode: Shift with a caret key, without Alt, extends by whole lines.
    if (selectionMode_ == 2 && (mods & Qt::ShiftModifier) && !(mods & Qt::AltModifier) && isCaretKey(ke->key())) {
        extendLineSelection(doc, ke);
        return true;
    }
    if (selectionMode_ == 1 && (mods & Qt::ShiftModifier) && !(mods & Qt::AltModifier) && isCaretKey(ke->key())) {
        // Column mode: Alt is added so Scintilla extends a rectangular selection.
        QKeyEvent alt(ke->type(), ke->key(), ke->modifiers() | Qt::AltModifier, ke->text());
        QApplication::sendEvent(e, &alt);
        return true;
    }
    const QString t = ke->text();
    // Only ASCII a-z typed without Ctrl, Alt or Meta is resent in capitals when the setting asks
    // for it.
    if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z' && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        upperCaseOnly()) {
        QKeyEvent upper(ke->type(), ke->key(), ke->modifiers(), t.toUpper(), ke->isAutoRepeat(), ushort(ke->count()));
        QApplication::sendEvent(e, &upper);
        return true;
    }
    return false;
}

bool EditCommands::eventFilter(QObject *watched, QEvent *event) {
    if (auto *e = qobject_cast<QsciScintilla *>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            // The key goes to the rule of the document that owns this editor; other events on the
            // editor pass on.
            for (Document *doc : documents_.documents())
                if (doc->editor() == e)
                    return handleEditorKey(doc, static_cast<QKeyEvent *>(event));
        }
        return false;
    }
    // Column selection with the mouse: Scintilla makes a rectangle while Alt is held.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease) {
        auto *vp = qobject_cast<QWidget *>(watched);
        auto *e = vp ? qobject_cast<QsciScintilla *>(vp->parentWidget()) : nullptr;
        auto *me = static_cast<QMouseEvent *>(event);
        if (e && selectionMode_ == 1 && !(me->modifiers() & Qt::AltModifier) &&
            (me->buttons() & Qt::LeftButton || event->type() == QEvent::MouseButtonRelease)) {
            QMouseEvent alt(me->type(), me->position(), me->scenePosition(), me->globalPosition(), me->button(), me->buttons(),
                            me->modifiers() | Qt::AltModifier);
            QApplication::sendEvent(vp, &alt);
            return true;
        }
        if (e && selectionMode_ == 2 && event->type() == QEvent::MouseButtonRelease && e->hasSelectedText()) {
            int l1, c1, l2, c2;
            e->getSelection(&l1, &c1, &l2, &c2);
            const int last = c2 == 0 && l2 > l1 ? l2 - 1 : l2;
            // The caret stands at the end of the last line, so that Shift with an arrow goes on from there.
            setLineSelection(e, l1, e->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last));
        }
    }
    // The release is still delivered after the snap.
    return QObject::eventFilter(watched, event);
}

} // namespace velmora

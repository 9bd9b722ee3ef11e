#pragma once
// The editing commands of the main window and the editor's key rules.
//
// Commands: Undo, Redo, Cut, CopyA, Paste, SelectAll; the selection modes
// NormalniVyber, SloupcovyVyber, RadkovyVyber; MSpecialChars,
// MRemoveLeftChars; the highlighter choice SyntaxeISO, SyntaxeISO2,
// SyntaxeDialog, SyntaxeNone (the last choice stays checked, a new document
// gets the choice of the settings).
//
// Key rules of every document's editor: Enter inserts a block line with the
// block prefix ("Enter"), Tab moves the focus or goes to the next word start
// of the line above ("Tab"), typed letters become capitals ("UpCase"),
// Shift with the caret keys selects whole lines or a column in those modes,
// and the mouse selects a column in column mode.
#include <QObject>

#include <functional>

class QKeyEvent;
class QsciScintilla;

namespace velmora {

class Commands;
class Document;
class Documents;
class UserIO;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // `runCommand` runs a command under the busy cursor; `focusNext` moves the
    // focus on from the editor (Tab without "Tab"); `statusChanged` refreshes the status bar.
    EditCommands(Documents &documents, Commands &commands, UserIO &io, std::function<void(const std::function<void()> &)> runCommand,
                 std::function<void()> focusNext, std::function<void()> statusChanged, QObject *parent = nullptr);

    int selectionMode() const { return selectionMode_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A line selection as the window made it: the line it started on, where the
    // caret really stands (the selection itself ends at a line start), and the
    // selection set, to tell whether the editor still shows it.
    struct LineSelection {
        QsciScintilla *editor = nullptr;
        long anchorLine = 0;
        long caretPos = 0;
        long selAnchor = -1, selCaret = -1;
    };

    void documentSetUp(Document *doc);
    void chooseHighlighter(int choice, bool force = false);
    void setSelectionMode(int mode);
    void toggleSpecialChars();
    void removeLeftBlanks();
    void undo();
    bool handleEditorKey(Document *doc, QKeyEvent *event);
    void setLineSelection(QsciScintilla *editor, long anchorLine, long caretPos);
    void extendLineSelection(Document *doc, QKeyEvent *event);

    Documents &documents_;
    Commands &commands_;
    UserIO &io_;
    std::function<void(const std::function<void()> &)> runCommand_;
    std::function<void()> focusNext_;
    std::function<void()> statusChanged_;
    int lastHighlighterChoice_ = -1; // forgotten
    int selectionMode_ = 0;          // 0 normal, 1 column, 2 line
    LineSelection lineSelection_;    // the line selection made last
};

} // namespace velmora

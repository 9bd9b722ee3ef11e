#pragma once
// Code completion (Ctrl+Space) and template expansion (Ctrl+J) in the
// documents, and the lists they use, which follow the active tab of the
// template panel (see shell/logic/completion.h for the rules).
//
// Commands (rows of the command catalogue, in no menu): "CodeCompletion"
// (Ctrl+Space) and "TemplateExpansion" (Ctrl+J), both acting in the active
// document's editor while it has the focus.
#include "shell/logic/completion.h"

#include <QFrame>
#include <QPointer>
#include <functional>

class QLabel;
class QListWidget;
class QsciScintilla;

namespace velmora {

class Document;
class Host;

// The completion popup: a title over the display lines. Enter or a click
// chooses a line, Escape closes it; typing goes on in the editor and moves
// the selection to the first line whose insert text begins with the word
// before the caret.
class CompletionPopup : public QFrame {
    Q_OBJECT
public:
    explicit CompletionPopup(QWidget *parent = nullptr);

    // Shows the popup below the caret of `doc`'s editor; `chosen` gets the
    // index of the line chosen.
    void open(Document *doc, const QString &title, const CompletionList &list, std::function<void(int)> chosen);
    QString title() const;
    QStringList shownLines() const;
    int currentRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    void followTyping();

    QLabel *title_;
    QListWidget *list_;
    QPointer<Document> doc_;
    CompletionList entries_;
    int line_ = 0;
    std::function<void(int)> chosen_;
};

class CodeCompletion : public QObject {
    Q_OBJECT
public:
    explicit CodeCompletion(Host &host);

    // The template tab change (the panel's signal templateTabChanged): the
    // lists from the system of the set `setName` (sablony/setName.sab), and
    // the Dialog highlighter for a set with a system of its own. A new or
    // opened document takes over the set last given in the same way.
    void templateTabChanged(const QString &setName);
    // The panel's active set at start-up, noted without loading anything: the
    // lists follow it from the first document on.
    void setTemplateSet(const QString &setName) { set_ = setName; }
    // Ctrl+Space and Ctrl+J in the active document.
    void complete();
    void expand();

    const CompletionLists &lists() const { return lists_; }
    CompletionPopup *popup() const { return popup_; }

private:
    Document *focusedDocument() const;
    void insertChoice(Document *doc, const QString &text);

    Host &host_;
    QString set_; // the template panel's active set
    CompletionLists lists_;
    CompletionPopup *popup_;
};

// Creates the completion for the main window: attaches the two commands and
// makes the popup; new and opened documents take over the template set. The
// start-up links the template panel's signal to templateTabChanged.
CodeCompletion *installCompletion(Host &host);

} // namespace velmora

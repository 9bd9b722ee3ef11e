/*
 * Runs the find and replace dialogs over the active document. TTextSearchDialog copies a
 * SearchState into its controls with fill() and back with store(). TextSearch keeps that state
 * between calls, so each dialog opens with the last texts, histories and options. runDialog() and
 * findNext() both end in search(), which walks the matches over a copy of the document's lines
 * and, when replacing, asks about each one through a TConfirmReplaceDialog that ask() places near
 * the match.
 */
#include "nctext/widgets/search.h"

#include "common/language.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

// --- TTextSearchDialog -------------------------------------------------------------

TTextSearchDialog::TTextSearchDialog(bool replace, QWidget *parent) : QDialog(parent) {
    setObjectName(replace ? QStringLiteral("TTextReplaceDialog") : QStringLiteral("TTextSearchDialog"));
    setWindowTitle(replace ? QStringLiteral("Nahradit text") : QStringLiteral("Hledej text"));
    setModal(true);
    auto *grid = new QGridLayout;
    // Both combo boxes are editable but use NoInsert, so typing never adds an item by itself; the
    // item list comes only from the histories that store() builds and fill() loads.
    auto combo = [this](const QString &name) {
        auto *c = named<QComboBox>(name, this);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(260);
        return c;
    };
    cbSearchText = combo(QStringLiteral("cbSearchText"));
    auto *searchLabel = named<QLabel>(QStringLiteral("LabelSearch"), QStringLiteral("&Hledej :"), this);
    searchLabel->setBuddy(cbSearchText);
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(cbSearchText, 0, 1);
    // The replace row exists only in replace mode. fill() and store() test cbReplaceText before
    // using it, so a find dialog leaves the stored replace text and history as they were.
    if (replace) {
        cbReplaceText = combo(QStringLiteral("cbReplaceText"));
        auto *replaceLabel = named<QLabel>(QStringLiteral("LabelReplace"), QStringLiteral("Nahradit :"), this);
        replaceLabel->setBuddy(cbReplaceText);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(cbReplaceText, 1, 1);
    }
    auto check = [this](const QString &name, const QString &caption) { return named<QCheckBox>(name, caption, this); };
    cbSearchCaseSensitive = check(QStringLiteral("cbSearchCaseSensitive"), QStringLiteral("Rozlišovat malá VELKA písma"));
    cbSearchWholeWords = check(QStringLiteral("cbSearchWholeWords"), QStringLiteral("Jenom vybraná slova"));
    cbSearchFromCursor = check(QStringLiteral("cbSearchFromCursor"), QStringLiteral("Hledat z pozice kurzoru"));
    cbSearchSelectedOnly = check(QStringLiteral("cbSearchSelectedOnly"), QStringLiteral("Hledat jenom v označeném textu"));
    auto *options = new QVBoxLayout;
    for (QCheckBox *c : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly})
        options->addWidget(c);
    // The first item searches towards the end of the text, the second towards its start.
    rgSearchDirection = new RadioGroup(QStringLiteral("rgSearchDirection"), QStringLiteral("Hledat"),
                                       {QStringLiteral("&Nahoru"), QStringLiteral("&Dolu")}, this);
    auto *middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addWidget(rgSearchDirection);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // OK and Cancel end exec() with Accepted or Rejected, which runDialog() checks before anything
    // is stored.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(middle);
    layout->addLayout(buttons);
}

void TTextSearchDialog::fill(const SearchState &s) {
    // Clearing first keeps a repeated fill() from adding the history a second time.
    cbSearchText->clear();
    cbSearchText->addItems(s.searchHistory);
    cbSearchText->setEditText(s.searchText);
    if (cbReplaceText) {
        cbReplaceText->clear();
        cbReplaceText->addItems(s.replaceHistory);
        cbReplaceText->setEditText(s.replaceText);
    }
    cbSearchCaseSensitive->setChecked(s.options.caseSensitive);
    cbSearchWholeWords->setChecked(s.options.wholeWords);
    cbSearchFromCursor->setChecked(s.options.fromCaret);
    cbSearchSelectedOnly->setChecked(s.options.selectedOnly);
    // Index 1 stands for backwards, the same mapping store() reads back, so backwards=true selects
    // the second item.
    rgSearchDirection->setItemIndex(s.options.backwards ? 1 : 0);
}

void TTextSearchDialog::store(SearchState &s) const {
    // The history is rebuilt from the combo's current items and the edited text is passed to
    // addToHistory with it, so a text typed but not yet listed reaches the next fill().
    s.searchText = cbSearchText->currentText();
    QStringList history;
    for (int i = 0; i < cbSearchText->count(); ++i)
        history << cbSearchText->itemText(i);
    addToHistory(history, s.searchText);
    s.searchHistory = history;
    if (cbReplaceText) {
        s.replaceText = cbReplaceText->currentText();
        QStringList replaceHistory;
        for (int i = 0; i < cbReplaceText->count(); ++i)
            replaceHistory << cbReplaceText->itemText(i);
        addToHistory(replaceHistory, s.replaceText);
        s.replaceHistory = replaceHistory;
    }
    s.options.caseSensitive = cbSearchCaseSensitive->isChecked();
    s.options.wholeWords = cbSearchWholeWords->isChecked();
    s.options.fromCaret = cbSearchFromCursor->isChecked();
    s.options.selectedOnly = cbSearchSelectedOnly->isChecked();
    s.options.backwards = rgSearchDirection->itemIndex() == 1;
}

// --- TConfirmReplaceDialog ----------------------------------------------------------

TConfirmReplaceDialog::TConfirmReplaceDialog(const QString &searchText, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TConfirmReplaceDialog"));
    setWindowTitle(QStringLiteral("Nahradit ?"));
    setModal(true);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    Label = new QLabel(QStringLiteral("Nahradit text \"%1\"?").arg(searchText), this);
    Label->setObjectName(QStringLiteral("ConfirmationLabel"));
    // Plain text makes a search text containing markup characters appear literally instead of
    // being read as rich text.
    Label->setTextFormat(Qt::PlainText);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(Label, 1);
    // Each button ends the dialog with its own result code; exec() returns that code and ask()
    // casts it back to Result.
    auto make = [this](const QString &name, const QString &caption, int result) {
        auto *b = namedButton(name, caption, this);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    YesButton = make(QStringLiteral("btnReplace"), QStringLiteral("&Ano"), Yes);
    NoButton = make(QStringLiteral("btnSkip"), QStringLiteral("&Ne"), No);
    CancelButton = make(QStringLiteral("btnCancel"), QStringLiteral("Storno"), Cancel);
    YesToAllButton = make(QStringLiteral("btnReplaceAll"), QStringLiteral("Ano &Vše"), YesToAll);
    // The default button makes Enter answer Yes.
    YesButton->setDefault(true);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : {YesButton, NoButton, CancelButton, YesToAllButton})
        row->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
}

// --- TextSearch --------------------------------------------------------------------

TextSearch::TextSearch(Host &host, QObject *parent) : QObject(parent), host_(host) {}

bool TextSearch::runDialog(bool replacing) {
    Document *doc = host_.requireDocument();
    if (!doc)
        return false;
    TTextSearchDialog dialog(replacing, host_.mainWindow());
    dialog.fill(state_);
    // A cancelled dialog stores nothing, because store() runs only after Accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.store(state_);
    // An empty search text still keeps the options just stored, but no search is run.
    if (state_.searchText.isEmpty())
        return false;
    search(doc, replacing, state_.options.fromCaret, state_.options.backwards);
    // Afterwards the search always goes on from the caret.
    state_.continueFromCaret = true;
    return true;
}

void TextSearch::find() { runDialog(false); }

void TextSearch::replace() { runDialog(true); }

void TextSearch::findNext() {
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    if (state_.searchText.isEmpty()) {
        host_.userIO().beep();
        return;
    }
    // Continues forward from the caret without replacing, whatever direction the dialog stored;
    // search() overrides the direction only in its own copy of the options, so state_ keeps the
    // stored one.
    search(doc, false, true, false);
}

TConfirmReplaceDialog::Result TextSearch::ask(Document *doc, const Match &m) {
    TConfirmReplaceDialog dialog(state_.searchText, host_.mainWindow());
    // The dialog is laid out before the position is worked out, so dialog.size() below is its real
    // size.
    dialog.adjustSize();
    QsciScintilla *e = doc->editor();
    const long pos = e->positionFromLineIndex(m.line, m.column);
    // Scintilla gives these pixel coordinates relative to the viewport; y is the top of the
    // match's line and h that line's height.
    const int x = int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, pos));
    const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, pos));
    const int h = int(e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(m.line)));
    QWidget *view = e->viewport();
    const QRect window(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QPoint lineTop = view->mapToGlobal(QPoint(0, y));
    // The match's line as a global rectangle as wide as the visible area; confirmDialogPosition
    // receives it with the visible area, the match's global x and the dialog size.
    const QRect lineRect(window.left(), lineTop.y(), window.width(), h);
    dialog.move(confirmDialogPosition(window, lineRect, view->mapToGlobal(QPoint(x, 0)).x(), dialog.size()));
    return TConfirmReplaceDialog::Result(dialog.exec());
}

int TextSearch::search(Document *doc, bool replacing, bool fromCaret, bool backwards) {
    // A copy, so the direction passed in (forward for findNext) never changes state_.options.
    SearchOptions o = state_.options;
    o.backwards = backwards;
    // A working copy: every replacement is also made here, so later matches are looked for in the
    // replaced text and their columns agree with the document.
    QStringList lines = doc->lines();

    int l1, c1, l2, c2;
    doc->selection(l1, c1, l2, c2);
    const TextPos selFrom{l1 - 1, c1 - 1}, selTo{l2 - 1, c2 - 1};
    SearchArea area = SearchArea::whole();
    // Selected-only takes effect only when there is a selection; otherwise the whole text is
    // searched.
    if (o.selectedOnly && doc->hasSelection())
        area = SearchArea{SearchArea::Stream, selFrom, selTo};
    TextPos pos = searchStart(lines, o, fromCaret, selFrom, selTo, area);

    const QString &text = state_.searchText;
    const QString &with = state_.replaceText;
    bool askEach = true;
    // After "Ano Vše" the rest is replaced in `lines` alone and written into the
    // document at the end, as one rewrite; `lastReplaced` is where the caret goes then.
    bool replaceInLines = false;
    TextPos lastReplaced{-1, -1};
    int found = 0;
    // Every replacement of this run lies between beginUndoGroup and endUndoGroup, including the
    // final rewrite after "Ano Vše".
    doc->beginUndoGroup();
    while (true) {
        const std::optional<Match> m = findMatch(lines, text, o, pos, area);
        if (!m)
            break;
        ++found;
        // The match is selected in the editor, so a plain search leaves it highlighted and
        // replaceSelection() below replaces exactly it.
        if (!replaceInLines)
            doc->setSelection(m->line + 1, m->column + 1, m->line + 1, m->column + m->length + 1);
        // A plain search stops at the first match, so it returns 0 or 1.
        if (!replacing)
            break;
        TConfirmReplaceDialog::Result answer = TConfirmReplaceDialog::Yes;
        if (text == with)
            answer = TConfirmReplaceDialog::No; // nothing would change: skip without asking
        else if (askEach)
            answer = ask(doc, *m);
        // Cancel stops the run; replacements already made stay in the document.
        if (answer == TConfirmReplaceDialog::Cancel)
            break;
        if (answer == TConfirmReplaceDialog::YesToAll) {
            askEach = false;
            replaceInLines = true;
            answer = TConfirmReplaceDialog::Yes;
        }
        if (answer == TConfirmReplaceDialog::Yes) {
            if (!replaceInLines)
                doc->replaceSelection(with);
            // Updated for every replacement, asked or not, to keep the working copy equal to what
            // the document will hold.
            lines[m->line].replace(m->column, m->length, with);
            lastReplaced = TextPos{m->line, m->column + int(with.size())};
            // The area moves by the length change on that line; replacing "G0" by "G00" gives +1.
            shiftArea(area, m->line, int(with.size()) - m->length);
            // Going forward, the search resumes after the inserted text, so a replacement
            // containing the search text (say "X" by "XX") is never matched again and the loop
            // ends.
            pos = backwards ? TextPos{m->line, m->column} : TextPos{m->line, m->column + int(with.size())};
        } else {
            pos = backwards ? TextPos{m->line, m->column} : TextPos{m->line, m->column + m->length};
        }
    }
    if (replaceInLines) {
        // After "Ano Vše" the document receives all remaining replacements at once, and the caret
        // goes just after the last one.
        doc->rewriteLines(std::move(lines));
        doc->setCaret(lastReplaced.line + 1, lastReplaced.column + 1);
    }
    doc->endUndoGroup();
    if (found == 0) {
        host_.userIO().beep();
        // With no match the caret goes to the selection's start when searching backwards and to
        // its end otherwise.
        const TextPos at = backwards ? selFrom : selTo;
        doc->setCaret(at.line + 1, at.column + 1);
    }
    host_.updateStatusBar();
    return found;
}

} // namespace velmora

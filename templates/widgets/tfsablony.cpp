/*
 * Edits the template sets: TFSablony picks a set in ComboBox1, loads its file into a SetEditor,
 * lists its sections in ListView1 and shows the chosen section's code in Memo1, while
 * TFAddEditSabl asks for a section's name and description. Code typed into Memo1 goes into the
 * SetEditor when its row is left (leaveRow) and into the file when the box loses the focus or the
 * window is left (commitCode); adding, editing and deleting a section are written at once through
 * store(). dirty_ marks what is in memory but not in the file, filling_ keeps the list's and
 * combo's signals quiet while they are refilled, and showing_ keeps Memo1's own filling from
 * counting as typing.
 */
#include "templates/widgets/tfsablony.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/kit/named.h"
#include "templates/logic/setfolder.h"
#include "templates/widgets/templatetexts.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora {


// --- TFAddEditSabl -----------------------------------------------------------------------------

TFAddEditSabl::TFAddEditSabl(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFAddEditSabl"));
    setWindowTitle(QStringLiteral("Přidat"));
    auto *grid = new QGridLayout(this);
    Label1 = named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Název"), this);
    Label2 = named<QLabel>(QStringLiteral("Label2"), QStringLiteral("Popis"), this);
    Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), this);
    Edit972 = named<QLineEdit>(QStringLiteral("Edit972"), this);
    Label1->setBuddy(Edit971);
    Label2->setBuddy(Edit972);
    ButtonOK = namedButton(QStringLiteral("ButtonOK"), QStringLiteral("OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancel = namedButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit971, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit972, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(340);
}

// The fields start with what is passed in and, on OK, overwrite it; Cancel leaves both as they
// were.
bool TFAddEditSabl::ask(const QString &caption, QString &name, QString &description) {
    setWindowTitle(caption);
    Edit971->setText(name);
    Edit972->setText(description);
    Edit971->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    name = Edit971->text();
    description = Edit972->text();
    return true;
}

// --- TFSablony ---------------------------------------------------------------------------------

TFSablony::TFSablony(UserIO &io, TFAddEditSabl *addEdit, QWidget *parent) : QDialog(parent), io_(io), addEdit_(addEdit) {
    setObjectName(QStringLiteral("TFSablony"));
    setWindowTitle(QStringLiteral("Šablony"));
    resize(720, 460);

    LabelSy = named<QLabel>(QStringLiteral("LabelSy"), QStringLiteral("Systém"), this);
    ComboBox1 = named<QComboBox>(QStringLiteral("ComboBox1"), this);
    LabelSy->setBuddy(ComboBox1);
    LabelS = named<QLabel>(QStringLiteral("LabelS"), QStringLiteral("Šablony"), this);
    ListView1 = named<QTreeWidget>(QStringLiteral("ListView1"), this);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Popis")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->header()->resizeSection(0, 90);
    LabelS->setBuddy(ListView1);
    LabelNC = named<QLabel>(QStringLiteral("LabelNC"), QStringLiteral("NC kód"), this);
    Memo1 = named<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The filter catches Memo1 losing the focus, which commits its code.
    Memo1->installEventFilter(this);
    LabelNC->setBuddy(Memo1);
    // Only typing marks the code changed; showRow() fills the box with showing_ set.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            codeChanged_ = true;
    });

    ButtonAdd = namedButton(QStringLiteral("ButtonAdd"), QStringLiteral("Přidat"), this);
    ButtonEdit = namedButton(QStringLiteral("ButtonEdit"), QStringLiteral("Editovat"), this);
    ButtonDel = namedButton(QStringLiteral("ButtonDel"), QStringLiteral("Smazat"), this);
    ButtonOK = namedButton(QStringLiteral("ButtonOK"), QStringLiteral("OK"), this);
    ButtonCancel = namedButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);

    auto *grid = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(LabelSy);
    left->addWidget(ComboBox1);
    left->addWidget(LabelS);
    left->addWidget(ListView1, 1);
    auto *editing = new QHBoxLayout;
    editing->addWidget(ButtonAdd);
    editing->addWidget(ButtonEdit);
    editing->addWidget(ButtonDel);
    left->addLayout(editing);
    auto *right = new QVBoxLayout;
    right->addWidget(LabelNC);
    right->addWidget(Memo1, 1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ButtonOK);
    closing->addWidget(ButtonCancel);
    grid->addLayout(closing, 1, 0, 1, 2);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            ComboBox1Change();
    });
    // The code typed for the row being left goes into memory first, then the new row is shown; no
    // current item shows nothing.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (filling_)
            return;
        leaveRow();
        showRow(current ? ListView1->indexOfTopLevelItem(current) : -1);
    });
    connect(ButtonAdd, &QPushButton::clicked, this, &TFSablony::ButtonAddClick);
    connect(ButtonEdit, &QPushButton::clicked, this, &TFSablony::ButtonEditClick);
    connect(ButtonDel, &QPushButton::clicked, this, &TFSablony::ButtonDelClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFSablony::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The combo is filled with filling_ set, so ComboBox1Change runs once, for the first set (or for
// none when the list is empty); loadedFile_ from an earlier opening is still set then, so a set
// left dirty is written first.
void TFSablony::open(const QList<EditorSet> &sets) {
    sets_ = sets;
    filling_ = true;
    ComboBox1->clear();
    for (const EditorSet &s : sets)
        ComboBox1->addItem(s.caption);
    ComboBox1->setCurrentIndex(sets.isEmpty() ? -1 : 0);
    filling_ = false;
    ComboBox1Change();
}

bool TFSablony::run(const QList<EditorSet> &sets) {
    open(sets);
    return exec() == QDialog::Accepted;
}

int TFSablony::selectedRow() const {
    QTreeWidgetItem *item = ListView1->currentItem();
    // The current item counts only while it is also selected; otherwise −1.
    return item && item->isSelected() ? ListView1->indexOfTopLevelItem(item) : -1;
}

void TFSablony::selectRow(int row) {
    ListView1->setCurrentItem(ListView1->topLevelItem(row));
}

void TFSablony::ComboBox1Change() {
    leaveRow();
    // The set loaded before, in this use of the editor or an earlier one, goes back to its file first.
    if (!loadedFile_.isEmpty() && dirty_ && !writeSet()) {
        // It could not be written: the editor stays on it so that nothing is lost.
        filling_ = true;
        // The combo goes back to the set whose file is loadedFile_, with filling_ set so this does
        // not run again.
        for (int i = 0; i < sets_.size(); ++i)
            if (setFilePath(programFile(QStringLiteral("sablony")), sets_[i].name) == loadedFile_)
                ComboBox1->setCurrentIndex(i);
        filling_ = false;
        return;
    }
    filling_ = true;
    ListView1->clear();
    filling_ = false;
    showRow(-1);
    const int index = ComboBox1->currentIndex();
    // The old set is dropped from here on; loadedFile_ stays empty until the new file has been
    // read.
    loadedFile_.clear();
    set_ = SetEditor();
    dirty_ = false;
    const bool any = index >= 0 && index < sets_.size();
    // Until the file has been read the editing buttons are off, and after a failed read they stay
    // off with an empty list.
    for (QPushButton *b : {ButtonAdd, ButtonEdit, ButtonDel})
        b->setEnabled(false);
    if (!any)
        return;
    const QString path = setFilePath(programFile(QStringLiteral("sablony")), sets_[index].name);
    const LoadResult r = loadTextFile(path);
    if (!r.ok) {
        io_.error(templateFileReadErrorText(path, r.error));
        return;
    }
    set_.setLines(r.lines);
    loadedFile_ = path;
    for (QPushButton *b : {ButtonAdd, ButtonEdit, ButtonDel})
        b->setEnabled(true);
    // No row is chosen, so the code box stays empty and disabled.
    fillRows(-1);
}

void TFSablony::fillRows(int select) {
    filling_ = true;
    ListView1->clear();
    const QList<SetRow> rows = set_.rows();
    for (const SetRow &r : rows)
        new QTreeWidgetItem(ListView1, {r.name, r.description});
    // −1 or a row out of range gives no item, so nothing is chosen.
    QTreeWidgetItem *item = ListView1->topLevelItem(select);
    ListView1->setCurrentItem(item);
    // Selected as well as current, so that selectedRow() sees it.
    if (item)
        item->setSelected(true);
    filling_ = false;
    // Shown after filling_ is cleared, with −1 when there was no such row.
    showRow(item ? select : -1);
}

void TFSablony::showRow(int row) {
    shownRow_ = row;
    showing_ = true;
    // setPlainText fires textChanged; showing_ keeps that from setting codeChanged_.
    Memo1->setPlainText(row >= 0 ? boxText(set_.body(row)) : QString());
    showing_ = false;
    codeChanged_ = false;
    // Without a row there is nothing to type into.
    Memo1->setEnabled(row >= 0);
}

void TFSablony::leaveRow() {
    if (shownRow_ >= 0 && codeChanged_) {
        // replaceBody tells whether the body changed; only a change makes the set dirty.
        if (set_.replaceBody(shownRow_, boxLines(Memo1->toPlainText())))
            dirty_ = true;
    }
    codeChanged_ = false;
}

bool TFSablony::commitCode() {
    // Nothing typed since the row was shown: nothing to write, and it counts as done.
    if (shownRow_ < 0 || !codeChanged_)
        return true;
    leaveRow();
    return store(shownRow_);
}

bool TFSablony::store(int select) {
    // What could not be written stays in memory and on the screen.
    const bool written = writeSet();
    // A written set is read back; one that could not be written is listed again from memory, with
    // dirty_ still set.
    if (written)
        reread(select);
    else
        fillRows(select);
    return written;
}

bool TFSablony::writeSet() {
    // Without a loaded file there is nothing to write to, and that counts as a failure.
    if (loadedFile_.isEmpty())
        return false;
    const SaveResult r = saveTextFile(loadedFile_, set_.fileLines());
    // On failure dirty_ stays set and the error is shown.
    if (!r.ok) {
        io_.error(templateFileWriteErrorText(loadedFile_, r));
        return false;
    }
    dirty_ = false;
    return true;
}

void TFSablony::reread(int select) {
    // The list shows what the file now holds; a failed read keeps the lines in memory.
    const LoadResult r = loadTextFile(loadedFile_);
    if (r.ok)
        set_.setLines(r.lines);
    // The rows stay as they are when only a body changed, so that a click that
    // moved the focus out of the code box still lands on its row.
    const QList<SetRow> rows = set_.rows();
    bool same = rows.size() == ListView1->topLevelItemCount();
    for (int i = 0; same && i < rows.size(); ++i)
        same = ListView1->topLevelItem(i)->text(0) == rows[i].name && ListView1->topLevelItem(i)->text(1) == rows[i].description;
    // Writing only the code of row 2 with `select` 2 finds the same names and descriptions and
    // leaves the list untouched.
    if (same && select == shownRow_)
        return;
    fillRows(select);
}

bool TFSablony::checkHeader(const QString &name, const QString &description, int row) {
    // `row` is the section being edited, −1 for a new one; an empty and a bad name share one
    // message.
    switch (set_.checkSection(name, description, row)) {
    case SectionProblem::None: return true;
    case SectionProblem::EmptyName:
    case SectionProblem::BadName:
        io_.error(templatesText("BadSection", QStringLiteral("Název šablony nesmí být prázdný a nesmí obsahovat mezery ani znaky [ ] |.")));
        return false;
    case SectionProblem::BadDescription:
        io_.error(templatesText("BadSectionDes", QStringLiteral("Popis šablony nesmí obsahovat znak ].")));
        return false;
    case SectionProblem::NameTaken:
        io_.error(templatesText("SectionExists", QStringLiteral("Šablona tohoto názvu v systému již je.")));
        return false;
    }
    // Reached only by a value not listed above, which is refused.
    return false;
}

void TFSablony::ButtonAddClick() {
    if (loadedFile_.isEmpty())
        return;
    leaveRow();
    QString name, description;
    // The question comes again, with what was typed, until the header passes or Cancel is pressed.
    do {
        if (!addEdit_->ask(QStringLiteral("Přidat"), name, description))
            return;
    } while (!checkHeader(name, description, -1));
    set_.appendSection(name, description);
    dirty_ = true;
    // The new section is the last row, and it is chosen.
    store(int(set_.rows().size()) - 1);
    // The focus goes to the code box, ready for the new section's code.
    Memo1->setFocus();
}

void TFSablony::ButtonEditClick() {
    const int row = selectedRow();
    if (loadedFile_.isEmpty() || row < 0)
        return;
    leaveRow();
    const SetRow r = set_.rows().value(row);
    // The window opens with the header's name and description trimmed.
    QString name = r.name.trimmed(), description = r.description.trimmed();
    do {
        if (!addEdit_->ask(QStringLiteral("Editace"), name, description))
            return;
    } while (!checkHeader(name, description, row));
    // editSection tells whether anything changed; store() runs either way and reads the file back.
    if (set_.editSection(row, name, description))
        dirty_ = true;
    store(row);
}

void TFSablony::ButtonDelClick() {
    const int row = selectedRow();
    if (loadedFile_.isEmpty() || row < 0)
        return;
    leaveRow();
    // Asked without built-in text, so a language file without "DelF" shows what templatesText
    // gives for a missing key.
    if (!io_.confirm(templatesText("DelF")))
        return;
    if (set_.deleteSection(row))
        dirty_ = true;
    // Showing no row first sets shownRow_ to −1, so no code typed for the deleted section can
    // later land on the row that takes its index.
    showRow(-1);
    store(-1);
}

void TFSablony::accept() {
    leaveRow();
    // Only OK writes here; Cancel leaves a dirty set in memory, which ComboBox1Change writes when
    // the editor is next opened.
    if (dirty_ && !writeSet())
        return; // stays open: the set in memory is not lost
    QDialog::accept();
}

bool TFSablony::eventFilter(QObject *watched, QEvent *event) {
    // Leaving the code box writes its code to the file at once.
    if (watched == Memo1 && event->type() == QEvent::FocusOut)
        commitCode();
    return QDialog::eventFilter(watched, event);
}

void TFSablony::changeEvent(QEvent *event) {
    // Leaving the window keeps the code box's changes.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        commitCode();
    QDialog::changeEvent(event);
}

} // namespace velmora

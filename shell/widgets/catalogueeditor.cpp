/*
 * A tab page that edits one catalogue, of the ISO or of the Dialog kind, as two lists: functions
 * on the left and the parameters of the chosen function on the right, each with add, edit and
 * delete buttons. Every change goes through catalogue_ first; names and descriptions are asked for
 * in the shared TFAddFunction dialog, and errors and confirmations go through UserIO. report turns
 * each CatalogueResult into one error message and returns true only for Ok, so the commands use it
 * as a guard. Choosing a function makes the catalogue load its parameters; the lists are then
 * refilled or patched from what the catalogue holds, with their signals blocked so a refill does
 * not start another choice.
 */
#include "shell/widgets/catalogueeditor.h"

#include "common/language.h"
#include "shell/logic/userio.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/tfaddfunction.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// The message shown for each parameter file that stays after its function was deleted.
const QString kNotDeleted = u"Nepodařilo se odstranit"_s;

// Paths in messages are shown with the platform's separators.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Only Duplicate depends on whether a parameter or a function was named; TooLong also shows the
// limit kDialogNameWidth, and None gives an empty text.
QString nameProblemText(NameProblem problem, bool parameter, const QString &name) {
    switch (problem) {
    case NameProblem::Empty: return languageText(u"FSetup"_s, u"NoName"_s);
    case NameProblem::Blank: return languageText(u"FSetup"_s, u"BlankName"_s).arg(name);
    case NameProblem::TooLong: return languageText(u"FSetup"_s, u"LongName"_s).arg(name).arg(kDialogNameWidth);
    case NameProblem::FileNameCharacter: return languageText(u"FSetup"_s, u"BadChar"_s).arg(name);
    case NameProblem::Duplicate:
        return parameter ? languageText(u"FSetup"_s, u"PExists"_s).arg(name) : languageText(u"FSetup"_s, u"FExists"_s).arg(name);
    case NameProblem::None: break;
    }
    return QString();
}

// Two read-only columns of flat rows, one whole row selectable at a time, with fixed sections and
// the last one stretched.
QTreeWidget *makeList(QWidget *parent, const QString &name, const QString &first, const QString &second) {
    auto *list = named<QTreeWidget>(name, parent);
    list->setColumnCount(2);
    list->setHeaderLabels({first, second});
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    return list;
}

// The rows are added in one call after the clear; a `select` out of range, -1 included, leaves no
// row current.
void fill(QTreeWidget *list, const QList<CatalogueEntry> &entries, int select) {
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const CatalogueEntry &e : entries) {
        auto *item = new QTreeWidgetItem(QStringList{e.name, e.description});
        item->setToolTip(1, e.description); // a long description is cut in the column
        items << item;
    }
    list->addTopLevelItems(items);
    if (select >= 0 && select < items.size()) {
        list->setCurrentItem(items[select]);
        list->scrollToItem(items[select]);
    }
}

} // namespace

CatalogueEditor::CatalogueEditor(CatalogueKind kind, TFAddFunction *dialog, UserIO &io, QWidget *parent)
    : QWidget(parent), catalogue_(kind), dialog_(dialog), io_(io) {
    // The kind decides the page's component names: "ISO" or "Dialog" after the list and label
    // names, and "2" after the button names of the Dialog kind only.
    const bool iso = kind == CatalogueKind::Iso;
    const QString system = iso ? u"ISO"_s : u"Dialog"_s;
    const QString n = iso ? QString() : u"2"_s;
    setObjectName(iso ? u"TabSheet3"_s : u"TabSheet4"_s);

    auto *functionsLabel = named<QLabel>(u"LabelFunctions"_s + system, iso ? u"Seznam funkci ISO"_s : u"Seznam funkci Heidenhain"_s, this);
    functions_ = makeList(this, u"ListViewF"_s + system, u"Funkce"_s, u"Popis"_s);
    functionsLabel->setBuddy(functions_);
    // The name column as wide as the names of the list usually are.
    functions_->setColumnWidth(0, functions_->fontMetrics().horizontalAdvance(iso ? u"G0000"_s : u"CYCL DEF 200 "_s) + 16);
    auto *parametersLabel = named<QLabel>(u"LabelParams"_s + system, iso ? u"Parametry funkcí ISO"_s : u"Parametry funkcí Heidenhain"_s, this);
    parameters_ = makeList(this, u"ListViewP"_s + system, u"Parametr"_s, u"Popis"_s);
    parametersLabel->setBuddy(parameters_);
    // Wide enough for "SYSREAD" plus 16 pixels of padding.
    parameters_->setColumnWidth(0, parameters_->fontMetrics().horizontalAdvance(u"SYSREAD"_s) + 16);
    addF_ = namedButton(u"ButtonAddF"_s + n, u"Přidat"_s, this);
    editF_ = namedButton(u"ButtonEditF"_s + n, u"Editovat"_s, this);
    delF_ = namedButton(u"ButtonDelF"_s + n, u"Smazat"_s, this);
    addP_ = namedButton(u"ButtonAddP"_s + n, u"Přidat"_s, this);
    editP_ = namedButton(u"ButtonEditP"_s + n, u"Editovat"_s, this);
    delP_ = namedButton(u"ButtonDelP"_s + n, u"Smazat"_s, this);

    // The function list on the left, the parameter list on the right, each
    // with its label above and its three buttons below.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(10);
    auto column = [&](int c, QLabel *label, QTreeWidget *list, QPushButton *a, QPushButton *e, QPushButton *d) {
        grid->addWidget(label, 0, c);
        grid->addWidget(list, 1, c);
        auto *row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(e);
        row->addWidget(d);
        row->addStretch(1);
        grid->addLayout(row, 2, c);
    };
    column(0, functionsLabel, functions_, addF_, editF_, delF_);
    column(1, parametersLabel, parameters_, addP_, editP_, delP_);
    // The function column gets three parts of the spare width to the parameters' two; only the row
    // of lists grows in height.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 1);

    // A new function selection loads its parameters, a parameter selection only changes the
    // buttons; a double click edits the row.
    connect(functions_, &QTreeWidget::itemSelectionChanged, this, &CatalogueEditor::functionChosen);
    connect(parameters_, &QTreeWidget::itemSelectionChanged, this, &CatalogueEditor::updateButtons);
    connect(functions_, &QTreeWidget::itemDoubleClicked, this, &CatalogueEditor::editFunction);
    connect(parameters_, &QTreeWidget::itemDoubleClicked, this, &CatalogueEditor::editParameter);
    connect(addF_, &QPushButton::clicked, this, &CatalogueEditor::addFunction);
    connect(editF_, &QPushButton::clicked, this, &CatalogueEditor::editFunction);
    connect(delF_, &QPushButton::clicked, this, &CatalogueEditor::deleteFunction);
    connect(addP_, &QPushButton::clicked, this, &CatalogueEditor::addParameter);
    connect(editP_, &QPushButton::clicked, this, &CatalogueEditor::editParameter);
    connect(delP_, &QPushButton::clicked, this, &CatalogueEditor::deleteParameter);
    // Nothing is selected yet, so only adding a function is enabled.
    updateButtons();
}

// Shows one error for every result but Ok and returns false; NoParameterFiles names the chosen
// function, or nothing when none is chosen, and Encoding shows the 0-based line and column as
// 1-based.
bool CatalogueEditor::report(const CatalogueResult &r, bool parameter, const QString &name) {
    QString text;
    switch (r.kind) {
    case CatalogueResult::Ok: return true;
    case CatalogueResult::BadName: text = nameProblemText(r.name, parameter, name.trimmed()); break;
    case CatalogueResult::NoParameterFiles:
        text = languageText(u"FSetup"_s, u"NoParamFiles"_s).arg(catalogue_.chosenFunction() >= 0
                                                                   ? catalogue_.functions()[catalogue_.chosenFunction()].name
                                                                   : QString());
        break;
    case CatalogueResult::Missing: text = missingFileText(r.path); break;
    case CatalogueResult::Unreadable: text = fileReadErrorText(native(r.path), r.reason); break;
    case CatalogueResult::Unwritable:
        text = languageText(u"Messages"_s, u"ErrorWriteCatalogue"_s).arg(native(r.path), r.reason);
        break;
    case CatalogueResult::Encoding:
        text = languageText(u"Messages"_s, u"ErrorEncoding"_s).arg(native(r.path)).arg(r.line + 1).arg(r.column + 1);
        break;
    }
    io_.error(text);
    return false;
}

void CatalogueEditor::reload() {
    // The list is refilled with nothing selected even when loading failed, and the failure is
    // reported afterwards.
    const CatalogueResult r = catalogue_.load();
    fillFunctions(-1);
    report(r);
}

// The first selected row's index, -1 when none; with single selection there is at most one.
int CatalogueEditor::currentFunction() const {
    const QList<QTreeWidgetItem *> sel = functions_->selectedItems();
    return sel.isEmpty() ? -1 : functions_->indexOfTopLevelItem(sel.first());
}

int CatalogueEditor::currentParameter() const {
    const QList<QTreeWidgetItem *> sel = parameters_->selectedItems();
    return sel.isEmpty() ? -1 : parameters_->indexOfTopLevelItem(sel.first());
}

void CatalogueEditor::fillFunctions(int select) {
    // Blocked so that refilling and clearing the selection do not call functionChosen; the
    // parameter list is emptied, and a caller that selects a row must choose it explicitly.
    const QSignalBlocker block(functions_);
    fill(functions_, catalogue_.functions(), select);
    if (select < 0)
        functions_->clearSelection();
    parameters_->clear();
    updateButtons();
}

void CatalogueEditor::fillParameters(int select) {
    // The parameters' selection signal is blocked too, so the buttons are updated here instead.
    const QSignalBlocker block(parameters_);
    fill(parameters_, catalogue_.parameters(), select);
    if (select < 0)
        parameters_->clearSelection();
    updateButtons();
}

void CatalogueEditor::functionChosen() {
    const int index = currentFunction();
    // The same function still chosen is not loaded again; -1 is passed to the catalogue like any
    // other index.
    if (index == catalogue_.chosenFunction() && index >= 0)
        return;
    const CatalogueResult r = catalogue_.chooseFunction(index);
    // The parameter list shows what the catalogue holds after the choice, even when the choice
    // failed.
    fillParameters(-1);
    // A name that cannot name a file has no parameters to show; adding one says why.
    if (r.kind != CatalogueResult::NoParameterFiles)
        report(r);
}

void CatalogueEditor::updateButtons() {
    // Parameter buttons need a selected function; editing and deleting also need a selected
    // parameter.
    const bool function = currentFunction() >= 0;
    editF_->setEnabled(function);
    delF_->setEnabled(function);
    addP_->setEnabled(function);
    editP_->setEnabled(function && currentParameter() >= 0);
    delP_->setEnabled(function && currentParameter() >= 0);
}

QString CatalogueEditor::functionHeading(int index) const {
    // The caption text "name description" of a function; `index` must be a valid row.
    const CatalogueEntry &f = catalogue_.functions()[index];
    return f.name + u' ' + f.description;
}

// --- functions -----------------------------------------------------------------------------------

void CatalogueEditor::addFunction() {
    // A catalogue whose functions cannot be edited reports why and opens no dialog.
    if (!report(catalogue_.functionsEditable()))
        return;
    TFAddFunction::Request q;
    q.caption = languageText(u"FSetup"_s, u"AddFunction"_s);
    q.nameCaption = languageText(u"FSetup"_s, u"Function"_s);
    q.descriptionCaption = languageText(u"FSetup"_s, u"DesFunction"_s);
    // The callback's answer is what `added` receives: true when the catalogue took the function or
    // at least listed it, while any error is still reported.
    const bool added = dialog_->ask(q, [this](const QString &name, const QString &description) {
        const CatalogueResult r = catalogue_.addFunction({name, description});
        // The list holds the function once its list files are written, even if a parameter file failed.
        const bool listed = catalogue_.functions().size() > functions_->topLevelItemCount();
        return report(r, false, name) || listed;
    });
    if (added) {
        // The last entry is selected, then functionChosen is called by hand because the refill
        // blocked its signal; that loads the new function's parameters.
        fillFunctions(int(catalogue_.functions().size()) - 1);
        functionChosen();
    }
}

void CatalogueEditor::editFunction() {
    const int index = currentFunction();
    if (index < 0 || !report(catalogue_.functionsEditable()))
        return;
    // Copied for the captions and fields; the name is shown but only the description can be
    // changed.
    const CatalogueEntry f = catalogue_.functions()[index];
    TFAddFunction::Request q;
    q.caption = languageText(u"FSetup"_s, u"EditFunction"_s) + u" : "_s + functionHeading(index);
    q.nameCaption = languageText(u"FSetup"_s, u"Function"_s);
    q.descriptionCaption = languageText(u"FSetup"_s, u"DesFunction"_s);
    q.name = f.name;
    q.description = f.description;
    q.nameEditable = false;
    const bool changed = dialog_->ask(q, [this, index](const QString &, const QString &description) {
        return report(catalogue_.setDescription(index, description));
    });
    if (changed) {
        // Only the changed row is patched, from the catalogue's description rather than the
        // dialog's, and with signals blocked the selection and parameters stay as they are.
        const QSignalBlocker block(functions_);
        functions_->topLevelItem(index)->setText(1, catalogue_.functions()[index].description);
        functions_->topLevelItem(index)->setToolTip(1, catalogue_.functions()[index].description);
    }
}

void CatalogueEditor::deleteFunction() {
    const int index = currentFunction();
    // The confirmation is asked only after a selection and an editable catalogue are checked.
    if (index < 0 || !report(catalogue_.functionsEditable()) || !io_.confirm(languageText(u"FSetup"_s, u"DelF"_s)))
        return;
    QStringList notDeleted;
    // A failed removal leaves both lists as they were; after a removal each parameter file left
    // behind gets its own message with its path.
    if (!report(catalogue_.removeFunction(index, &notDeleted)))
        return;
    fillFunctions(-1);
    for (const QString &path : notDeleted)
        io_.error(kNotDeleted + u'\n' + native(path));
}

// --- parameters ----------------------------------------------------------------------------------

void CatalogueEditor::addParameter() {
    const int function = currentFunction();
    // The selected function must be the one the catalogue has chosen; on a mismatch nothing
    // happens and nothing is reported.
    if (function < 0 || function != catalogue_.chosenFunction() || !report(catalogue_.parametersEditable()))
        return;
    TFAddFunction::Request q;
    q.caption = languageText(u"FSetup"_s, u"AddParam"_s) + u' ' + functionHeading(function);
    q.nameCaption = languageText(u"FSetup"_s, u"Param"_s);
    q.descriptionCaption = languageText(u"FSetup"_s, u"DesFunction"_s);
    const bool added = dialog_->ask(q, [this](const QString &name, const QString &description) {
        return report(catalogue_.addParameter({name, description}), true, name);
    });
    if (added)
        fillParameters(int(catalogue_.parameters().size()) - 1);
}

void CatalogueEditor::editParameter() {
    const int function = currentFunction();
    const int index = currentParameter();
    if (function < 0 || index < 0 || function != catalogue_.chosenFunction() || !report(catalogue_.parametersEditable()))
        return;
    const CatalogueEntry p = catalogue_.parameters()[index];
    TFAddFunction::Request q;
    q.caption = languageText(u"FSetup"_s, u"EditParam"_s) + u" : "_s + functionHeading(function);
    q.nameCaption = languageText(u"FSetup"_s, u"Param"_s);
    q.descriptionCaption = languageText(u"FSetup"_s, u"DesFunction"_s);
    q.name = p.name;
    q.description = p.description;
    // Unlike a function, a parameter's name can be changed here; after the change the same row is
    // selected again.
    const bool changed = dialog_->ask(q, [this, index](const QString &name, const QString &description) {
        return report(catalogue_.setParameter(index, {name, description}), true, name);
    });
    if (changed)
        fillParameters(index);
}

void CatalogueEditor::deleteParameter() {
    const int function = currentFunction();
    const int index = currentParameter();
    if (function < 0 || index < 0 || function != catalogue_.chosenFunction() || !report(catalogue_.parametersEditable()))
        return;
    // Asked only after the selection and the catalogue have been checked.
    if (!io_.confirm(languageText(u"FSetup"_s, u"DelP"_s)))
        return;
    // The list is refilled with nothing selected only when the removal succeeded.
    if (report(catalogue_.removeParameter(index)))
        fillParameters(-1);
}

} // namespace velmora

/*
 * A modal settings dialog builds its pages over a SetupStore read from the setup ini file, and
 * every widget writes its change into that store as soon as it is made. The store is registered as
 * the live setup once all pages exist, and the destructor withdraws it only while it is still the
 * registered one. The keyword fields are read from program files at construction and written back
 * only when the dialog is accepted. The file-extension grid writes its line for the chosen dialog
 * whenever focus leaves the grid, when a row is added or deleted, and when the dialog closes.
 * installSetup creates the single dialog, adds a settings writer for its store and binds the
 * "Setup" command to execute(), which reloads the catalogue pages, runs the dialog and applies the
 * settings on OK.
 */
#include "shell/widgets/tfsetup.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/textfile.h"
#include "nctext/logic/highlight.h"
#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/catalogueeditor.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/kit/colourpicker.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"
#include "shell/widgets/kit/tabrows.h"
#include "shell/widgets/tfaddfunction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

namespace ini = setupini;

// The grid of "Přípony souborů": its rows are dragged by their headers, its
// cells edited in place; an edit still open is taken over before the grid's
// rows are read.
class FilterGrid : public QTableWidget {
public:
    // Starts with no rows and two columns: the description in column 0 and the pattern in column
    // 1.
    explicit FilterGrid(QWidget *parent) : QTableWidget(0, 2, parent) {}
    // Acts only while a cell editor is open. The editor is taken from the current index or from
    // the focus widget, and it is used only if it lies inside the grid. commitData writes the
    // typed text into the item, and NoHint closes the editor without moving to another cell.
    void finishEditing() {
        if (state() != QAbstractItemView::EditingState)
            return;
        QWidget *editor = indexWidget(currentIndex());
        if (!editor)
            editor = QApplication::focusWidget();
        if (editor && isAncestorOf(editor)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // The rows as the user ordered them.
    QList<FilterEntry> entries() const {
        // Walks the visual positions and maps each to its logical row. For example, after the
        // header of logical row 2 is dragged to the top, visual 0 yields row 2. A cell without an
        // item reads as an empty string.
        QList<FilterEntry> out;
        for (int v = 0; v < rowCount(); ++v) {
            const int row = verticalHeader()->logicalIndex(v);
            out << FilterEntry{item(row, 0) ? item(row, 0)->text() : QString(), item(row, 1) ? item(row, 1)->text() : QString()};
        }
        return out;
    }
    void setEntries(const QList<FilterEntry> &entries) {
        // Both blockers keep the refill from emitting itemChanged, which would set filtersEdited_,
        // and sectionMoved, which would schedule yet another refill.
        const QSignalBlocker quiet(this);
        const QSignalBlocker quietHeader(verticalHeader());
        setRowCount(0); // the moved headers go with their rows
        for (const FilterEntry &e : entries) {
            const int row = rowCount();
            insertRow(row);
            setItem(row, 0, new QTableWidgetItem(e.description));
            setItem(row, 1, new QTableWidgetItem(e.pattern));
        }
    }
};

// The buddy lets the label's mnemonic move focus to the field it names.
QLabel *label(const char *name, const QString &text, QWidget *parent, QWidget *buddy = nullptr) {
    auto *l = named<QLabel>(QString::fromLatin1(name), text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The range must be set before a stored value is applied, because setValue limits the value to it.
QSpinBox *spin(const char *name, int min, int max, QWidget *parent) {
    auto *s = named<QSpinBox>(QString::fromLatin1(name), parent);
    s->setRange(min, max);
    return s;
}

// A radio group of the crowded "Editor" page: its items close together.
void compact(RadioGroup *group) {
    group->layout()->setContentsMargins(6, 0, 6, 2);
    group->layout()->setSpacing(0);
}

} // namespace

// The dialog is parented to the host's main window. store_ is read before any page is built,
// because every page takes its widgets' starting values from it.
TFSetup::TFSetup(Host &host) : QDialog(host.mainWindow()), host_(host) {
    setObjectName(u"TFSetup"_s);
    setWindowTitle(u"Nastavení"_s);
    setModal(true);
    // Many fields on a small dialog: one point below the application's font.
    QFont small = QApplication::font();
    // Only fonts above 8 points are reduced, so 9 becomes 8 while 8 stays 8. A font sized in
    // pixels reports a negative point size and is left as it is.
    if (small.pointSizeF() > 8)
        small.setPointSizeF(small.pointSizeF() - 1);
    setFont(small);
    store_.read(setupIni());

    pages_ = named<QTabWidget>(u"PageControl1"_s, this);
    // A single add-function window, parented to the main window, is handed to both catalogue
    // pages.
    addFunction_ = new TFAddFunction(host.mainWindow());
    pages_->addTab(editorPage(), u"Editor"_s);
    pages_->addTab(coloursPage(), u"Barevná syntaxe editoru "_s);
    // Builds the ISO page first and the dialog page second; catalogue_ keeps them so that
    // execute() can reload them before each showing.
    for (CatalogueKind kind : {CatalogueKind::Iso, CatalogueKind::Dialog}) {
        auto *page = new CatalogueEditor(kind, addFunction_, host.userIO());
        pages_->addTab(page, kind == CatalogueKind::Iso ? u"Pomocník ISO"_s : u"Pomocník Heidenhain dialog"_s);
        catalogue_ << page;
    }
    pages_->addTab(keywordsPage(), u"Rezervované kody"_s);
    pages_->addTab(geometryPage(), u"Geometrie"_s);
    pages_->addTab(filtersPage(), u"Přípony souborů"_s);
    pages_->setCurrentIndex(0);

    auto *ok = namedButton(u"ButtonOK"_s, u"OK"_s, this);
    auto *cancel = namedButton(u"ButtonCancel"_s, u"Zrušit"_s, this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(0);
    v->addWidget(new TabRows(pages_, this));
    v->addWidget(pages_, 1);
    v->addSpacing(6);
    v->addLayout(buttons);
    resize(602, 466);

    // This call must come after keywordsPage(), which fills memos_ and memoRead_.
    readKeywordFiles();
    // Runs after every page is built, so the live setup is this store only once all of its widgets
    // are connected.
    setLiveSetup(&store_);

    // The grid is left: its line goes to pripony.ext.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // A widget counts as inside the grid when it is the grid or one of its children, such as
        // an open cell editor. Moving focus from a cell into its editor therefore stores nothing.
        const auto inGrid = [this](QWidget *w) { return w && (w == grid_ || grid_->isAncestorOf(w)); };
        if (inGrid(old) && !inGrid(now))
            storeFilters();
    });
}

// The live setup is cleared only when it still points at this store, so a setup registered later
// is left in place.
TFSetup::~TFSetup() {
    if (liveSetup() == &store_)
        setLiveSetup(nullptr);
}

// --- Editor ----------------------------------------------------------------------------------

QWidget *TFSetup::editorPage() {
    auto *page = named<QWidget>(u"TabSheet1"_s);
    SetupStore &s = store_;
    // Each helper sets its widget from store_ and connects it back, so every change reaches store_
    // at once rather than when OK is pressed.
    const auto flag = [this, &s, page](const char *name, const QString &caption, const SetupKey &row) {
        auto *box = named<QCheckBox>(QString::fromLatin1(name), caption, page);
        box->setChecked(s.flag(row));
        connect(box, &QCheckBox::toggled, this, [this, row](bool on) { store_.setFlag(row, on); });
        return box;
    };
    const auto number = [this, &s](QSpinBox *field, const SetupKey &row) {
        field->setValue(s.number(row)); // a stored value beyond the range is limited to it
        // The limited value is also written back. A stored font size of 30 against the range 8–20
        // therefore shows, and is stored, as 20.
        s.setNumber(row, field->value());
        connect(field, &QSpinBox::valueChanged, this, [this, row](int value) { store_.setNumber(row, value); });
    };
    const auto choice = [this, &s](RadioGroup *group, const SetupKey &row) {
        compact(group);
        // The stored number is used directly as the index of the radio item.
        group->setItemIndex(s.number(row));
        connect(group, &RadioGroup::itemIndexChanged, this, [this, row](int index) { store_.setNumber(row, index); });
        return group;
    };

    auto *cursor = choice(new RadioGroup(u"RadioGroupCursor"_s, u"Kurzor"_s, {u"Horizontálně"_s, u"Vertikalně"_s}, page, 2),
                          ini::editor::Cursor);
    auto *spacing = spin("SpinEdit1", 0, 40, page);
    number(spacing, ini::editor::Spacing);
    auto *fontSize = spin("SpinEdit3", 8, 20, page);
    number(fontSize, ini::editor::VelikostPisma);
    auto *background = named<ColourPicker>(u"ColorBox1"_s, true, page);
    background->setColour(s.colour(ini::color::Podklad));
    connect(background, &ColourPicker::colourChosen, this, [this](ColorValue c) { store_.setColour(ini::color::Podklad, c); });

    auto *enter = flag("CheckBox1", u"Po stisknutí klávesy Enter vložit na novou řádku"_s, ini::editor::Enter);
    auto *prefix = named<QLineEdit>(u"Edit1"_s, s.value(ini::editor::EnterText), page);
    // The field is sized to fit the text "N1000 " plus 12 pixels for its frame and margins.
    prefix->setFixedWidth(prefix->fontMetrics().horizontalAdvance(u"N1000 "_s) + 12);
    connect(prefix, &QLineEdit::textChanged, this, [this](const QString &t) { store_.setValue(ini::editor::EnterText, t); });
    auto *tabs = flag("CheckBox2", u"Povolit Tabelátory"_s, ini::editor::Tab);
    auto *tabWidth = spin("SpinEdit2", 2, 20, page);
    number(tabWidth, ini::editor::TabWidth);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(cursor);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(label("Label1", u"Mezera mezi řádky :"_s, page, spacing));
    numbers->addWidget(spacing);
    numbers->addSpacing(12);
    numbers->addWidget(label("Label3", u"Velikost písma"_s, page, fontSize));
    numbers->addWidget(fontSize);
    numbers->addStretch(1);
    left->addLayout(numbers);
    // The block prefix under its check box's text, where the new line would begin.
    left->addWidget(enter);
    auto *prefixRow = new QHBoxLayout;
    QStyleOptionButton option;
    option.initFrom(enter);
    // The offset comes from the check box's own style, so the field stays aligned with the caption
    // whatever indicator width the style draws.
    prefixRow->addSpacing(enter->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, enter).left());
    prefixRow->addWidget(prefix);
    prefixRow->addStretch(1);
    left->addLayout(prefixRow);
    auto *tabRow = new QHBoxLayout;
    tabRow->addWidget(tabs);
    tabRow->addWidget(tabWidth);
    tabRow->addStretch(1);
    left->addLayout(tabRow);
    left->addWidget(flag("CheckBox3", u"Povolit editaci drag and drop"_s, ini::editor::DragDrop));
    left->addWidget(flag("CheckBox7", u"Pří scrolování zobrazovat informace o řádkách"_s, ini::editor::ShowInfoLine));
    left->addWidget(flag("CheckBox8", u"Povolit drag and drop pro tabulky nástrojů"_s, ini::editor::DragToolTable));
    left->addWidget(flag("CheckBox9", u"Povolit pouze velká PÍSMENA"_s, ini::editor::UpCase));
    left->addWidget(flag("CheckBox10", u"Při přepsání souboru se vždy dotázat"_s, ini::editor::Overwrite));
    left->addWidget(flag("CheckPreviewDialog", u"Povolit vytvářeni dialogu pro Heidenhain"_s, ini::editor::Dialog));
    left->addWidget(flag("CheckBox4", u"Po startu maximalizovat"_s, ini::editor::Line));
    left->addWidget(flag("CheckBoxPrintColor", u"Barevný tisk"_s, ini::editor::ColorPrint));
    left->addWidget(flag("CheckBoxSaveForm", u"Ukládat nastavení při ukončení programu"_s, ini::editor::Form));
    left->addWidget(flag("CheckBoxTrimChar", u"Automaticky odstranit mezery na konci řádky"_s, ini::editor::Trim));
    left->addWidget(flag("CheckBoxKBD", u"Automaticky se přepnout do Anglické klávesnice"_s, ini::editor::Keyb));
    left->addStretch(1);

    templateList_ = named<QListWidget>(u"CheckListBox1"_s, page);
    // The list row is used as the tab index. This holds because fillTemplateList adds one item per
    // store tab, in store order, and blocks this signal while doing so.
    connect(templateList_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        store_.setTabShown(templateList_->row(item), item->checkState() == Qt::Checked);
    });
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    auto *paper = new QHBoxLayout;
    paper->addWidget(label("Label2", u"Podklad editoru"_s, page, background));
    paper->addWidget(background, 1);
    right->addLayout(paper);
    right->addSpacing(4);
    right->addWidget(label("LabelVisible", u"Viditelnost záložek v panelu šablon"_s, page, templateList_));
    right->addWidget(templateList_, 1);
    right->addWidget(choice(new RadioGroup(u"RadioGroup2"_s, u"K novým a otevíraným souborům přiřadit"_s,
                                           {u"IS0"_s, u"IS02"_s, u"DIALOG"_s, u"NIC"_s}, page, 2),
                            ini::editor::Prirazeni));
    right->addWidget(choice(new RadioGroup(u"RadioGroup3"_s, u"Pro výpis nástrojů do panelu použít"_s,
                                           {u"První řádku v komentáři"_s, u"Poslední řádku v komentáři"_s}, page),
                            ini::format::Radek));
    right->addWidget(choice(new RadioGroup(u"RadioGroup4"_s, u"Výpis do panelu pro Heidenhain "_s,
                                           {u"Formátovat na 17 znaků plus T nástroje"_s, u"Neformátovat"_s}, page),
                            ini::format::Pocet));

    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    h->addLayout(left);
    h->addSpacing(8);
    h->addLayout(right, 1);
    return page;
}

void TFSetup::setTemplateTabs(const QStringList &captions) {
    // The store first takes the new captions, using the setup ini file, and the list is then
    // rebuilt from the store's tabs.
    store_.setTemplateTabs(captions, setupIni());
    fillTemplateList();
}

void TFSetup::fillTemplateList() {
    const QSignalBlocker quiet(templateList_);
    templateList_->clear();
    for (const SetupStore::TemplateTab &t : store_.templateTabs()) {
        // The caption is trimmed for display only; the store keeps it as it was.
        auto *item = new QListWidgetItem(t.caption.trimmed(), templateList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(t.shown ? Qt::Checked : Qt::Unchecked);
    }
}

// --- Barevná syntaxe editoru -----------------------------------------------------------------

QWidget *TFSetup::coloursPage() {
    auto *page = named<QWidget>(u"TabSheet2"_s);
    // rows and boxes must each hold at least six entries. Index i pairs rows[i], boxes[i],
    // labels[i] and captions[i]. The suffix keeps the ISO2 label names distinct, so "LabelG"
    // becomes "LabelG2".
    const auto group = [this, page](const char *name, const QString &caption, const SetupKey *rows, const char *const *boxes,
                                    const QString &suffix) {
        static const char *const labels[] = {"LabelG", "LabelM", "LabelKomentar", "LabelFS", "LabelSouradnice", "LabelBloky"};
        static const char *const captions[] = {"Funkce G", "Funkce M", "Komentář", "Posuv, Otáčky", "Souřadnice", "N bloky a %"};
        auto *box = named<QGroupBox>(QString::fromLatin1(name), caption, page);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < 6; ++i) {
            const SetupKey row = rows[i];
            auto *colour = named<ColourPicker>(QString::fromLatin1(boxes[i]), true, box);
            colour->setColour(store_.colour(row));
            connect(colour, &ColourPicker::colourChosen, this, [this, row](ColorValue c) { store_.setColour(row, c); });
            grid->addWidget(named<QLabel>(QString::fromLatin1(labels[i]) + suffix, QString::fromUtf8(captions[i]), box), i, 0);
            grid->addWidget(colour, i, 1);
        }
        grid->setColumnStretch(1, 1);
        // The stretch on row 6, below the six pickers, keeps the pickers packed at the top of the
        // group.
        grid->setRowStretch(6, 1);
        return box;
    };
    static const char *const isoBoxes[] = {"ColorBox2", "ColorBox3", "ColorBox4", "ColorBox5", "ColorBox6", "ColorBox13"};
    static const char *const iso2Boxes[] = {"ColorBox8", "ColorBox9", "ColorBox10", "ColorBox11", "ColorBox12", "ColorBox14"};
    // "Color" holds the background first; the six rows follow it.
    auto *h = new QHBoxLayout(page);
    h->addWidget(group("GroupBoxISO", u"Barvy ISO"_s, ini::color::all + 1, isoBoxes, QString()));
    h->addWidget(group("GroupBoxISO2", u"Barvy ISO2"_s, ini::color2::all, iso2Boxes, u"2"_s));
    return page;
}

// --- Rezervované kody ------------------------------------------------------------------------

QWidget *TFSetup::keywordsPage() {
    auto *page = named<QWidget>(u"TabSheet5"_s);
    // The fields are named Memo1 to Memo4 in creation order, and memoRead_ grows in step with
    // memos_. The order of the calls below therefore decides which entry of keywordFiles() each
    // field reads and writes.
    const auto memo = [this](QGridLayout *grid, int column, const char *labelName, const QString &caption, QWidget *parent) {
        auto *m = named<QPlainTextEdit>(u"Memo%1"_s.arg(memos_.size() + 1), parent);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setTabChangesFocus(true);
        grid->addWidget(label(labelName, caption, parent, m), 0, column);
        grid->addWidget(m, 1, column);
        memos_ << m;
        memoRead_ << false;
    };
    auto *iso = named<QGroupBox>(u"GroupBoxIsoCodes"_s, u"Iso všeobecně"_s, page);
    auto *isoGrid = new QGridLayout(iso);
    memo(isoGrid, 0, "LabelMemo1", u"Funkce G"_s, iso);
    memo(isoGrid, 1, "LabelMemo2", u"Funkce M"_s, iso);
    auto *dialog = named<QGroupBox>(u"GroupBoxDialogCodes"_s, u"Heidenhain dialog"_s, page);
    auto *dialogGrid = new QGridLayout(dialog);
    memo(dialogGrid, 0, "LabelMemo3", u"Cykly"_s, dialog);
    memo(dialogGrid, 1, "LabelMemo4", u"Funkce M"_s, dialog);
    auto *h = new QHBoxLayout(page);
    h->addWidget(iso);
    h->addWidget(dialog);
    return page;
}

void TFSetup::readKeywordFiles() {
    // Field i is paired with file i, and the loop stops at the shorter of the two lists.
    const QStringList files = keywordFiles();
    for (int i = 0; i < memos_.size() && i < files.size(); ++i) {
        const QString path = programFile(files[i]);
        const LoadResult r = loadTextFile(path);
        // A failed read leaves the field empty and marks it as unread, which writeKeywordFiles
        // uses to avoid writing an empty file over one it could not read.
        memoRead_[i] = r.ok;
        memos_[i]->setPlainText(r.ok ? r.lines.join(u'\n') : QString());
        if (r.ok)
            continue;
        host_.userIO().error(QFileInfo::exists(path) ? fileReadErrorText(QDir::toNativeSeparators(path), r.error)
                                                     : missingFileText(path));
    }
}

void TFSetup::writeKeywordFiles() {
    // Lines are trimmed and blank ones dropped. from[j] keeps the typed line number of word j, so
    // that errors can point into the text as the user sees it.
    const QStringList files = keywordFiles();
    for (int i = 0; i < memos_.size() && i < files.size(); ++i) {
        // One keyword per line; blank lines carry none.
        const QStringList typed = memos_[i]->toPlainText().split(u'\n');
        QStringList words;
        QList<int> from;
        for (int k = 0; k < typed.size(); ++k)
            if (!typed[k].trimmed().isEmpty()) {
                words << typed[k].trimmed();
                from << k;
            }
        // A field whose file could not be read is written only once the user filled it.
        if (!memoRead_[i] && words.isEmpty())
            continue;
        const QString path = programFile(files[i]);
        const SaveResult r = saveTextFile(path, words);
        if (r.ok) {
            // Once a write succeeds, later saves of this field go through even if the user empties
            // it.
            memoRead_[i] = true;
            continue;
        }
        if (r.badLine >= 0)
            host_.userIO().error(languageText(u"Messages"_s, u"ErrorEncoding"_s)
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(from.value(r.badLine) + 1)
                                     .arg(typed.value(from.value(r.badLine)).indexOf(words[r.badLine]) + r.badColumn + 1));
        else
            host_.userIO().error(languageText(u"Messages"_s, u"ErrorWriteFile"_s, u"Soubor %1 nelze uložit: %2"_s)
                                     .arg(QDir::toNativeSeparators(path), r.error));
    }
}

// --- Geometrie -------------------------------------------------------------------------------

QWidget *TFSetup::geometryPage() {
    auto *page = named<QWidget>(u"TabSheet6"_s);
    // Sets the picker from store_ and writes every chosen colour back under the same key.
    const auto colour = [this](const char *name, const SetupKey &row, QWidget *parent) {
        auto *c = named<ColourPicker>(QString::fromLatin1(name), true, parent);
        c->setColour(store_.colour(row));
        connect(c, &ColourPicker::colourChosen, this, [this, row](ColorValue v) { store_.setColour(row, v); });
        return c;
    };
    auto *background = colour("ColorBoxBackGr", ini::geometrie::Podklad, page);
    auto *points = named<QGroupBox>(u"GroupBoxGeometry"_s, u"Body na kružnici ,přímce a drážky"_s, page);
    auto *recalc = named<QCheckBox>(u"CheckBox11"_s, u"Automaticky přepočítat v tree"_s, points);
    recalc->setChecked(store_.flag(ini::geometrie::Auto));
    connect(recalc, &QCheckBox::toggled, this, [this](bool on) { store_.setFlag(ini::geometrie::Auto, on); });
    (new QVBoxLayout(points))->addWidget(recalc);
    auto *circles = named<QGroupBox>(u"GroupBoxCircles"_s, u"Barvy kružnic"_s, page);
    auto *pitch = colour("ColorBoxRoz", ini::geometrie::RKruznice, circles);
    auto *holes = colour("ColorBoxOtvory", ini::geometrie::Kruznice, circles);
    auto *cg = new QGridLayout(circles);
    cg->addWidget(label("LabelRoz", u"Roztečná kručnice :"_s, circles, pitch), 0, 0);
    cg->addWidget(pitch, 0, 1);
    cg->addWidget(label("LabelOtvory", u"Průměry otvorů :"_s, circles, holes), 1, 0);
    cg->addWidget(holes, 1, 1);
    cg->setColumnStretch(1, 1);
    // Never stored: every run starts with 3 decimals.
    auto *rounding = new RadioGroup(u"RadioGroup5"_s, u"Zaokrouhlení"_s,
                                    {u"Na 2 des. místa"_s, u"Na 3 des. místa"_s, u"Na 4 des. místa"_s}, page);
    // The stored decimal counts 2, 3 and 4 map to items 0, 1 and 2, and an item index maps back by
    // adding 2.
    rounding->setItemIndex(store_.decimals() - 2);
    connect(rounding, &RadioGroup::itemIndexChanged, this, [this](int index) { store_.setDecimals(index + 2); });

    auto *grid = new QGridLayout(page);
    grid->addWidget(label("LabelBackGr", u"Barva podkladu :"_s, page, background), 0, 0);
    grid->addWidget(background, 0, 1);
    grid->addWidget(points, 1, 0, 1, 2);
    grid->addWidget(circles, 2, 0, 1, 2);
    grid->addWidget(rounding, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// --- Přípony souborů -------------------------------------------------------------------------

QWidget *TFSetup::filtersPage() {
    auto *page = named<QWidget>(u"TabSheet7"_s);
    fileDialogs_ = named<QListWidget>(u"ListBox1"_s, page);
    // The list row is used as the line index in pripony.ext by both chooseFileDialog and
    // storeFilters.
    fileDialogs_->addItems(fileDialogNames());
    auto *grid = new FilterGrid(page);
    grid_ = grid;
    grid_->setObjectName(u"StringGrid1"_s);
    grid_->setHorizontalHeaderLabels({u"Popis"_s, u"Přípona"_s});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setSectionsMovable(true);
    grid_->verticalHeader()->setToolTip(u"Řádek přesuňte tažením za jeho záhlaví."_s);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click only chooses a cell, so that typing right after it goes into that cell whole.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->setColumnWidth(0, 190);
    // Before any dialog is chosen, the grid shows one empty row.
    grid->setEntries({FilterEntry{}});
    connect(fileDialogs_, &QListWidget::currentRowChanged, this, &TFSetup::chooseFileDialog);
    // Only user edits set the flag here, because every programmatic fill goes through setEntries,
    // which blocks this signal.
    connect(grid_, &QTableWidget::itemChanged, this, [this] { filtersEdited_ = true; });
    connect(grid_->verticalHeader(), &QHeaderView::sectionMoved, this, [this, grid] {
        filtersEdited_ = true;
        // The rows in their new order, numbered from the top again.
        QTimer::singleShot(0, grid, [grid] { grid->setEntries(grid->entries()); });
    });
    auto *add = namedButton(u"ButtonAddRow"_s, u"Přidat"_s, page);
    auto *del = namedButton(u"ButtonDelRow"_s, u"Smazat"_s, page);
    connect(add, &QPushButton::clicked, this, [this, grid] {
        // An open edit is committed first so its text is not lost when the grid changes. The new
        // row gets empty items so that entries() and in-place editing find cells to work with.
        grid->finishEditing();
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem);
        grid_->setItem(row, 1, new QTableWidgetItem);
        grid_->setCurrentCell(row, 0);
        filtersEdited_ = true;
        // Stores at once. storeFilters returns early when no dialog is chosen, and in that case
        // the edited flag stays set.
        storeFilters();
    });
    connect(del, &QPushButton::clicked, this, [this, grid] {
        // Committing first lets entries() include an edit that is still open.
        grid->finishEditing();
        // The last row as the user ordered the rows; one row stays, emptied.
        QList<FilterEntry> entries = grid->entries();
        if (!entries.isEmpty())
            entries.removeLast();
        grid->setEntries(entries.isEmpty() ? QList<FilterEntry>{FilterEntry{}} : entries);
        filtersEdited_ = true;
        storeFilters();
    });

    auto *left = new QVBoxLayout;
    left->addWidget(label("LabelDialogs", u"Dialog"_s, page, fileDialogs_));
    left->addWidget(fileDialogs_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);
    auto *right = new QVBoxLayout;
    // The gap equals the height of the "Dialog" label plus the layout spacing, so the grid's top
    // lines up with the list's top.
    right->addSpacing(left->itemAt(0)->sizeHint().height() + left->spacing());
    right->addWidget(grid_, 1);
    right->addLayout(buttons);
    auto *h = new QHBoxLayout(page);
    h->addLayout(left, 2);
    h->addLayout(right, 5);
    return page;
}

void TFSetup::chooseFileDialog(int index) {
    // The cast holds because grid_ is always created as a FilterGrid in filtersPage.
    auto *grid = static_cast<FilterGrid *>(grid_);
    const QString path = programFile(u"pripony.ext"_s);
    QList<FilterEntry> entries;
    // The file is read each time a dialog is chosen. A missing file is not reported and gives no
    // entries; a file that cannot be read is reported; an index beyond the file's last line gives
    // no entries.
    if (QFileInfo::exists(path)) {
        const LoadResult r = loadTextFile(path);
        if (!r.ok)
            host_.userIO().error(fileReadErrorText(QDir::toNativeSeparators(path), r.error));
        else if (index >= 0 && index < r.lines.size())
            entries = splitFilterLine(r.lines[index]);
    }
    // A dialog without a line, or with an empty one: one empty row to fill in.
    grid->setEntries(entries.isEmpty() ? QList<FilterEntry>{FilterEntry{}} : entries);
    // The freshly loaded rows count as unedited, so they are not written straight back.
    filtersEdited_ = false;
}

void TFSetup::storeFilters() {
    // With no dialog chosen there is no line to write.
    const int index = fileDialogs_->currentRow();
    if (index < 0)
        return;
    auto *grid = static_cast<FilterGrid *>(grid_);
    // The open edit is committed before the flag is checked, because committing fires itemChanged,
    // which sets filtersEdited_.
    grid->finishEditing();
    if (!filtersEdited_)
        return;
    // The flag is cleared before the write, so a failed write is reported once rather than again
    // on each later focus change.
    filtersEdited_ = false;
    const FilterStore r = storeDialogFilter(index, buildFilterLine(grid->entries()));
    if (r.ok)
        return;
    const QString path = QDir::toNativeSeparators(programFile(u"pripony.ext"_s));
    // An encoding error is reported with the dialog's line number (index + 1) and the column, both
    // counted from 1.
    if (r.badColumn >= 0)
        host_.userIO().error(languageText(u"Messages"_s, u"ErrorEncoding"_s).arg(path).arg(index + 1).arg(r.badColumn + 1));
    else
        host_.userIO().error(languageText(u"Messages"_s, u"ErrorWriteFile"_s, u"Soubor %1 nelze uložit: %2"_s).arg(path, r.error));
}

// --- OK and Cancel ---------------------------------------------------------------------------

void TFSetup::done(int result) {
    // Closing leaves the grid too, also with Escape.
    storeFilters();
    // done() handles both accept and reject, so the grid's line is stored whichever button closes
    // the dialog.
    QDialog::done(result);
}

void TFSetup::execute() {
    // Centres the dialog on the primary screen's available area; without a screen it keeps its
    // position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The catalogue files are the only store: the lists show them as they are now.
    for (CatalogueEditor *page : catalogue_)
        page->reload();
    // Settings are applied only on OK; Cancel skips applySettings.
    if (exec() == QDialog::Accepted)
        applySettings();
}

void TFSetup::applySettings() {
    // Steps in order: the host writes the settings, the keyword files are written, settingsApplied
    // is emitted, and finally the active document, if there is one, takes the current editor
    // options.
    host_.writeSettings();
    writeKeywordFiles();
    emit host_.settingsApplied();
    if (Document *doc = host_.activeDocument())
        doc->setEditorOptions(currentEditorOptions());
}

TFSetup *installSetup(Host &host) {
    // One dialog is built and kept for the whole run. It is parented to the host's main window and
    // reused by every "Setup" command.
    auto *setup = new TFSetup(host);
    // The writer captures the dialog pointer, so each time the host runs its settings writers,
    // this store's current contents are written too.
    host.addSettingsWriter([setup](SetupWriter &writer) { setup->store().write(writer); });
    host.attach(u"Setup"_s, [setup] { setup->execute(); });
    return setup;
}

} // namespace velmora

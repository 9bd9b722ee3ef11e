/*
 * Adds the tool-table commands to the host. installToolTables creates one controller with the host
 * as its QObject parent. The controller builds two floating table panels (407/426 and iTNC 530),
 * the tool-list tree with its context menu on the Tools source page, and the print preview. It
 * then attaches its methods to host commands, the tool-table opener and the close question.
 * Opening or creating a table goes through readTable (file checks and their messages), then
 * mayReplace (unsaved changes), the panel's session and show. Table commands call storeRows first,
 * so edits still in the panel's grid reach the session. The project hooks live in one static,
 * empty until setToolTableProjectHooks fills them.
 */
#include "tooltables/widgets/install.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "common/programfolder.h"
#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "tooltables/logic/toolsheet.h"
#include "tooltables/widgets/lineprinter.h"
#include "tooltables/widgets/tablepanel.h"
#include "tooltables/widgets/toollisttree.h"
#include "tooltables/widgets/toolsheetwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPrinter>
#include <QVBoxLayout>

namespace velmora {

namespace {

ToolTableProjectHooks &projectHooks() {
    // The hooks are empty std::function members until they are set, so every use tests them before
    // calling.
    static ToolTableProjectHooks hooks;
    return hooks;
}

// With no projectOpen hook set, no project counts as open.
bool projectIsOpen() { return projectHooks().projectOpen && projectHooks().projectOpen(); }

QString message(const char *key) { return toolTablesMessage(key); }
// QString::replace swaps every "%s" of the looked-up text for the argument.
QString message(const char *key, const QString &arg) { return message(key).replace(QLatin1String("%s"), arg); }

// The tool tables' own texts, the same whatever the language file.
const QString kNotTable = QStringLiteral("Soubor není typu TNC.");
const QString kNumberLow = QStringLiteral("Nelze zadat číslo menší,rovno nule !");
const QString kNumberHigh = QStringLiteral("Nelze zadat číslo větší než sto !");
const QString kToolCount = QStringLiteral("Počet nástrojů :");
// This text is the default of languageText for "TncWrongColumns". %1 is the path, %2 the heading
// and %3 the 1-based column.
const QString kWrongColumns = QStringLiteral(
    "Soubor %1 nelze otevřít: v záhlaví sloupců (řádek 2) není \"%2\" ve sloupci %3, kde má tento formát tabulky svůj "
    "sloupec. Tabulka jiného uspořádání se neupravuje, aby se nic nezapsalo do nesprávných sloupců.");

// Courier New bold, 16 screen pixels high (12 points).
QFont printerFont() { return courierFont(12, true); }

// The host is the QObject parent and keeps the controller alive. The panels and the preview have
// the main window as parent, and the tree has the Tools page.
class ToolTablesController : public QObject {
public:
    explicit ToolTablesController(Host &host);

    void openToolTableFile(const QString &path);
    bool newTable();
    bool saveTable();
    void insertLine();
    void deleteLine();
    void printTnc();
    bool newTable530();
    bool saveTable530();
    void listTools(int which);
    void moveIntoTable();
    void loadList();
    void saveList();
    void printList();
    bool mayClose();

private:
    UserIO &io() { return host_.userIO(); }
    // A number that is no integer ends the command with the conversion message.
    bool readToolNumber(const QString &text, int &n) {
        try {
            n = parseInteger(text);
            return true;
        } catch (const ConversionError &e) {
            io().error(e.message());
            return false;
        }
    }
    ToolTablePanel *panelFor(ToolTableKind kind) { return kind == ToolTableKind::Tnc407 ? p407_ : p530_; }
    // The toggles are found among the host's actions by their names, "ToolTable" and
    // "ToolTable530".
    QAction *toggleFor(ToolTableKind kind) {
        return host_.action(kind == ToolTableKind::Tnc407 ? QStringLiteral("ToolTable") : QStringLiteral("ToolTable530"));
    }
    // The lines of a table file or template, with the messages of a bad one.
    bool readTable(const QString &path, QStringList &lines, ToolTableKind *kind = nullptr);
    // Before another table replaces the one in the panel: Yes saves it, No drops
    // the changes, Cancel keeps it. False when the panel's table is to stay.
    bool mayReplace(ToolTableKind kind);
    // `byUser`: the save command itself (a new table's first save is not).
    bool save(ToolTableKind kind, bool byUser = true);
    bool createFromTemplate(ToolTableKind kind);
    void show(ToolTableKind kind);

    Host &host_;
    ToolTablePanel *p407_;
    ToolTablePanel *p530_;
    ToolListTree *tree_;
    TFTisk *preview_;
};

ToolTablesController::ToolTablesController(Host &host) : QObject(&host), host_(host) {
    QMainWindow *main = host.mainWindow();
    // Each panel's shownChanged keeps its toggle's check in step with it, and the toggle's command
    // brings the panel up or hides it to match the check.
    for (ToolTableKind kind : {ToolTableKind::Tnc407, ToolTableKind::Itnc530}) {
        auto *p = new ToolTablePanel(kind, main);
        main->addDockWidget(Qt::RightDockWidgetArea, p);
        p->setFloating(true);
        p->setFolded(true); // collapsed and hidden at start
        p->hide();
        p->warning = [this](const QString &t) { io().message(MessageKind::Warning, t, kOk); };
        QAction *toggle = toggleFor(kind);
        connect(p, &ToolTablePanel::shownChanged, toggle, &QAction::setChecked);
        host.attach(toggle->objectName(), [p, toggle] {
            if (toggle->isChecked())
                p->bringUp();
            else
                p->hide();
        });
        (kind == ToolTableKind::Tnc407 ? p407_ : p530_) = p;
    }

    // With no Tools page, the tree is created without a parent and not placed. A page without a
    // layout is given a vertical one.
    QWidget *page = host.sourcePage(SourcePage::Tools);
    tree_ = new ToolListTree(page);
    if (page) {
        if (!page->layout())
            new QVBoxLayout(page);
        page->layout()->addWidget(tree_);
    }
    QMenu *menu = tree_->contextMenu();
    // Each action gets an objectName, so loadList and saveList can find their actions and use the
    // action texts as dialog titles.
    const auto item = [&](const char *name, const char *caption, auto handler) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [handler] { handler(); });
        return a;
    };
    item("PUMNEdit", "Upravit", [this] { tree_->editSelected(); });
    item("PUMNInsert", "Vložit", [this] {
        QString text;
        if (io().inputText(QStringLiteral("Vložení"), QStringLiteral("Zadej text"), text))
            tree_->insertBeforeSelected(text);
    });
    item("PUMNDel", "Smazat", [this] { tree_->deleteSelected(); });
    menu->addSeparator();
    item("PUMNMove", "Přesunout vše do tabulek nastr.", [this] { moveIntoTable(); });
    menu->addSeparator();
    item("PUMNOpenFromFile", "Načíst ze souboru", [this] { loadList(); });
    item("PUMNSaveToFile", "Uložit do souboru", [this] { saveList(); });
    item("PUMNPrint", "Tisk", [this] { printList(); });
    connect(menu, &QMenu::aboutToShow, tree_, [this] { applyToolTablesTexts(tree_); });

    preview_ = new TFTisk(main);

    // Commands that ask the user run as they are (no busy cursor over their
    // dialogs); the listings are long work and run through runCommand.
    const auto command = [&](const QString &name, auto handler, bool longWork = false) {
        host.attach(name, [this, handler, longWork] {
            if (longWork)
                host_.runCommand([handler] { handler(); });
            else
                handler();
        });
    };
    command(QStringLiteral("NewTable"), [this] { newTable(); });
    command(QStringLiteral("SaveTable"), [this] { saveTable(); });
    command(QStringLiteral("InsertLine"), [this] { insertLine(); });
    command(QStringLiteral("DeleteLine"), [this] { deleteLine(); });
    command(QStringLiteral("PrintTnc"), [this] { printTnc(); });
    command(QStringLiteral("NewTable530"), [this] { newTable530(); });
    command(QStringLiteral("SaveTable530"), [this] { saveTable530(); });
    // The listing number chooses the format: 0 is Mazak, 1 is Heidenhain and 2 lists every comment
    // unformatted.
    command(QStringLiteral("WriteToolIntoPanelMazak"), [this] { listTools(0); }, true);
    command(QStringLiteral("WriteToolIntoPanelHeiden"), [this] { listTools(1); }, true);
    command(QStringLiteral("PUPMENoFormat"), [this] { listTools(2); }, true);

    // Files the host opens as tool tables come to openToolTableFile, and closing the program first
    // asks mayClose.
    host.setToolTableOpener([this](const QString &path) { openToolTableFile(path); });
    host.addCloseQuestion([this] { return mayClose(); });
}

// The checks run in this order: unreadable, not a table, too short, wrong columns. `kind` is set
// before them, so the caller learns the file's kind even from a rejected file. The too-short
// message gives the number of lines read.
bool ToolTablesController::readTable(const QString &path, QStringList &lines, ToolTableKind *kind) {
    const ToolTableFile f = readToolTableFile(path);
    if (kind)
        *kind = f.kind;
    if (!f.readable) {
        io().error(message("TncReadError", path) + QLatin1Char('\n') + f.readError);
        return false;
    }
    if (f.problem == TableProblem::NotTable) {
        io().error(kNotTable);
        return false;
    }
    if (f.problem == TableProblem::TooShort) {
        io().error(message("TncShortTable", QString::number(f.lines.size())));
        return false;
    }
    if (f.problem == TableProblem::WrongColumns) {
        // Another layout would be edited in the wrong columns: such a table is not opened, so never written.
        const ColumnMismatch m = columnMismatch(f.lines, f.kind);
        io().error(languageText(QStringLiteral("Messages"), QStringLiteral("TncWrongColumns"), kWrongColumns)
                       .arg(QDir::toNativeSeparators(path), m.heading)
                       .arg(m.column));
        return false;
    }
    lines = f.lines;
    return true;
}

bool ToolTablesController::mayReplace(ToolTableKind kind) {
    ToolTablePanel *p = panelFor(kind);
    // The rows are stored first so that grid edits count as modifications. A Yes returns what save
    // returns: a cancelled or failed save keeps the panel's table. Cancel, or any other answer,
    // keeps it as well.
    p->storeRows();
    if (!p->session().isModified())
        return true;
    switch (io().confirmCancel(message("NoTable"))) {
    case Answer::Yes:
        return save(kind);
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void ToolTablesController::show(ToolTableKind kind) {
    ToolTablePanel *p = panelFor(kind);
    p->refreshTableName();
    p->showRows();
    p->bringUp();
    // The toggle is checked so the command's state matches the panel that is now shown.
    toggleFor(kind)->setChecked(true);
}

void ToolTablesController::openToolTableFile(const QString &path) {
    // The size tells the formats apart, whatever the extension.
    ToolTableKind kind = ToolTableKind::Itnc530;
    QStringList lines;
    // The file is read and checked before anything is asked, so a bad file never raises the
    // question about unsaved changes. mayReplace gets the file's own kind, so only the panel the
    // file goes to is asked about.
    if (!readTable(path, lines, &kind) || !mayReplace(kind))
        return;
    panelFor(kind)->session().open(lines);
    show(kind);
}

bool ToolTablesController::createFromTemplate(ToolTableKind kind) {
    const bool t407 = kind == ToolTableKind::Tnc407;
    const QString name = t407 ? QStringLiteral("0000.tnc") : QStringLiteral("tool.t");
    const QString path = programFile(name);
    // The template is "0000.tnc" or "tool.t" in the program folder, and without it no table is
    // made.
    if (!QFileInfo::exists(path)) {
        io().error(QStringLiteral("Nebyl nalezen soubor \"%1\" v \r").arg(name) + programFolder());
        return false;
    }
    QStringList lines;
    if (!readTable(path, lines) || !mayReplace(kind))
        return false;
    ToolTableSession &s = panelFor(kind)->session();
    s.create(lines, t407 ? QStringLiteral("0000.tnc") : QStringLiteral("TOOL"));
    panelFor(kind)->showRows();
    // With a project open the new table is saved at once and becomes a project entry.
    if (projectIsOpen() && save(kind, false) && projectHooks().addEntry)
        projectHooks().addEntry(s.savedPath());
    show(kind);
    // Cleared after show, so an untouched new table, saved or not, asks nothing on closing or
    // replacing.
    s.setModified(false);
    return true;
}

bool ToolTablesController::newTable() { return createFromTemplate(ToolTableKind::Tnc407); }
bool ToolTablesController::newTable530() { return createFromTemplate(ToolTableKind::Itnc530); }
bool ToolTablesController::saveTable() { return save(ToolTableKind::Tnc407); }
bool ToolTablesController::saveTable530() { return save(ToolTableKind::Itnc530); }

bool ToolTablesController::save(ToolTableKind kind, bool byUser) {
    ToolTablePanel *p = panelFor(kind);
    ToolTableSession &s = p->session();
    // With no table loaded there is nothing to save, and no dialog is shown.
    if (!s.isLoaded())
        return false;
    p->storeRows();
    QString proposed = s.tableName();
    // Once the table has been saved, the name is proposed in the folder it was saved to.
    if (!s.savedPath().isEmpty())
        proposed = QFileInfo(s.savedPath()).absoluteDir().filePath(proposed);
    const QString chosen = io().saveFileName(QStringLiteral("Uložení tabulky nástrojů"),
                                             kind == ToolTableKind::Tnc407
                                                 ? QStringLiteral("Tabulka nástrojů (*.tnc)|*.tnc")
                                                 : QStringLiteral("Tabulka nástrojů iTNC 530 (*.t)|*.t"),
                                             proposed);
    if (chosen.isEmpty())
        return false;
    const QString path = ToolTableSession::savePath(chosen, kind);
    // The dialog asked about the name chosen; a file under the changed name was not asked about.
    if (path != chosen && QFileInfo::exists(path) && !io().confirm(message("Save1", path)))
        return false;
    const QString previousName = s.tableName();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ToolTableSession::SaveOutcome out = s.save(path);
    QApplication::restoreOverrideCursor();
    if (!out.ok) {
        QString detail = out.result.error;
        if (out.result.badLine >= 0)
            detail = message("TncSaveChar", QString::number(out.result.badLine + 1));
        io().error(QStringLiteral("Chyba při ukládání souboru.") + QLatin1Char('\n') + detail);
        return false;
    }
    if (out.nameCut)
        p->showMessage(message("TncTableNameCut", QString::number(s.table().layout().tableNameWidth)));
    p->refreshTableName();
    if (byUser && projectIsOpen() && projectHooks().renameEntry)
        projectHooks().renameEntry(previousName, path);
    io().information(message("Save6", path));
    return true;
}

void ToolTablesController::insertLine() {
    // Insert and delete work only on the 407/426 panel. A cancelled input, a non-integer or a
    // number outside 1..100 ends the command before the table changes.
    ToolTablePanel *p = p407_;
    if (!p->session().isLoaded())
        return;
    p->storeRows();
    QString text;
    if (!io().inputText(QStringLiteral("Vložit"), QStringLiteral("Zadej číslo vkládané řádky"), text))
        return;
    int n = 0;
    if (!readToolNumber(text, n))
        return;
    switch (checkToolNumber(n)) {
    case ToolNumberProblem::NotPositive:
        io().error(kNumberLow);
        return;
    case ToolNumberProblem::AboveHundred:
        io().error(kNumberHigh);
        return;
    case ToolNumberProblem::None:
        break;
    }
    p->session().insertTool(n);
    p->showRows();
}

void ToolTablesController::deleteLine() {
    ToolTablePanel *p = p407_;
    if (!p->session().isLoaded())
        return;
    p->storeRows();
    QString text;
    if (!io().inputText(QStringLiteral("Zrušit"), QStringLiteral("Zadej číslo rušené řádky"), text))
        return;
    int n = 0;
    if (!readToolNumber(text, n))
        return;
    switch (checkToolNumber(n)) {
    case ToolNumberProblem::NotPositive:
        io().error(kNumberLow);
        return;
    case ToolNumberProblem::AboveHundred:
        io().error(kNumberHigh);
        return;
    case ToolNumberProblem::None:
        break;
    }
    p->session().deleteTool(n);
    p->showRows();
}

void ToolTablesController::printTnc() {
    ToolTablePanel *p = p407_;
    if (!p->session().isLoaded())
        return;
    p->storeRows();
    Document *doc = host_.activeDocument();
    // The caption of the active document goes on the sheet when there is one.
    const ToolSheet sheet = toolSheet(p->session().table(), p->session().tableName(), doc ? doc->caption() : QString());
    applyToolTablesTexts(preview_);
    QString caption = preview_->windowTitle();
    if (sheet.toolCount > 0)
        caption = kToolCount + QString::number(sheet.toolCount);
    else if (caption.startsWith(kToolCount))
        caption = QStringLiteral("Tisk"); // no count left over from an earlier sheet
    preview_->setWindowTitle(caption);
    preview_->setLines(sheet.lines);
    // OK asks for the printer with the preview still open; it closes once the sheet is printed.
    preview_->onOk = [this] {
        QPrinter printer;
        if (!runPrintDialog(printer, preview_))
            return false;
        TUCLinePrinter lp;
        lp.Lines = preview_->lines();
        lp.Font = printerFont();
        lp.WordWrap = false;
        lp.PrintLines(printer);
        return true;
    };
    runToolSheetPreview(*preview_);
    preview_->onOk = {};
    preview_->hide();
}

void ToolTablesController::listTools(int which) {
    host_.showSourcePage(SourcePage::Tools);
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    const QStringList lines = doc->lines();
    // A document never saved has no file name, so its caption names the listing.
    QString name = QFileInfo(doc->filePath()).fileName();
    if (name.isEmpty())
        name = doc->caption();
    const ToolListOptions o = toolListOptionsFromSettings();
    if (which == 0) {
        tree_->addListing(mazakListing(lines, name, o));
    } else if (which == 1) {
        // The tool words of the whole tree are gathered once, so each `listed` call is one set
        // look-up.
        QSet<QString> listed;
        for (const ToolListItem &item : tree_->items())
            addToolWords(item.text, listed);
        tree_->addListing(heidenhainListing(lines, name, o, [&](const QString &w) { return listed.contains(w); }));
    } else {
        tree_->addListing(unformattedListing(lines, name));
    }
}

void ToolTablesController::moveIntoTable() {
    // An empty list still gives the new table.
    const QStringList nodes = tree_->nodeTexts();
    // newTable can be refused: the template is missing or bad, or the unsaved table is kept.
    // Nothing is moved then. moveToolList returns how many names were cut, and a message reports
    // them.
    if (!newTable())
        return;
    const int cut = p407_->session().moveToolList(nodes);
    p407_->refreshTableName();
    p407_->showRows();
    if (cut > 0)
        p407_->showMessage(message("TncMoveCut", QString::number(cut)));
}

void ToolTablesController::loadList() {
    const QString filter = dialogFilter(4, message("ToolListFilter"));
    const QAction *a = tree_->contextMenu()->findChild<QAction *>(QStringLiteral("PUMNOpenFromFile"));
    const QString path = io().openFileName(a ? a->text() : QString(), filter);
    if (path.isEmpty())
        return;
    const LoadResult r = loadTextFile(path);
    if (!r.ok) {
        io().error(message("ToolListReadError", path) + QLatin1Char('\n') + r.error);
        return;
    }
    QList<ToolListItem> items;
    QString error;
    // The tree is replaced only when the whole file parses. A bad level shows parseToolListFile's
    // error and leaves the tree as it was.
    if (!parseToolListFile(r.lines, items, &error)) {
        io().error(error);
        return;
    }
    tree_->setItems(items);
    host_.showSourcePage(SourcePage::Tools);
}

void ToolTablesController::saveList() {
    const QString filter = dialogFilter(4, message("ToolListFilter"));
    const QAction *a = tree_->contextMenu()->findChild<QAction *>(QStringLiteral("PUMNSaveToFile"));
    const QString path = io().saveFileName(a ? a->text() : QString(), filter);
    if (path.isEmpty())
        return;
    QString error;
    if (!tree_->saveToFile(path, &error))
        io().error(message("ToolListWriteError", path) + QLatin1Char('\n') + error);
}

void ToolTablesController::printList() {
    const QStringList lines = tree_->nodeTexts();
    // An empty tree prints nothing and opens no print dialog. The list is printed in regular
    // Courier, while the tool sheet uses bold.
    if (lines.isEmpty())
        return;
    QPrinter printer;
    if (!runPrintDialog(printer, tree_))
        return;
    TUCLinePrinter lp;
    lp.Lines = lines;
    lp.Font = courierFont(12, false);
    lp.WordWrap = false;
    lp.PrintLines(printer);
}

bool ToolTablesController::mayClose() {
    // The iTNC 530 table is asked about too: closing would lose its edits as well.
    for (ToolTableKind kind : {ToolTableKind::Tnc407, ToolTableKind::Itnc530}) {
        ToolTablePanel *p = panelFor(kind);
        p->storeRows();
        if (!p->session().isModified())
            continue;
        // A No for the first table still asks about the iTNC 530 table. Cancel stops at once.
        const Answer a = io().confirmCancel(message("NoTable"));
        if (a == Answer::Yes) {
            // A save that is cancelled or fails keeps the program open with the table.
            if (!save(kind))
                return false;
        } else if (a != Answer::No) {
            return false;
        }
    }
    return true;
}

} // namespace

// The host, as parent, owns the controller, so nothing keeps the pointer here.
void installToolTables(Host &host) { new ToolTablesController(host); }

// New hooks replace any set before, including with empty members.
void setToolTableProjectHooks(ToolTableProjectHooks hooks) { projectHooks() = std::move(hooks); }

} // namespace velmora

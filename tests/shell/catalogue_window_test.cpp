// The catalogue and completion in the main window as a user meets them:
// Ctrl+Space and Ctrl+J in a document, the template tab choosing the lists
// and the highlighter, and the two catalogue pages with TFAddFunction.
#include "common/programfolder.h"
#include "shell/widgets/catalogueeditor.h"
#include "shell/widgets/completion.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfaddfunction.h"
#include "shell/widgets/tfsetup.h"
#include "templates/widgets/templatepanel.h"
#include "tests/shell/shellfixture.h"

#include "tests/support/modal.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace velmora;
using velmora::test::child;
using velmora::test::click;
using velmora::test::onModal;
using velmora::test::cp1250Lines;

namespace {

// Collects the text in column c of each top-level item, in list order; nested items are skipped,
// and an empty list gives an empty result.
QStringList column(QTreeWidget *list, int c) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// The main window with two template sets (ISO and Dialog) and small catalogues.
class Catalogue : public velmora::test::Shell {
protected:
    // Stays null until startWindow runs, so popupList and every use of the popup need startWindow
    // first.
    CodeCompletion *completion = nullptr;
    // editWindow is the one TFAddFunction that both pages open for adding and editing; pages holds
    // the ISO page at index 0 and the Dialog page at index 1, as the object-name checks in
    // F8OpensThePagesWithFreshLists confirm.
    struct {
        TFAddFunction *editWindow = nullptr;
        QList<CatalogueEditor *> pages; // "Pomocník ISO", "Pomocník Heidenhain dialog"
    } windows;
    QTabWidget *templateTabs = nullptr;
    // Set by openProgram; it stays null in tests that never open a program.
    Document *doc = nullptr;

    // Writes each file as CP1250 lines into the scratch program folder before any window exists,
    // so the window reads them at startup.
    void SetUp() override {
        Shell::SetUp();
        // The ISO set's entries are zav, zaklad, zakl2 and kon, so the prefix "za" matches three
        // names, "zak" two and "ko" one. The "|" in "G79 |M03" marks where the caret lands after
        // expansion.
        folder.write("sablony/iso.sab", cp1250Lines({"[popis | popis]", "iso: ISO", "info: ", "dialog:none", "[zav | Závit]",
                                                      "G84 P01 2 P02 -20", "G79 |M03", "[zaklad | Základ]", "G90", "[zakl2 | Z]",
                                                      "G91", "[kon | Konec]", "M30"}));
        // The C++ literal "dialog:dialog\\" is the text dialog:dialog\, which makes this a
        // catalogue set that reads its lists from data/dialog/.
        folder.write("sablony/dlg.sab", cp1250Lines({"[popis | popis]", "dlg: Dialog", "info: ", "dialog:dialog\\",
                                                      "[Vrt | Vrtání]", "CYCL CALL"}));
        // Display lines pad the function name to eight columns before the description;
        // funkce_i.cfg holds the bare names to insert, in the same order.
        folder.write("data/funkce.cfg", cp1250Lines({"G00     Rychloposuv", "G81     Vrtání"}));
        folder.write("data/funkce_i.cfg", cp1250Lines({"G00", "G81"}));
        // For each function, the "_h" file supplies the display lines of its parameters and the
        // plain file supplies the insert names.
        folder.write("data/G81_h.ca", cp1250Lines({"X       Souřadnice X", "Y       Souřadnice Y", "Z       Hloubka vrtání",
                                                   "R       Rovina návratu", "F       Posuv"}));
        folder.write("data/G81.ca", cp1250Lines({"X", "Y", "Z", "R", "F"}));
        // G00 exists in the catalogue but has empty parameter files.
        folder.write("data/G00_h.ca", QByteArray());
        folder.write("data/G00.ca", QByteArray());
        // The Dialog catalogue pads names to sixteen columns, because a Dialog name may hold
        // blanks.
        folder.write("data/dialog/funkce.cfg", cp1250Lines({"L               Přímka", "CYCL DEF 200    Vrtání"}));
        folder.write("data/dialog/funkce_i.cfg", cp1250Lines({"L", "CYCL DEF 200"}));
    }

    // Builds the window in startup order: template panel, stored layout, completion tied to the
    // template tabs, setup with its catalogue pages, then finishStartup. The tabs are looked up
    // only after that.
    void startWindow() {
        w = std::make_unique<TFEditor>(&io);
        TemplatePanel *panel = installTemplatePanel(w->host());
        w->applyStoredLayout();
        completion = installCompletion(w->host());
        // After this call, choosing a template tab switches the completion lists and the document
        // highlighter, as the Dialog test shows.
        followTemplateTabs(*completion, *panel);
        TFSetup *setup = installSetup(w->host());
        windows.editWindow = setup->functionWindow();
        windows.pages = setup->cataloguePages();
        w->finishStartup();
        templateTabs = w->findChild<QTabWidget *>("PageControl1");
        // An ASSERT inside a void helper returns only from the helper, so the calling test carries
        // on after a failure here.
        ASSERT_TRUE(templateTabs);
        w->show();
        w->activateWindow();
        // Key shortcuts such as Ctrl+Space and Ctrl+J reach the window only once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Matches a tab by its page's object name, which is the set file's stem ("iso", "dlg");
    // returns -1 when no tab matches.
    int tabOf(const char *set) const {
        for (int i = 0; i < templateTabs->count(); ++i)
            if (templateTabs->widget(i)->objectName() == QLatin1String(set))
                return i;
        return -1;
    }
    // setCaret takes 1-based line and column, while doc->line() takes a 0-based index. For
    // example, setCaret(1, 17) on "N10 G81 X10 Z-5 " (16 characters) puts the caret just past the
    // trailing blank.
    void openProgram(const QStringList &lines, int line, int column) {
        doc = w->host().openDocument(program("p.nc", lines));
        ASSERT_TRUE(doc);
        doc->setCaret(line, column);
        doc->editor()->setFocus();
        QApplication::processEvents();
        // Checks that focus landed in the editor, so that later key clicks go to the document and
        // not to the tabs.
        ASSERT_EQ(QApplication::focusWidget(), doc->editor());
    }
    // Processing events after the click lets the popup open or close and lets triggered actions
    // finish before the next check.
    void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, k, mods);
        QApplication::processEvents();
    }
    // Keys and clicks meant for the popup go to this list widget, which is found by object name
    // inside the popup.
    QListWidget *popupList() const { return completion->popup()->findChild<QListWidget *>("CompletionList"); }
};

TEST_F(Catalogue, CtrlSpaceOffersWhatTheBlockLacksAndReplacesTheWordBeforeTheCaret) {
    startWindow();
    templateTabs->setCurrentIndex(tabOf("iso"));
    // The caret stands after the blank that follows "Z-5", where a new parameter belongs.
    openProgram({"N10 G81 X10 Z-5 ", "N20"}, 1, 17);
    key(doc->editor(), Qt::Key_Space, Qt::ControlModifier);
    CompletionPopup *popup = completion->popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->title(), "Funkce : G81");
    // G81 has the parameters X Y Z R F; X and Z already occur in the block, so only Y, R and F
    // remain, in file order.
    EXPECT_EQ(popup->shownLines(), (QStringList{"Y       Souřadnice Y", "R       Rovina návratu", "F       Posuv"}));
    key(popupList(), Qt::Key_Down);
    // Down moves the selection from row 0 (Y) to row 1 (R). Return inserts "R" at column 17,
    // leaving the caret at 17 + 1 = 18.
    key(popupList(), Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(doc->line(0), "N10 G81 X10 Z-5 R");
    EXPECT_EQ(doc->caretColumn(), 18);
    EXPECT_TRUE(doc->isModified());

    // Typing goes on in the editor while the popup follows it; Enter puts the chosen word in place of the typed one.
    doc->setCaret(2, 4);
    // The second line becomes "N20 G81 ". No G81 parameter occurs in it, so all five parameters
    // are listed.
    doc->insertAtCaret(" G81 ");
    key(doc->editor(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->currentRow(), 0);
    // The typed "f" goes into the document, and the popup follows it to row 4, "F", regardless of
    // case.
    QTest::keyClicks(popupList(), "f");
    EXPECT_EQ(doc->line(1), "N20 G81 f");
    EXPECT_EQ(popup->currentRow(), 4);
    key(popupList(), Qt::Key_Return);
    // Return replaces the typed "f" with the list's own spelling "F".
    EXPECT_EQ(doc->line(1), "N20 G81 F");

    // Escape, or a command key such as Ctrl+Space again, closes it and changes nothing; an empty
    // line keeps the title "Velmora" and offers the functions.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        key(doc->editor(), Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(popup->isVisible());
        // On the first pass Escape closes the popup; on the second pass Ctrl+Space does. Both
        // leave the line as it was.
        key(popupList(), mods ? Qt::Key_Space : Qt::Key_Escape, mods);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(doc->line(1), "N20 G81 F");
    }
    // Index 2 is 0-based, so the empty line becomes the third line; setCaret(3, 1) then puts the
    // caret at its start.
    doc->insertLine(2, QString());
    doc->setCaret(3, 1);
    key(doc->editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(popup->title(), "Velmora");
    // An empty line has no G code, so the whole function list is offered under the program's name.
    EXPECT_EQ(popup->shownLines(), (QStringList{"G00     Rychloposuv", "G81     Vrtání"}));
    // Clicking row 1 inserts "G81" just as Return would.
    QTest::mouseClick(popupList()->viewport(), Qt::LeftButton, {}, popupList()->visualItemRect(popupList()->item(1)).center());
    EXPECT_EQ(doc->line(2), "G81");
    // io.shown collects the messages the shell displayed; none appeared during any of these steps.
    EXPECT_TRUE(io.shown.isEmpty());
}

TEST_F(Catalogue, CtrlJExpandsAnEntryOfTheActiveSetIndentedUnderTheToken) {
    startWindow();
    templateTabs->setCurrentIndex(tabOf("iso"));
    // Column 8 is just past "zav" in "    zav", which is seven characters long.
    openProgram({"N10 G0", "    zav", "N30"}, 2, 8);
    key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
    // The token gives way to the entry's text. The first line takes the token's place, and each
    // later line is indented by the token's four leading columns. The "|" itself is removed.
    EXPECT_EQ(doc->lines(), (QStringList{"N10 G0", "    G84 P01 2 P02 -20", "    G79 M03", "N30"}));
    EXPECT_EQ(doc->caretLine(), 3);
    // "    G79 " is eight characters, so the caret stands at 1-based column 9.
    EXPECT_EQ(doc->caretColumn(), 9); // where the "|" stood
    // One undo step takes it back.
    doc->editor()->undo();
    EXPECT_EQ(doc->lines(), (QStringList{"N10 G0", "    zav", "N30"}));

    // "za" begins three entries, "zak" two: nothing happens; "ko" one, a caret beyond the line's end nothing.
    for (const char *token : {"za", "zak"}) {
        // replaceLine takes a 0-based index, so this rewrites the second line. The caret is then
        // put right after the token.
        doc->replaceLine(1, QString::fromLatin1(token));
        doc->setCaret(2, int(strlen(token)) + 1);
        key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
        // An ambiguous prefix expands nothing and leaves the line unchanged.
        EXPECT_EQ(doc->line(1), QString::fromLatin1(token));
    }
    doc->replaceLine(1, "ko");
    // "ko" has two characters, so column 6 lies past the line's end.
    doc->setCaret(2, 6);
    key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(doc->line(1), "ko");
    doc->setCaret(2, 3);
    key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
    // "kon" is the one entry beginning with "ko". M30 has no "|", so the caret goes after its
    // three characters, at column 4.
    EXPECT_EQ(doc->line(1), "M30");
    EXPECT_EQ(doc->caretColumn(), 4);
    // A token inside a line: what stands before it and after the caret stays on the line.
    doc->replaceLine(1, "N20 ko (konec)");
    // Clearing the modified flag here means the isModified check below proves that the expansion
    // itself marked the document as changed.
    doc->setModified(false);
    // Column 7 is just past "ko" in "N20 ko (konec)".
    doc->setCaret(2, 7);
    key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(doc->lines(), (QStringList{"N10 G0", "N20 M30 (konec)", "N30"}));
    // Text before the token and after the caret stays in place; the caret ends after "M30" at
    // column 8.
    EXPECT_EQ(doc->caretColumn(), 8);
    EXPECT_TRUE(doc->isModified());
}

TEST_F(Catalogue, ADialogSetChoosesTheDialogHighlighterAndItsCatalogue) {
    startWindow();
    templateTabs->setCurrentIndex(tabOf("iso"));
    openProgram({"5 L X+10 Y+5 R0 FMAX", "6 CYCL CALL"}, 1, 3);
    // An ISO set selects no highlighter.
    EXPECT_EQ(doc->highlighter(), Highlighter::None);
    templateTabs->setCurrentIndex(tabOf("dlg"));
    // Switching to the dlg tab alone changes the open document's highlighter, the fifth status
    // panel and the checked syntax action.
    EXPECT_EQ(doc->highlighter(), Highlighter::Dialog);
    EXPECT_EQ(w->statusPanels().text(4), "Dialog");
    EXPECT_TRUE(w->host().action("SyntaxeDialog")->isChecked());
    // Focus is put back on the editor so that Ctrl+Space reaches the document.
    doc->editor()->setFocus();
    key(doc->editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(completion->popup()->title(), "Velmora");
    // A catalogue set offers its whole list whatever the line holds, and the title stays
    // "Velmora".
    EXPECT_EQ(completion->popup()->shownLines(), (QStringList{"L               Přímka", "CYCL DEF 200    Vrtání"}));
    key(popupList(), Qt::Key_Escape);
    // Ctrl+J now expands the Dialog set's entries.
    doc->replaceLine(1, "Vrt");
    doc->setCaret(2, 4);
    key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
    // "Vrt" now names the Dialog set's entry.
    EXPECT_EQ(doc->line(1), "CYCL CALL");
    // A new document takes the active tab over: Dialog highlighting again.
    Document *second = w->host().newDocument();
    // The new document takes its highlighter from the active tab.
    EXPECT_EQ(second->highlighter(), Highlighter::Dialog);
    EXPECT_TRUE(io.shown.isEmpty());
}

TEST_F(Catalogue, AMissingCatalogueFileIsReportedByName) {
    // Only the Dialog insert file is removed, so the ISO tab loads without problems.
    QFile::remove(folder.file("data/dialog/funkce_i.cfg"));
    startWindow();
    templateTabs->setCurrentIndex(tabOf("iso"));
    openProgram({"N10"}, 1, 1);
    EXPECT_TRUE(io.shown.isEmpty());
    templateTabs->setCurrentIndex(tabOf("dlg"));
    // Choosing the Dialog set reports exactly one error, because only one of its two files is
    // gone. The message gives the path with native separators.
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(io.shown[0].text, "Chybí soubor " + QDir::toNativeSeparators(folder.file("data/dialog/funkce_i.cfg")) + ".");
}

TEST_F(Catalogue, TheEditorsOwnKeysDoNotShadowCtrlSpaceAndCtrlJ) {
    startWindow();
    openProgram({"N10"}, 1, 4);
    // Whatever the editor binds by itself, the two keys reach their commands.
    for (const char *keys : {"Ctrl+Space", "Ctrl+J"}) {
        // Takes the combined key-and-modifier code of the first chord, then compares it with the
        // primary and alternate key of every built-in editor command.
        const int combined = QKeySequence(QString::fromLatin1(keys))[0].toCombined();
        for (QsciCommand *c : doc->editor()->standardCommands()->commands()) {
            EXPECT_NE(c->key(), combined) << keys;
            EXPECT_NE(c->alternateKey(), combined) << keys;
        }
    }
    // CodeCompletion adds 1 and TemplateExpansion adds 10, so a total of 11 means each fired
    // exactly once.
    int fired = 0;
    QObject::connect(w->host().action("CodeCompletion"), &QAction::triggered, [&] { ++fired; });
    QObject::connect(w->host().action("TemplateExpansion"), &QAction::triggered, [&] { fired += 10; });
    key(doc->editor(), Qt::Key_Space, Qt::ControlModifier);
    key(popupList(), Qt::Key_Escape);
    key(doc->editor(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(fired, 11);
    // Neither command changed "N10": Escape closed the popup, and Ctrl+J found no entry to expand.
    EXPECT_EQ(doc->lines(), QStringList{"N10"});
}

// --- the catalogue pages --------------------------------------------------------------------

TEST_F(Catalogue, F8OpensThePagesWithFreshLists) {
    startWindow();
    // value() returns null for a missing index instead of failing, so the ASSERT below catches a
    // missing page.
    CatalogueEditor *iso = windows.pages.value(0);
    CatalogueEditor *dialog = windows.pages.value(1);
    ASSERT_TRUE(iso && dialog);
    EXPECT_EQ(iso->objectName(), "TabSheet3");
    EXPECT_EQ(dialog->objectName(), "TabSheet4");
    // The file is changed after startup, so finding LBL below shows that the pages read their
    // lists again when the setup opens.
    folder.write("data/dialog/funkce.cfg", cp1250Lines({"L               Přímka", "LBL             Návěští"}));
    // onModal registers the handler before the trigger below opens the setup modally; the handler
    // then runs while the dialog is open.
    onModal([&](QWidget *setup) {
        EXPECT_EQ(setup->objectName(), "TFSetup");
        EXPECT_EQ(column(iso->functionList(), 0), (QStringList{"G00", "G81"}));
        EXPECT_EQ(column(iso->functionList(), 1), (QStringList{"Rychloposuv", "Vrtání"}));
        EXPECT_EQ(column(dialog->functionList(), 0), (QStringList{"L", "LBL"}));
        // No function has been chosen yet, so the parameter list is still empty.
        EXPECT_EQ(iso->parameterList()->topLevelItemCount(), 0);
        EXPECT_EQ(iso->functionList()->headerItem()->text(0), "Funkce");
        EXPECT_EQ(iso->parameterList()->headerItem()->text(0), "Parametr");
        EXPECT_EQ(child<QLabel>(iso, "LabelFunctionsISO")->text(), "Seznam funkci ISO");
        EXPECT_EQ(child<QLabel>(dialog, "LabelParamsDialog")->text(), "Parametry funkcí Heidenhain");
        EXPECT_FALSE(child<QPushButton>(iso, "ButtonEditF")->isEnabled()); // nothing chosen yet
        EXPECT_TRUE(child<QPushButton>(dialog, "ButtonAddF2")->isEnabled());
        // Cancel closes the setup, which lets the trigger call return.
        child<QPushButton>(setup, "ButtonCancel")->click();
    });
    w->host().action("Setup")->trigger();
}

TEST_F(Catalogue, FunctionsAreAddedEditedAndDeletedThroughTheEditWindow) {
    startWindow();
    CatalogueEditor *iso = windows.pages[0];
    // Fills the page's lists without opening the setup.
    iso->reload();
    // "Přidat": the captions of section FSetup, both fields empty; a duplicate is refused and the window stays.
    onModal([&](QWidget *add) {
        EXPECT_EQ(add, windows.editWindow);
        EXPECT_EQ(add->windowTitle(), "Nová funkce");
        EXPECT_EQ(child<QLabel>(add, "Label1")->text(), "Název funkce");
        EXPECT_EQ(child<QLabel>(add, "Label2")->text(), "Popis funkce");
        EXPECT_TRUE(child<QLineEdit>(add, "Edit1")->text().isEmpty());
        // "g81" is refused as a duplicate of G81 even though its case differs.
        child<QLineEdit>(add, "Edit1")->setText("g81");
        child<QLineEdit>(add, "Edit2")->setText("Znovu");
        child<QPushButton>(add, "ButtonOK")->click();
        // After a refusal the edit window stays the active modal, so the handler keeps running
        // inside it.
        EXPECT_EQ(QApplication::activeModalWidget(), add);
        // A name holding "/" is refused.
        child<QLineEdit>(add, "Edit1")->setText("G8/3");
        child<QPushButton>(add, "ButtonOK")->click();
        EXPECT_EQ(QApplication::activeModalWidget(), add);
        child<QLineEdit>(add, "Edit1")->setText("G83");
        child<QLineEdit>(add, "Edit2")->setText("Hluboké vrtání");
        child<QPushButton>(add, "ButtonOK")->click();
    });
    // This click opens the edit window; the handler registered above runs inside it.
    child<QPushButton>(iso, "ButtonAddF")->click();
    EXPECT_EQ(shownTexts(), (QStringList{"Funkce g81 už v seznamu je.",
                                         "Název G8/3 obsahuje znak, který nemůže být v názvu souboru (například / nebo \\)."}));
    // The new function is appended to both files, with its display line padded to eight columns.
    EXPECT_EQ(folder.read("data/funkce.cfg"), cp1250Lines({"G00     Rychloposuv", "G81     Vrtání", "G83     Hluboké vrtání"}));
    EXPECT_EQ(folder.read("data/funkce_i.cfg"), cp1250Lines({"G00", "G81", "G83"}));
    // Adding a function also creates its two parameter files.
    EXPECT_TRUE(QFile::exists(folder.file("data/G83.ca")) && QFile::exists(folder.file("data/G83_h.ca")));
    EXPECT_EQ(iso->functionList()->currentItem()->text(0), "G83");

    // "Editovat": the caption names the function, the name cannot be changed.
    iso->functionList()->setCurrentItem(iso->functionList()->topLevelItem(1));
    onModal([&](QWidget *edit) {
        EXPECT_EQ(edit->windowTitle(), "Editace funkce : G81 Vrtání");
        EXPECT_TRUE(child<QLineEdit>(edit, "Edit1")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>(edit, "Edit1")->text(), "G81");
        EXPECT_EQ(child<QLineEdit>(edit, "Edit2")->text(), "Vrtání");
        child<QLineEdit>(edit, "Edit2")->setText("Vrtání na hloubku");
        child<QPushButton>(edit, "ButtonOK")->click();
    });
    child<QPushButton>(iso, "ButtonEditF")->click();
    // The description is rewritten in place; the order and the other lines stay as they were.
    EXPECT_EQ(folder.read("data/funkce.cfg"),
              cp1250Lines({"G00     Rychloposuv", "G81     Vrtání na hloubku", "G83     Hluboké vrtání"}));
    EXPECT_EQ(iso->functionList()->topLevelItem(1)->text(1), "Vrtání na hloubku");
    // Afterwards the name can be typed again; Cancel changes nothing.
    const QByteArray before = folder.read("data/funkce.cfg");
    onModal([&](QWidget *add) {
        // The same window opens again for adding, and its name field is editable once more.
        EXPECT_FALSE(child<QLineEdit>(add, "Edit1")->isReadOnly());
        child<QLineEdit>(add, "Edit1")->setText("G84");
        child<QPushButton>(add, "ButtonCancel")->click();
    });
    child<QPushButton>(iso, "ButtonAddF")->click();
    EXPECT_EQ(folder.read("data/funkce.cfg"), before);

    // "Smazat" asks first; No keeps it, Yes deletes the function and its two parameter files.
    io.shown.clear();
    // Answers are used in order: the first delete question gets No, the second gets Yes.
    io.answers = {Answer::No, Answer::Yes};
    // G81 is still the current function, so both clicks ask about it.
    child<QPushButton>(iso, "ButtonDelF")->click();
    EXPECT_EQ(folder.read("data/funkce.cfg"), before);
    child<QPushButton>(iso, "ButtonDelF")->click();
    EXPECT_EQ(shownTexts(), (QStringList{"Opravdu smazat funkci?", "Opravdu smazat funkci?"}));
    // Deletion removes the function from both lists and deletes both of its parameter files.
    EXPECT_EQ(folder.read("data/funkce_i.cfg"), cp1250Lines({"G00", "G83"}));
    EXPECT_FALSE(QFile::exists(folder.file("data/G81.ca")));
    EXPECT_FALSE(QFile::exists(folder.file("data/G81_h.ca")));
    // With the current function gone, the parameter list is emptied.
    EXPECT_EQ(iso->parameterList()->topLevelItemCount(), 0);
}

TEST_F(Catalogue, TheEditWindowTakesItsCaptionsFromTheLanguageInForceAtEachUse) {
    startWindow();
    CatalogueEditor *dialog = windows.pages[1];
    dialog->reload();
    // The English language file is copied from the shipped program folder into the scratch folder,
    // and then made the current language.
    QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/Language/English.lng"), folder.file("Language/English.lng"));
    // The edit window was built at startup; the English captions below show that it reads the
    // language again each time it opens.
    setCurrentLanguageFile("English.lng");
    onModal([&](QWidget *add) {
        EXPECT_EQ(add->windowTitle(), "New function");
        EXPECT_EQ(child<QLabel>(add, "Label1")->text(), "Function name");
        EXPECT_EQ(child<QLabel>(add, "Label2")->text(), "Function description");
        // A Dialog name may hold blanks, but no more than 15 characters.
        child<QLineEdit>(add, "Edit1")->setText("CYCL DEF 200 ABC");
        child<QPushButton>(add, "ButtonOK")->click();
        EXPECT_EQ(QApplication::activeModalWidget(), add);
        // Twelve characters with blanks is accepted for a Dialog name.
        child<QLineEdit>(add, "Edit1")->setText("CYCL DEF 201");
        child<QLineEdit>(add, "Edit2")->setText("Vystružování");
        child<QPushButton>(add, "ButtonOK")->click();
    });
    child<QPushButton>(dialog, "ButtonAddF2")->click();
    EXPECT_EQ(shownTexts(), QStringList{"The name CYCL DEF 200 ABC is longer than 15 characters."});
    // The new line is padded to sixteen columns like the Dialog lines before it.
    EXPECT_EQ(folder.read("data/dialog/funkce.cfg"),
              cp1250Lines({"L               Přímka", "CYCL DEF 200    Vrtání", "CYCL DEF 201    Vystružování"}));
    // The parameter file name keeps the blanks of the function name.
    EXPECT_TRUE(QFile::exists(folder.file("data/dialog/CYCL DEF 201_h.ca")));
}

TEST_F(Catalogue, ParametersOfTheChosenFunctionAreEditedInTheirFiles) {
    startWindow();
    CatalogueEditor *iso = windows.pages[0];
    iso->reload();
    // Choosing G81 fills the parameter list from G81_h.ca.
    iso->functionList()->setCurrentItem(iso->functionList()->topLevelItem(1));
    EXPECT_EQ(column(iso->parameterList(), 0), (QStringList{"X", "Y", "Z", "R", "F"}));
    EXPECT_EQ(column(iso->parameterList(), 1).value(2), "Hloubka vrtání");
    onModal([&](QWidget *add) {
        EXPECT_EQ(add->windowTitle(), "Nový parametr funkce G81 Vrtání");
        EXPECT_EQ(child<QLabel>(add, "Label1")->text(), "Parametr");
        EXPECT_EQ(child<QLabel>(add, "Label2")->text(), "Popis funkce");
        child<QLineEdit>(add, "Edit1")->setText("P");
        child<QLineEdit>(add, "Edit2")->setText("Prodleva dole");
        child<QPushButton>(add, "ButtonOK")->click();
    });
    child<QPushButton>(iso, "ButtonAddP")->click();
    // The new parameter is appended to the insert file.
    EXPECT_EQ(folder.read("data/G81.ca"), cp1250Lines({"X", "Y", "Z", "R", "F", "P"}));
    // Six CRLF line ends mean the display file gained a sixth line as well.
    EXPECT_EQ(folder.read("data/G81_h.ca").count("\r\n"), 6);

    // Index 3 is R.
    iso->parameterList()->setCurrentItem(iso->parameterList()->topLevelItem(3));
    onModal([&](QWidget *edit) {
        EXPECT_EQ(edit->windowTitle(), "Editace parametru funkce : G81 Vrtání");
        // Unlike a function name, a parameter name can be changed.
        EXPECT_FALSE(child<QLineEdit>(edit, "Edit1")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>(edit, "Edit1")->text(), "R");
        // "X" is already a G81 parameter, so OK is refused and the window stays open.
        child<QLineEdit>(edit, "Edit1")->setText("X"); // taken already
        child<QPushButton>(edit, "ButtonOK")->click();
        EXPECT_EQ(QApplication::activeModalWidget(), edit);
        child<QLineEdit>(edit, "Edit1")->setText("R1");
        child<QLineEdit>(edit, "Edit2")->setText("Rovina návratu nad obrobkem");
        child<QPushButton>(edit, "ButtonOK")->click();
    });
    child<QPushButton>(iso, "ButtonEditP")->click();
    EXPECT_EQ(shownTexts(), QStringList{"Parametr X už v seznamu je."});
    // R becomes R1 in the same position; its display line changes with it.
    EXPECT_EQ(folder.read("data/G81.ca"), cp1250Lines({"X", "Y", "Z", "R1", "F", "P"}));
    EXPECT_EQ(iso->parameterList()->topLevelItem(3)->text(1), "Rovina návratu nad obrobkem");

    io.answers = {Answer::Yes};
    iso->parameterList()->setCurrentItem(iso->parameterList()->topLevelItem(0));
    // With X current (index 0), one Yes answer removes it from both files.
    child<QPushButton>(iso, "ButtonDelP")->click();
    EXPECT_EQ(shownTexts().last(), "Opravdu smazat parametr?");
    EXPECT_EQ(folder.read("data/G81.ca"), cp1250Lines({"Y", "Z", "R1", "F", "P"}));
    // R1 is padded to eight columns as well: two characters followed by six blanks.
    EXPECT_EQ(folder.read("data/G81_h.ca"),
              cp1250Lines({"Y       Souřadnice Y", "Z       Hloubka vrtání", "R1      Rovina návratu nad obrobkem",
                           "F       Posuv", "P       Prodleva dole"}));
}

TEST_F(Catalogue, MissingFilesAreNamedAndLeaveTheListsEmpty) {
    // With the display list gone, the ISO page has nothing to show. G81_h.ca is removed to check
    // the second report further down.
    QFile::remove(folder.file("data/funkce.cfg"));
    QFile::remove(folder.file("data/G81_h.ca"));
    startWindow();
    CatalogueEditor *iso = windows.pages[0];
    CatalogueEditor *dialog = windows.pages[1];
    iso->reload();
    // Reloading names the missing file and leaves the function list empty.
    EXPECT_EQ(shownTexts(), QStringList{"Chybí soubor " + QDir::toNativeSeparators(folder.file("data/funkce.cfg")) + "."});
    EXPECT_EQ(iso->functionList()->topLevelItemCount(), 0);
    // The missing file is not recreated, and the insert file is left untouched.
    EXPECT_FALSE(QFile::exists(folder.file("data/funkce.cfg")));
    EXPECT_EQ(folder.read("data/funkce_i.cfg"), cp1250Lines({"G00", "G81"}));
    // A function whose display parameter file is gone: named too.
    io.shown.clear();
    folder.write("data/funkce.cfg", cp1250Lines({"G00     Rychloposuv", "G81     Vrtání"}));
    iso->reload();
    // Choosing G81 reports its missing display file, leaves the parameter list empty and leaves
    // G81.ca untouched.
    iso->functionList()->setCurrentItem(iso->functionList()->topLevelItem(1));
    EXPECT_EQ(shownTexts(), QStringList{"Chybí soubor " + QDir::toNativeSeparators(folder.file("data/G81_h.ca")) + "."});
    EXPECT_EQ(iso->parameterList()->topLevelItemCount(), 0);
    EXPECT_EQ(folder.read("data/G81.ca"), cp1250Lines({"X", "Y", "Z", "R", "F"}));
    // The Dialog page reads its own folder.
    dialog->reload();
    EXPECT_EQ(column(dialog->functionList(), 0), (QStringList{"L", "CYCL DEF 200"}));
}

} // namespace

// The settings dialog as a user meets it: F8, fields changed, OK or Cancel,
// and the effect in the program: typing, colours, file dialogs, the files
// the dialog writes.
#include "common/ini.h"
#include "common/programfolder.h"
#include "nctext/widgets/lexers.h"
#include "shell/logic/setup.h"
#include "shell/widgets/kit/colourpicker.h"
#include "shell/widgets/kit/languagetexts.h"
#include "shell/widgets/kit/radiogroup.h"
#include "shell/widgets/kit/tabrows.h"
#include "shell/widgets/tfsetup.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/modal.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using velmora::test::child;
using velmora::test::cp1250Lines;
using velmora::test::onModal;

namespace {

// Test fixture for the settings dialog. Each test calls startProgram() first, because `setup` and
// every field() lookup go through the dialog that startProgram installs. Fields can be read
// without opening the dialog, since it already exists once the program has started.
class SetupDialog : public velmora::test::Shell {
protected:
    // Stays null until startProgram(). After w.reset() it must be set again by a new
    // startProgram() before any field is looked up.
    TFSetup *setup = nullptr;

    void SetUp() override {
        Shell::SetUp();
        // The function lists that F8 shows.
        folder.write("data/funkce.cfg", cp1250Lines({"G81     Vrtání"}));
        // One entry in each list is enough for the pages that show them. Both files are written as
        // cp1250 lines.
        folder.write("data/dialog/funkce.cfg", cp1250Lines({"L       Přímka"}));
    }
    void TearDown() override {
        Shell::TearDown();
        // setLexerFactory is called on the class, not on an object, so the factory is shared by
        // every test. Clearing it after the base tear-down keeps this test's highlighting out of
        // the next test.
        Document::setLexerFactory({});
    }
    // The order matters: highlighting is installed before the stored layout and the end of
    // start-up, and the dialog is installed last. The dialog reads SetupCNC.ini and the keyword
    // files here, so messages about unreadable keyword files appear during this call.
    void startProgram() {
        w = std::make_unique<TFEditor>(&io);
        installHighlighting(w->host());
        w->applyStoredLayout();
        w->finishStartup();
        setup = installSetup(w->host());
    }
    // F8, then `drive` on the dialog, which closes it with OK or Cancel.
    void f8(const std::function<void()> &drive) {
        // The handler is registered before the trigger because the dialog is modal and the trigger
        // does not return while it is open. A failed ASSERT inside the lambda ends only the
        // lambda, so `drive` must still close the dialog on the paths that pass.
        onModal([&](QWidget *window) {
            ASSERT_EQ(window, setup);
            // The dialog is activated and made the active window so that key clicks and focus
            // changes reach its widgets. The grid stores its rows only when focus leaves it.
            setup->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
            drive();
        });
        // "Setup" is the action bound to F8. It opens the dialog, which the handler above then
        // drives.
        trigger("Setup");
    }
    template <class T>
    T *field(const char *name) {
        // Looks the widget up by object name among the dialog's children.
        return child<T>(setup, name);
    }
    void ok() { field<QPushButton>("ButtonOK")->click(); }
    void cancel() { field<QPushButton>("ButtonCancel")->click(); }
    void check(const char *box, bool on) {
        // Clicks only when the state differs, so the box changes through a click as a user changes
        // it. Example: a box that is on and must be off gets one click, and a box that is already
        // off gets none.
        if (field<QCheckBox>(box)->isChecked() != on)
            field<QCheckBox>(box)->click();
    }
    // A colour chosen in a colour box as the user chooses it.
    void choose(const char *box, ColorValue colour) {
        auto *picker = field<ColourPicker>(box);
        // The picker keeps each colour as uint item data, so a colour absent from its list gives
        // -1 and the ASSERT fails.
        const int index = picker->findData(QVariant::fromValue(uint(colour)));
        ASSERT_GE(index, 0) << box;
        picker->setCurrentIndex(index);
        // In Qt, setCurrentIndex alone does not emit activated(); only user interaction does. The
        // signal is emitted here so the dialog reacts as it does to a real choice.
        emit picker->activated(index);
    }
    QString ini(const char *section, const char *key) const { return IniFile(setupIniPath()).readString(section, key, "<none>"); }
    // The editor's style of the first character of `word` in line 0.
    static int styleOf(Document *doc, const QString &word) {
        QsciScintilla *e = doc->editor();
        // Styles the whole text, from 0 to -1, first, so the style read next reflects the current
        // lexer and keyword lists.
        e->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        return int(e->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(doc->line(0).indexOf(word))));
    }
    // Every page has room for what it holds: nothing is squeezed below its size.
    void everyPageFits() {
        QTabWidget *pages = setup->pages();
        // A QTabWidget gives all its pages the same area, so the current page's size stands for
        // the room of every page.
        const QSize room = pages->currentWidget()->size();
        for (int i = 0; i < pages->count(); ++i) {
            const QSize need = pages->widget(i)->minimumSizeHint();
            EXPECT_LE(need.width(), room.width()) << pages->tabText(i).toStdString();
            EXPECT_LE(need.height(), room.height()) << pages->tabText(i).toStdString();
        }
    }
    // The grid of description and pattern pairs for the dialog chosen in ListBox1.
    QTableWidget *grid() { return field<QTableWidget>("StringGrid1"); }
    QStringList gridRows() {
        QStringList out;
        for (int v = 0; v < grid()->rowCount(); ++v) {
            // Rows are walked in their visual order and mapped to their logical rows. After a
            // header drag the list therefore shows the order on screen. Example: after
            // moveSection(2, 0), visual row 0 is logical row 2.
            const int row = grid()->verticalHeader()->logicalIndex(v);
            // A cell without an item reads as empty, so an empty row gives "|".
            const auto text = [&](int c) { return grid()->item(row, c) ? grid()->item(row, c)->text() : QString(); };
            out << text(0) + "|" + text(1);
        }
        return out;
    }
    // Types into a cell as the user does: the cell's editor opens, the text goes in.
    void typeInCell(int row, int column, const QString &text) {
        grid()->setFocus();
        grid()->setCurrentCell(row, column);
        grid()->editItem(grid()->item(row, column));
        // editItem opens the cell editor and gives it focus. The focused widget is that editor
        // only if it lies inside the grid.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && grid()->isAncestorOf(editor));
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab); // on to the next cell, as a user goes on
    }
};

// Opens the dialog in Czech and checks its title, its fixed size, that it is centred on the screen
// within 4 pixels, and the captions of its seven pages. The same checks are then made after the
// English language file is applied.
TEST_F(SetupDialog, SevenPagesInTheirOrderEachFittingTheDialogInBothLanguages) {
    startProgram();
    f8([&] {
        EXPECT_EQ(setup->windowTitle(), "Nastavení");
        EXPECT_EQ(setup->size(), QSize(602, 466));
        if (QScreen *screen = QGuiApplication::primaryScreen())
            EXPECT_LE((setup->geometry().center() - screen->availableGeometry().center()).manhattanLength(), 4);
        QTabWidget *pages = setup->pages();
        QStringList captions;
        for (int i = 0; i < pages->count(); ++i)
            captions << pages->tabText(i);
        EXPECT_EQ(captions, QStringList({"Editor", "Barevná syntaxe editoru ", "Pomocník ISO", "Pomocník Heidenhain dialog",
                                         "Rezervované kody", "Geometrie", "Přípony souborů"}));
        EXPECT_EQ(pages->currentIndex(), 0);
        // Checked while page 0 is current. A page larger than the dialog's fixed size would fail
        // here.
        everyPageFits();
        // The captions take two rows of tabs, the current tab's row next to the page.
        auto *tabs = setup->findChild<TabRows *>();
        ASSERT_TRUE(tabs);
        // TabRows reports its rows as lists of tab indices. The last list is the row beside the
        // pages, and it holds the current tab, 0.
        ASSERT_EQ(tabs->rows().size(), 2);
        EXPECT_TRUE(tabs->rows().last().contains(0));
        for (int i = 0; i < pages->count(); ++i) {
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << captions[i].toStdString();
            // Each tab must lie inside the bar and be at least as wide as its caption text in the
            // bar's font.
            EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(captions[i]));
        }
        // A tab of the far row is clicked: its page shows and its row comes next to the pages.
        const int geometry = 5;
        EXPECT_FALSE(tabs->rows().last().contains(geometry));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(geometry).center());
        EXPECT_EQ(pages->currentIndex(), geometry);
        EXPECT_TRUE(tabs->rows().last().contains(geometry));
        pages->setCurrentIndex(0);
        cancel();
    });
    // The English captions fit as well.
    QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/Language/English.lng"), folder.file("Language/English.lng"));
    ASSERT_TRUE(applyLanguageFile(folder.file("Language/English.lng")));
    f8([&] {
        // Longer English captions must not change the fixed size.
        EXPECT_EQ(setup->size(), QSize(602, 466));
        QTabWidget *pages = setup->pages();
        EXPECT_EQ(pages->tabText(6), "File extensions");
        everyPageFits();
        cancel();
    });
}

// With no SetupCNC.ini the fields show the defaults in the tables below. After that, a stored file
// is read back into the fields, and closing the program writes some values back.
TEST_F(SetupDialog, FieldsStartFromTheFileWithTheDefaultsOfTheirTables) {
    const struct {
        const char *box;
        bool on;
    } boxes[] = {{"CheckBox1", false},          {"CheckBox2", false},         {"CheckBox3", true},          {"CheckBox7", true},
                 {"CheckBox8", false},          {"CheckBox9", false},         {"CheckBox10", false},        {"CheckPreviewDialog", false},
                 {"CheckBox4", false},          {"CheckBoxPrintColor", false}, {"CheckBoxSaveForm", true},  {"CheckBoxKBD", false},
                 {"CheckBox11", false},
                 // Documents trim trailing blanks when the key is missing, and the box says so.
                 {"CheckBoxTrimChar", true}};
    const struct {
        const char *group;
        int item;
    } groups[] = {{"RadioGroupCursor", 0}, {"RadioGroup2", 3}, {"RadioGroup3", 0}, {"RadioGroup4", 1}, {"RadioGroup5", 1}};
    const struct {
        const char *box;
        ColorValue colour;
    } colours[] = {{"ColorBox1", clCream},  {"ColorBox2", clBlack},  {"ColorBox3", clBlue},   {"ColorBox4", clGreen},
                   {"ColorBox5", clRed},    {"ColorBox6", clMaroon}, {"ColorBox13", clBlack}, {"ColorBox8", clBlack},
                   {"ColorBox9", clBlue},   {"ColorBox10", clGreen}, {"ColorBox11", clRed},   {"ColorBox12", clMaroon},
                   {"ColorBox14", clBlack}, {"ColorBoxBackGr", clSilver}, {"ColorBoxRoz", clRed}, {"ColorBoxOtvory", clBlue}};
    startProgram();
    for (const auto &b : boxes)
        EXPECT_EQ(field<QCheckBox>(b.box)->isChecked(), b.on) << b.box;
    for (const auto &g : groups)
        EXPECT_EQ(field<RadioGroup>(g.group)->itemIndex(), g.item) << g.group;
    for (const auto &c : colours)
        EXPECT_EQ(field<ColourPicker>(c.box)->colour(), c.colour) << c.box;
    // The dialog is installed at start-up, so its fields can be read without pressing F8.
    EXPECT_EQ(field<QLineEdit>("Edit1")->text(), "N1"); // the default "N1 " reads without its blank
    EXPECT_EQ(field<QSpinBox>("SpinEdit1")->value(), 0);
    EXPECT_EQ(field<QSpinBox>("SpinEdit2")->value(), 8);
    EXPECT_EQ(field<QSpinBox>("SpinEdit3")->value(), 10);
    // The named colours are offered, each with its swatch.
    auto *picker = field<ColourPicker>("ColorBox2");
    // Every named colour must appear in the list with its name as the text and a non-null icon.
    for (const ColorValue c : namedColours()) {
        const int i = picker->findData(QVariant::fromValue(uint(c)));
        ASSERT_GE(i, 0) << colorToString(c).toStdString();
        EXPECT_EQ(picker->itemText(i), colorToString(c));
        EXPECT_FALSE(picker->itemIcon(i).isNull());
    }

    // Stored values; a number beyond a field's range is limited to it.
    w.reset();
    // Values from the file: VelikostPisma=30 lies above the size field's range and is read as 20.
    // TabWidth=1 reads as 2. Bloky is a hex value with no colour name.
    folder.write("SetupCNC.ini", cp1250Lines({"[Editor]", "Cursor=1", "UpCase=1", "Trim=0", "DragDrop=0", "EnterText=N5",
                                               "VelikostPisma=30", "TabWidth=1", "Spacing=3", "Prirazeni=1", "[Format]",
                                               "Radek=1", "Pocet=0", "[Color2]", "Bloky=$00FF8000", "[Geometrie]", "Auto=1"}));
    startProgram();
    EXPECT_EQ(field<RadioGroup>("RadioGroupCursor")->itemIndex(), 1);
    EXPECT_TRUE(field<QCheckBox>("CheckBox9")->isChecked());
    EXPECT_FALSE(field<QCheckBox>("CheckBoxTrimChar")->isChecked());
    EXPECT_FALSE(field<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_TRUE(field<QCheckBox>("CheckBox11")->isChecked());
    EXPECT_EQ(field<QLineEdit>("Edit1")->text(), "N5");
    EXPECT_EQ(field<QSpinBox>("SpinEdit3")->value(), 20);
    EXPECT_EQ(field<QSpinBox>("SpinEdit2")->value(), 2);
    EXPECT_EQ(field<QSpinBox>("SpinEdit1")->value(), 3);
    EXPECT_EQ(field<RadioGroup>("RadioGroup2")->itemIndex(), 1);
    EXPECT_EQ(field<RadioGroup>("RadioGroup3")->itemIndex(), 1);
    EXPECT_EQ(field<RadioGroup>("RadioGroup4")->itemIndex(), 0);
    EXPECT_EQ(field<ColourPicker>("ColorBox14")->colour(), ColorValue(0x00FF8000)); // a colour without a name is offered too
    // The rounding is never stored: every run starts with 3 decimals.
    EXPECT_EQ(field<RadioGroup>("RadioGroup5")->itemIndex(), 1);
    // Closing writes the fields. The limited size 20 is stored in place of 30, and the unnamed
    // colour goes back in its "$" hex form.
    ASSERT_TRUE(closeProgram());
    EXPECT_EQ(ini("Editor", "VelikostPisma"), "20");
    EXPECT_EQ(ini("Color2", "Bloky"), "$00FF8000");
}

// Fields changed and then cancelled are not stored at once. They still govern typing, Enter and
// the save question, and the settings write at program close stores them.
TEST_F(SetupDialog, CancelKeepsWhatWasEnteredForTheLiveReadersAndTheNextWrite) {
    startProgram();
    Document *doc = w->host().newDocument();
    doc->setLines({"G01 X10"});
    // Column 8 lies past the last of the 7 characters of "G01 X10", so the typed characters go at
    // the end of the line.
    doc->setCaret(1, 8);
    f8([&] {
        check("CheckBox9", true); // "Povolit pouze velká PÍSMENA"
        check("CheckBox1", true); // Enter inserts a block line ...
        field<QLineEdit>("Edit1")->setText("N5 "); // ... with this prefix, its blank included
        check("CheckBox10", true); // the overwrite question
        cancel();
    });
    EXPECT_EQ(ini("Editor", "UpCase"), "<none>"); // nothing stored
    // Typing gives capitals at once, also after the control characters were shown and hidden.
    type(doc->editor(), Qt::Key_X, "x");
    trigger("MSpecialChars");
    // Showing and hiding the control characters twice leaves them hidden. The capitals rule must
    // survive that switch.
    trigger("MSpecialChars");
    type(doc->editor(), Qt::Key_Y, "y");
    type(doc->editor(), Qt::Key_Return, "\r");
    // The new line gets "N5 " with its blank, as typed into the field. A prefix read from the file
    // loses its blank.
    EXPECT_EQ(doc->lines(), QStringList({"G01 X10XY", "N5 "}));
    // Saving over an existing file asks first.
    const QString path = program("a.nc", {"G0"});
    Document *saved = w->host().openDocument(path);
    // The answer No refuses the overwrite, so the message shown counts but nothing is saved.
    io.answers = {Answer::No};
    trigger("Save");
    // Exactly one message: the overwrite question, of kind Confirmation.
    ASSERT_EQ(io.shown.size(), 1) << shownTexts().join('|').toStdString();
    EXPECT_EQ(io.shown[0].kind, MessageKind::Confirmation);
    // The settings write at the program's close stores the fields.
    saved->setModified(false);
    // Both documents are marked unmodified so that closing the program has no unsaved document to
    // ask about.
    doc->setModified(false);
    ASSERT_TRUE(closeProgram());
    EXPECT_EQ(ini("Editor", "UpCase"), "1");
    EXPECT_EQ(ini("Editor", "Enter"), "1");
    EXPECT_EQ(ini("Editor", "Overwrite"), "1");
}

// `active` is created last and becomes the active document. OK writes every changed field to the
// file and applies font size, tab width, paper, caret and tab mode to `active` alone.
TEST_F(SetupDialog, OkWritesTheSettingsAndSetsUpTheActiveDocumentOnly) {
    startProgram();
    Document *other = w->host().newDocument();
    Document *active = w->host().newDocument();
    ASSERT_EQ(w->host().activeDocument(), active);
    f8([&] {
        field<QSpinBox>("SpinEdit3")->setValue(14);
        check("CheckBox2", true);
        field<QSpinBox>("SpinEdit2")->setValue(4);
        check("CheckBoxTrimChar", false);
        // Item 1 of the cursor group stores Cursor=1 and gives the line caret checked below.
        field<RadioGroup>("RadioGroupCursor")->item(1)->click();
        choose("ColorBox1", clWhite);
        check("CheckBoxSaveForm", false);
        ok();
    });
    EXPECT_EQ(ini("Editor", "VelikostPisma"), "14");
    EXPECT_EQ(ini("Editor", "Tab"), "1");
    EXPECT_EQ(ini("Editor", "TabWidth"), "4");
    EXPECT_EQ(ini("Editor", "Trim"), "0");
    EXPECT_EQ(ini("Editor", "Cursor"), "1");
    EXPECT_EQ(ini("Color", "Podklad"), "clWhite");
    EXPECT_EQ(ini("Editor", "Form"), "0");
    EXPECT_EQ(ini("Editor", "Panel_sirka"), "<none>"); // no layout without "Form"
    EXPECT_EQ(active->editor()->font().pointSize(), 14);
    EXPECT_EQ(active->editor()->tabWidth(), 4);
    EXPECT_EQ(active->editor()->paper(), QColor(Qt::white));
    EXPECT_EQ(active->editor()->SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE), QsciScintillaBase::CARETSTYLE_LINE);
    // Set from CheckBox2, the same box that stores Tab=1.
    EXPECT_TRUE(active->editor()->property("velmoraTabInText").toBool());
    // The other document keeps its set-up until it is set up again.
    EXPECT_EQ(other->editor()->font().pointSize(), 10);
    EXPECT_EQ(other->editor()->tabWidth(), 8);
    // An OK that writes without error shows no message.
    EXPECT_TRUE(io.shown.isEmpty()) << shownTexts().join('|').toStdString();
}

TEST_F(SetupDialog, ASettingsFileThatCannotBeWrittenIsNamedAndTheRestStillApplies) {
    // A folder standing at the settings file's path makes writing fail, while start-up still runs
    // on the defaults.
    QDir().mkpath(folder.file("SetupCNC.ini"));
    startProgram();
    Document *doc = w->host().newDocument();
    f8([&] {
        field<QSpinBox>("SpinEdit3")->setValue(12);
        ok();
    });
    ASSERT_EQ(io.shown.size(), 1);
    // The message names the path in native separators.
    EXPECT_TRUE(io.shown[0].text.startsWith("Nastavení nelze uložit do souboru " + QDir::toNativeSeparators(folder.file("SetupCNC.ini"))))
        << io.shown[0].text.toStdString();
    // Even though the write failed, the new font size is applied.
    EXPECT_EQ(doc->editor()->font().pointSize(), 12);
}

TEST_F(SetupDialog, KeywordsRemovedOnOkAreWrittenAndNoLongerColoured) {
    startProgram();
    Document *doc = w->host().newDocument();
    doc->setLines({"N10 G81 G80"});
    doc->setHighlighter(Highlighter::ISO);
    // G81 is in the ISO keyword list before the dialog opens.
    ASSERT_EQ(styleOf(doc, "G81"), int(TokenClass::Key));
    // Memo1 holds the G keyword list, one word per line.
    auto *memo = field<QPlainTextEdit>("Memo1");
    ASSERT_TRUE(memo->toPlainText().split('\n').contains("G81"));
    f8([&] {
        QStringList words = memo->toPlainText().split('\n');
        words.removeAll("G81");
        memo->setPlainText(words.join('\n'));
        ok();
    });
    // The file is read as Latin-1 and split on CRLF. Each word is a line, and the last line also
    // ends with CRLF.
    const QStringList file = QString::fromLatin1(folder.read("Kody/funkce_G.txt")).split("\r\n");
    EXPECT_FALSE(file.contains("G81"));
    EXPECT_TRUE(file.contains("G80"));
    EXPECT_TRUE(folder.read("Kody/funkce_G.txt").endsWith("\r\n"));
    // The lists are reloaded on OK, so the removed G81 loses its keyword style and G80 keeps it.
    EXPECT_NE(styleOf(doc, "G81"), int(TokenClass::Key));
    EXPECT_EQ(styleOf(doc, "G80"), int(TokenClass::Key));
}

TEST_F(SetupDialog, ColoursOfBothGroupsReachTheHighlightersOnOkOnly) {
    startProgram();
    Document *iso = w->host().newDocument();
    iso->setLines({"N10 G01 M3"});
    iso->setHighlighter(Highlighter::ISO);
    Document *iso2 = w->host().newDocument();
    iso2->setLines({"N10 G01"});
    iso2->setHighlighter(Highlighter::ISO2);
    // The ISO "Funkce M" colour is checked on the SecondKey class, and the ISO2 "N bloky a %"
    // colour on the Identifier class.
    const int secondKey = int(TokenClass::SecondKey), identifier = int(TokenClass::Identifier);
    const QColor before = iso->editor()->lexer()->color(secondKey);
    f8([&] {
        choose("ColorBox3", clFuchsia);  // ISO "Funkce M"
        choose("ColorBox14", clOlive);   // ISO2 "N bloky a %"
        cancel();
    });
    // Cancel leaves the highlighter colours as they were.
    EXPECT_EQ(iso->editor()->lexer()->color(secondKey), before);
    f8([&] { ok(); }); // what Cancel kept is applied by the next OK
    // clFuchsia is 255,0,255 and clOlive is 0x80,0x80,0. The colours of both groups reach their
    // own highlighter.
    EXPECT_EQ(iso->editor()->lexer()->color(secondKey), QColor(255, 0, 255));
    EXPECT_EQ(iso2->editor()->lexer()->color(identifier), QColor(0x80, 0x80, 0));
    EXPECT_EQ(ini("Color", "M"), "clFuchsia");
    EXPECT_EQ(ini("Color2", "Bloky"), "clOlive");
}

TEST_F(SetupDialog, AKeywordFileThatCannotBeReadIsNamedAndNeverWrittenOver) {
    QFile::remove(folder.file("Kody/funkce_M.txt"));
    QFile::remove(folder.file("Kody/d_cykly.txt"));
    // A folder at the file's path exists but cannot be read as a file.
    QDir().mkpath(folder.file("Kody/d_cykly.txt")); // there, but no file
    startProgram();
    // Two different messages at start-up: the first for the missing file, the second for the
    // folder that cannot be read.
    ASSERT_EQ(io.shown.size(), 2);
    EXPECT_EQ(io.shown[0].text, "Chybí soubor " + QDir::toNativeSeparators(folder.file("Kody/funkce_M.txt")) + ".");
    EXPECT_TRUE(io.shown[1].text.startsWith("Soubor " + QDir::toNativeSeparators(folder.file("Kody/d_cykly.txt"))))
        << io.shown[1].text.toStdString();
    EXPECT_TRUE(field<QPlainTextEdit>("Memo2")->toPlainText().isEmpty());
    EXPECT_TRUE(field<QPlainTextEdit>("Memo3")->toPlainText().isEmpty());
    // Taken before OK, to show that the G file's bytes come out unchanged.
    const QByteArray g = folder.read("Kody/funkce_G.txt");
    io.shown.clear();
    f8([&] { ok(); });
    // An empty field creates no file for a missing list, and the folder standing for the
    // unreadable file stays a folder.
    EXPECT_FALSE(QFileInfo::exists(folder.file("Kody/funkce_M.txt")));
    EXPECT_TRUE(QFileInfo(folder.file("Kody/d_cykly.txt")).isDir());
    EXPECT_EQ(folder.read("Kody/funkce_G.txt"), g);
    // The highlighters' lists are reloaded: the two files are named again.
    EXPECT_EQ(io.shown.size(), 2) << shownTexts().join('|').toStdString();
    // Words typed into the empty field make the missing file.
    io.shown.clear();
    f8([&] {
        // The blank line is dropped and the surrounding spaces are trimmed, so the file gets
        // exactly "M30" and "M99".
        field<QPlainTextEdit>("Memo2")->setPlainText("M30\n\n  M99 \n");
        ok();
    });
    EXPECT_EQ(folder.read("Kody/funkce_M.txt"), cp1250Lines({"M30", "M99"}));
}

// --- "Přípony souborů" --------------------------------------------------------------------------

TEST_F(SetupDialog, ADialogWithoutItsLineShowsOneEmptyRowAndLeavingWritesNothing) {
    // The second line has no final "|".
    folder.write("pripony.ext", cp1250Lines({"Programy (*.nc)|*.nc|", "Programy Mazak (*.EIA)|*.EIA|Všechny programy (*.*)|*.*"}));
    startProgram();
    // Read after start-up to show that neither reading nor leaving the grid changes the file.
    const QByteArray before = folder.read("pripony.ext");
    f8([&] {
        // Page 6 is "Přípony souborů".
        setup->pages()->setCurrentIndex(6);
        auto *dialogs = field<QListWidget>("ListBox1");
        EXPECT_EQ(dialogs->count(), 6);
        dialogs->setCurrentRow(1);
        // A line written by hand without the final "|": its two pairs.
        EXPECT_EQ(gridRows(), QStringList({"Programy Mazak (*.EIA)|*.EIA", "Všechny programy (*.*)|*.*"}));
        // Dialog 2 has no line in the file, so its grid shows a single empty row.
        dialogs->setCurrentRow(2); // "Geometrie kružnice"
        EXPECT_EQ(gridRows(), QStringList({"|"}));
        grid()->setFocus();
        // Moving focus from the grid back to the list is the moment the rows are stored. A single
        // empty row for a missing line writes nothing.
        dialogs->setFocus();
        cancel();
    });
    EXPECT_EQ(folder.read("pripony.ext"), before);
}

TEST_F(SetupDialog, ARowAddedToTheOpenDialogEndsItsLineAndTheNextOpenDialogOffersIt) {
    folder.write("pripony.ext", cp1250Lines({"Programy (*.nc)|*.nc|", "Vše (*.*)|*.*|"}));
    startProgram();
    // The dialog is shown without a modal loop, so the test can drive it directly and close it
    // with reject().
    setup->show();
    setup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
    setup->pages()->setCurrentIndex(6);
    auto *dialogs = field<QListWidget>("ListBox1");
    dialogs->setCurrentRow(0);
    field<QPushButton>("ButtonAddRow")->click();
    // Add starts from the single row of dialog 0 and appends one.
    ASSERT_EQ(grid()->rowCount(), 2);
    typeInCell(1, 0, "Heidenhain (*.h)");
    typeInCell(1, 1, "*.h");
    dialogs->setFocus(); // the grid is left
    // Leaving the grid writes the line at once, before OK or Cancel. Only dialog 0's line changes,
    // and it ends with "|".
    EXPECT_EQ(folder.read("pripony.ext"), cp1250Lines({"Programy (*.nc)|*.nc|Heidenhain (*.h)|*.h|", "Vše (*.*)|*.*|"}));
    setup->reject();
    // One empty file name answers the open dialog as cancelled.
    io.files = {QString()};
    trigger("Open");
    ASSERT_FALSE(io.asked.isEmpty());
    // The Open dialog is given the stored filter line as it is in the file.
    EXPECT_EQ(io.asked.last().prompt, "Programy (*.nc)|*.nc|Heidenhain (*.h)|*.h|");
    EXPECT_TRUE(io.shown.isEmpty());
}

TEST_F(SetupDialog, RowsDraggedIntoAnotherOrderAndTheLastRowDeletedAreWritten) {
    folder.write("pripony.ext", cp1250Lines({"A|*.a|B|*.b|C|*.c|", "S|*.s|"}));
    startProgram();
    f8([&] {
        setup->pages()->setCurrentIndex(6);
        field<QListWidget>("ListBox1")->setCurrentRow(0);
        grid()->setFocus();
        // Row "C" dragged by its header to the top.
        grid()->verticalHeader()->moveSection(2, 0);
        EXPECT_EQ(gridRows(), QStringList({"C|*.c", "A|*.a", "B|*.b"}));
        field<QListWidget>("ListBox1")->setFocus();
        // Leaving the grid stores the rows in their visual order.
        EXPECT_EQ(folder.read("pripony.ext"), cp1250Lines({"C|*.c|A|*.a|B|*.b|", "S|*.s|"}));
        // "Smazat" takes the last row as the rows stand now.
        field<QPushButton>("ButtonDelRow")->click();
        EXPECT_EQ(gridRows(), QStringList({"C|*.c", "A|*.a"}));
        // Delete writes at once, leaving the second line untouched.
        EXPECT_EQ(folder.read("pripony.ext"), cp1250Lines({"C|*.c|A|*.a|", "S|*.s|"}));
        cancel();
    });
}

TEST_F(SetupDialog, AnUnreadableFilterFileIsNamedAndKeptAsItIs) {
    QFile::remove(folder.file("pripony.ext"));
    // A folder at the file's path makes reading fail.
    QDir().mkpath(folder.file("pripony.ext"));
    startProgram();
    f8([&] {
        setup->pages()->setCurrentIndex(6);
        field<QListWidget>("ListBox1")->setCurrentRow(0);
        // Choosing the dialog reads its line and names the unreadable file once.
        ASSERT_EQ(io.shown.size(), 1) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(io.shown[0].text.contains(QDir::toNativeSeparators(folder.file("pripony.ext"))));
        grid()->item(0, 0)->setText("X");
        grid()->item(0, 1)->setText("*.x");
        field<QPushButton>("ButtonAddRow")->click(); // the row buttons store as leaving does
        cancel();
    });
    // The failed store leaves the folder as it was and adds a second message.
    EXPECT_TRUE(QFileInfo(folder.file("pripony.ext")).isDir());
    EXPECT_EQ(io.shown.size(), 2);
}

// --- the language file ------------------------------------------------------------------------

TEST_F(SetupDialog, EveryCaptionOfTheLanguageSectionNamesAComponent) {
    startProgram();
    // The Czech language file is already in the scratch folder.
    const QString path = folder.file("Language/Cestina.lng");
    ASSERT_TRUE(applyLanguageFile(path));
    // Texts the catalogue pages read when they need them; the rest are components.
    const QStringList onDemand = {"FSetup", "AddFunction", "EditFunction", "DelF",   "Function", "DesFunction",
                                  "AddParam", "EditParam", "DelP",       "Param", "NoName",   "BlankName",
                                  "LongName", "BadChar",   "FExists",    "PExists", "NoParamFiles"};
    const IniSection *section = nullptr;
    const IniData data = IniFile(path).read();
    // Takes the section named FSetup whose first key is also FSetup. If several match, the last
    // one is used.
    for (const IniSection &s : data.sections)
        if (s.name == "FSetup" && !s.entries.isEmpty() && s.entries[0].key == "FSetup")
            section = &s;
    ASSERT_TRUE(section);
    for (const IniEntry &e : section->entries) {
        if (onDemand.contains(e.key))
            continue;
        // The component name is the key up to its first dot. Example: "Label1.Caption" gives
        // "Label1".
        QString name = e.key.section('.', 0, 0);
        // Example: "RadioGroup2C" names no child, but ends in C, so it is checked as
        // "RadioGroup2".
        if (!setup->findChild<QObject *>(name) && name.endsWith('C')) // a radio group's caption
            name.chop(1);
        EXPECT_TRUE(setup->findChild<QObject *>(name)) << e.key.toStdString();
    }
    // Radio groups take their items from delimited text, quoted items whole.
    EXPECT_EQ(field<RadioGroup>("RadioGroup3")->item(1)->text(), "Poslední řádku v komentáři");
    EXPECT_EQ(field<RadioGroup>("RadioGroup4")->item(0)->text(), "Formátovat na 17 znaků plus T nástroje");
    EXPECT_EQ(field<RadioGroup>("RadioGroup5")->item(2)->text(), "Na 4 des. místa");
    EXPECT_EQ(field<RadioGroup>("RadioGroup2")->title(), "K novým a otevíraným souborům přiřadit");
    EXPECT_EQ(field<QLabel>("Label1")->text(), "Mezera mezi řádky :");
    EXPECT_EQ(setup->pages()->tabText(4), "Rezervované kody");
}

} // namespace

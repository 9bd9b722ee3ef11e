// The NC text commands driven through the main window, as a user drives them.
#include "common/ini.h"
#include "common/language.h"
#include "common/programfolder.h"
#include "nctext/widgets/commands.h"
#include "nctext/widgets/install.h"
#include "nctext/widgets/search.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "tests/nctext/printers.h"
#include "tests/support/modal.h"
#include "tests/support/testutil.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace velmora;
using velmora::test::click;
using velmora::test::onModal;

namespace {

// Sets the text of a named line edit in an open dialog; ASSERT_TRUE returns only from this helper,
// so a missing field fails the test, but the caller goes on.
void type(QWidget *w, const char *name, const QString &text) {
    auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_TRUE(e) << name;
    e->setText(text);
}

class NcTextCommandsTest : public ::testing::Test {
protected:
    // Every test starts with the Czech language file, an editor that talks to the user only
    // through the scripted io, and the NC text commands installed into its host.
    NcTextCommandsTest() : folder(true) {
        setCurrentLanguageFile(QStringLiteral("Cestina.lng"));
        editor = std::make_unique<TFEditor>(&io);
        commands = installNcText(editor->host());
    }
    ~NcTextCommandsTest() override {
        // The editor is destroyed first, then the language file is cleared so the next test does
        // not inherit it.
        editor.reset();
        setCurrentLanguageFile(QString());
    }
    void trigger(const char *name) {
        QAction *a = editor->host().action(QString::fromLatin1(name));
        // A missing or disabled action fails the test instead of silently doing nothing.
        ASSERT_TRUE(a && a->isEnabled()) << name;
        a->trigger();
    }
    Document *document(const QStringList &lines, int caretLine = 1, int caretColumn = 1) {
        Document *doc = editor->host().newDocument();
        doc->setLines(lines);
        // The undo buffer is emptied and the modified flag cleared, so loading the lines is not
        // itself an undo step; expectOneUndoStep relies on this.
        doc->editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        doc->setModified(false);
        doc->setCaret(caretLine, caretColumn);
        return doc;
    }
    // Texts of every message shown through the scripted io, in the order shown.
    QStringList messages() const {
        QStringList out;
        for (const auto &m : io.shown)
            out << m.text;
        return out;
    }
    // One undo step takes the document back to `lines`.
    void expectOneUndoStep(Document *doc, const QStringList &lines) {
        doc->editor()->undo();
        EXPECT_EQ(doc->lines(), lines);
        // No undo left after one undo proves the command made exactly one undo step.
        EXPECT_FALSE(doc->editor()->isUndoAvailable());
    }

    test::ScratchFolder folder;
    ScriptedUserIO io;
    std::unique_ptr<TFEditor> editor;
    NcTextCommands *commands = nullptr;
};

} // namespace

TEST_F(NcTextCommandsTest, RenumberWorksAsOneUndoableEditAndKeepsItsSettings) {
    // The settings file is written before the dialog opens, so the dialog must show Dalsi=7 from
    // it.
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Precislovani]", "Prvni=10", "Dalsi=7", "K=0"}));
    const QStringList program{"N5 G0 X0", "N7 G1 X10", "N9 M30", "N11 G0 X0"};
    Document *doc = document(program);
    onModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), "TFPrecislovani");
        EXPECT_EQ(w->findChild<QLineEdit *>("Edit972")->text(), "7"); // read from the settings
        type(w, "Edit972", "10");
        click(w, "ButtonOK");
    });
    trigger("Renumber");
    // With step 10 the lines up to M30 become 10, 20, 30 and N11 after M30 is kept, the same
    // result as the CLI with --to M30.
    EXPECT_EQ(doc->lines(), QStringList({"N10 G0 X0", "N20 G1 X10", "N30 M30", "N11 G0 X0"}));
    EXPECT_TRUE(doc->isModified());
    // The new step typed into Edit972 is saved back under Dalsi.
    EXPECT_EQ(IniFile(setupIniPath()).readString("Precislovani", "Dalsi"), "10"); // written when the dialog closed
    expectOneUndoStep(doc, program);
}

TEST_F(NcTextCommandsTest, RenumberSelectionAndBadFields) {
    const QStringList program{"N1", "N2", "N3", "N4", "N5"};
    Document *doc = document(program, 3, 1);
    // Ticks CheckBoxSelect and numbers from 100 in steps of 1, limited to the selected lines.
    auto selectionOnly = [](QWidget *w) {
        w->findChild<QCheckBox *>("CheckBoxSelect")->setChecked(true);
        type(w, "Edit971", "100");
        type(w, "Edit972", "1");
        click(w, "ButtonOK");
    };
    onModal(selectionOnly); // no selection: the caret line only
    trigger("Renumber");
    EXPECT_EQ(doc->lines(), QStringList({"N1", "N2", "N100", "N4", "N5"}));

    doc->setSelection(4, 2, 2, 1); // drawn upwards: the caret is on the upper line
    onModal(selectionOnly);
    trigger("Renumber");
    EXPECT_EQ(doc->lines(), QStringList({"N1", "N100", "N101", "N102", "N5"}));

    const QStringList before = doc->lines();
    // The flag is cleared so the check below proves the failed run did not set it.
    doc->setModified(false);
    onModal([](QWidget *w) {
        w->findChild<QCheckBox *>("CheckBoxSelect")->setChecked(false);
        type(w, "Edit972", "x");
        click(w, "ButtonOK");
    });
    trigger("Renumber");
    EXPECT_EQ(doc->lines(), before);
    EXPECT_FALSE(doc->isModified());
    ASSERT_FALSE(io.shown.isEmpty());
    // A non-numeric step is reported with the conversion message and the document stays untouched.
    EXPECT_EQ(io.shown.last().text, "'x' is not a valid integer value");
}

TEST_F(NcTextCommandsTest, RenumberHeidenhainPageTakesTheVariantFromTheSettings) {
    // H=1 selects the second item of RadioGroup2 when the dialog opens, and the group is disabled.
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Precislovani]", "H=1"}));
    Document *doc = document({"0 BEGIN PGM X MM", "1 CYCL DEF 200 VRTANI", "Q200=2", "5 L Z+100 R0 FMAX"});
    onModal([](QWidget *w) {
        auto *variant = w->findChild<QWidget *>("RadioGroup2");
        EXPECT_FALSE(variant->isEnabled());
        EXPECT_TRUE(w->findChild<QRadioButton *>("RadioGroup2.items[1]")->isChecked());
        w->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
        click(w, "ButtonOK");
    });
    trigger("Renumber");
    // The numbered lines become 0, 1, 2 with two blanks after each; the Q200=2 line gets three
    // blanks instead of a number and is not counted, so the old 5 turns into 2.
    EXPECT_EQ(doc->lines(), QStringList({"0  BEGIN PGM X MM", "1  CYCL DEF 200 VRTANI", "   Q200=2", "2  L Z+100 R0 FMAX"}));
}

TEST_F(NcTextCommandsTest, CommandsNeedADocument) {
    // io.shown is cleared for each command so that exactly one message, the NoProgram error, is
    // expected per command.
    for (const char *name : {"Renumber", "Spacing", "ConltrolXYZ", "Add", "Find", "Replace", "FindNextText"}) {
        io.shown.clear();
        trigger(name);
        ASSERT_EQ(io.shown.size(), 1) << name;
        EXPECT_EQ(io.shown[0].text, languageText("Messages", "NoProgram")) << name;
        EXPECT_EQ(io.shown[0].kind, MessageKind::Error) << name;
    }
}

TEST_F(NcTextCommandsTest, SpacingRewritesUpToTheMarker) {
    const QStringList program{"N10G0X5.Y-2.5", "(FREZA 20)", "M30", "G1X1"};
    Document *doc = document(program);
    onModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), "TFSpacing");
        // Clicking OK keeps the dialog defaults.
        click(w, "ButtonOK"); // one blank, up to M30
    });
    trigger("Spacing");
    // G1X1 after M30 is left packed.
    EXPECT_EQ(doc->lines(), QStringList({"N10 G0 X5. Y-2.5", "(FREZA 20)", "M30", "G1X1"}));
    EXPECT_TRUE(doc->isModified());
    expectOneUndoStep(doc, program);

    onModal([](QWidget *w) {
        type(w, "Edit971", "0");
        // With zero blanks and the third item of RadioGroup1, the lines before M30 are packed
        // again; G1X1 stays as it was.
        w->findChild<QRadioButton *>("RadioGroup1.items[2]")->click();
        click(w, "ButtonOK");
    });
    trigger("Spacing");
    EXPECT_EQ(doc->lines(), QStringList({"N10G0X5.Y-2.5", "(FREZA 20)", "M30", "G1X1"}));
    // Cancel here leaves the document as it is; only the kept value of Edit971 is checked.
    onModal([](QWidget *w) {
        // The dialog keeps its values while the program runs.
        EXPECT_EQ(w->findChild<QLineEdit *>("Edit971")->text(), "0");
        click(w, "ButtonCancel");
    });
    trigger("Spacing");
}

TEST_F(NcTextCommandsTest, CoordinateCheckMovesTheCaretToEachFinding) {
    // The check speaks with its own texts, also without a language file.
    setCurrentLanguageFile(QString());
    Document *doc = document({"G0 X0. Y0.", "G1 X100 Y0", "G1 X10. (X5)", "G2 X1. Y1. I5 J0"}, 1, 4);
    // Answers are taken in the order the messages appear: Ok to a finding, then Yes or No to the
    // question to go on.
    io.answers = {Answer::Ok, Answer::Yes, Answer::Ok, Answer::No};
    trigger("ConltrolXYZ");
    // G0 X0. Y0. and the X5 inside parentheses are not reported; G1 X100 and I5 are.
    EXPECT_EQ(messages(), QStringList({"Chyba souřadnice X na : G1 X100 Y0", "Pokračovat ?",
                                       "Chyba parametru I na : G2 X1. Y1. I5 J0", "Pokračovat ?"}));
    EXPECT_EQ(doc->caretLine(), 4);
    EXPECT_EQ(doc->caretColumn(), 4);
    EXPECT_FALSE(doc->isModified());

    io.shown.clear();
    io.answers.clear();
    doc->setLines({"G0 X0. Z#1"});
    trigger("ConltrolXYZ");
    // With no finding one information message is shown, and Z#1 is not reported.
    EXPECT_EQ(messages(), QStringList({"OK chyba nenalezena v žádnem XYZRIJK."}));
    EXPECT_EQ(io.shown[0].kind, MessageKind::Information);
}

TEST_F(NcTextCommandsTest, CoordinateEditChangesTheWordAtTheCaret) {
    // Even with English.lng loaded, the title and prompt below are expected in Czech.
    setCurrentLanguageFile(QStringLiteral("English.lng"));
    // Column 6 is inside X12.5 (X is column 4), so that word is the one edited.
    Document *doc = document({"N1", "G1 X12.5 Y1"}, 2, 6);
    // The answer uses a decimal comma: 12.5 plus 2,5 gives X15.
    io.inputs = {"2,5"};
    trigger("Add");
    ASSERT_EQ(io.asked.size(), 1);
    EXPECT_EQ(io.asked[0].title, "Editace souřadnice X12.5");
    EXPECT_EQ(io.asked[0].prompt, "Prodloužit, zkrátit o :");
    EXPECT_EQ(doc->line(1), "G1 X15. Y1");
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->caretLine(), 2);
    expectOneUndoStep(doc, {"N1", "G1 X12.5 Y1"});

    doc->setModified(false);
    doc->setCaret(2, 6);
    // Neither run may change the line or set the modified flag.
    io.inputs = {""}; // an empty answer ends the command
    trigger("Add");
    io.inputs = {"abc"};
    trigger("Add");
    EXPECT_EQ(doc->line(1), "G1 X12.5 Y1");
    EXPECT_FALSE(doc->isModified());
    ASSERT_FALSE(io.shown.isEmpty());
    EXPECT_EQ(io.shown.last().text, "'abc' is not a valid floating point value");
}

TEST_F(NcTextCommandsTest, FindAndFindNext) {
    Document *doc = document({"G10 X1", "G1 x1", "N5 G1 X2"});
    // FindNextText with no earlier search only beeps.
    trigger("FindNextText"); // before any search: a beep and nothing else
    EXPECT_EQ(io.beeps, 1);
    EXPECT_FALSE(doc->hasSelection());

    onModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), "TTextSearchDialog");
        w->findChild<QComboBox *>("cbSearchText")->setEditText("G1");
        w->findChild<QCheckBox *>("cbSearchWholeWords")->setChecked(true);
        click(w, "ButtonOK");
    });
    trigger("Find");
    EXPECT_EQ(doc->selectedText(), "G1");
    int l1, c1, l2, c2;
    doc->selection(l1, c1, l2, c2);
    EXPECT_EQ((QList<int>{l1, c1, l2, c2}), (QList<int>{2, 1, 2, 3}));
    trigger("FindNextText");
    doc->selection(l1, c1, l2, c2);
    EXPECT_EQ((QList<int>{l1, c1, l2, c2}), (QList<int>{3, 4, 3, 6}));
    trigger("FindNextText"); // nothing more: beep, the selection collapses to its end
    EXPECT_EQ(io.beeps, 2);
    EXPECT_FALSE(doc->hasSelection());
    EXPECT_EQ(doc->caretLine(), 3);
    EXPECT_EQ(doc->caretColumn(), 6);

    // "&Dolu" searches towards the start; the dialog shows the history.
    onModal([](QWidget *w) {
        auto *text = w->findChild<QComboBox *>("cbSearchText");
        EXPECT_EQ(text->count(), 1);
        EXPECT_EQ(text->currentText(), "G1");
        w->findChild<QCheckBox *>("cbSearchFromCursor")->setChecked(true);
        w->findChild<QRadioButton *>("rgSearchDirection.items[1]")->click();
        click(w, "ButtonOK");
    });
    trigger("Find");
    doc->selection(l1, c1, l2, c2);
    EXPECT_EQ((QList<int>{l1, c1, l2, c2}), (QList<int>{3, 4, 3, 6}));
    EXPECT_FALSE(doc->isModified());
}

TEST_F(NcTextCommandsTest, ReplaceAsksBeforeEachMatchUntilYesToAll) {
    const QStringList program{"G1 X1", "G1 X2", "G1 X3", "G1 X4"};
    Document *doc = document(program);
    QStringList asked;
    // Builds a handler for one confirmation dialog: it records the label text with the dialog's
    // parent name, installs the handler for the next confirmation through next before clicking, so
    // that handler is ready when the next dialog opens, then clicks the given button.
    auto answer = [&asked](const char *button, std::function<void()> next) {
        return [&asked, button, next](QWidget *w) {
            EXPECT_EQ(w->objectName(), "TConfirmReplaceDialog");
            asked << w->findChild<QLabel *>("ConfirmationLabel")->text() + " " +
                         static_cast<QDialog *>(w)->parentWidget()->objectName();
            if (next)
                next();
            click(w, button);
        };
    };
    onModal([&](QWidget *w) {
        EXPECT_EQ(w->objectName(), "TTextReplaceDialog");
        w->findChild<QComboBox *>("cbSearchText")->setEditText("x"); // not case sensitive
        w->findChild<QComboBox *>("cbReplaceText")->setEditText("Y");
        // The confirmations, one after another: skip, replace, then all the rest.
        onModal(answer("btnSkip", [&] { onModal(answer("btnReplace", [&] { onModal(answer("btnReplaceAll", {})); })); }));
        click(w, "ButtonOK");
    });
    trigger("Replace");
    EXPECT_EQ(doc->lines(), QStringList({"G1 X1", "G1 Y2", "G1 Y3", "G1 Y4"}));
    EXPECT_EQ(asked.size(), 3);
    // The parent name shows the confirmation is opened over the editor window.
    EXPECT_EQ(asked.value(0), "Nahradit text \"x\"? TFEditor");
    EXPECT_TRUE(doc->isModified());
    // The caret stands after the last text replaced, with nothing selected.
    EXPECT_EQ(doc->caretLine(), 4);
    // Column 5 is just past the Y put into G1 Y4.
    EXPECT_EQ(doc->caretColumn(), 5);
    EXPECT_FALSE(doc->hasSelection());
    // All replacements together undo in one step.
    expectOneUndoStep(doc, program);
}

TEST_F(NcTextCommandsTest, ReplaceByTheSameTextNeverAsks) {
    const QStringList program{"G1 X1", "G1 X2"};
    Document *doc = document(program);
    // A confirmation would block the test: close any that comes up and fail.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *c = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "asked: " << c->objectName().toStdString();
            static_cast<QDialog *>(c)->reject();
        }
    });
    onModal([&guard](QWidget *w) {
        w->findChild<QComboBox *>("cbSearchText")->setEditText("X");
        w->findChild<QComboBox *>("cbReplaceText")->setEditText("X");
        click(w, "ButtonOK");
        // The zero-length single shot runs once events are processed, while any confirmation
        // raised by the replace would be open; it fails the test and rejects that dialog.
        guard.start(0);
    });
    trigger("Replace");
    EXPECT_EQ(doc->lines(), program);
    EXPECT_FALSE(doc->isModified());
    // No beep, since matches were found; they were only skipped because the text would not change.
    EXPECT_EQ(io.beeps, 0); // matches were found, only skipped
}

TEST_F(NcTextCommandsTest, CompareWindowShowsTheReport) {
    // The two files differ only in case on their first two lines, then C against X, and a.nc has
    // one more line.
    folder.write("a.nc", test::cp1250Lines({"A", "b", "C", "D"}));
    folder.write("b.nc", test::cp1250Lines({"a", "B", "X"}));
    const QString a = folder.file("a.nc"), b = folder.file("b.nc");
    QString report;
    onModal([&](QWidget *w) {
        EXPECT_EQ(w->objectName(), "TFCompare");
        type(w, "FilenameEdit1", a);
        type(w, "FilenameEdit2", b);
        click(w, "ButtonCompare");
        report = w->findChild<QPlainTextEdit *>("SynMemo1")->toPlainText();
        click(w, "ButtonClose");
    });
    trigger("FileCompare");
    // Only the first line and the tail of the report are checked; the expected tail shows the pair
    // C and X.
    const QStringList lines = report.split('\n');
    ASSERT_EQ(lines.size(), 13) << report.toStdString();
    EXPECT_EQ(lines[0], "Soubory jsou rozdílné.");
    EXPECT_EQ(lines.mid(8), QStringList({QString(36, '*'), "Original    : C", "Porovnávaný : X", QString(36, '*'),
                                         "Konec  porovnávaného  souboru"}));
}

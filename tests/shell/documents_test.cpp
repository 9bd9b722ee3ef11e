// The main window's documents driven as a user would, with scripted answers to every question.
#include "common/codec.h"
#include "common/ini.h"
#include "common/language.h"
#include "common/programfolder.h"
#include "shell/logic/setup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "shell/widgets/tfshow.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/testutil.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::Shell;


// With no settings file every value checked here is a default. That covers the source panel on tab
// 1 at 230 pixels wide, the nine folder entries with the computer itself at index 8, and a new
// document with no highlighter.
TEST_F(Shell, FirstStartWithoutSettingsFile) {
    start();
    w->resize(828, 712);
    w->show();
    // Events are processed so the shown window has its layout before the panel's visibility and
    // width are read.
    QApplication::processEvents();
    auto *source = w->findChild<QTabWidget *>("PageControl");
    EXPECT_EQ(source->currentIndex(), 1);
    EXPECT_TRUE(source->isVisible());
    EXPECT_EQ(source->width(), 230);
    EXPECT_EQ(w->fileBrowser().folderCaptions().value(0), "Ověřené programy");
    EXPECT_EQ(w->fileBrowser().folderListEntries().size(), 9);
    EXPECT_EQ(w->fileBrowser().folderListEntries().value(8), "Tento Počítač");
    Document *doc = w->host().newDocument();
    EXPECT_EQ(doc->highlighter(), Highlighter::None);
    EXPECT_EQ(doc->editor()->paper(), QColor(0xFF, 0xFB, 0xF0)); // clCream
    // Trimming is on: trailing blanks go when the caret leaves the line.
    type(doc->editor(), Qt::Key_X, "X");
    type(doc->editor(), Qt::Key_Space, " ");
    type(doc->editor(), Qt::Key_Space, " ");
    type(doc->editor(), Qt::Key_Return, "\r");
    EXPECT_EQ(doc->line(0), "X");
    EXPECT_TRUE(io.shown.isEmpty()) << shownTexts().join('|').toStdString();
    // Closing writes the settings, the stored panel visibility is ignored at the next start.
    doc->setModified(false);
    ASSERT_TRUE(closeProgram());
    IniFile ini = setupIni();
    EXPECT_EQ(ini.readString("Editor", "Panel_sirka"), "230");
    EXPECT_EQ(ini.readString("Adresar", "Geometrie"), "c:\\");
    EXPECT_FALSE(ini.hasKey("Editor", "Trim"));
    // A stored 0 for Panel_visible is written before the restart, yet PageControl comes up not
    // hidden.
    ini.writeString("Editor", "Panel_visible", "0");
    w.reset();
    start();
    EXPECT_FALSE(w->findChild<QTabWidget *>("PageControl")->isHidden());
}

TEST_F(Shell, ChangedEditorOptionsReachAnOpenDocument) {
    start();
    Document *doc = w->host().newDocument();
    EXPECT_EQ(doc->editor()->tabWidth(), 8);
    EXPECT_EQ(doc->editor()->font().pointSize(), 10);
    // The settings file is replaced under the running window, and readIniSetings applies it to the
    // open document: tab width goes from 8 to 4, the font from 10 to 14 points, and the paper
    // becomes white.
    folder.write("SetupCNC.ini", "[Editor]\r\nTabWidth=4\r\nVelikostPisma=14\r\n[Color]\r\nPodklad=clWhite\r\n");
    w->host().readIniSetings(doc);
    EXPECT_EQ(doc->editor()->tabWidth(), 4);
    EXPECT_EQ(doc->editor()->font().pointSize(), 14);
    EXPECT_EQ(doc->editor()->paper(), QColor(Qt::white));
}

TEST_F(Shell, UntitledCounterAndTabOrder) {
    start();
    Document *a = w->host().newDocument();
    Document *b = w->host().newDocument();
    EXPECT_EQ(a->caption(), "Bez názvu 1");
    EXPECT_EQ(b->caption(), "Bez názvu 2");
    ASSERT_TRUE(w->documents().closeDocument(a));
    // Closing the first untitled document does not free its number, so the next one is 3, not 1.
    EXPECT_EQ(w->host().newDocument()->caption(), "Bez názvu 3");
    auto *tabs = w->findChild<QTabWidget *>("PageControl2");
    tabs->setCurrentIndex(0);
    Document *opened = w->host().openDocument(program("p.nc", {"N10 G0 X0"}));
    ASSERT_NE(opened, nullptr);
    // Although tab 0 is current, the opened file lands at index 2, after both untitled documents.
    // It becomes active, and status panel 3 shows its bare name.
    EXPECT_EQ(tabs->indexOf(opened), 2);
    EXPECT_EQ(w->host().activeDocument(), opened);
    EXPECT_EQ(w->documents().currentFileName(), folder.file("p.nc"));
    EXPECT_EQ(w->statusPanels().text(3), "p.nc");
    EXPECT_FALSE(opened->isModified());
}

TEST_F(Shell, SavingIsLosslessAndRefusesCharactersOutsideTheCodePage) {
    start();
    // Every byte value except CR and LF goes on one line, so the save round trip through the code
    // page must give back each byte.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all.append(char(b));
    folder.write("all.nc", "N10 " + all + "\r\nN20 M30\r\n");
    const QByteArray before = folder.read("all.nc");
    Document *doc = w->host().openDocument(folder.file("all.nc"));
    ASSERT_NE(doc, nullptr);
    // Forcing the flag makes Save write although nothing was edited, and the written bytes must
    // equal the original ones.
    doc->setModified(true);
    trigger("Save");
    EXPECT_EQ(folder.read("all.nc"), before);
    EXPECT_FALSE(doc->isModified());

    // LF and CR line ends are written back as CR LF; a missing last line end is added.
    folder.write("mixed.nc", "N10\nN20\rN30\r\n\r\nN40");
    Document *mixed = w->host().openDocument(folder.file("mixed.nc"));
    EXPECT_EQ(mixed->lines(), (QStringList{"N10", "N20", "N30", "", "N40"}));
    mixed->setModified(true);
    trigger("Save");
    EXPECT_EQ(folder.read("mixed.nc"), QByteArray("N10\r\nN20\r\nN30\r\n\r\nN40\r\n"));

    // Save acts on the active document, so the first one is brought back to the front.
    w->findChild<QTabWidget *>("PageControl2")->setCurrentWidget(doc);
    doc->replaceLine(1, QString::fromUtf8("N20 \u20AC \u4E2D"));
    doc->setModified(true);
    trigger("Save");
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(io.shown[0].text.contains("řádek 2")) << io.shown[0].text.toStdString();
    EXPECT_EQ(folder.read("all.nc"), before);
    EXPECT_TRUE(doc->isModified());
}

TEST_F(Shell, OverwriteQuestionOnlyForAnExistingFile) {
    // With Overwrite=1, saving over an existing file asks first. No keeps N10 on disk. Once the
    // file is removed, the second Save asks nothing (still one message) and writes N20.
    folder.write("SetupCNC.ini", "[Editor]\r\nOverwrite=1\r\n");
    start();
    const QString path = program("o.nc", {"N10"});
    Document *doc = w->host().openDocument(path);
    doc->replaceLine(0, "N20");
    io.answers = {Answer::No};
    trigger("Save");
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_TRUE(io.shown[0].text.contains(path));
    EXPECT_EQ(folder.read("o.nc"), QByteArray("N10\r\n"));
    QFile::remove(path);
    trigger("Save");
    EXPECT_EQ(io.shown.size(), 1);
    EXPECT_EQ(folder.read("o.nc"), QByteArray("N20\r\n"));
}

TEST_F(Shell, ClosingAModifiedDocumentNeverLosesIt) {
    start();
    Document *doc = w->host().newDocument();
    // Unlike insertLine, text inserted at the caret leaves the document modified, so CloseOne asks
    // before closing.
    doc->insertAtCaret("G01 X10");
    // Yes, then the save dialog is cancelled: the document stays with its text.
    io.answers = {Answer::Yes};
    // The empty name is what the scripted save dialog returns, so the Yes answer ends in a
    // cancelled save.
    io.files = {QString()};
    trigger("CloseOne");
    ASSERT_EQ(w->host().documents().size(), 1);
    EXPECT_EQ(w->host().activeDocument()->line(0), "G01 X10");
    // No closes it without saving.
    io.answers = {Answer::No};
    trigger("CloseOne");
    EXPECT_TRUE(w->host().documents().isEmpty());
}

TEST_F(Shell, ProgramCloseAsksForEveryModifiedDocument) {
    start();
    Document *first = w->host().openDocument(program("a.nc", {"N10"}));
    Document *second = w->host().openDocument(program("b.nc", {"N10"}));
    first->replaceLine(0, "N11");
    first->setModified(true);
    second->replaceLine(0, "N12");
    second->setModified(true);
    // The second one is active; Yes for the first saves the first.
    io.answers = {Answer::Yes, Answer::Cancel};
    // Cancel at the second question stops the close after a.nc has been saved, so a.nc holds N11
    // while b.nc keeps N10 and closeProgram returns false.
    EXPECT_FALSE(closeProgram());
    EXPECT_EQ(folder.read("a.nc"), QByteArray("N11\r\n"));
    EXPECT_EQ(folder.read("b.nc"), QByteArray("N10\r\n"));
    ASSERT_EQ(io.shown.size(), 2);
    EXPECT_TRUE(io.shown[1].text.contains("b.nc"));
    EXPECT_EQ(io.shown[1].buttons, kYesNoCancel);

    // A save that fails keeps the program open.
    QDir().mkpath(folder.file("ro"));
    Document *untitled = w->host().newDocument();
    untitled->insertAtCaret("X");
    io.shown.clear();
    // Only b.nc and the new untitled document are still modified. No skips b.nc, and Yes tries to
    // save the untitled one under folders that do not exist. The write fails, an error is the last
    // message and all three documents stay.
    io.answers = {Answer::No, Answer::Yes};
    io.files = {folder.file("missing/dir/x.nc")};
    EXPECT_FALSE(closeProgram());
    EXPECT_EQ(w->host().documents().size(), 3);
    EXPECT_EQ(io.shown.last().kind, MessageKind::Error);
}

TEST_F(Shell, EnterRuleAndUpperCaseRule) {
    folder.write("SetupCNC.ini", "[Editor]\r\nEnter=1\r\nUpCase=1\r\n");
    start();
    Document *doc = w->host().newDocument();
    doc->setLines({"G01 X10"});
    doc->setCaret(1, 4);
    type(doc->editor(), Qt::Key_Return, "\r");
    EXPECT_EQ(doc->lines(), (QStringList{"G01 X10", "N1"}));
    EXPECT_EQ(doc->caretLine(), 2);
    EXPECT_EQ(doc->caretColumn(), 4);
    type(doc->editor(), Qt::Key_X, "x");
    EXPECT_EQ(doc->line(1), "N1 X");
    // After MSpecialChars is triggered twice, the typed č is kept as it is while y still becomes
    // Y. Panel 2 then shows the modified state.
    trigger("MSpecialChars");
    trigger("MSpecialChars");
    type(doc->editor(), 0, QString::fromUtf8("č"));
    type(doc->editor(), Qt::Key_Y, "y");
    EXPECT_EQ(doc->line(1), QString::fromUtf8("N1 XčY"));
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(w->statusPanels().text(2), "Upraveno");
}

TEST_F(Shell, RecentFilesInBothMenus) {
    start();
    QStringList paths;
    for (int i = 1; i <= 6; ++i)
        paths << program(QString("f%1.nc").arg(i), {"N10"});
    io.files = paths;
    for (int i = 0; i < 6; ++i)
        trigger("Open");
    // Six opens keep only the five newest, newest first: paths[5] down to paths[1], with paths[0]
    // dropped from both the live and the stored list.
    const QStringList expected{paths[5], paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(w->documents().recentFiles(), expected);
    EXPECT_EQ(readRecentFiles(), expected);
    QMenu *recent = w->findChild<QMenu *>("NaposledyOtevrene");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->actions().size(), 7); // five files, a dash and "Smazat seznam"
    EXPECT_EQ(recent->actions().value(0)->text(), paths[5]);
    // Opening paths[5] again puts it first while its earlier entry stays, so it is at both index 0
    // and index 1.
    io.files = {paths[5]};
    trigger("Open");
    EXPECT_EQ(w->documents().recentFiles().value(0), paths[5]);
    EXPECT_EQ(w->documents().recentFiles().value(1), paths[5]);
    // A vanished recent file gives the error and nothing else.
    const int tabs = int(w->host().documents().size());
    QFile::remove(paths[4]);
    w->documents().openRecentFile(paths[4]);
    EXPECT_EQ(int(w->host().documents().size()), tabs);
    EXPECT_EQ(io.shown.last().text, languageText("Messages", "ErrorLastOpen"));
    // Clearing empties both the live and the stored list, and the menu keeps only its two entries
    // that are not files.
    trigger("SmazatSeznam");
    EXPECT_TRUE(w->documents().recentFiles().isEmpty());
    EXPECT_TRUE(readRecentFiles().isEmpty());
    EXPECT_EQ(recent->actions().size(), 2);
}

TEST_F(Shell, HighlighterCommandThatIsTheLastChoiceDoesNothing) {
    start();
    Document *a = w->host().newDocument();
    Document *b = w->host().newDocument();
    w->findChild<QTabWidget *>("PageControl2")->setCurrentWidget(a);
    // The highlighter belongs to each document. On b, SyntaxeISO was the last choice made (on a),
    // so it does nothing and b stays None. SyntaxeISO2 then sets it, and the checked action
    // follows.
    trigger("SyntaxeISO");
    EXPECT_EQ(a->highlighter(), Highlighter::ISO);
    EXPECT_EQ(w->statusPanels().text(4), "ISO");
    w->findChild<QTabWidget *>("PageControl2")->setCurrentWidget(b);
    EXPECT_EQ(w->statusPanels().text(4), "");
    trigger("SyntaxeISO");
    EXPECT_EQ(b->highlighter(), Highlighter::None);
    trigger("SyntaxeISO2");
    EXPECT_EQ(b->highlighter(), Highlighter::ISO2);
    EXPECT_EQ(w->statusPanels().text(4), "ISO 2");
    EXPECT_TRUE(w->host().action("SyntaxeISO2")->isChecked());
    EXPECT_FALSE(w->host().action("SyntaxeISO")->isChecked());
}

TEST_F(Shell, RemoveLeftBlanksIsOneUndoStep) {
    start();
    Document *doc = w->host().newDocument();
    doc->setLines({"  \tN10 G0", "", " N20"});
    // Spaces and tabs at the start of each line go and the empty line is untouched. One Undo
    // restores all three lines without a message.
    trigger("MRemoveLeftChars");
    EXPECT_EQ(doc->lines(), (QStringList{"N10 G0", "", "N20"}));
    EXPECT_TRUE(doc->isModified());
    trigger("Undo");
    EXPECT_EQ(doc->lines(), (QStringList{"  \tN10 G0", "", " N20"}));
    EXPECT_TRUE(io.shown.isEmpty());
}

TEST_F(Shell, ABulkRewriteTouchesOnlyTheChangedLinesAsOneUndoStep) {
    start();
    Document *doc = w->host().newDocument();
    // What the editor is asked to insert and delete, as (position, bytes) pairs.
    QList<QPair<int, int>> inserted, deleted;
    // The slot records the byte position and length of each insert and delete the editor makes, so
    // each case can prove that only the differing lines were touched.
    QObject::connect(doc->editor(), &QsciScintillaBase::SCN_MODIFIED, doc,
                     [&](int position, int type, const char *, int length, int, int, int, int, int, int) {
                         if (type & QsciScintillaBase::SC_MOD_INSERTTEXT)
                             inserted << qMakePair(position, length);
                         if (type & QsciScintillaBase::SC_MOD_DELETETEXT)
                             deleted << qMakePair(position, length);
                     });
    const struct {
        const char *what;
        QByteArray before; // the file's text
        int first, count;  // first -1: the whole document
        QStringList lines;
        QStringList after;
        QList<QPair<int, int>> inserted, deleted;
        int caretBefore, caretAfter;
    } cases[] = {
        {"one line of four", "N10\r\nN20\r\nN30\r\nN40\r\n", -1, 0, {"N10", "N21", "N30", "N40"},
         {"N10", "N21", "N30", "N40"}, {{5, 5}}, {{5, 5}}, 2, 2},
        {"lines inserted above the caret", "N10\r\nN20\r\n", 1, 0, {"A", "B"}, {"N10", "A", "B", "N20"}, {{5, 6}}, {}, 2, 2},
        {"a line taken out", "N10\r\nN20\r\nN30\r\n", -1, 0, {"N10", "N30"}, {"N10", "N30"}, {}, {{5, 5}}, 3, 2},
        {"appended to a last line without its end", "N10", 1, 0, {"N20"}, {"N10", "N20"}, {{3, 2}, {5, 5}}, {}, 1, 1},
        {"the same text", "N10\r\nN20\r\n", -1, 0, {"N10", "N20"}, {"N10", "N20"}, {}, {}, 2, 2},
        {"a range whose ends are kept", "N10\r\nX\r\nY\r\nN40\r\n", 1, 2, {"X", "Z", "Y"},
         {"N10", "X", "Z", "Y", "N40"}, {{8, 3}}, {}, 2, 2},
    };
    for (const auto &c : cases) {
        doc->loadUtf8Text(c.before);
        const QStringList before = doc->lines();
        doc->setCaret(c.caretBefore, 2);
        inserted.clear();
        deleted.clear();
        if (c.first < 0)
            doc->rewriteLines(c.lines);
        else
            doc->rewriteLines(c.first, c.count, c.lines);
        EXPECT_EQ(doc->lines(), c.after) << c.what;
        EXPECT_EQ(inserted, c.inserted) << c.what;
        EXPECT_EQ(deleted, c.deleted) << c.what;
        // The document counts as modified after every rewrite, even in the same-text case where
        // the editor made no edit.
        EXPECT_TRUE(doc->isModified()) << c.what;
        EXPECT_EQ(doc->caretLine(), c.caretAfter) << c.what;
        // One undo step takes the whole rewrite back.
        if (!c.inserted.isEmpty() || !c.deleted.isEmpty()) {
            doc->editor()->undo();
            EXPECT_EQ(doc->lines(), before) << c.what;
        }
        // No undo step is left afterwards, so loading the text made none and the rewrite made
        // exactly one.
        EXPECT_FALSE(doc->editor()->isUndoAvailable()) << c.what;
    }
}

TEST_F(Shell, LineListDoesNotSetTheModifiedFlag) {
    start();
    Document *doc = w->host().newDocument();
    doc->insertLine(0, "N20");
    doc->insertLine(0, "N10");
    doc->insertLine(2, "N30");
    doc->replaceLine(1, "N21");
    EXPECT_EQ(doc->lines(), (QStringList{"N10", "N21", "N30"}));
    doc->deleteLine(2);
    EXPECT_EQ(doc->lines(), (QStringList{"N10", "N21"}));
    EXPECT_EQ(doc->lineCount(), 2);
    // insertLine, replaceLine and deleteLine change the text but leave the modified flag clear,
    // and so does clear, which leaves 0 lines.
    EXPECT_FALSE(doc->isModified());
    doc->clear();
    EXPECT_EQ(doc->lineCount(), 0);
    EXPECT_FALSE(w->host().activeDocument()->isModified());
}

TEST_F(Shell, RenamedFolderCaptionIsStoredAtOnce) {
    start();
    io.inputs = {QString::fromUtf8("Díly")};
    w->fileBrowser().renameFolderCaption(5);
    // Caption index 5 is stored under key "6" as soon as it is renamed. After a restart, both the
    // caption list and the folder list show it at index 5.
    EXPECT_EQ(setupIni().readString("Adresare", "6"), QString::fromUtf8("Díly"));
    w.reset();
    start();
    EXPECT_EQ(w->fileBrowser().folderCaptions().value(5), QString::fromUtf8("Díly"));
    EXPECT_EQ(w->fileBrowser().folderListEntries().value(5), QString::fromUtf8("Díly"));
}

TEST_F(Shell, NoDocumentMessageAndUndoWithNothingToUndo) {
    start();
    // With no document, requireDocument returns null and shows NoProgram with only a Cancel
    // button.
    EXPECT_EQ(w->host().requireDocument(), nullptr);
    ASSERT_EQ(io.shown.size(), 1);
    EXPECT_EQ(io.shown[0].text, languageText("Messages", "NoProgram"));
    EXPECT_EQ(io.shown[0].buttons, kCancel);
    w->host().newDocument();
    // A fresh document has nothing to undo, so Undo shows "No Undo" instead of changing the text.
    trigger("Undo");
    EXPECT_EQ(io.shown.last().text, "No Undo");
}


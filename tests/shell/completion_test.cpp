// Code completion and template expansion: the G code of a block, the
// parameters a block still lacks, the lists a template set brings, and the
// entries, tokens and texts of an expansion.
#include "common/programfolder.h"
#include "shell/logic/completion.h"
#include "tests/support/testutil.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::cp1250Lines;
using velmora::test::ScratchFolder;

namespace {

TEST(Completion, GCodeOfALine) {
    const struct {
        const char *line;
        const char *code;
    } cases[] = {
        {"N10 G81 X10 Z-5", "G81"},
        {"N10 G01 G41 X10", "G01"},     // the first G counts
        {"N10 G200 VRTANI Q200=2", "G200"},
        {"N10 X10", "G"},               // no G
        {"N10 X10 G", "G"},             // G is the last character
        {"N10 G X10", "G"},             // no digit after it
        {"N10 g81 G0", "G0"},           // a small g is no G
        {"N10 G8.1", "G8"},
        {"", "G"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gCodeOfLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.code)) << c.line;
}

TEST(Completion, SystemOfATemplateSet) {
    const struct {
        QStringList lines;
        const char *system;
    } cases[] = {
        {{"[popis | popis]", "iso: ISO", "info: ", "dialog:none"}, "none"},
        {{"[popis | popis]", "dlg: Dialog", "info: ", "dialog:dialog\\"}, "dialog\\"},
        {{"[popis | popis]", "dlg: Dialog", "info: ", "dialog:dialog\\  "}, "dialog\\"}, // trailing blanks go
        {{"[popis | popis]", "x: X", "info: "}, "none"},                                  // too short: an ISO set
        {{"[popis | popis]", "x: X", "info: ", "dialog:"}, "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(templateSystem(c.lines), QString::fromLatin1(c.system)) << c.lines.value(3).toStdString();
    EXPECT_FALSE(isCatalogueSystem("none"));
    EXPECT_TRUE(isCatalogueSystem("dialog\\"));
}

TEST(Completion, UsedParametersAreDropped) {
    CompletionList list{{"X       Souřadnice X", "Y       Souřadnice Y", "Z       Hloubka", "R       Rovina", "F       Posuv"},
                        {"X", "Y", "Z", "R", "F"}};
    dropUsedParameters(list, "N10  X10 Z-5");
    EXPECT_EQ(list.insert, (QStringList{"Y", "R", "F"}));
    EXPECT_EQ(list.display, (QStringList{"Y       Souřadnice Y", "R       Rovina", "F       Posuv"}));
    // An insert file shorter than the display file: the display line's name stands in.
    CompletionList shorter{{"P01     Bezpečná vzdálenost", "P02     Hloubka"}, {"P01"}};
    EXPECT_EQ(insertTextOf(shorter, 1), "P02");
    dropUsedParameters(shorter, "G83 P02 -20");
    EXPECT_EQ(shorter.display, QStringList{"P01     Bezpečná vzdálenost"});
}

// A program folder with a small ISO catalogue and a Dialog one.
class CompletionFiles : public ::testing::Test {
protected:
    ScratchFolder folder;
    CompletionLists lists;
    const QStringList isoSet{"[popis | popis]", "iso: ISO", "info: ", "dialog:none", "[zav | Závit]", "G84"};
    const QStringList dialogSet{"[popis | popis]", "dialog: Dialog", "info: ", "dialog:dialog\\", "[Vrt | Vrtání]", "CYCL CALL"};

    void SetUp() override {
        folder.write("data/funkce.cfg", cp1250Lines({"G00     Rychloposuv", "G81     Vrtání", "G83     Hluboké vrtání"}));
        folder.write("data/funkce_i.cfg", cp1250Lines({"G00", "G81", "G83"}));
        folder.write("data/G81_h.ca", cp1250Lines({"X       Souřadnice X", "Y       Souřadnice Y", "Z       Hloubka",
                                                   "R       Rovina návratu", "F       Posuv"}));
        folder.write("data/G81.ca", cp1250Lines({"X", "Y", "Z", "R", "F"}));
        folder.write("data/dialog/funkce.cfg", cp1250Lines({"L               Přímka", "CYCL DEF 200    Vrtání"}));
        folder.write("data/dialog/funkce_i.cfg", cp1250Lines({"L", "CYCL DEF 200"}));
    }
};

TEST_F(CompletionFiles, ABlockWithAKnownGFunctionOffersTheParametersItLacks) {
    ASSERT_TRUE(lists.templateSetChosen(isoSet).isEmpty());
    const CompletionLists::Popup p = lists.prepare("N10 G81 X10 Z-5");
    EXPECT_EQ(p.title, "Funkce : G81");
    EXPECT_EQ(p.list.insert, (QStringList{"Y", "R", "F"}));
    EXPECT_EQ(p.list.display, (QStringList{"Y       Souřadnice Y", "R       Rovina návratu", "F       Posuv"}));
    // The first G81 is taken out before the search: of "N20  X1" only 1 and X are used.
    folder.write("data/G81.ca", cp1250Lines({"G", "8", "1", "X"}));
    folder.write("data/G81_h.ca", cp1250Lines({"G", "8", "1", "X"}));
    EXPECT_EQ(lists.prepare("N20 G81 X1").list.insert, (QStringList{"G", "8"}));
}

TEST_F(CompletionFiles, WithoutAKnownGFunctionTheWholeListIsOffered) {
    lists.templateSetChosen(isoSet);
    const QStringList all{"G00     Rychloposuv", "G81     Vrtání", "G83     Hluboké vrtání"};
    CompletionLists::Popup p = lists.prepare("N10 X10");
    EXPECT_EQ(p.title, "Funkce : G");
    EXPECT_EQ(p.list.display, all);
    EXPECT_EQ(p.list.insert, (QStringList{"G00", "G81", "G83"}));
    // G83 is known, but has no parameter file: the function list stays and nothing is reported.
    p = lists.prepare("N10 G83 P01 2");
    EXPECT_EQ(p.title, "Funkce : G83");
    EXPECT_EQ(p.list.display, all);
    // An empty line keeps the program's name as the title.
    p = lists.prepare("");
    EXPECT_EQ(p.title, "Velmora");
    EXPECT_EQ(p.list.display, all);
    // A catalogue name that occurs inside "G" makes even a block without G look for parameters (of "G").
    folder.write("data/funkce_i.cfg", cp1250Lines({"G", "G81"}));
    folder.write("data/G_h.ca", cp1250Lines({"N       Číslo bloku", "X       Souřadnice X"}));
    folder.write("data/G.ca", cp1250Lines({"N", "X"}));
    p = lists.prepare("N10 Y5");
    EXPECT_EQ(p.title, "Funkce : G");
    EXPECT_EQ(p.list.insert, QStringList{"X"}); // N occurs in the block, X does not
}

TEST_F(CompletionFiles, ADialogSetOffersItsOwnCatalogue) {
    bool dialog = false;
    ASSERT_TRUE(lists.templateSetChosen(dialogSet, &dialog).isEmpty());
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(lists.hasSystem());
    EXPECT_EQ(lists.system(), "dialog\\");
    EXPECT_EQ(lists.expansionLines(), dialogSet);
    // Whatever the line, the whole Dialog list, read again at each use.
    folder.write("data/dialog/funkce.cfg", cp1250Lines({"L               Přímka", "CYCL DEF 200    Vrtání", "LBL             Návěští"}));
    folder.write("data/dialog/funkce_i.cfg", cp1250Lines({"L", "CYCL DEF 200", "LBL"}));
    const CompletionLists::Popup p = lists.prepare("5 L X+10 G81");
    EXPECT_EQ(p.title, "Velmora");
    EXPECT_EQ(p.list.insert, (QStringList{"L", "CYCL DEF 200", "LBL"}));
    // Back to an ISO set: the ISO lists again and no system.
    lists.templateSetChosen(isoSet, &dialog);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(lists.hasSystem());
    EXPECT_EQ(lists.lists().insert, (QStringList{"G00", "G81", "G83"}));
}

TEST_F(CompletionFiles, MissingCatalogueFilesAreNamedAndLeaveTheListsEmpty) {
    QFile::remove(folder.file("data/dialog/funkce.cfg"));
    QFile::remove(folder.file("data/dialog/funkce_i.cfg"));
    const QList<CatalogueFileProblem> problems = lists.templateSetChosen(dialogSet);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].path, folder.file("data/dialog/funkce.cfg"));
    EXPECT_EQ(problems[1].path, folder.file("data/dialog/funkce_i.cfg"));
    EXPECT_TRUE(problems[0].reason.isEmpty());
    EXPECT_TRUE(lists.lists().display.isEmpty());
    // At Ctrl+Space without the insert file the lists stay as they are.
    EXPECT_TRUE(lists.prepare("L X+1").list.display.isEmpty());
}

TEST(Expansion, EntriesOfASetFile) {
    const QList<ExpansionEntry> entries = expansionEntries(
        {"[popis | popis]", "iso: ISO", "info: ", "dialog:none", "[zav | Závit M10]", "G84 P01 |2", "G79", "[kon]", "M30",
         "[Vrt   |   Vrtání ]", "", "G81"});
    ASSERT_EQ(entries.size(), 3); // the set's heading is no entry
    EXPECT_EQ(entries[0].name, "zav");
    EXPECT_EQ(entries[0].comment, "Závit M10");
    EXPECT_EQ(entries[0].text, (QStringList{"G84 P01 |2", "G79"}));
    EXPECT_EQ(entries[1].name, "kon");
    EXPECT_EQ(entries[1].text, QStringList{"M30"});
    EXPECT_EQ(entries[2].name, "Vrt");
    EXPECT_EQ(entries[2].comment, "Vrtání ");
    EXPECT_EQ(entries[2].text, (QStringList{"", "G81"}));

    // The other form: a name line, then its lines after "=".
    const QList<ExpansionEntry> plain = expansionEntries({"=lost", "zav", "=G84 P01 2", "=G79", "", "kon", "=M30", "prazdny"});
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[0].name, "zav");
    EXPECT_EQ(plain[0].text, (QStringList{"G84 P01 2", "G79"}));
    EXPECT_EQ(plain[1].text, QStringList{"M30"});
    EXPECT_EQ(plain[2].name, "prazdny");
    EXPECT_TRUE(plain[2].text.isEmpty());
}

TEST(Expansion, TokenBeforeTheCaret) {
    const struct {
        const char *before;
        const char *token;
    } cases[] = {{"    zav", "zav"}, {"N10 (zav", "zav"}, {"X[1]zav", "zav"}, {"a.b", "b"}, {"{x}", ""},
                 {"N10\tzav", "zav"}, {"zav", "zav"}, {"", ""}, {"zav ", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(expansionToken(QString::fromLatin1(c.before)), QString::fromLatin1(c.token)) << c.before;
}

TEST(Expansion, WhichEntryATokenNames) {
    QList<ExpansionEntry> entries;
    for (const char *n : {"zavit", "zav", "kon", "Zav", "vrt"})
        entries << ExpansionEntry{QString::fromLatin1(n), QString(), {}};
    EXPECT_EQ(findExpansionEntry(entries, "ZAV"), 3); // equal names: the last wins, case aside
    EXPECT_EQ(findExpansionEntry(entries, "ko"), 2);  // the one name that begins so
    EXPECT_EQ(findExpansionEntry(entries, "za"), -1); // three begin so: nothing
    EXPECT_EQ(findExpansionEntry(entries, "x"), -1);
    EXPECT_EQ(findExpansionEntry(entries, ""), -1);
    EXPECT_EQ(findExpansionEntry({{"zavit", {}, {}}, {"zaklad", {}, {}}}, "za"), -1);
}

TEST(Expansion, TextIndentedWithTheCaretAtTheBar) {
    const ExpansionEntry entry{"zav", QString(), {"G84 P01 2", "G79 |M03", "M05"}};
    ExpandedText t = expandEntry(entry, 4);
    EXPECT_EQ(t.lines, (QStringList{"G84 P01 2", "    G79 M03", "    M05"}));
    EXPECT_EQ(t.caretLine, 1);
    EXPECT_EQ(t.caretColumn, 8);
    // Only the first "|" marks the caret; on the first line it counts from the token.
    t = expandEntry({"x", QString(), {"A|B|C"}}, 10);
    EXPECT_EQ(t.lines, QStringList{"AB|C"});
    EXPECT_EQ(t.caretLine, 0);
    EXPECT_EQ(t.caretColumn, 1);
    // Without a "|" the caret stands after the text.
    t = expandEntry({"x", QString(), {"G00 Z100", "M30"}}, 2);
    EXPECT_EQ(t.lines, (QStringList{"G00 Z100", "  M30"}));
    EXPECT_EQ(t.caretLine, 1);
    EXPECT_EQ(t.caretColumn, 5);
}

} // namespace

namespace {

// Completion over the catalogue the build ships.
TEST(ShippedCompletion, ParametersOfHeidenhainIsoBlocks) {
    setProgramFolder(QStringLiteral(VELMORA_PROGRAM_DIR));
    CompletionLists lists;
    EXPECT_TRUE(lists.templateSetChosen({"[popis | popis]", "iso: ISO", "info: ", "dialog:none"}).isEmpty());
    CompletionLists::Popup p = lists.prepare("N50 G81 X+10 Z-5");
    EXPECT_EQ(p.title, "Funkce : G81");
    EXPECT_EQ(p.list.insert, (QStringList{"Y", "R", "F"}));
    p = lists.prepare("N60 G200 VRTANI Q200=2 Q201=-20 Q206=150 Q202=5 Q210=0 Q203=+0 *");
    EXPECT_EQ(p.title, "Funkce : G200");
    EXPECT_EQ(p.list.insert, (QStringList{"Q204", "Q211"}));
    EXPECT_TRUE(lists.templateSetChosen({"[popis | popis]", "dlg: Dialog", "info: ", "dialog:dialog\\"}).isEmpty());
    EXPECT_TRUE(lists.prepare("5 L X+10").list.insert.contains("CYCL DEF 200"));
    setProgramFolder(QString());
}

} // namespace

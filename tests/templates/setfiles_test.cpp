// Template set files: the set table and the panel filters, new sets, and the
// editor's changes to a set in memory.
#include "templates/logic/seteditor.h"
#include "templates/logic/setfolder.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::cp1250Lines;
using velmora::test::ScratchFolder;

// Each case gives a set file's leading lines and passes "soubor" as the file name. When line two
// has no colon, the file name becomes both name and caption. "dialog:none" on line four marks an
// ISO set, and any other value, or no fourth line, counts as Dialog. A file of one line is
// refused.
TEST(SetTable, LineFourTellsDialogSetsFromIsoSets) {
    const struct {
        QStringList lines;
        bool ok;
        const char *name;
        const char *caption;
        bool dialog;
    } cases[] = {
        {{"[popis | popis]", "iso: ISO TNC 426", "info: ", "dialog:none"}, true, "iso", " ISO TNC 426", false},
        {{"[popis | popis]", "dlg: Dialog: iTNC", "info: ", "dialog:dialog\\"}, true, "dlg", " Dialog: iTNC", true},
        {{"[popis | popis]", "kratka: Bez radku 4", "info: "}, true, "kratka", " Bez radku 4", true},
        {{"[popis | popis]", "bezdvojtecky"}, true, "soubor", "soubor", true},
        {{"[popis | popis]"}, false, "", "", false},
    };
    for (const auto &c : cases) {
        SetTableEntry e;
        EXPECT_EQ(setTableEntry(c.lines, "soubor", e), c.ok) << c.name;
        // The entry's fields are compared only when parsing succeeds.
        if (!c.ok)
            continue;
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(e.dialog, c.dialog) << c.name;
    }
}

TEST(SetTable, FiltersShowTheirKindAndNeverWhatTheSettingsUncheck) {
    const QList<SetTableEntry> table = {{"iso", " ISO TNC 426", false}, {"dlg", " Heidenhain Dialog", true}};
    const struct {
        SetFilter filter;
        const char *caption;
        bool unchecked;
        bool shown;
    } cases[] = {
        {SetFilter::Iso, " ISO TNC 426", false, true},
        {SetFilter::Iso, " Heidenhain Dialog", false, false},
        {SetFilter::Iso, " ISO TNC 426", true, false},
        {SetFilter::Dialog, " Heidenhain Dialog", false, true},
        {SetFilter::Dialog, " ISO TNC 426", false, false},
        {SetFilter::Dialog, " Heidenhain Dialog", true, false},
        {SetFilter::All, " ISO TNC 426", false, true},
        {SetFilter::All, " Heidenhain Dialog", true, false},
        // A caption the table does not know shows only with "Vše".
        {SetFilter::Iso, " Nezname", false, false},
        {SetFilter::Dialog, " Nezname", false, false},
        {SetFilter::All, " Nezname", false, true},
    };
    // An unchecked set is hidden under every filter. The Iso and Dialog filters look the caption
    // up in the table, so an unknown caption passes only All.
    for (const auto &c : cases)
        EXPECT_EQ(tabPassesFilter(c.filter, c.caption, table, c.unchecked), c.shown)
            << int(c.filter) << " " << c.caption << " " << c.unchecked;
}

TEST(SetTable, ReadsEverySetOfTheFolderWhateverItsCount) {
    ScratchFolder folder;
    // Even i gets "dialog:dialog\\", so 20 of the 40 sets are Dialog sets. VELKA is ISO, and the
    // .txt file is not a set, giving 41 entries.
    for (int i = 0; i < 40; ++i)
        folder.write(QStringLiteral("sablony/s%1.sab").arg(i),
                     cp1250Lines({"[popis | popis]", QStringLiteral("s%1: Sada %1").arg(i), "info: ",
                                  i % 2 ? "dialog:none" : "dialog:dialog\\"}));
    folder.write("sablony/VELKA.SAB", cp1250Lines({"[popis | popis]", "VELKA: Velká písmena", "info: ", "dialog:none"}));
    folder.write("sablony/jiny.txt", cp1250Lines({"[popis | popis]", "jiny: Není sada", "info: ", "dialog:none"}));
    // The upper-case ".SAB" extension is still found.
    const QList<SetTableEntry> table = readSetTable(folder.file("sablony"));
    ASSERT_EQ(table.size(), 41);
    int dialogs = 0;
    bool upper = false;
    for (const SetTableEntry &e : table) {
        dialogs += e.dialog;
        upper = upper || (e.caption == " Velká písmena" && !e.dialog);
    }
    EXPECT_EQ(dialogs, 20);
    EXPECT_TRUE(upper);
    // The same order on every machine: by name, letter case aside.
    EXPECT_EQ(table[0].name, "s0");
    // Names compare as text without case, so "s10" sorts before "s2" and "VELKA" comes after every
    // "s" name.
    EXPECT_EQ(table[1].name, "s1");
    EXPECT_EQ(table[2].name, "s10");
    EXPECT_EQ(table.last().name, "VELKA");
}

TEST(NewSet, NamesMustBeFileNamesAndIdentifiers) {
    const struct {
        const char *name;
        bool valid;
    } cases[] = {
        {"abc", true},       {"Abc_12", true},   {"_x", true},       {"abcdefgh", true}, {"COM0", true},
        {"", false},         {"abcdefghi", false}, {"12ab", false},  {"a b", false},     {"a/b", false},
        {"..", false},       {"a:b", false},     {"vrtání", false},  {"con", false},     {"Nul", false},
        {"COM1", false},     {"lpt9", false},    {"a.sab", false},
    };
    // A valid name has at most 8 characters, starts with an ASCII letter or underscore and holds
    // only ASCII letters, digits and underscores. The cases also refuse reserved Windows device
    // names such as con, Nul, COM1 and lpt9, while COM0 passes.
    for (const auto &c : cases)
        EXPECT_EQ(isValidSetName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST(NewSet, ChecksComeInOrderAndAnExistingFileIsFoundInAnyLetterCase) {
    ScratchFolder folder;
    const QByteArray existing = cp1250Lines({"[popis | popis]", "abc: Stará sada", "info: ", "dialog:none", "[A | B]", "G0"});
    folder.write("sablony/abc.sab", existing);
    const QString dir = folder.file("sablony");
    const QStringList captions = {" Stará sada"};
    const struct {
        NewSet set;
        NewSetProblem problem;
    } cases[] = {
        {{"", "Popis", "", false}, NewSetProblem::Missing},
        {{"nova", "   ", "", false}, NewSetProblem::Missing},
        {{"9x", "Popis", "", false}, NewSetProblem::BadName},
        {{"nova", "a=b", "", false}, NewSetProblem::BadDescription},
        {{"abc", "Jiný popis", "", false}, NewSetProblem::Exists},
        {{" ABC ", "Jiný popis", "", true}, NewSetProblem::Exists},
        {{"nova", "stará sada", "", false}, NewSetProblem::CaptionTaken},
        {{"nova", "Nová sada", "", true}, NewSetProblem::None},
    };
    // The checks run in a fixed order: first an empty name or a blank description, then the name's
    // form, then "=" in the description, then an existing file, then a caption already used. " ABC
    // " is trimmed and matched against abc.sab without case. "stará sada" collides with " Stará
    // sada" despite the case and the leading blank.
    for (const auto &c : cases)
        EXPECT_EQ(checkNewSet(c.set, dir, captions), c.problem) << c.set.name.toStdString();
    // checkNewSet only checks. The existing file stays byte for byte as it was.
    EXPECT_EQ(folder.read("sablony/abc.sab"), existing);
}

TEST(NewSet, TheFourLinesOfANewSet) {
    // The name is trimmed but the description is written as given, so " ISO 2 " leaves two blanks
    // after the colon. The dialog flag chooses the fourth line.
    EXPECT_EQ(newSetLines({" nova ", "Nová sada", "", true}),
              QStringList({"[popis | popis]", "nova: Nová sada", "info: ", "dialog:dialog\\"}));
    EXPECT_EQ(newSetLines({"iso2", " ISO 2 ", "x", false}),
              QStringList({"[popis | popis]", "iso2:  ISO 2 ", "info: x", "dialog:none"}));
}

namespace {

const QStringList kSet = {"[popis | popis]", "iso: ISO", "info: ", "dialog:none", "[VRT | Vrtani]", "G81 X|0 Y0",
                          "",                "G80",      "[KON | Konec]", "M30", "last"};

} // namespace

TEST(SetEditor, RowsAndBodiesOfASet) {
    const SetEditor e(kSet);
    const QList<SetRow> rows = e.rows();
    ASSERT_EQ(rows.size(), 2);
    // A header splits at "|" with its blanks kept, so "[VRT | Vrtani]" gives the name "VRT " and
    // the description " Vrtani".
    EXPECT_EQ(rows[0].name, "VRT ");
    EXPECT_EQ(rows[0].description, " Vrtani");
    EXPECT_EQ(rows[1].header, 8);
    EXPECT_EQ(e.body(0), QStringList({"G81 X|0 Y0", "", "G80"}));
    // The editor shows the last section whole, the file's last line included.
    EXPECT_EQ(e.body(1), QStringList({"M30", "last"}));
    // An index past the last row gives an empty body.
    EXPECT_TRUE(e.body(2).isEmpty());
    // Header lines among the first four lines are the set's own head, not rows;
    // a header without "|" is a row with a name only.
    const SetEditor odd({"[popis | popis]", "x: X", "info: ", "[bez popisu]", "[JEN]", "a"});
    ASSERT_EQ(odd.rows().size(), 1);
    EXPECT_EQ(odd.rows()[0].name, "JEN");
    EXPECT_EQ(odd.rows()[0].description, "");
}

TEST(SetEditor, ChangesKeepTheOtherSectionsWhole) {
    SetEditor e(kSet);
    // replaceBody returns false when the new body equals the current one, and true when it changes
    // the lines.
    EXPECT_FALSE(e.replaceBody(0, {"G81 X|0 Y0", "", "G80"}));
    EXPECT_TRUE(e.replaceBody(0, {"G83"}));
    EXPECT_EQ(e.lines().mid(4), QStringList({"[VRT | Vrtani]", "G83", "[KON | Konec]", "M30", "last"}));
    // An empty body for the last section removes its lines and leaves the header as the set's
    // final line.
    EXPECT_TRUE(e.replaceBody(1, {}));
    EXPECT_EQ(e.lines().mid(4), QStringList({"[VRT | Vrtani]", "G83", "[KON | Konec]"}));

    // A section added last, then renamed while its header is the set's last line.
    e.appendSection("  ZAV ", " Zavit  ");
    EXPECT_EQ(e.lines().last(), "[ZAV | Zavit]");
    EXPECT_TRUE(e.editSection(2, "ZAV2", "Závit M8"));
    EXPECT_EQ(e.lines().last(), "[ZAV2 | Závit M8]");
    EXPECT_TRUE(e.replaceBody(2, {"G84", "G80"}));

    EXPECT_TRUE(e.deleteSection(1));
    EXPECT_EQ(e.lines().mid(4), QStringList({"[VRT | Vrtani]", "G83", "[ZAV2 | Závit M8]", "G84", "G80"}));
    EXPECT_TRUE(e.deleteSection(0));
    EXPECT_EQ(e.lines(), QStringList({"[popis | popis]", "iso: ISO", "info: ", "dialog:none", "[ZAV2 | Závit M8]", "G84", "G80"}));
    // Indices outside the rows, high or negative, are refused with false.
    EXPECT_FALSE(e.deleteSection(5));
    EXPECT_FALSE(e.editSection(-1, "A", "B"));

    // A set cut short before its head is complete still gets its rows where they are looked for.
    SetEditor shortSet({"[popis | popis]", "k: K"});
    // With only two lines the head is padded to four, so the new header lands at index 4 where
    // rows are read, making 5 lines.
    shortSet.appendSection("A", "B");
    ASSERT_EQ(shortSet.rows().size(), 1);
    EXPECT_EQ(shortSet.lines().size(), 5);
}

TEST(SetEditor, HeadersTheEditorRefuses) {
    const SetEditor e(kSet);
    const struct {
        const char *name;
        const char *description;
        int row;
        SectionProblem problem;
    } cases[] = {
        {"NEW", "Nový", -1, SectionProblem::None},
        {"  ", "Nový", -1, SectionProblem::EmptyName},
        {"A B", "x", -1, SectionProblem::BadName},
        {"A|B", "x", -1, SectionProblem::BadName},
        {"[A", "x", -1, SectionProblem::BadName},
        {"A", "x]y", -1, SectionProblem::BadDescription},
        {"VRT", "Jiný", -1, SectionProblem::NameTaken},
        {"VRT", "Vrtání", 0, SectionProblem::None}, // the row's own name
        {"KON", "x", 0, SectionProblem::NameTaken},
    };
    // Row -1 checks a new section. Given a row index, that row may keep its own name, but another
    // row's name is refused. Names may not hold blanks, "|" or "[", and descriptions may not hold
    // "]".
    for (const auto &c : cases)
        EXPECT_EQ(e.checkSection(QString::fromUtf8(c.name), QString::fromUtf8(c.description), c.row), c.problem) << c.name;
}

TEST(SetEditor, TextBoxLines) {
    // boxLines splits at "\n". An empty text gives no lines and a trailing newline gives a
    // trailing empty line, so boxText and boxLines round-trip even for an empty list.
    EXPECT_EQ(boxLines(""), QStringList());
    EXPECT_EQ(boxLines("a"), QStringList({"a"}));
    EXPECT_EQ(boxLines("a\n"), QStringList({"a", ""}));
    for (const QStringList &l : {QStringList(), QStringList({"a", "", "b"}), QStringList({"a", ""})})
        EXPECT_EQ(boxLines(boxText(l)), l);
}

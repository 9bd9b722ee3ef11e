// The settings file rules the shell relies on: recent files, the block prefix, file-dialog filters and pripony.ext.
#include "common/ini.h"
#include "shell/logic/setup.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace velmora;

TEST(Setup, RecentFilesShiftOnlyFilledKeysAndKeepDuplicates) {
    test::ScratchFolder folder;
    IniFile ini = setupIni();
    for (const char *p : {"/a.nc", "/b.nc", "/b.nc", "/c.nc", "/d.nc", "/e.nc", "/f.nc"})
        addRecentFile(ini, QString::fromLatin1(p));
    EXPECT_EQ(readRecentFiles(), (QStringList{"/f.nc", "/e.nc", "/d.nc", "/c.nc", "/b.nc"}));
    // Empty keys are not copied down: with only key "1" set, key "2" gets it and "3" stays empty.
    IniFile fresh(folder.file("other.ini"));
    fresh.writeString("LastOpen", "1", "/x.nc");
    addRecentFile(fresh, "/y.nc");
    EXPECT_EQ(fresh.readString("LastOpen", "1"), "/y.nc");
    EXPECT_EQ(fresh.readString("LastOpen", "2"), "/x.nc");
    EXPECT_EQ(fresh.readString("LastOpen", "3"), "");
    clearRecentFiles(ini);
    EXPECT_TRUE(readRecentFiles().isEmpty());
    EXPECT_TRUE(ini.hasKey("LastOpen", "5"));
}

TEST(Setup, BlockPrefixAndDefaultsOfAMissingFile) {
    test::ScratchFolder folder;
    EXPECT_EQ(blockPrefix(), "N1");
    const EditorOptions o = readEditorOptions();
    EXPECT_TRUE(o.trim);
    EXPECT_EQ(o.background, clCream);
    EXPECT_EQ(o.fontSize, 10);
    EXPECT_EQ(defaultHighlighterChoice(), 3);
    EXPECT_EQ(readWorkingFolders(), QStringList(7, "c:\\"));
    EXPECT_EQ(readFolderCaptions().value(5), "Geometrie");
    folder.write("SetupCNC.ini", "[Editor]\r\nEnterText=N5 \r\n");
    EXPECT_EQ(blockPrefix(), "N5");
    folder.write("SetupCNC.ini", "[editor]\r\nentertext=\"N5 \"\r\n");
    EXPECT_EQ(blockPrefix(), "N5 ");
}

TEST(Setup, DialogFiltersBecomeQtFilters) {
    struct Case {
        QString in, out;
    } cases[] = {
        {"Programy Mazak (*.EIA)|*.EIA|Všechny programy (*.*)|*.*", "Programy Mazak (*.EIA);;Všechny programy (*.*)"},
        {"NC|*.nc;*.h|", "NC (*.nc *.h)"},
        {"Geometrie(*.kge)|*.kge|Vše(*.*)|*.*|", "Geometrie (*.kge);;Vše (*.*)"},
        {"Text (*.txt)", "Text (*.txt)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qtFileFilter(c.in), c.out) << c.in.toStdString();
}

// --- pripony.ext ---------------------------------------------------------------------------------

TEST(Setup, AFilterLineSplitsIntoPairsAndIsBuiltBack) {
    struct Case {
        QString line;
        QList<FilterEntry> entries;
        QString rebuilt;
    } cases[] = {
        {"Programy (*.nc)|*.nc;*.h|Vše (*.*)|*.*|", {{"Programy (*.nc)", "*.nc;*.h"}, {"Vše (*.*)", "*.*"}},
         "Programy (*.nc)|*.nc;*.h|Vše (*.*)|*.*|"},
        // Written by hand without the final "|".
        {"Programy Mazak (*.EIA)|*.EIA|Všechny programy (*.*)|*.*",
         {{"Programy Mazak (*.EIA)", "*.EIA"}, {"Všechny programy (*.*)", "*.*"}},
         "Programy Mazak (*.EIA)|*.EIA|Všechny programy (*.*)|*.*|"},
        // A description without a pattern gets an empty one.
        {"Vše|*.*|Zbytek", {{"Vše", "*.*"}, {"Zbytek", ""}}, "Vše|*.*|Zbytek||"},
        {"Jen popis", {{"Jen popis", ""}}, "Jen popis||"},
        {"|*.x|", {{"", "*.x"}}, "|*.x|"},
        {"", {}, ""},
        // An empty pair after the last "|" is a row of the grid, and no part of the line built back.
        {"A|*.a||", {{"A", "*.a"}, {"", ""}}, "A|*.a|"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(splitFilterLine(c.line), c.entries) << c.line.toStdString();
        EXPECT_EQ(buildFilterLine(c.entries), c.rebuilt) << c.line.toStdString();
    }
}

TEST(Setup, ADialogsFilterLineIsStoredInItsPlaceOnly) {
    test::ScratchFolder folder;
    const QStringList two = {"Programy|*.nc|", "Mazak|*.EIA|Vše|*.*"};
    struct Case {
        const char *what;
        int index;
        QString line;
        QStringList after; // empty: the file stays as it was
    } cases[] = {
        {"the first line replaced", 0, "Programy|*.nc|H|*.h|", {"Programy|*.nc|H|*.h|", "Mazak|*.EIA|Vše|*.*"}},
        {"a line saying the same is kept as written", 1, "Mazak|*.EIA|Vše|*.*|", {}},
        {"an empty grid for a missing line", 4, "", {}},
        {"a missing line, with the lines before it empty", 3, "Přímka|*.pge|", {"Programy|*.nc|", "Mazak|*.EIA|Vše|*.*", "", "Přímka|*.pge|"}},
    };
    for (const Case &c : cases) {
        folder.write("pripony.ext", test::cp1250Lines(two));
        const FilterStore r = storeDialogFilter(c.index, c.line);
        EXPECT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.written, !c.after.isEmpty()) << c.what;
        EXPECT_EQ(folder.read("pripony.ext"), test::cp1250Lines(c.after.isEmpty() ? two : c.after)) << c.what;
        if (!c.after.isEmpty()) // the next file dialog offers it
            EXPECT_EQ(dialogFilter(c.index), c.line) << c.what;
    }
    // The empty line added before it stands for that dialog's own filter.
    EXPECT_EQ(dialogFilter(2, "Geometrie(*.kge)|*.kge|"), "Geometrie(*.kge)|*.kge|");
    // A character the file cannot hold: nothing written, and where it stands.
    folder.write("pripony.ext", test::cp1250Lines(two));
    const FilterStore bad = storeDialogFilter(0, "Programy ☺|*.nc|");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.badColumn, 9);
    EXPECT_EQ(folder.read("pripony.ext"), test::cp1250Lines(two));
    // No file yet: it is made.
    QFile::remove(folder.file("pripony.ext"));
    EXPECT_TRUE(storeDialogFilter(1, "S|*.s|").written);
    EXPECT_EQ(folder.read("pripony.ext"), test::cp1250Lines({"", "S|*.s|"}));
    // A file that is there but cannot be read is never written over.
    QFile::remove(folder.file("pripony.ext"));
    QDir().mkpath(folder.file("pripony.ext"));
    QString error;
    EXPECT_EQ(dialogFilter(0, "vestavěný", &error), "vestavěný");
    EXPECT_FALSE(error.isEmpty());
    const FilterStore unreadable = storeDialogFilter(0, "X|*.x|");
    EXPECT_FALSE(unreadable.ok);
    EXPECT_FALSE(unreadable.error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder.file("pripony.ext")).isDir());
}

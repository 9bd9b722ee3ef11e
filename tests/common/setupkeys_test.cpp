// SetupCNC.ini through its table: reading by row, and writing what several owners add.
#include "common/ini.h"
#include "common/setupkeys.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(SetupKeys, ARowReadsItsKeyOrItsDefault) {
    using namespace setupini;
    test::ScratchFolder dir;
    dir.write("SetupCNC.ini", test::cp1250Lines({"[Editor]", "TabWidth=4", "Form=0", "[Color]", "Podklad=nonsense",
                                                 "[Visible]", " ISO set=0"}));
    const IniFile ini(dir.file("SetupCNC.ini"));
    EXPECT_EQ(readSetupInteger(ini, editor::TabWidth), 4);
    EXPECT_EQ(readSetupInteger(ini, editor::Prirazeni), 3);
    EXPECT_FALSE(readSetupBool(ini, editor::Form));
    EXPECT_TRUE(readSetupBool(ini, editor::DragDrop));
    EXPECT_EQ(readSetup(ini, editor::EnterText), "N1"); // the default loses its blank as a stored value would
    EXPECT_EQ(readSetupColour(ini, color::Podklad), clCream); // no colour: the default's
    EXPECT_EQ(readSetupColour(ini, geometrie::Podklad), clSilver);
    EXPECT_EQ(readSetup(ini, adresare::all[0]), QString::fromUtf8("Ověřené programy"));
    EXPECT_FALSE(readSetupBool(ini, visible::Tab, " ISO set"));
    EXPECT_TRUE(readSetupBool(ini, visible::Tab, " Dialog set"));
    EXPECT_TRUE(hasSetup(ini, editor::Form));
    EXPECT_FALSE(hasSetup(ini, editor::Trim));
}

TEST(SetupKeys, TheWriterPutsTheSectionsInTheTableOrderAndKeepsWhatItIsTold) {
    using namespace setupini;
    test::ScratchFolder dir;
    dir.write("SetupCNC.ini", test::cp1250Lines({"[Visible]", "Old tab=0", "[Editor]", "TabWidth=\"4\"", "Mine=x"}));
    IniFile ini(dir.file("SetupCNC.ini"));
    SetupWriter w(ini);
    // The owners come in any order. Keys are written without the blanks around them.
    w.set(toolbar3::Top, "52");
    w.keep(geometrie::RKruznice);
    w.replaceSection(visible::Tab);
    w.set(visible::Tab, " ISO set", "1");
    w.keep(editor::TabWidth);
    w.keep(editor::Cursor);
    w.set(adresare::all[5], "Díly");
    ASSERT_TRUE(w.commit());
    // Latin-1 shows the file's bytes as text, line by line.
    EXPECT_EQ(QString::fromLatin1(dir.read("SetupCNC.ini")).split("\r\n"),
              QString::fromLatin1(test::cp1250Lines({"[Editor]", "TabWidth=4", "Mine=x", "Cursor=0", "", "[Geometrie]",
                                                     "RKruznice=clRed", "", "[Adresare]", "6=Díly", "", "[ToolBar3]",
                                                     "Top=52", "", "[Visible]", "ISO set=1"}))
                  .split("\r\n"));
}

TEST(SetupKeys, AWriteThatFailsSaysWhy) {
    test::ScratchFolder dir;
    IniFile ini(dir.file("no/such/folder/SetupCNC.ini"));
    SetupWriter w(ini);
    w.set(setupini::toolbar3::Top, "26");
    QString error;
    EXPECT_FALSE(w.commit(&error));
    EXPECT_FALSE(error.isEmpty());
}

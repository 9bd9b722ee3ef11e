// The settings in force: the settings dialog's store, read from the file once,
// read by every reader while it is in force, and written by WriteIniSetings.
#include "common/ini.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "common/setupstore.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::setupini;

namespace {

// A store put in force for one test, as the settings dialog puts its own.
struct InForce {
    SetupStore store;
    InForce() {
        store.read(IniFile(setupIniPath()));
        setLiveSetup(&store);
    }
    ~InForce() { setLiveSetup(nullptr); }
};

} // namespace

TEST(SetupStore, FieldsAreReadAsTheFileHoldsThemOrAsTheirDefaults) {
    test::ScratchFolder folder;
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Editor]", "UpCase=5", "TabWidth=abc", "EnterText=\"N5 \"", "Cursor=7",
                                                    "[Color]", "G=nonsense", "M=$00FF8000", "[Geometrie]", "RKruznice=255"}));
    SetupStore s;
    s.read(IniFile(setupIniPath()));
    const struct {
        SetupKey row;
        const char *value;
    } cases[] = {
        {editor::UpCase, "1"},         // any number but 0 is on, held as "1"
        {editor::TabWidth, "8"},       // no number: the default
        {editor::EnterText, "N5 "},    // quoted: the blank stays
        {editor::Cursor, "7"},         // a value the field cannot show is kept
        {editor::Trim, "1"},           // missing: documents trim, and so does the field
        {editor::Prirazeni, "3"},
        {editor::Form, "1"},
        {color::G, "clBlack"},         // no colour: the default
        {color::M, "$00FF8000"},       // a colour without a name
        {color::Podklad, "clCream"},
        {geometrie::RKruznice, "clRed"}, // a decimal colour gets its name
        {geometrie::Podklad, "clSilver"},
        {format::Pocet, "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.value(c.row), c.value) << c.row.section << "/" << c.row.key;
    // The layout, the folders and the recent files are no fields.
    for (const SetupKey &row : {editor::PanelSirka, editor::StrojeIndex, adresar::Geometrie, toolbar3::Top, lastopen::all[0]})
        EXPECT_FALSE(SetupStore::holds(row)) << row.key;
    EXPECT_TRUE(SetupStore::holds(editor::Keyb));
    EXPECT_TRUE(SetupStore::holds(color2::Bloky));
}

TEST(SetupStore, ReadersReadTheStoreInForceAndTheFileWithoutOne) {
    test::ScratchFolder folder;
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Editor]", "UpCase=0", "EnterText=N1", "Panel_sirka=300", "[Geometrie]",
                                                    "Kruznice=clBlue", "[Visible]", " ISO=0"}));
    const QByteArray file = folder.read("SetupCNC.ini");
    {
        InForce dialog;
        dialog.store.setTemplateTabs({" ISO", " Dialog"}, IniFile(setupIniPath()));
        dialog.store.setFlag(editor::UpCase, true);
        dialog.store.setValue(editor::EnterText, "N5 ");
        dialog.store.setColour(geometrie::Kruznice, clLime);
        dialog.store.setTabShown(1, false);
        EXPECT_TRUE(readSetupBool(editor::UpCase));
        EXPECT_EQ(readSetup(editor::EnterText), "N5 "); // as typed, the blank too
        EXPECT_EQ(readSetupColour(geometrie::Kruznice), clLime);
        EXPECT_FALSE(readSetupBool(visible::Tab, " ISO"));   // from the file when the list was made
        EXPECT_FALSE(readSetupBool(visible::Tab, " Dialog")); // unchecked since
        EXPECT_TRUE(readSetupBool(visible::Tab, " Nová"));    // not listed: its key, default shown
        // Keys without a field come from the file.
        EXPECT_EQ(readSetupInteger(editor::PanelSirka), 300);
        // Readers given the file read the file.
        EXPECT_FALSE(readSetupBool(IniFile(setupIniPath()), editor::UpCase));
    }
    EXPECT_FALSE(readSetupBool(editor::UpCase));
    EXPECT_EQ(readSetup(editor::EnterText), "N1");
    EXPECT_EQ(readSetupColour(geometrie::Kruznice), clBlue);
    EXPECT_TRUE(readSetupBool(visible::Tab, " Dialog"));
    EXPECT_EQ(folder.read("SetupCNC.ini"), file); // nothing was stored
}

TEST(SetupStore, TheTemplateTabListKeepsChecksByCaption) {
    test::ScratchFolder folder;
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Visible]", "B=0", "C=0"}));
    const IniFile ini(setupIniPath());
    SetupStore s;
    s.setTemplateTabs({"A", "B"}, ini);
    s.setTabShown(0, false);
    s.setTabShown(5, false); // no such entry: nothing
    // The tabs made again: a listed caption keeps its check wherever it stands, a new one takes its key.
    s.setTemplateTabs({"C", "B", "A", "D"}, ini);
    QStringList shown;
    for (const SetupStore::TemplateTab &t : s.templateTabs())
        shown << t.caption + (t.shown ? "+" : "-");
    EXPECT_EQ(shown, QStringList({"C-", "B-", "A-", "D+"}));
    EXPECT_FALSE(s.tabShown("E").has_value());
}

TEST(SetupStore, WritingPutsEveryFieldAndTheTabListIntoTheFile) {
    test::ScratchFolder folder;
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Visible]", "Stará=0", "[Editor]", "Panel_sirka=300"}));
    IniFile ini(setupIniPath());
    SetupStore s;
    s.read(ini);
    s.setTemplateTabs({" ISO", " Dialog"}, ini);
    s.setTabShown(1, false);
    s.setFlag(editor::UpCase, true);
    s.setNumber(editor::VelikostPisma, 14);
    s.setColour(color2::Bloky, 0x00FF8000);
    s.setDecimals(4);
    SetupWriter w(ini);
    s.write(w);
    ASSERT_TRUE(w.commit());
    const IniFile after(setupIniPath());
    EXPECT_EQ(after.readString("Editor", "UpCase"), "1");
    EXPECT_EQ(after.readString("Editor", "VelikostPisma"), "14");
    EXPECT_EQ(after.readString("Editor", "Trim"), "1");
    EXPECT_EQ(after.readString("Editor", "Panel_sirka"), "300"); // not the store's
    EXPECT_EQ(after.readString("Color2", "Bloky"), "$00FF8000");
    EXPECT_EQ(after.readString("Format", "Radek"), "0");
    EXPECT_EQ(after.keys("Visible"), QStringList({"ISO", "Dialog"})); // the old entries go
    EXPECT_EQ(after.readString("Visible", "Dialog"), "0");
    EXPECT_FALSE(after.hasKey("Geometrie", "Zaokrouhleni")); // the rounding is never stored
    EXPECT_EQ(after.sections(), QStringList({"Editor", "Color", "Color2", "Geometrie", "Visible", "Format"}));
}

TEST(SetupStore, TheRoundingIsTwoThreeOrFourDecimals) {
    SetupStore s;
    EXPECT_EQ(s.decimals(), 3);
    for (const auto &[set, kept] : {std::pair{2, 2}, {4, 4}, {1, 4}, {5, 4}, {3, 3}}) {
        s.setDecimals(set);
        EXPECT_EQ(s.decimals(), kept) << set;
    }
}

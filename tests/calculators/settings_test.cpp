/*
 * Checks how the geometry calculators take their colours, recalculation flag, decimals, block
 * prefix and folder from SetupCNC.ini in a scratch program folder. Once a settings store is set
 * with setLiveSetup, its fields take over from the file until it is cleared again. Each test makes
 * its own folder, so no file written by another test is seen.
 */
#include "calculators/logic/options.h"
#include "calculators/logic/settings.h"
#include "common/ini.h"
#include "common/programfolder.h"
#include "common/setupstore.h"

#include "../support/testutil.h"
#include "printers.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::calc;

TEST(CalculatorSettings, DefaultsWithoutSettingsFile) {
    test::ScratchFolder folder;
    const GeometrySettings g = readGeometrySettings();
    EXPECT_EQ(g.background, clSilver);
    EXPECT_EQ(g.pitch, clRed);
    EXPECT_EQ(g.hole, clBlue);
    EXPECT_FALSE(g.autoRecalc);
    EXPECT_EQ(geometryDecimals(), 3);
    EXPECT_EQ(blockPrefix(), "N1"); // the default "N1 " loses its trailing blank
    EXPECT_EQ(geometryFolder(), QDir::homePath()); // "c:\" names no folder here
}

TEST(CalculatorSettings, StoredValues) {
    test::ScratchFolder folder;
    // RKruznice in the hex colour form reads as clGreen, and the unreadable Kruznice value falls
    // back to the default clBlue instead of failing the read.
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Geometrie]", "Podklad=clWhite", "RKruznice=$00008000", "Kruznice=nonsense",
                                                    "Auto=1", "[Editor]", "EnterText=\"N5 \"",
                                                    "[Adresar]", "Geometrie=" + folder.path()}));
    const GeometrySettings g = readGeometrySettings();
    EXPECT_EQ(g.background, clWhite);
    EXPECT_EQ(g.pitch, clGreen);
    EXPECT_EQ(g.hole, clBlue); // no colour: the default
    EXPECT_TRUE(g.autoRecalc);
    EXPECT_EQ(blockPrefix(), "N5 "); // quoted: the blank stays
    EXPECT_EQ(geometryFolder(), folder.path());
}

TEST(CalculatorSettings, TheRoundingIsTheSettingsDialogsChoiceForTheRunAndNeverStored) {
    test::ScratchFolder folder;
    folder.write("SetupCNC.ini", test::cp1250Lines({"[Geometrie]", "Zaokrouhleni=4", "Auto=0"}));
    EXPECT_EQ(geometryDecimals(), 3); // a key in the file is no choice
    // The settings dialog's fields are in force: its choice counts, and its other fields too.
    SetupStore dialog;
    // The store is filled from the file, yet its decimals start at 3, so the file's Zaokrouhleni=4
    // has no effect either way.
    dialog.read(IniFile(setupIniPath()));
    setLiveSetup(&dialog);
    EXPECT_EQ(geometryDecimals(), 3); // every run starts with 3
    dialog.setDecimals(2);
    dialog.setFlag(setupini::geometrie::Auto, true);
    dialog.setColour(setupini::geometrie::Kruznice, clLime);
    EXPECT_EQ(geometryDecimals(), 2);
    EXPECT_TRUE(readGeometrySettings().autoRecalc);
    EXPECT_EQ(readGeometrySettings().hole, clLime);
    // 7 is not taken as a choice: the earlier 2 stays in force.
    dialog.setDecimals(7);
    EXPECT_EQ(geometryDecimals(), 2);
    setLiveSetup(nullptr);
    EXPECT_EQ(geometryDecimals(), 3);
    EXPECT_FALSE(readGeometrySettings().autoRecalc);
    // The file is still exactly as written: changes to the live store never reach the disk.
    EXPECT_EQ(folder.read("SetupCNC.ini"), test::cp1250Lines({"[Geometrie]", "Zaokrouhleni=4", "Auto=0"}));
}

TEST(CalculatorOptions, CoordinatePairs) {
    // A comma separates the pair when the numbers use points, and with a semicolon the comma is
    // the decimal mark; results come back with decimal commas. Three parts, one part or a
    // non-number fail.
    const struct {
        const char *text;
        bool ok;
        const char *first, *second;
    } cases[] = {
        {"12.5,-3", true, "12,5", "-3"}, {"12,5;-3", true, "12,5", "-3"}, {"1.5;2.25", true, "1,5", "2,25"},
        {"0,0", true, "0", "0"},         {"1,5,2", false, "", ""},        {"7", false, "", ""},
        {"a,1", false, "", ""},          {"1;2;3", false, "", ""},
    };
    for (const auto &c : cases) {
        QString a, b;
        EXPECT_EQ(parseCoordinatePair(c.text, a, b), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a, c.first) << c.text;
            EXPECT_EQ(b, c.second) << c.text;
        }
    }
}

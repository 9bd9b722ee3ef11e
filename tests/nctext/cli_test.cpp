// velmora-cli's NC text commands, run as a script would run them.
#include "tests/nctext/printers.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using velmora::test::CliRun;
using velmora::test::runCli;

using namespace velmora;

// Each case runs the CLI on scratch files and compares standard output byte for byte with
// cp1250Lines text, so nothing but the renumbered program may be printed.
TEST(NcTextCli, RenumberPrintsWhatTheProgramWouldSave) {
    test::ScratchFolder folder;
    // The numbered line after M30 lets the first case show where --to M30 stops: lines up to and
    // including M30 become N10, N20, N30, while N11 stays as it was.
    folder.write("a.nc", test::cp1250Lines({"N5 G0 X0", "N7 G1 X10 ; řez", "N9 M30", "N11 G0 X0"}));
    // b.nc has no N words, for the cases that create numbers.
    folder.write("b.nc", test::cp1250Lines({"G0 X0", "M30"}));
    // In the pelton case, numbers wrap past --max 999 back to 1, so 998, 999, 1, 2. The create
    // case names b.nc twice and expects both copies numbered from 10, so numbering starts again
    // for each file.
    const struct {
        QStringList args;
        QByteArray out;
    } cases[] = {
        {{"renumber", "--first", "10", "--step", "10", "--to", "M30", folder.file("a.nc")}, test::cp1250Lines({"N10 G0 X0", "N20 G1 X10 ; řez", "N30 M30", "N11 G0 X0"})},
        {{"renumber", "--first", "1", "--step", "1", "--to", "all", folder.file("a.nc")},
         test::cp1250Lines({"N1 G0 X0", "N2 G1 X10 ; řez", "N3 M30", "N4 G0 X0"})},
        {{"renumber", "--style", "remove", "--selection", "2:3", folder.file("a.nc")},
         test::cp1250Lines({"N5 G0 X0", "G1 X10 ; řez", "M30", "N11 G0 X0"})},
        {{"renumber", "--style", "create", "--first", "10", "--step", "5", folder.file("b.nc"), folder.file("b.nc")},
         test::cp1250Lines({"N10G0 X0", "N15M30", "N10G0 X0", "N15M30"})},
        {{"renumber", "--page", "pelton", "--first", "998", "--step", "1", "--max", "999", "--to", "all", folder.file("a.nc")},
         test::cp1250Lines({"N998 G0 X0", "N999 G1 X10 ; řez", "N1 M30", "N2 G0 X0"})},
        {{"renumber", "--page", "heidenhain", "--variant", "407", folder.file("b.nc")},
         test::cp1250Lines({"0  G0 X0", "1  M30"})},
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args);
        // The argument list and stderr are streamed on failure so the failing case of the table
        // can be told apart.
        EXPECT_EQ(r.code, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }
}

// With --in-place the file is rewritten and nothing is printed; the parenthesised comment line is
// left as it was.
TEST(NcTextCli, InPlaceAndSpacing) {
    test::ScratchFolder folder;
    folder.write("a.nc", test::cp1250Lines({"N10G0X5.Y-2.5", "(FREZA 20)"}));
    CliRun r = runCli({"spacing", "--in-place", folder.file("a.nc")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(folder.read("a.nc"), test::cp1250Lines({"N10 G0 X5. Y-2.5", "(FREZA 20)"}));
    // This run reads the file the first run rewrote, so zero blanks must give back the packed
    // original exactly; without --in-place it goes to stdout.
    r = runCli({"--utf8", "spacing", "--blanks", "0", folder.file("a.nc")});
    EXPECT_EQ(r.out, "N10G0X5.Y-2.5\n(FREZA 20)\n");
}

// check-xyz exits 1 when any finding is reported, and prints one line per finding as file:line:
// letter: text. The expected output reports X100 and I5, but not Y0, Z-5.5 or Z#1.
TEST(NcTextCli, CheckXyzAndCompareExitStatus) {
    test::ScratchFolder folder;
    folder.write("a.nc", test::cp1250Lines({"G1 X100 Y0 Z-5.5", "G0 Z#1", "G2 X1. Y1. I5"}));
    folder.write("ok.nc", test::cp1250Lines({"G1 X100. Y0"}));
    const QString a = folder.file("a.nc"), ok = folder.file("ok.nc");
    // Two files in one run: findings come only from a.nc, yet the whole run still exits 1.
    CliRun r = runCli({"--utf8", "check-xyz", a, ok});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("%1:1: X: G1 X100 Y0 Z-5.5\n%1:3: I: G2 X1. Y1. I5\n").arg(a));
    r = runCli({"check-xyz", ok});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());

    // compare exits 1 when the files differ; only the tail of the report is checked, the differing
    // pair and the closing banner.
    r = runCli({"--utf8", "compare", a, ok});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(QString::fromUtf8(r.out).endsWith("Original    : G1 X100 Y0 Z-5.5\nPorovnávaný : G1 X100. Y0\n"
                                                 "************************************\nKonec  porovnávaného  souboru\n"))
        << r.out.toStdString();
    // Comparing a file with itself exits 0 and prints only the equality line.
    r = runCli({"--utf8", "compare", a, a});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Soubory se rovnají\n");
}

// Usage and input errors exit 2 with a message on stderr; each case checks just a fragment of it.
// 3:1 is a reversed range, 5:9 lies past the two-line file.
TEST(NcTextCli, BadInputIsReportedWithExitStatus2) {
    test::ScratchFolder folder;
    folder.write("a.nc", test::cp1250Lines({"N1 G0", "N2 G1"}));
    const QString a = folder.file("a.nc");
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"renumber", "--step", "x", a}, "'x' is not a valid integer value"},
        {{"renumber", "--style", "bogus", a}, "--style"},
        {{"renumber", "--selection", "3:1", a}, "--selection"},
        {{"renumber", "--selection", "5:9", a}, "the file has 2 lines"},
        {{"renumber", "--frist", "1", a}, "unknown option --frist"},
        {{"renumber", folder.file("missing.nc")}, "missing.nc"},
        {{"spacing", "--blanks", "two", a}, "'two' is not a valid integer value"},
        {{"spacing", "--to", "M3", a}, "--to"},
        {{"compare", a}, "two files"},
        {{"compare", a, folder.file("missing.nc")}, "missing.nc"},
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // None of the failing runs may have written to a.nc.
    EXPECT_EQ(folder.read("a.nc"), test::cp1250Lines({"N1 G0", "N2 G1"}));
}

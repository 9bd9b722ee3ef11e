// velmora-cli's calculator commands, run as a script would run them.
#include "common/codec.h"

#include "printers.h"

#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using velmora::test::CliRun;
using velmora::test::runCli;

namespace {

// Runs the command with --utf8 put first, checks the exit code, drops one trailing newline and
// splits the rest into lines; empty output gives an empty list rather than one empty line.
QStringList utf8Lines(const QStringList &args, int expectedCode = 0) {
    const CliRun r = runCli(QStringList{"--utf8"} + args);
    EXPECT_EQ(r.code, expectedCode) << r.err.toStdString();
    QString text = QString::fromUtf8(r.out);
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

} // namespace

TEST(CalculatorCli, Values) {
    // Worked numbers: 100 m/min at diameter 10 is 100000 / (π·10) = 3183.0988…, and the default
    // 3180 is that value rounded to tens; 120,5 at 8 is 4794.6…, 4795 whole; 3180·4·0,05 = 636;
    // 500 / (3000·3) = 0.0556, given as 0.056; 250 / 1000 = 0.25; 1275·1 to tens is 1280; a 90°
    // point on diameter 10 gives 5, half the diameter, as tan 45° is 1.
    const struct {
        QStringList args;
        const char *expected;
    } cases[] = {
        {{"speed"}, "3180"},
        {{"speed", "--vc", "100", "--diameter", "10", "--round", "none"}, "3183.09886183791"},
        {{"speed", "--vc", "120,5", "--diameter", "8", "--round", "whole"}, "4795"},
        {{"feed", "--mode", "mill-min", "--speed", "3180", "--teeth", "4", "--feed-tooth", "0,05"}, "636"},
        {{"feed", "--mode", "mill-tooth", "--speed", "3000", "--teeth", "3", "--feed-min", "500"}, "0.056"},
        {{"feed", "--mode", "turn-rev", "--speed", "1000", "--feed-min", "250", "--round", "2"}, "0.25"},
        {{"feed", "--mode", "turn-min", "--speed", "1275", "--feed-rev", "1", "--round", "tens"}, "1280"},
        {{"drill-point", "--diameter", "15"}, "4.506"},
        {{"drill-point", "--diameter", "10", "--angle", "90"}, "5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8Lines(c.args), QStringList{c.expected}) << c.args.join(' ').toStdString();
}

TEST(CalculatorCli, CircleBlocksAsTheProgramFileHoldsThem) {
    const CliRun r = runCli({"circle", "--holes", "2", "--prefix", "N1"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Windows-1250 with CR LF, as the window writes them into a program
    QByteArray expected;
    // The expected bytes are built with the same encoder, so the check is byte for byte; the holes
    // lie at 30° and 75° on radius 50: 50·cos 30° = 43.301, 50·sin 30° = 25.
    ASSERT_TRUE(velmora::encodeCp1250(QStringLiteral("(Souřadnice - otvory pr. :8)\r\nN1 X43.301 Y25.\r\n"
                                                     "N1 X12.941 Y48.296\r\n"),
                                      expected));
    EXPECT_EQ(r.out, expected);

    EXPECT_EQ(utf8Lines({"circle", "--polar", "--centre", "12.5,0", "--holes", "2", "--prefix", "N1"}),
              QStringList({"; Pol. souřadnice - otvory pr. :8", "N1 I12.5 J0", "N1 G10 R50. H30.", "N1 G10 R50. H75."}));
    // In the YZ plane the coordinates are Y and Z: radius 5 at 60° gives 2.5 and 4.33 to two
    // places, while the header still shows the hole diameter 8, not --diameter.
    EXPECT_EQ(utf8Lines({"circle", "--plane", "yz", "--holes", "1", "--decimals", "2", "--diameter", "10",
                         "--start-angle", "60", "--prefix", "N1"}),
              QStringList({"(Souřadnice - otvory pr. :8)", "N1 Y2.5 Z4.33"}));
}

TEST(CalculatorCli, CircleOverlapIsAnsweredByAnOption) {
    const QStringList args = {"circle", "--holes", "10", "--start-angle", "0", "--prefix", "N1"};
    const CliRun no = runCli(QStringList{"--utf8"} + args);
    EXPECT_EQ(no.code, 0);
    // Ten holes 45° apart from 0° put the tenth at 405°, over the first; without --yes the run
    // stops there with a warning on stderr yet exits 0, giving the header and nine blocks.
    EXPECT_EQ(QString::fromUtf8(no.out).count('\n'), 1 + 9); // stops before the hole at 405 degrees
    EXPECT_TRUE(no.err.contains("overlap")) << no.err.toStdString();
    EXPECT_EQ(utf8Lines(args + QStringList{"--yes"}).size(), 1 + 10);
}

TEST(CalculatorCli, LineAndGroove) {
    // Two holes from (5, 0) along 90° in the XZ plane, so the second one lies 20 further along Z.
    EXPECT_EQ(utf8Lines({"line", "--start", "5;0", "--angle", "90", "--holes", "2", "--plane", "xz", "--prefix", "N1"}),
              QStringList({"(Souřadnice - otvory pr. :6)", "N1 X5. Z0.", "N1 X5. Z20."}));
    EXPECT_EQ(utf8Lines({"groove"}),
              QStringList({"(*********************************************)", "( X: 0; Y: 0; Uhel: 0 )", "N1 G0 X25. Y0.",
                           "N1 Z2.", "N1 G1 Z-3. F100", "N1 G1 G41 X25. Y7.", "N1 X0. Y7.", "N1 G3 X0. Y-7. I0. J-7.",
                           "N1 G1 X25. Y-7.", "N1 G3 X25. Y7. I0. J7.", "N1 G1 G40 X25. Y0."}));
    // The conventional direction turns the arcs into G2 and ends the run with one more block, N1
    // G0 Z2., so there are twelve lines; --approach 4 is taken where 5 is refused below.
    const QStringList conv = utf8Lines({"groove", "--start", "1.5,2", "--direction", "conventional", "--approach", "4",
                                        "--centres", "absolute"});
    ASSERT_EQ(conv.size(), 12);
    EXPECT_EQ(conv[1], "( X: 1.5; Y: 2; Uhel: 0 )"); // the NC form turns every comma into a point
    EXPECT_EQ(conv[6], "N1 G2 X1.5 Y9. I1.5 J2.");
    EXPECT_EQ(conv.last(), "N1 G0 Z2.");
}

TEST(CalculatorCli, BadInputIsUsageError) {
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"speed", "--diameter", "abc"}, "'abc' is not a valid floating point value"},
        {{"speed", "--diameter", "0"}, "Floating point division by zero"},
        {{"feed", "--mode", "mill-min", "--teeth", "4", "--feed-tooth", "0,1"}, "--speed is needed"},
        {{"feed", "--mode", "drill"}, "--mode"},
        {{"circle", "--holes", "2.5"}, "not a valid integer value"},
        {{"circle", "--centre", "1,5,2"}, "--centre"},
        {{"line", "--plane", "ab"}, "--plane"},
        {{"groove", "--approach", "5"}, "--approach"},
        {{"groove", "--width", "x"}, "--width"},
        {{"drill-point", "--angle", "0"}, "division by zero"},
        {{"drill-point", "--colour", "red"}, "unknown option"},
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args);
        // Every bad input ends with exit code 2, its reason on stderr and nothing on stdout, so a
        // script gets no partial result.
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

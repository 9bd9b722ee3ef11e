// velmora-cli tools, tooltable and toolsheet, run as a script would run them.
#include "common/textfile.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <gtest/gtest.h>

using velmora::test::CliRun;
using velmora::test::runCli;

using namespace velmora;

namespace {

// Both helpers only join paths: fixture() points into the source tree's test data, built() into
// the program folder, where the 0000.tnc and tool.t tables come from.
QString fixture(const char *name) { return QStringLiteral(VELMORA_SOURCE_TESTS "/data/") + QLatin1String(name); }
QString built(const char *name) { return QStringLiteral(VELMORA_PROGRAM_DIR "/") + QLatin1String(name); }

// Returns an empty array when the file cannot be opened, so a missing template shows up as a size
// or content mismatch in the test using it.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ToolTablesCli, ToolsPrintsTheToolListFile) {
    // dil4.h is passed twice: its heading is printed for each file, but the tools of the second
    // file are already listed and are not printed again.
    const CliRun r = runCli({"tools", "--listing", "heidenhain", "--format17", fixture("dil4.h"), fixture("dil4.h")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Windows-1250 bytes with CR LF, one tab per level; the second file adds no tool again.
    const QByteArray expected = test::cp1250Lines({QString::fromUtf8("Nástroje z programu Heidenhain :dil4.h"),
                                                   "\tT1 FREZA VALCOVA D20 ", "\tT12 VRTAK D8,5 *",
                                                   QString::fromUtf8("Nástroje z programu Heidenhain :dil4.h")});
    EXPECT_EQ(r.out, expected);

    // With --utf8 the output is UTF-8 text, so it can be split on '\n'; piece 1 is the first tool
    // line under the heading, padded with 22 blanks before its H01.
    const CliRun m = runCli({"--utf8", "tools", "--listing", "mazak", fixture("dil_mazak.eia")});
    EXPECT_EQ(QString::fromUtf8(m.out).split('\n').value(1), "\tT01 FREZA D20" + QString(22, u' ') + "H01");

    // A fanuc listing is refused with exit code 2, the same code as a missing input file.
    EXPECT_EQ(runCli({"tools", "--listing", "fanuc", fixture("dil4.h")}).code, 2);
    const CliRun missing = runCli({"tools", "--listing", "mazak", "/nonexistent/x.eia"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains("/nonexistent/x.eia")) << missing.err.toStdString();
}

TEST(ToolTablesCli, SetEditsOnlyItsFieldsAndShowReadsThemBack) {
    test::ScratchFolder dir;
    const QByteArray original = fileBytes(built("0000.tnc"));
    dir.write("a.tnc", original);
    // The 24-character name is longer than the 17-character name field, so it is cut to "FREZA
    // VALCOVA DLO" and a warning goes to stderr; --radius-from-name takes D20 and writes half of
    // it, +10.
    const CliRun set = runCli({"tooltable", "set", dir.file("a.tnc"), "--tool", "7", "--name", "FREZA VALCOVA DLOUHA D20",
                            "--radius-from-name", "--in-place"});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_TRUE(set.err.contains("cut to 17")) << set.err.toStdString();
    const QByteArray after = dir.read("a.tnc");
    // Fields are rewritten in their fixed columns, so the file keeps its exact length.
    ASSERT_EQ(after.size(), original.size());
    const qsizetype line9 = [&] {
        qsizetype at = 0;
        for (int i = 0; i < 9; ++i)
            at = original.indexOf('\n', at) + 1;
        return at;
    }();
    QByteArray expected = original;
    // On a 407/426 line the name occupies columns 5 to 21 and the radius starts at column 34, 12
    // characters wide and padded with blanks.
    expected.replace(line9 + 5, 17, "FREZA VALCOVA DLO");
    expected.replace(line9 + 34, 12, QByteArray("+10").leftJustified(12));
    EXPECT_EQ(after, expected);

    // show prints one tab-separated row per tool (number, name, radius), 100 rows in all, so row 6
    // is tool 7 and row 0 is the untouched tool 1.
    const CliRun show = runCli({"--utf8", "tooltable", "show", dir.file("a.tnc")});
    ASSERT_EQ(show.code, 0);
    const QStringList rows = QString::fromUtf8(show.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows[6], "7\tFREZA VALCOVA DLO\t+10");
    EXPECT_EQ(rows[0], "1\t\t+0");

    // The iTNC 530 table has its drill column.
    dir.write("b.t", fileBytes(built("tool.t")));
    // Only the iTNC 530 layout accepts --drill; tool 100 is the last row of that table.
    ASSERT_EQ(runCli({"tooltable", "set", dir.file("b.t"), "--tool", "100", "--drill", "yes", "--in-place"}).code, 0);
    const QStringList rows530 =
        QString::fromUtf8(runCli({"--utf8", "tooltable", "show", dir.file("b.t")}).out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows530.size(), 100);
    // On a 530 table show adds a fourth column, "drill" when the flag is set and "-" otherwise.
    EXPECT_EQ(rows530[99], "100\t\t+0\tdrill");
    EXPECT_EQ(rows530[98], "99\t\t+0\t-");

    // Each case must fail with exit code 2, and stderr must contain the given fragment.
    const struct {
        QStringList args;
        const char *error;
    } bad[] = {
        {{"tooltable", "set", dir.file("a.tnc"), "--tool", "0"}, "1 to 100"},
        {{"tooltable", "set", dir.file("a.tnc"), "--tool", "x"}, "not a valid integer value"},
        {{"tooltable", "set", dir.file("a.tnc"), "--tool", "1", "--drill", "yes"}, "no drill column"},
        {{"tooltable", "set", dir.file("a.tnc"), "--tool", "1", "--radius", "+1", "--radius-from-name"}, "either"},
        {{"tooltable", "show", fixture("dil4.h")}, "not a tool table"},
        {{"toolsheet", dir.file("b.t")}, "not a TNC 407/426 table"},
        // A table of another layout (its radii one column to the left) is neither edited nor listed.
        {{"tooltable", "set", dir.file("other.tnc"), "--tool", "1", "--name", "X", "--in-place"},
         "line 2: no column heading \"R\" at column 35"},
        {{"toolsheet", dir.file("other.tnc")}, "no column heading \"R\""},
    };
    // other.tnc is written only here, after the bad cases are declared but before any of them
    // runs.
    QByteArray other = fileBytes(built("0000.tnc"));
    ASSERT_TRUE(other.contains("NAME             L           R "));
    // The replacement moves L and R one column to the left and appends a blank after R, so the
    // heading line keeps its length and only the column positions change.
    other.replace("NAME             L           R ", "NAME            L           R  ");
    dir.write("other.tnc", other);
    for (const auto &b : bad) {
        const CliRun r = runCli(b.args);
        EXPECT_EQ(r.code, 2) << b.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(b.error)) << r.err.toStdString();
    }
    EXPECT_EQ(dir.read("a.tnc"), expected); // refused edits wrote nothing
    EXPECT_EQ(dir.read("other.tnc"), other);
}

TEST(ToolTablesCli, ToolSheet) {
    test::ScratchFolder dir;
    dir.write("a.tnc", fileBytes(built("0000.tnc")));
    // Tool 3 gets a name ending in 12,5, so its radius becomes half of it, +6,25, written with a
    // decimal comma.
    ASSERT_EQ(runCli({"tooltable", "set", dir.file("a.tnc"), "--tool", "3", "--name", "VRTAK 12,5", "--radius-from-name",
                   "--in-place"})
                  .code,
              0);
    // --program supplies the program name printed in the sheet header; the table name printed
    // there is the file name of the table.
    const CliRun r = runCli({"--utf8", "toolsheet", "--program", "DIL4.H", dir.file("a.tnc")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split('\n');
    // The sheet has 12 header lines and 4 lines per listed tool, and only tool 3 has a name here;
    // the extra piece is what the split leaves after the last '\n'.
    ASSERT_EQ(lines.size(), 12 + 4 + 1);
    EXPECT_EQ(lines[6], QString::fromUtf8("Č. výkresu :                         Č. tabulek  :0000.tnc"));
    EXPECT_EQ(lines[7], QString::fromUtf8("                                     Č. programu :DIL4.H"));
    // A tool row holds the number in a 13-character field, the name in a 28-character field, and
    // then the radius.
    EXPECT_EQ(lines[13], QString("  3    ").leftJustified(13) + QString("VRTAK 12,5").leftJustified(28) + "+6,25       ");
}

// velmora-cli plugins on a plug-in folder, run as a separate process.
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using velmora::test::CliRun;
using velmora::test::runCli;

namespace {

// Copies a built test library into the Plugin subfolder of the scratch folder, creating any
// subfolder first; s.path() ends with a separator, as the expected header line also shows.
void put(const velmora::test::ScratchFolder &s, const char *built, const QString &name) {
    const QString target = s.path() + QStringLiteral("Plugin/") + name;
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(built), target));
}

} // namespace

TEST(PluginsCommand, ListsProceduresInLoadOrderAndWhatWasSkippedAndWhy) {
    velmora::test::ScratchFolder s;
    put(s, TP_TWO_PATH, QStringLiteral("a.so"));
    put(s, TP_NONE_PATH, QStringLiteral("b-none.so"));
    put(s, TP_NOREG_PATH, QStringLiteral("c-noreg.so"));
    // Of these two text files only d.so.txt is tried as a library; readme.txt must not appear in
    // the listing.
    s.write(QStringLiteral("Plugin/d.so.txt"), "text\r\n");
    s.write(QStringLiteral("Plugin/readme.txt"), "text\r\n");
    // The upper-case suffix and the subfolder check that both are found.
    put(s, TP_ONE_PATH, QStringLiteral("Sub/one.SO"));

    const CliRun r = runCli({QStringLiteral("--utf8"), QStringLiteral("plugins"), QStringLiteral("--folder"), s.path()});
    // Exit code 1 reports that at least one library was skipped, even though others loaded.
    EXPECT_EQ(r.code, 1) << qPrintable(r.err); // something was skipped
    QStringList lines = r.outText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("Plug-in folder %1Plugin/").arg(s.path()));
    // Nine lines remain: three for a.so, one each for the skipped or empty libraries, two for
    // one.SO, and the empty text after the last newline.
    ASSERT_EQ(lines.size(), 9) << qPrintable(r.outText());
    EXPECT_EQ(lines[0], QStringLiteral("a.so: 2 procedure(s)"));
    EXPECT_EQ(lines[1], QStringLiteral("  0\tProcA0\tKružnice A0\tHint A0\tVersion 1.0"));
    // An empty hint leaves two tabs side by side.
    EXPECT_EQ(lines[2], QStringLiteral("  1\tProcA1\tKružnice A1\t\tVersion 1.1"));
    EXPECT_EQ(lines[3], QStringLiteral("b-none.so: no procedures (no menu item)"));
    EXPECT_EQ(lines[4], QStringLiteral("c-noreg.so: skipped: does not export \"RegisterProcs\""));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("d.so.txt: skipped: not a loadable library"))) << qPrintable(lines[5]);
    EXPECT_EQ(lines[6], QStringLiteral("Sub/one.SO: 1 procedure(s)"));
    // Procedure numbers run on across libraries: after a.so's 0 and 1, one.SO starts at 2.
    EXPECT_EQ(lines[7], QStringLiteral("  2\tProcB0\tKružnice B0\tHint B0\tVersion 1.0"));
    EXPECT_EQ(lines[8], QString()); // the last line end
}

TEST(PluginsCommand, FolderWithoutPluginsAndBadUsage) {
    velmora::test::ScratchFolder s;
    CliRun r = runCli({QStringLiteral("--utf8"), QStringLiteral("plugins"), QStringLiteral("--folder"), s.path()});
    // A folder without a Plugin subfolder is not an error: one line and exit code 0.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.outText(), QStringLiteral("%1Plugin/: no plug-in folder\n").arg(s.path()));

    QDir().mkpath(s.path() + QStringLiteral("PLUGIN")); // found whatever its letter case
    r = runCli({QStringLiteral("--utf8"), QStringLiteral("plugins"), QStringLiteral("--folder"), s.path()});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.outText().endsWith(QStringLiteral("PLUGIN/\nno library files\n"))) << qPrintable(r.outText());

    // A folder that does not exist and a stray file argument are usage errors with exit code 2.
    r = runCli({QStringLiteral("plugins"), QStringLiteral("--folder"), s.path() + QStringLiteral("missing")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no such folder")));
    r = runCli({QStringLiteral("plugins"), QStringLiteral("x.nc")});
    EXPECT_EQ(r.code, 2);
}

// velmora-cli project, run as a script would run it.
#include "common/codec.h"
#include "projects/logic/projectfile.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using velmora::test::CliRun;
using velmora::test::runCli;

using namespace velmora;

// The project has a root, an entry and its folder, plus a second entry with its folder. Picture -1
// marks the folders.
TEST(ProjectCli, PrintsTheInformationAndOneLinePerNode) {
    test::ScratchFolder dir;
    const ProjectInfo info{QStringLiteral("Díl č. 5"), dir.file("p.prj"), QStringLiteral("11.12.2026 18:56:17"),
                           QStringLiteral("11.12.2026 19:00:00")};
    ASSERT_TRUE(writeProjectFile(dir.file("p.prj"), info,
                                 {{0, QStringLiteral("Díl č. 5"), 38},
                                  {1, QStringLiteral("p1.nc"), 37},
                                  {2, QStringLiteral("/nc/"), -1},
                                  {1, QStringLiteral("TOOL"), 37},
                                  {2, QStringLiteral("/tab/"), -1}}));
    // The command prints the name, file path, created time and last-saved time, then one line per
    // node: level, tab, picture, tab, text.
    const QStringList expected{info.name,           info.filePath,       info.created, info.lastSaved,
                               "0\t38\tDíl č. 5", "1\t37\tp1.nc", "2\t-1\t/nc/", "1\t37\tTOOL", "2\t-1\t/tab/"};
    const CliRun plain = runCli({"project", dir.file("p.prj")});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    // Without options the output is cp1250 text. With --utf8 it is UTF-8 lines joined by '\n' with
    // a final newline.
    EXPECT_EQ(plain.out, test::cp1250Lines(expected));
    const CliRun utf8 = runCli({"--utf8", "project", dir.file("p.prj")});
    ASSERT_EQ(utf8.code, 0);
    EXPECT_EQ(QString::fromUtf8(utf8.out), expected.join('\n') + '\n');
}

TEST(ProjectCli, AFileThatIsNoProjectIsBadInput) {
    test::ScratchFolder dir;
    dir.write("a.nc", "N10 G0 X0\r\nN20 M30\r\n");
    // A text file and a missing file both exit with code 2. Nothing goes to stdout, and the
    // message on stderr names the path.
    for (const QString &path : {dir.file("a.nc"), dir.file("missing.prj")}) {
        const CliRun r = runCli({"project", path});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QStringLiteral("Soubor nemí projekt pro Velmora"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
    }
    // A missing project path and an unknown option are also reported as bad input with code 2.
    EXPECT_EQ(runCli({"project"}).code, 2);
    EXPECT_EQ(runCli({"project", "--bogus", "x", dir.file("a.nc")}).code, 2);
}

// velmora-cli pdf, run as a script would run it.
#include "tests/print/pdftools.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::test;

namespace {

// Writes the lines through cp1250Lines, replacing any earlier file of that name. For example,
// {"N10 M30"} becomes the bytes "N10 M30\r\n", which the usage test reads back.
QString writeProgram(const QTemporaryDir &dir, const QString &name, const QStringList &lines) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(cp1250Lines(lines));
    return path;
}

} // namespace

TEST(PdfCli, PrintsTheProgramWithItsPathAndPageCounter) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    QStringList program = {"%PGM1 G71 *", "N10 G1 X5 M30 (čára)"};
    const QString path = writeProgram(dir, "díl.nc", program);
    const QString out = dir.filePath("díl.pdf");
    // Success means exit code 0 and nothing on stdout. The PDF then holds a header line and the
    // two program lines.
    const CliRun r = runCli({"pdf", "--syntax", "iso", "--color", "-o", out, path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    const QStringList lines = simplifiedLines(pdfText(out, true));
    ASSERT_EQ(lines.size(), 3);
    // The header starts with the absolute path of the program and ends with the page counter, here
    // "1/1".
    EXPECT_TRUE(lines[0].startsWith(QFileInfo(path).absoluteFilePath())) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("1/1"));
    EXPECT_EQ(lines.mid(1), program);
    EXPECT_GT(colouredPixels(pdfPicture(out, 1)), 20);

    // All black with --no-color; a longer program runs over pages with its counter.
    for (int i = 0; i < 200; ++i)
        program << QStringLiteral("N%1 G1 X%1 Y5 (řádek)").arg(i + 20);
    // Adds 200 lines to the two already there and rewrites the same file, so one output path
    // covers both runs. With --no-color, page 1 must have no coloured pixel, and the last page's
    // header must read pages/pages.
    writeProgram(dir, "díl.nc", program);
    const CliRun black = runCli({"pdf", "--syntax", "iso", "--no-color", "-o", out, path});
    ASSERT_EQ(black.code, 0) << black.err.toStdString();
    EXPECT_EQ(colouredPixels(pdfPicture(out, 1)), 0);
    const int pages = pdfPageCount(out);
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(simplifiedLines(pdfPageText(out, pages))[0].endsWith(QStringLiteral("%1/%1").arg(pages)));
}

// Each bad call must exit with code 2 and print exactly one stderr line that names the offending
// part. Afterwards, a.pdf must never have been created, the folder must still be a folder, and the
// program and keep.pdf must keep their bytes.
TEST(PdfCli, BadUsageAndOutputsThatCannotBeWritten) {
    QTemporaryDir dir;
    const QString program = writeProgram(dir, "p.nc", {"N10 M30"});
    QFile keep(dir.filePath("keep.pdf"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        QStringList args;
        QString inMessage;
    } cases[] = {
        {{"pdf", "--syntax", "mazak", "-o", dir.filePath("a.pdf"), program}, "mazak"},
        {{"pdf", program}, "-o"},
        {{"pdf", "-o", dir.filePath("a.pdf")}, "program"},
        {{"pdf", "--color", "--no-color", "-o", dir.filePath("a.pdf"), program}, "--no-color"},
        {{"pdf", "--colour", "-o", dir.filePath("a.pdf"), program}, "unknown option --colour"},
        {{"pdf", "-o", dir.filePath("a.pdf"), dir.filePath("none.nc")}, dir.filePath("none.nc")},
        {{"pdf", "-o", dir.filePath("folder"), program}, dir.filePath("folder")},
        {{"pdf", "-o", dir.filePath("missing/a.pdf"), program}, dir.filePath("missing/a.pdf")},
        {{"pdf", "-o", program, program}, program}, // the program itself is never replaced
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.inMessage)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    QFile p(program);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    // A case passes the program itself as -o, and this check shows that its bytes stayed as
    // written.
    EXPECT_EQ(p.readAll(), "N10 M30\r\n");
    QFile k(dir.filePath("keep.pdf"));
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), "old");
}

TEST(PdfCli, NamedInTheHelp) {
    // The overview help must list the pdf command, and "pdf --help" must exit 0 and document the
    // -o option.
    const CliRun overview = runCli({"--help"});
    EXPECT_TRUE(overview.out.contains("\n  pdf ")) << overview.out.toStdString();
    const CliRun help = runCli({"pdf", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("-o OUT.pdf"));
}

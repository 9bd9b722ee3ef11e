// The shared print job on its own: pages printed through QPrinter into PDF
// files and read back with poppler's tools.
#include "shell/print/printjob.h"
#include "tests/print/pdftools.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Prints the job as the program prints it: a QPrinter writing a PDF file.
void printToFile(const PrintJob &job, const QString &path, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    // Qt gives a PDF printer in HighResolution mode 1200 dpi. The PrintPages checks below pass
    // that same figure directly, so their row and column counts match what this printer lays out.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    // ASSERT_TRUE inside a void helper returns from the helper only, not from the calling test.
    // That test goes on and reads whatever file is at the path.
    ASSERT_TRUE(printJob(job, &printer));
}

// The default path holds a Czech letter and a space, so every test that uses it also checks that
// non-ASCII header text reaches the PDF.
PrintJob jobFor(const QStringList &lines, const QString &path = QStringLiteral("/data/programy/díl 7.nc")) {
    PrintJob job;
    PrintText text;
    text.lines = lines;
    job.setText(text);
    // pageCounterText() is the "$PAGENUM$/$PAGECOUNT$" text tested in PlaceholdersAreFilledIn. It
    // is filled in per page, which is why the header ends in "1/1" or "2/3".
    job.addHeaderItem(pageCounterText(), HeaderAlignment::Right, 1);
    job.addHeaderItem(path, HeaderAlignment::Left, 1);
    return job;
}

class PrintJobPdf : public ::testing::Test {
protected:
    // The PDF tests read their output back through pdfText, pdfWords and the other pdftools
    // helpers. Without poppler-utils they are skipped rather than failed.
    void SetUp() override {
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A fresh temporary directory for each test, removed with the fixture. file() builds paths
    // inside it, so tests never share output files.
    QTemporaryDir dir;
};

} // namespace

TEST(PrintHeader, PlaceholdersAreFilledIn) {
    // Each case has a header text, a page number, a page count and the expected result. A
    // placeholder may repeat and is replaced each time. "$PAGENUM" without its closing dollar is
    // left as it stands, and an empty text stays empty.
    const struct {
        const char *text;
        int page, count;
        const char *expected;
    } cases[] = {
        {"$PAGENUM$/$PAGECOUNT$", 3, 12, "3/12"},
        {"Strana $PAGENUM$ z $PAGECOUNT$", 1, 1, "Strana 1 z 1"},
        {"$PAGECOUNT$-$PAGECOUNT$", 2, 7, "7-7"},
        {"/home/nc/$PAGENUM.nc", 4, 5, "/home/nc/$PAGENUM.nc"}, // not a placeholder
        {"", 1, 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandHeaderText(QString::fromUtf8(c.text), c.page, c.count), QString::fromUtf8(c.expected)) << c.text;
    EXPECT_EQ(pageCounterText(), "$PAGENUM$/$PAGECOUNT$");
}

TEST_F(PrintJobPdf, OnePageWithThePathLeftTheCounterRightAndEveryLine) {
    const QStringList program = {"%PGM1 G71 *", "N10 G0 X0 Y0 ; najetí nad díl", "N20 G1 Z-5 F200", "N30 M30"};
    printToFile(jobFor(program), file("one.pdf"));
    EXPECT_EQ(pdfPageCount(file("one.pdf")), 1);
    const QStringList lines = simplifiedLines(pdfText(file("one.pdf"), true));
    // One header line plus one line per program line. With the four-line program that is 5 lines,
    // so all lines fit on a single page.
    ASSERT_EQ(lines.size(), 1 + program.size());
    // The header: the path on the left, the counter on the right of the same line.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("/data/programy/díl 7.nc"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("1/1"))) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), program);
}

TEST_F(PrintJobPdf, ALongPathGivesWayToTheCounterShortenedInTheMiddle) {
    // The path is 19 + 20 × 10 + 9 = 228 characters, far more than one header line holds beside
    // the counter.
    const QString path = QStringLiteral("/mnt/dilna/zakazky/") + QStringLiteral("podslozka/").repeated(20) + QStringLiteral("hridel.nc");
    printToFile(jobFor({"N10 M30"}, path), file("path.pdf"));
    const QStringList lines = simplifiedLines(pdfText(file("path.pdf"), true));
    ASSERT_EQ(lines.size(), 2);
    // The header keeps the start and the end of the path, puts the ellipsis U+2026 between them
    // and leaves the counter whole.
    EXPECT_TRUE(lines[0].startsWith("/mnt/dilna/")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QChar(0x2026))) << lines[0].toStdString(); // …
    EXPECT_TRUE(lines[0].endsWith("hridel.nc 1/1")) << lines[0].toStdString();
}

TEST_F(PrintJobPdf, EmptyTextIsOnePageWithItsHeader) {
    // With no lines and an empty path, the page still prints and its only text is the counter.
    printToFile(jobFor({}, QString()), file("empty.pdf"));
    EXPECT_EQ(pdfPageCount(file("empty.pdf")), 1);
    EXPECT_EQ(simplifiedLines(pdfText(file("empty.pdf"))), QStringList{"1/1"});
}

TEST_F(PrintJobPdf, PagesHoldTheRowsOfAPageEachAndKeepTheLineOrder) {
    const PrintJob probe = jobFor({});
    // Zero margins at 1200 dpi, with a job that has no lines. The row count then depends only on
    // the paper and the fonts.
    const PrintPages layout(probe, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 1200);
    const int rows = layout.rowsPerPage();
    // 10 points on the 261.5 mm of an A4 body: some sixty lines, whatever the font's exact spacing.
    EXPECT_GE(rows, 55);
    EXPECT_LE(rows, 70);
    QStringList program;
    // 2 × rows + 5 lines fill two whole pages and put 5 lines on a third. With 60 rows that is 125
    // lines, and the pages start at line indexes 0, 60 and 120, which are what firstLineOf
    // returns.
    for (int i = 1; i <= 2 * rows + 5; ++i)
        program << QStringLiteral("N%1 G1 X%2").arg(i).arg(i * 2);
    const PrintJob job = jobFor(program);
    const PrintPages pages(job, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 1200);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.firstLineOf(1), rows);
    EXPECT_EQ(pages.firstLineOf(2), 2 * rows);

    printToFile(job, file("three.pdf"));
    ASSERT_EQ(pdfPageCount(file("three.pdf")), 3);
    QStringList printed;
    for (int page = 1; page <= 3; ++page) {
        const QStringList lines = simplifiedLines(pdfPageText(file("three.pdf"), page));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("%1/3").arg(page))) << lines[0].toStdString();
        // Each page is its header line plus its rows: rows lines on pages 1 and 2, 5 on page 3.
        EXPECT_EQ(lines.size() - 1, page < 3 ? rows : 5) << "page " << page;
        printed += lines.mid(1);
    }
    EXPECT_EQ(printed, program);
}

TEST_F(PrintJobPdf, LongLinesWrapWithAMarkAndLoseNothing) {
    // longLine is 3 + 15 × 11 + 5 = 173 characters. trailingBlanks is 104 characters, but only 74
    // once trimmed. With at least 75 columns, the first must wrap and the second must not.
    const QString longLine = QStringLiteral("N10") + QStringLiteral("X1234567890").repeated(15) + QStringLiteral("KONEC");
    const QString trailingBlanks = QStringLiteral("N20 ") + QStringLiteral("Y").repeated(70) + QStringLiteral(" ").repeated(30);
    const PrintJob job = jobFor({longLine, trailingBlanks, "N30 M30"});
    const PrintPages pages(job, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 1200);
    const int columns = pages.columnsPerRow();
    EXPECT_GE(columns, 75); // 10-point mono on 170 mm
    ASSERT_LT(columns, longLine.size());
    ASSERT_GT(columns, trailingBlanks.trimmed().size());

    printToFile(job, file("wrap.pdf"));
    const QStringList lines = simplifiedLines(pdfText(file("wrap.pdf"), true));
    // Ceiling division of the line length by the columns. With 80 columns, (173 + 79) / 80 = 3
    // rows.
    const int rows = int((longLine.size() + columns - 1) / columns);
    ASSERT_EQ(lines.size(), 1 + rows + 2);
    QString joined = lines[1];
    for (int r = 1; r < rows; ++r) {
        // Each continuation row begins with the "» " mark. mid(2) strips it before joining, so the
        // joined text must equal the original line character for character.
        EXPECT_TRUE(lines[1 + r].startsWith(QStringLiteral("» "))) << lines[1 + r].toStdString();
        joined += lines[1 + r].mid(2);
    }
    EXPECT_EQ(joined, longLine);
    // The first row is filled to exactly the column count before the break.
    EXPECT_EQ(lines[1].size(), columns);
    // Blanks at the end of a line make no row of their own.
    EXPECT_EQ(lines[1 + rows], trailingBlanks.trimmed());
    EXPECT_EQ(lines[2 + rows], "N30 M30");
}

TEST_F(PrintJobPdf, TabsGoToTheNextStopOfTheTabWidth) {
    // The same file name is reused for each tab width, and each pass overwrites the PDF of the one
    // before.
    for (int width : {4, 8}) {
        PrintJob job = jobFor({});
        PrintText text;
        text.lines = {"0123456789ABCDEFGHIJ", "\tT1", "ab\tT2", "abcdefghij\tT3"};
        text.tabWidth = width;
        job.setText(text);
        const QString pdf = file("tabs.pdf");
        printToFile(job, pdf);
        const QList<PdfWord> words = pdfWords(pdf);
        auto find = [&](const QString &t) {
            for (const PdfWord &w : words)
                if (w.text == t)
                    return w;
            ADD_FAILURE() << "no word " << t.toStdString();
            return PdfWord();
        };
        // Columns measured on the ruler line, which starts at the body's left edge.
        const PdfWord ruler = find("0123456789ABCDEFGHIJ");
        // The ruler line is 20 characters in a monospaced font. Its width divided by 20 is one
        // character cell, and a word's column is its offset from the ruler's left edge in cells,
        // rounded.
        const double cell = (ruler.xMax - ruler.xMin) / 20;
        auto columnOf = [&](const char *t) { return qRound((find(QString::fromLatin1(t)).xMin - ruler.xMin) / cell); };
        EXPECT_EQ(columnOf("T1"), width);
        EXPECT_EQ(columnOf("T2"), width);
        // The tab in "abcdefghij\tT3" starts at column 10. With width 4 the next stop is (2 + 1) ×
        // 4 = 12; with width 8 it is (1 + 1) × 8 = 16. T1 and T2 both land on the first stop,
        // because their tabs start at columns 0 and 2.
        EXPECT_EQ(columnOf("T3"), (10 / width + 1) * width);
    }
}

TEST_F(PrintJobPdf, ColoursOnlyWithColourPrinting) {
    KeywordLists lists;
    lists.first.add(QStringLiteral("G1"));
    lists.second.add(QStringLiteral("M30"));
    lists.first.finish();
    // Both lists are finished after their words are added and before the text points to them.
    // text.lists is a pointer, so lists must outlive every job in the loop.
    lists.second.finish();
    PrintText text;
    for (int i = 0; i < 20; ++i)
        text.lines << QStringLiteral("N%1 G1 X10 Y20 M30 (komentář k bloku)").arg(i * 10);
    text.syntax = Syntax::ISO;
    text.style = defaultSyntaxStyle(Syntax::ISO);
    text.lists = &lists;
    for (bool colours : {true, false}) {
        PrintJob job = jobFor({});
        job.setText(text);
        job.setColours(colours);
        const QString pdf = file(colours ? "colour.pdf" : "black.pdf");
        printToFile(job, pdf);
        const QImage page = pdfPicture(pdf, 1);
        ASSERT_FALSE(page.isNull());
        // More than 500 dark pixels shows the text was drawn in both modes. With colour printing
        // off, no pixel may be coloured, so all the ink is grey or black.
        EXPECT_GT(darkPixels(page), 500) << "colours " << colours; // the text is there
        if (colours) {
            EXPECT_GT(colouredPixels(page), 200); // blue M30, green comments, navy numbers
        } else {
            EXPECT_EQ(colouredPixels(page), 0);
        }
        // The words keep their form either way.
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("N190 G1 X10 Y20 M30 (komentář k bloku)")));
    }
}

TEST_F(PrintJobPdf, HeaderInArialOrItsMetricTwinTextInTheProgramFont) {
    const QFont font = headerFont();
    EXPECT_EQ(font.pointSize(), 10);
    // dev.sh installs fonts-liberation: Liberation Sans where Arial is missing.
    ASSERT_TRUE(QFontDatabase::hasFamily("Arial") || QFontDatabase::hasFamily("Liberation Sans"));
    // The header font must be one of the two families the assertion above requires to be
    // installed.
    EXPECT_TRUE(font.family() == "Arial" || font.family() == "Liberation Sans") << font.family().toStdString();
    printToFile(jobFor({"N10 M30"}), file("fonts.pdf"));
    const QString fonts = pdfFonts(file("fonts.pdf"));
    // pdfFonts lists the PDF's font names, in which Liberation Sans appears without its space. The
    // body text must use DejaVu Sans Mono.
    EXPECT_TRUE(fonts.contains("Arial") || fonts.contains("LiberationSans")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("DejaVuSansMono")) << fonts.toStdString();
}

TEST(PrintPages, LayoutFollowsThePaperNotTheResolution) {
    const PrintJob job = jobFor({"N10 M30"});
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    const PrintPages reference(job, portrait, 1200);
    // Every resolution must give the same rows and columns as 1200 dpi, while bodyRect and
    // paperPixels are in device pixels. At 300 dpi, mm is 11.81, so the 25 mm left edge is about
    // 295 pixels.
    for (int dpi : {300, 600}) {
        const PrintPages pages(job, portrait, dpi);
        EXPECT_EQ(pages.rowsPerPage(), reference.rowsPerPage()) << dpi;
        EXPECT_EQ(pages.columnsPerRow(), reference.columnsPerRow()) << dpi;
        // The body: 25 mm from the left, 15 from the right, 20 from the top.
        const double mm = dpi / 25.4;
        EXPECT_NEAR(pages.bodyRect().left() / mm, 25, 0.01);
        EXPECT_NEAR(pages.bodyRect().right() / mm, 210 - 15, 0.01);
        EXPECT_NEAR(pages.bodyRect().top() / mm, 20, 0.01);
        EXPECT_NEAR(pages.paperPixels().height() / mm, 297, 0.01);
    }
    const PrintPages wide(job, landscape, 1200);
    // Turned to landscape, the A4 sheet is wider and shorter, so it has more columns and fewer
    // rows.
    EXPECT_GT(wide.columnsPerRow(), reference.columnsPerRow());
    EXPECT_LT(wide.rowsPerPage(), reference.rowsPerPage());
}

TEST(PrintToPdf, AnOutputThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    QTemporaryDir dir;
    const PrintJob job = jobFor({"N10 M30"});
    QFile plain(dir.filePath("soubor"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("kept");
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("slozka"));
    // The three outputs are a path under a regular file, an existing directory, and a path in a
    // folder that does not exist. Each must return 0 and set error text.
    for (const QString &bad : {dir.filePath("soubor/x.pdf"), dir.filePath("slozka"), dir.filePath("chybi/x.pdf")}) {
        QString error;
        EXPECT_EQ(printToPdf(job, bad, &error), 0) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty()) << bad.toStdString();
    }
    // The failed attempts leave the directory a directory and the plain file's "kept" contents
    // untouched.
    EXPECT_TRUE(QFileInfo(dir.filePath("slozka")).isDir());
    QFile kept(dir.filePath("soubor"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");

    // A good path: a whole PDF replaces what was there.
    QString error;
    // A writable path returns 1 for this one-line job, and the old contents are replaced by a file
    // starting with the PDF signature.
    EXPECT_EQ(printToPdf(job, dir.filePath("soubor"), &error), 1) << error.toStdString();
    QFile pdf(dir.filePath("soubor"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
}

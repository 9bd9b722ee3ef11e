// Print and PrintPreview in the main window, and the calculators' reports
// through the same job, as a user drives them; every print goes into a PDF file.
#include "calculators/widgets/install.h"
#include "common/language.h"
#include "nctext/widgets/lexers.h"
#include "shell/logic/userio.h"
#include "shell/print/widgets/printing.h"
#include "shell/print/widgets/tfpreviewprint.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"
#include "shell/widgets/tfeditor.h"
#include "tests/print/pdftools.h"
#include "tests/support/modal.h"
#include "tests/support/testutil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// The fixture builds the main window with highlighting, printing and calculators installed. It
// sets the shared printer to PDF on A4, and it replaces the print dialog by a lambda. That lambda
// counts its calls, and it either cancels or points the printer at tisk.pdf.
class Printing : public ::testing::Test {
protected:
    Printing() : folder(true) {
        setCurrentLanguageFile(QStringLiteral("Cestina.lng"));
        editor = std::make_unique<TFEditor>(&io);
        installHighlighting(editor->host());
        installPrinting(editor->host());
        installCalculators(editor->host());
        service = &PrintService::of(editor->host());
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setPageSize(QPageSize(QPageSize::A4));
        // The print dialog: confirmed with a PDF file as the printer, unless told otherwise.
        service->setPrintDialog([this](QPrinter &p, QWidget *) {
            // Returning false stands in for a cancelled dialog, and no output file is set in that
            // case.
            ++dialogs;
            if (!confirmDialog)
                return false;
            p.setOutputFileName(pdf());
            return true;
        });
    }
    // The editor is destroyed before the language is reset, so the window goes while the language
    // it was built with is still current.
    ~Printing() override {
        editor.reset();
        setCurrentLanguageFile(QString());
    }
    QPrinter &printer() { return service->printer(); }
    QString pdf() const { return folder.file(QStringLiteral("tisk.pdf")); }
    // The helper asserts that the action exists and is enabled. A failed ASSERT only leaves the
    // helper.
    void trigger(const char *name) {
        QAction *a = editor->host().action(QString::fromLatin1(name));
        ASSERT_TRUE(a && a->isEnabled()) << name;
        a->trigger();
    }
    // Writes the file in Windows-1250 and opens it in the host. A null result means it could not
    // be opened.
    Document *open(const char *name, const QStringList &lines) {
        folder.write(QString::fromLatin1(name), cp1250Lines(lines));
        return editor->host().openDocument(folder.file(QString::fromLatin1(name)));
    }
    QStringList messages() const {
        QStringList out;
        for (const auto &m : io.shown)
            out << m.text;
        return out;
    }
    // Rewrites SetupCNC.ini. The colour test expects the next print to follow this setting without
    // reopening the document.
    void setColourPrint(bool on) {
        folder.write(QStringLiteral("SetupCNC.ini"), on ? "[Editor]\r\nColorPrint=1\r\n" : "[Editor]\r\nColorPrint=0\r\n");
    }

    ScratchFolder folder;
    ScriptedUserIO io;
    std::unique_ptr<TFEditor> editor;
    PrintService *service = nullptr;
    int dialogs = 0;
    bool confirmDialog = true;
};

} // namespace

TEST_F(Printing, PrintAsksTheDialogThenPrintsTheActiveDocumentWithItsHeader) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_EQ(editor->host().action("Print")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

    // Without a document: the no-document message and no dialog.
    trigger("Print");
    // With no document, Print shows the NoProgram message and never reaches the dialog.
    EXPECT_EQ(messages(), QStringList{languageText("Messages", "NoProgram")});
    EXPECT_EQ(dialogs, 0);

    const QStringList program = {"%PGM1 G71 *", "N10 G0 X0 Y0 ; najetí", "N20 M30"};
    Document *saved = open("dil.nc", program);
    ASSERT_TRUE(saved);
    // A cancelled dialog counts as one call and writes no file.
    confirmDialog = false; // cancelled: nothing printed
    trigger("Print");
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf()));

    confirmDialog = true;
    trigger("Print");
    ASSERT_TRUE(QFile::exists(pdf()));
    QStringList lines = simplifiedLines(pdfText(pdf(), true));
    // One header line plus the three program lines. The header starts with the saved path and ends
    // with "1/1".
    ASSERT_EQ(lines.size(), 1 + program.size());
    EXPECT_TRUE(lines[0].startsWith(saved->filePath())) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("1/1")) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), program);

    // A document never saved: the left header item is empty.
    QFile::remove(pdf());
    // Removes the earlier PDF so the next check reads only the new print. An unsaved document has
    // no path, so the header holds only "1/1", and no further message appears.
    Document *fresh = editor->host().newDocument();
    fresh->setLines({"N10 G1 X5"});
    trigger("Print");
    lines = simplifiedLines(pdfText(pdf(), true));
    EXPECT_EQ(lines, QStringList({"1/1", "N10 G1 X5"}));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(Printing, ColourPrintingFollowsTheSettingAndTheDocumentsHighlighter) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    QStringList program;
    for (int i = 1; i <= 30; ++i)
        program << QStringLiteral("N%1 G1 X%2 Y20 M30 (komentář)").arg(i * 10).arg(i);
    Document *doc = open("barvy.nc", program);
    ASSERT_TRUE(doc);
    doc->setHighlighter(Highlighter::ISO);
    // The same document is printed with colours on and then off. Both pages must have dark text,
    // and coloured pixels must exceed 200 or be absent altogether.
    for (bool colours : {true, false}) {
        setColourPrint(colours);
        QFile::remove(pdf());
        trigger("Print");
        const QImage page = pdfPicture(pdf(), 1);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(darkPixels(page), 500);
        if (colours) {
            EXPECT_GT(colouredPixels(page), 200);
        } else {
            EXPECT_EQ(colouredPixels(page), 0);
        }
    }
    // The editor's font prints the text.
    EXPECT_TRUE(pdfFonts(pdf()).contains("DejaVuSansMono"));
    // The PDF checked is the last one, the print without colours.
    EXPECT_TRUE(io.shown.isEmpty()) << messages().join('|').toStdString();
}

TEST_F(Printing, PreviewShowsThePagesRebuiltEachTimeItIsShown) {
    QStringList program;
    for (int i = 1; i <= 100; ++i)
        program << QStringLiteral("N%1 G1 X%1").arg(i);
    Document *doc = open("dlouhy.nc", program);
    ASSERT_TRUE(doc);
    int firstCount = 0;
    onModal([&](QWidget *w) {
        auto *preview = qobject_cast<TFPreviewPrint *>(w);
        ASSERT_TRUE(preview);
        EXPECT_EQ(w->objectName(), "TFPreviewPrint");
        EXPECT_EQ(w->windowTitle(), "Náhled tisku");
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        // The toolbar: first, previous, next, last, separator, print, separator, close.
        QStringList order;
        // Unnamed actions that are not separators are skipped, so only named buttons and
        // separators make up the order compared.
        for (QAction *a : w->findChild<QToolBar *>("ToolBar1")->actions())
            if (a->isSeparator() || !a->objectName().isEmpty())
                order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        EXPECT_EQ(order, QStringList({"TBFirst", "TBPrev", "TBNext", "TBLast", "|", "TBPrint", "|", "TBClose"}));

        firstCount = preview->pageCount();
        // With 100 short lines, the default font fills two A4 pages. On the first page the
        // previous action is disabled, and on the last the next action is.
        EXPECT_EQ(firstCount, 2);
        EXPECT_EQ(preview->currentPage(), 0);
        EXPECT_FALSE(preview->previousAction->isEnabled());
        preview->lastAction->trigger();
        EXPECT_EQ(preview->currentPage(), 1);
        EXPECT_FALSE(preview->nextAction->isEnabled());
        preview->nextAction->trigger(); // stays on the last page
        EXPECT_EQ(preview->currentPage(), 1);
        preview->firstAction->trigger();
        EXPECT_EQ(preview->currentPage(), 0);
        preview->nextAction->trigger();
        EXPECT_EQ(preview->currentPage(), 1);
        preview->previousAction->trigger();
        EXPECT_EQ(preview->currentPage(), 0);
        preview->closeAction->trigger();
    });
    trigger("PrintPreview");

    // Shown again after the program grew: laid out anew, from the first page.
    for (int i = 101; i <= 300; ++i)
        doc->insertLine(doc->lineCount(), QStringLiteral("N%1 G1 X%1").arg(i));
    // After the document grew to 300 lines, the preview must open on page 0 with more pages. Page
    // 2 must begin exactly rowsPerPage lines in, right after a full first page.
    onModal([&](QWidget *w) {
        auto *preview = static_cast<TFPreviewPrint *>(w);
        EXPECT_EQ(preview->currentPage(), 0);
        EXPECT_GT(preview->pageCount(), firstCount);
        EXPECT_EQ(preview->pages()->firstLineOf(1), preview->pages()->rowsPerPage());
        preview->closeAction->trigger();
    });
    trigger("PrintPreview");
    // The preview never calls the print dialog.
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(io.shown.isEmpty()) << messages().join('|').toStdString();
}

TEST_F(Printing, TheEditorsFontSizeAndTabWidthPrint) {
    // Twice the rows for a page at 10 points than at 20 points; tabs of 2 or 12 columns.
    QStringList program;
    // Every line starts with a tab, so the tab width reaches the print job.
    for (int i = 1; i <= 100; ++i)
        program << QStringLiteral("\tN%1").arg(i);
    folder.write(QStringLiteral("SetupCNC.ini"), "[Editor]\r\nVelikostPisma=10\r\nTabWidth=2\r\n");
    Document *doc = open("program.nc", program);
    ASSERT_TRUE(doc);
    doc->setHighlighter(Highlighter::ISO);
    int rows[2] = {0, 0}, columns[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        if (k == 1) { // new settings applied to the open document, which keeps its highlighter
            folder.write(QStringLiteral("SetupCNC.ini"), "[Editor]\r\nVelikostPisma=20\r\nTabWidth=12\r\n");
            // readIniSetings applies the new file to the open document. The job is rebuilt from
            // the document, and the highlighter it had still gives ISO syntax.
            editor->host().readIniSetings(doc);
        }
        setUpJobForDocument(service->job(), doc);
        const PrintText text = service->job().text();
        EXPECT_EQ(text.font.family(), "DejaVu Sans Mono");
        EXPECT_EQ(text.font.pointSize(), k == 0 ? 10 : 20);
        EXPECT_EQ(text.tabWidth, k == 0 ? 2 : 12);
        EXPECT_EQ(text.syntax, Syntax::ISO);
        // Rows and columns come from the job, the printer's page layout and its resolution. Going
        // from 10 to 20 points should halve both, for example 70 rows to about 35.
        const PrintPages pages(service->job(), printer().pageLayout(), printer().resolution());
        rows[k] = pages.rowsPerPage();
        columns[k] = pages.columnsPerRow();
    }
    EXPECT_NEAR(double(rows[0]) / rows[1], 2.0, 0.1);
    EXPECT_NEAR(double(columns[0]) / columns[1], 2.0, 0.1);
}

TEST_F(Printing, ThePreviewsPrintButtonPrintsWithoutADialog) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    open("kratky.nc", {"N10 G0 Z50", "N20 M30"});
    // No printer chosen yet: a message, nothing else.
    printer().setOutputFileName(QString());
    // With no output file set, the preview's print button shows the NoPrinter message and prints
    // nothing.
    onModal([](QWidget *w) {
        static_cast<TFPreviewPrint *>(w)->printAction->trigger();
        static_cast<TFPreviewPrint *>(w)->closeAction->trigger();
    });
    trigger("PrintPreview");
    EXPECT_EQ(messages(), QStringList{languageText("Messages", "NoPrinter")});

    printer().setOutputFileName(pdf());
    onModal([](QWidget *w) {
        static_cast<TFPreviewPrint *>(w)->printAction->trigger();
        static_cast<TFPreviewPrint *>(w)->closeAction->trigger();
    });
    trigger("PrintPreview");
    // With a file set, the preview prints without calling the dialog.
    EXPECT_EQ(dialogs, 0);
    const QStringList lines = simplifiedLines(pdfText(pdf(), true));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("1/1"));
    EXPECT_EQ(lines.mid(1), QStringList({"N10 G0 Z50", "N20 M30"}));

    // A printer that cannot be written to is reported by name.
    printer().setOutputFileName(folder.file("chybi/tisk.pdf"));
    // A path inside a missing folder cannot be written. The second message is an error that names
    // that path.
    onModal([](QWidget *w) {
        static_cast<TFPreviewPrint *>(w)->printAction->trigger();
        static_cast<TFPreviewPrint *>(w)->closeAction->trigger();
    });
    trigger("PrintPreview");
    ASSERT_EQ(io.shown.size(), 2);
    EXPECT_TRUE(io.shown[1].text.contains(folder.file("chybi/tisk.pdf"))) << io.shown[1].text.toStdString();
    EXPECT_EQ(io.shown[1].kind, MessageKind::Error);
}

TEST_F(Printing, AReportPreviewLeavesCtrlPToPrintTheDocumentWithItsOwnHeader) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    Document *doc = open("deska.nc", {"N10 G0 Z50", "N20 M30"});
    ASSERT_TRUE(doc);
    const QString reportTitle = languageText("FKruznice", "FKruznice");
    printer().setOutputFileName(folder.file("report.pdf"));
    // The calculator dialog opens as a modal. BitBtnCount computes the report, and BitBtnPrint
    // opens the nested preview, whose job header holds the report title on the left and the page
    // counter on the right.
    onModal([&](QWidget *calculator) {
        click(calculator, "BitBtnCount");
        onModal([&](QWidget *w) {
            auto *preview = static_cast<TFPreviewPrint *>(w);
            EXPECT_EQ(preview->pageCount(), 1);
            const QList<HeaderItem> header = service->job().header();
            EXPECT_EQ(header, QList<HeaderItem>({{reportTitle, HeaderAlignment::Left, 1},
                                                 {pageCounterText(), HeaderAlignment::Right, 1}}));
            // The preview prints to report.pdf, which was set on the printer before the calculator
            // opened.
            preview->printAction->trigger(); // the report on paper
            preview->closeAction->trigger();
        });
        click(calculator, "BitBtnPrint");
        click(calculator, "BitBtnClose");
    });
    trigger("Kruznice");
    const QStringList report = simplifiedLines(pdfText(folder.file("report.pdf"), true));
    ASSERT_GT(report.size(), 10);
    EXPECT_TRUE(report[0].startsWith(reportTitle)) << report[0].toStdString();
    EXPECT_TRUE(report[0].endsWith("1/1")) << report[0].toStdString();
    EXPECT_TRUE(report.join('\n').contains("Roztečná kružnice"));

    // Ctrl+P now: the document, with its path and the page counter.
    trigger("Print");
    // The following Print goes through the dialog lambda to tisk.pdf. Its header must again be the
    // document's path and "1/1", with no trace of the report title.
    const QStringList lines = simplifiedLines(pdfText(pdf(), true));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(doc->filePath())) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("1/1"));
    EXPECT_FALSE(lines[0].contains(reportTitle));
    EXPECT_EQ(lines.mid(1), QStringList({"N10 G0 Z50", "N20 M30"}));
    // The calculator was closed with BitBtnClose, and the document keeps its two lines.
    EXPECT_EQ(doc->lines(), QStringList({"N10 G0 Z50", "N20 M30"})); // closed without inserting
    EXPECT_TRUE(io.shown.isEmpty()) << messages().join('|').toStdString();
}

TEST_F(Printing, ALongReportRunsOverPagesWithItsCounter) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    PrintText text;
    for (int i = 0; i < 150; ++i)
        text.lines << QStringLiteral("%1").arg(i * 1.5, -21) + QString::number(i);
    service->job().setText(text);
    service->job().clearHeader();
    service->job().addHeaderItem(QStringLiteral("Výpočet bodů na přímce"), HeaderAlignment::Left, 1);
    service->job().addHeaderItem(pageCounterText(), HeaderAlignment::Right, 1);
    printer().setOutputFileName(pdf());
    // printNow prints the job as set, with the page counter header, straight to the printer's
    // current output file. The text then runs over three pages, each headed "… k/3".
    ASSERT_TRUE(service->printNow(nullptr));
    const int pages = pdfPageCount(pdf());
    ASSERT_EQ(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = simplifiedLines(pdfPageText(pdf(), page));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QStringLiteral("Výpočet bodů na přímce %1/3").arg(page));
    }
    EXPECT_TRUE(pdfText(pdf()).contains("223.5"));
}

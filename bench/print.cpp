// Printing a long program: the PDF that velmora-cli pdf writes, and what the
// preview does before it shows the first page.
#include "nctext/widgets/lexers.h"
#include "shell/print/printjob.h"
#include "shell/print/widgets/printing.h"
#include "shell/widgets/document.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

constexpr int kLines = 100000;

QStringList program(int lines) {
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out << QStringLiteral("N%1 G01 X+12.345 Y-67.89 Z-5 F200 S1200 M3 (hrubování čepu)").arg(i * 10);
    return out;
}

} // namespace

// The whole PDF of a 100,000-line program, written to a file as velmora-cli pdf writes it.
static void BM_PdfOfProgram(benchmark::State &state) {
    const PrintJob job = programFileJob(program(kLines), QStringLiteral("/home/nc/programy/hridel.nc"), Syntax::ISO,
                                        state.range(0) != 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QString error;
        pages = printToPdf(job, path, &error);
        if (pages == 0)
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PdfOfProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// From the command to the first page on the screen: the document's lines read
// from its editor, the pages laid out, page 1 painted at a screen's size.
static void BM_PreviewFirstPage(benchmark::State &state) {
    Document doc;
    QByteArray utf8;
    for (const QString &line : program(kLines))
        utf8 += line.toUtf8() + "\r\n";
    doc.loadUtf8Text(utf8);
    doc.setHighlighter(Highlighter::ISO);
    doc.applyFontAndPaper(programFont(10), Qt::white); // as the settings set up every document
    PrintJob job;
    int pages = 0;
    for (auto _ : state) {
        setUpJobForDocument(job, &doc);
        job.setColours(true);
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        const PrintPages laidOut(job, a4, 1200);
        QImage screen(640, 900, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter p(&screen);
        p.scale(screen.height() / laidOut.paperPixels().height(), screen.height() / laidOut.paperPixels().height());
        laidOut.paint(p, 0);
        p.end();
        pages = laidOut.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Document::setLexerFactory(createLexer);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

/*
 * Ties the shared print job to the running program: one PrintService per host owns the job, a
 * high-resolution printer and a preview window made on first use, and carries out the Print and
 * PrintPreview commands. Both commands refill the job from the active document through
 * setUpJobForDocument, whose source is read again each time pages are laid out. Print runs the
 * dialog first, then printNow lays the job out for the printer's paper and resolution and prints
 * it with a progress window. The preview's own print button also goes through printNow, with the
 * preview window as parent.
 */
#include "shell/print/widgets/printing.h"

#include "common/language.h"
#include "nctext/widgets/lexers.h"
#include "shell/logic/userio.h"
#include "shell/print/widgets/tfpreviewprint.h"
#include "shell/widgets/document.h"
#include "shell/widgets/host.h"

#include <Qsci/qsciscintilla.h>

#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace velmora {

namespace {

// The font the editor shows plain text in, asked of Scintilla itself: with a
// highlighter the editor's widget font is not what it draws with.
QFont editorFont(QsciScintilla *editor) {
    // Starts from the widget font so that what Scintilla is not asked for keeps the widget's
    // value; only style 0 is asked, and a first call with a null buffer returns the name's length.
    QFont font = editor->font();
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0ul, static_cast<void *>(nullptr));
    if (length > 0) {
        // One byte more than the length, all zeros, so the name Scintilla writes stays terminated
        // for fromUtf8.
        QByteArray name(length + 1, '\0');
        editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0ul, static_cast<void *>(name.data()));
        font.setFamily(QString::fromUtf8(name.constData()));
    }
    // The size comes in hundredths of a point, so 1050 gives 10.5 points; zero or less keeps the
    // widget's size.
    const long size = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, 0ul);
    if (size > 0)
        font.setPointSizeF(size / 100.0);
    // The printed base font is always plain, whatever attributes the widget font had.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

} // namespace

void setUpJobForDocument(PrintJob &job, Document *document) {
    // Held as a QPointer because the source outlives this call; after the document is deleted it
    // yields an empty text instead of reading the document.
    const QPointer<Document> doc(document);
    job.setSource([doc] {
        PrintText text;
        if (!doc)
            return text;
        text.lines = doc->lines();
        text.font = editorFont(doc->editor());
        text.tabWidth = doc->editor()->tabWidth();
        text.syntax = syntaxOf(doc->highlighter());
        text.style = highlighterStyle(doc->highlighter());
        return text;
    });
    // The colour setting is read again at each setup, so a change applies to the next print or
    // preview.
    job.setColours(colourPrintSetting());
    job.clearHeader();
    job.addHeaderItem(pageCounterText(), HeaderAlignment::Right, 1);
    job.addHeaderItem(document ? document->filePath() : QString(), HeaderAlignment::Left, 1);
}

namespace {

// One function-local pointer shared by every call; it becomes null when the service is destroyed
// with its host.
QPointer<PrintService> &current() {
    static QPointer<PrintService> service;
    return service;
}

bool systemPrintDialog(QPrinter &printer, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// A new service is made when there is none or the current one belongs to another host; the old one
// is not deleted here and stays a child of its own host.
PrintService &PrintService::of(Host &host) {
    QPointer<PrintService> &service = current();
    if (!service || &service->host_ != &host)
        service = new PrintService(host);
    return *service;
}

// The host is the QObject parent and owns the service; the system dialog is used until
// setPrintDialog replaces it.
PrintService::PrintService(Host &host)
    : QObject(&host), host_(host), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      dialog_(systemPrintDialog) {
    setObjectName(QStringLiteral("PrintService"));
}

PrintService::~PrintService() {
    // The window shows the job and the printer: it goes first.
    delete preview_.data();
}

// Parented to the main window rather than to the service, so the destructor deletes it explicitly;
// its print button prints with the preview as parent.
TFPreviewPrint &PrintService::previewWindow() {
    if (!preview_)
        preview_ = new TFPreviewPrint(job_, *printer_, [this] { printNow(preview_); }, host_.mainWindow());
    return *preview_;
}

void PrintService::printCommand() {
    Document *doc = host_.requireDocument();
    // Nothing happens without an active document or when the dialog is cancelled; the job is set
    // up only after the user confirms.
    if (!doc || !dialog_(*printer_, host_.mainWindow()))
        return;
    setUpJobForDocument(job_, doc);
    printNow(host_.mainWindow());
}

void PrintService::previewCommand() {
    Document *doc = host_.requireDocument();
    if (!doc)
        return;
    setUpJobForDocument(job_, doc);
    showPreview();
}

// Blocks until the window closes; the window lays the job out again when shown.
void PrintService::showPreview() { previewWindow().exec(); }

bool PrintService::printNow(QWidget *parent) {
    QPrinter &printer = *printer_;
    // PDF output with no file name is reported with the NoPrinter message and nothing is printed.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile && printer.outputFileName().isEmpty()) {
        host_.userIO().error(languageText(QStringLiteral("Messages"), QStringLiteral("NoPrinter")));
        return false;
    }
    const PrintPages pages(job_, printer.pageLayout(), printer.resolution());
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QStringLiteral("Tisk"));
    progress.setWindowModality(Qt::WindowModal);
    // The progress window appears only when printing lasts longer than 800 ms.
    progress.setMinimumDuration(800);
    progress.setRange(0, pages.pageCount());
    progress.setLabelText(QStringLiteral("%1 / %2").arg(0).arg(pages.pageCount()));
    // Pages show 1-based in the label; returning false after Cancel stops printPages before the
    // next page.
    const bool done = printPages(pages, &printer, [&progress](int page, int count) {
        progress.setLabelText(QStringLiteral("%1 / %2").arg(page + 1).arg(count));
        progress.setValue(page);
        return !progress.wasCanceled();
    });
    // Taken before reset so that a cancelled print is told apart from a failed one; only a failure
    // is reported.
    const bool cancelled = progress.wasCanceled();
    progress.reset();
    if (!done && !cancelled) {
        QString text = languageText(QStringLiteral("Messages"), QStringLiteral("ErrorPrint"));
        // The message's %1 becomes the PDF file name or the printer name.
        text.replace(QLatin1String("%1"), toFile ? printer.outputFileName() : printer.printerName());
        host_.userIO().error(text);
    }
    return done;
}

void installPrinting(Host &host) {
    PrintService &service = PrintService::of(host);
    service.previewWindow(); // made at start-up; it lives as long as the main window
    const QPointer<PrintService> s(&service);
    // The commands hold a QPointer, so triggering them after the service is gone does nothing.
    host.attach(QStringLiteral("Print"), [s] {
        if (s)
            s->printCommand();
    });
    host.attach(QStringLiteral("PrintPreview"), [s] {
        if (s)
            s->previewCommand();
    });
}

} // namespace velmora

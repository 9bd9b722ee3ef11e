#pragma once
// Printing in the running program: the one shared print job, the printer it
// prints on, the preview window TFPreviewPrint, and the commands Print
// (Ctrl+P, "Tisk") and PrintPreview ("Ukázka před tiskem").
//
// The job and the window live as long as the main window. Every user of the
// job sets its source and header before it prints or previews: the document
// commands set them up for the active document, the calculators for their
// report; the job keeps them until the next user sets them.
#include "shell/print/printjob.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace velmora {

class Document;
class Host;
class TFPreviewPrint;

// The job set up for a document: its editor's lines, font, tab width and
// highlighter as the source, colours by the setting, and a header of one
// line with the file path on the left (empty for a document never saved)
// and the page counter on the right.
void setUpJobForDocument(PrintJob &job, Document *document);

class PrintService : public QObject {
    Q_OBJECT
public:
    // The service of the main window behind `host`, made on first use.
    static PrintService &of(Host &host);

    PrintJob &job() { return job_; }
    // The printer the job prints on; the print dialog chooses it and its paper.
    QPrinter &printer() { return *printer_; }
    // The preview window, made with the service.
    TFPreviewPrint &previewWindow();

    // Print: the print dialog, then the job set up for the active document and printed.
    void printCommand();
    // PrintPreview: the job set up for the active document, shown in the preview window.
    void previewCommand();
    // Shows the preview window modally with what the job holds now.
    void showPreview();
    // Prints the job on the printer without a dialog, with a progress window for
    // long jobs; a failure is reported. False when nothing was printed.
    bool printNow(QWidget *parent);

    // The print dialog: the system's, unless replaced (tests). True when the user confirmed.
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrintDialog(PrintDialog dialog) { dialog_ = std::move(dialog); }

    ~PrintService() override;

private:
    explicit PrintService(Host &host);

    Host &host_;
    PrintJob job_;
    std::unique_ptr<QPrinter> printer_;
    QPointer<TFPreviewPrint> preview_;
    PrintDialog dialog_;
};

// Connects and enables the commands Print and PrintPreview and makes the preview window.
void installPrinting(Host &host);

} // namespace velmora

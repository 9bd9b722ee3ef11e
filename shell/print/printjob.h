#pragma once
// The shared print job: what documents and the calculators' reports print
// through, and what the preview window shows. Qt Gui only (no widgets), so
// that velmora-cli pdf and the benchmarks print exactly as the program does.
//
// Page layout, in millimetres from the paper's edges: the body runs from 25
// (left) to 15 (right) and starts 20 from the top; the header's first line
// starts 15 from the top and the footer's last line ends 15 from the bottom,
// and the body keeps 0.5 off both and ends no closer than 5 to the bottom
// edge. The footer is empty, so on A4 the body ends 15.5 above the bottom
// edge: 261.5 by 170. Header and footer texts are indented 2 from the body's
// left and right edges; a left text that would run into a right one on its
// line is shortened in the middle.
//
// Lines longer than the body is wide are wrapped at the last column that
// fits; every continuation row carries the mark "»" in the left margin, so a
// wrapped line never reads as two lines and nothing of it is lost. Tabs are
// expanded to the source's tab width; blanks at the end of a line do not
// make rows of their own.
#include "nctext/logic/highlight_style.h"

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace velmora {

enum class HeaderAlignment { Left, Centre, Right };

// One header text: "$PAGENUM$" stands for the page number and "$PAGECOUNT$"
// for the number of pages; `line` counts from 1.
struct HeaderItem {
    QString text;
    HeaderAlignment alignment = HeaderAlignment::Left;
    int line = 1;
    friend bool operator==(const HeaderItem &, const HeaderItem &) = default;
};

// The page counter of a header, "$PAGENUM$/$PAGECOUNT$".
QString pageCounterText();

// A header text with its placeholders filled in.
QString expandHeaderText(const QString &text, int page, int pageCount);

// Margins in millimetres.
struct PrintMargins {
    static constexpr double left = 25, right = 15, top = 20, bottom = 5;
    static constexpr double header = 15, footer = 15;
    static constexpr double textIndent = 2;   // header and footer texts from the body's edges
    static constexpr double bodyGap = 0.5;    // between header or footer and the body
};

// The header and footer font: Arial 10 points, or where Arial is missing a
// font with Arial's metrics (Liberation Sans), else the default sans serif.
QFont headerFont();

// The font a program or a report is printed in when the source names none:
// the editor's font (DejaVu Sans Mono) at `pointSize`.
QFont programFont(int pointSize = 10);

// "Barevný tisk": SetupCNC.ini, section Editor, key ColorPrint (default off).
bool colourPrintSetting();

// What a job prints: the lines with the font, tab width and highlighter of
// their source.
struct PrintText {
    QStringList lines;
    QFont font = programFont();
    int tabWidth = 8;
    Syntax syntax = Syntax::None;
    SyntaxStyle style = defaultSyntaxStyle(Syntax::None);
    const KeywordLists *lists = nullptr; // defaults to the shared lists of `syntax`
};

class PrintJob {
public:
    using Source = std::function<PrintText()>;

    // The source is read each time pages are laid out, so a preview shown
    // again shows the text as it is then.
    void setSource(Source source) { source_ = std::move(source); }
    void setText(PrintText text); // a text of its own (a calculator's report)
    PrintText text() const;

    // Colours of the highlighter when on; all text black when off.
    bool colours() const { return colours_; }
    void setColours(bool on) { colours_ = on; }

    static constexpr int copies() { return 1; }

    const QList<HeaderItem> &header() const { return header_; }
    void clearHeader() { header_.clear(); }
    void addHeaderItem(const QString &text, HeaderAlignment alignment, int line = 1) {
        header_.append({text, alignment, line});
    }
    // The footer is empty.
    const QList<HeaderItem> &footer() const { return footer_; }

private:
    Source source_;
    bool colours_ = false;
    QList<HeaderItem> header_;
    QList<HeaderItem> footer_;
};

// The pages of a job laid out for one paper size at one resolution. The text
// is read and broken into pages once; a page is painted when it is asked for,
// so a long program shows its first page at once.
class PrintPages {
public:
    // `dpi`: device pixels per inch of the device the pages are painted on.
    PrintPages(const PrintJob &job, const QPageLayout &paper, int dpi);
    ~PrintPages();
    PrintPages(const PrintPages &) = delete;
    PrintPages &operator=(const PrintPages &) = delete;

    int pageCount() const;
    QSizeF paperPixels() const;   // the whole sheet in device pixels
    QRectF bodyRect() const;      // where the text goes, in device pixels
    int rowsPerPage() const;
    int columnsPerRow() const;
    // The first line (0-based) printed on a page (0-based).
    int firstLineOf(int page) const;

    // Paints page `page` (0-based) with the paper's top left corner at the
    // painter's origin, in device pixels.
    void paint(QPainter &painter, int page) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Prints every page on a printer or a PDF writer, the sheet's corner at the
// origin (a printer is put into full page mode). `progress` is told each page
// before it is painted (0-based) and may cancel by returning false. False when
// the device cannot be painted on or printing was cancelled.
using PrintProgress = std::function<bool(int page, int pageCount)>;
bool printPages(const PrintPages &pages, QPagedPaintDevice *device, const PrintProgress &progress = {});

// The job for a program file as Velmora sets it up for a document opened from
// it: the editor's font and tab width of SetupCNC.ini, the highlighter with
// the user's colours (sections Color and Color2) and the shared keyword lists,
// the file's path on the left of the header and the page counter on the right.
PrintJob programFileJob(QStringList lines, const QString &path, Syntax syntax, bool colours);

// Lays the job out for the device and prints it; false as printPages.
bool printJob(const PrintJob &job, QPagedPaintDevice *device, const PrintProgress &progress = {});

// The job printed as a PDF file (A4 unless `paper` says otherwise), written
// atomically: a file that cannot be written is left as it was and `error`
// says why. Returns the number of pages, 0 on failure.
int printToPdf(const PrintJob &job, const QString &path, QString *error,
               const QPageLayout &paper = QPageLayout());

} // namespace velmora

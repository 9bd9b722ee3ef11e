/*
 * Lays out a program's text on paper and paints it to a printer, a preview or a PDF file. PrintJob
 * supplies the text, the colour flag and the header and footer items. PrintPages measures
 * everything in layout units of 1/720 inch: it fixes the body rectangle from the margins and the
 * header and footer, breaks each line into rows of a fixed number of columns, and records where
 * each page starts. paint scales those units to the device and draws the header and the rows of
 * one page. printPages drives a paged device page by page under a progress callback, and printJob
 * and printToPdf build the pages from the device's own layout and resolution.
 */
#include "shell/print/printjob.h"

#include "shell/logic/setup.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <array>

namespace velmora {

// Each page replaces the placeholders through expandHeaderText, so the right header item shows,
// e.g., "3/7".
QString pageCounterText() { return QStringLiteral("$PAGENUM$/$PAGECOUNT$"); }

// paintHeader passes a 1-based page: page index 2 of 7 pages gives "3/7".
QString expandHeaderText(const QString &text, int page, int pageCount) {
    QString out = text;
    out.replace(QLatin1String("$PAGENUM$"), QString::number(page));
    out.replace(QLatin1String("$PAGECOUNT$"), QString::number(pageCount));
    return out;
}

QFont headerFont() {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    // The first installed family wins; with neither, the default family keeps only the sans-serif
    // hint.
    for (const char *family : {"Arial", "Liberation Sans"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) {
            font.setFamily(QLatin1String(family));
            break;
        }
    }
    font.setPointSize(10);
    return font;
}

QFont programFont(int pointSize) {
    // The family is not checked; the style hint steers font matching toward a monospace face when
    // it is absent.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(pointSize);
    return font;
}

// This is read from the settings in force at each call.
bool colourPrintSetting() { return readSetupBool(setupini::editor::ColorPrint); }

void PrintJob::setText(PrintText text) {
    // The lambda owns the text, so text() hands out a copy at each call.
    source_ = [text = std::move(text)] { return text; };
}

// A job whose text was never set prints an empty text.
PrintText PrintJob::text() const { return source_ ? source_() : PrintText(); }

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Pages are laid out in units of 1/720 inch (a 10-point font is 100 units
// high, any size in tenths of a point a whole number of them) and scaled to
// the device when painted, so that the preview, a 300 dpi printer and a PDF
// file break lines and pages at the same places. Larger units only make the
// font engine slower.
constexpr double kUnitsPerInch = 720;
// It is drawn in the left margin before every row of a line after the first.
const QChar kContinuationMark(0x00BB); // »

QColor toQColor(ColorValue value) {
    const ColorValue v = plainColour(value);
    return QColor(colorRed(v), colorGreen(v), colorBlue(v));
}

// A font in layout units, without hinting, so that it measures the same at any scale.
QFont layoutFont(QFont font) {
    // Points become units at 720/72, so 10 pt gives 100 units; a font sized in pixels is taken at
    // 96 per inch, so 12 px gives 90 units.
    const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * kUnitsPerInch / 72.0 : font.pixelSize() * kUnitsPerInch / 96.0;
    font.setPixelSize(qMax(1, qRound(pixels)));
    // Without hinting and kerning, widths do not snap to the device grid and stay proportional at
    // any scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The columns a line takes with its tabs expanded, blanks at its end left out.
int columnsOf(QStringView line, int tabWidth) {
    // Trailing blanks and tabs take no columns, so "G1   " takes 2.
    qsizetype end = line.size();
    while (end > 0 && isBlank(line[end - 1]))
        --end;
    int column = 0;
    for (qsizetype i = 0; i < end; ++i)
        column = line[i] == QLatin1Char('\t') ? (column / tabWidth + 1) * tabWidth : column + 1;
    return column;
}

} // namespace

struct PrintPages::Private {
    PrintText text;
    bool colours = false;
    QList<HeaderItem> header;

    // E.g. 300 dpi gives 300 / 720, about 0.417.
    double scale = 1; // device pixels per layout unit
    QSizeF paper;
    QRectF body;
    double lineHeight = 1, ascent = 0, cell = 1;
    // rows is the number of text rows on a page and columns the number of cells in a row.
    int rows = 1, columns = 1;

    // The print font in its eight forms: bold 1, italic 2, underline 4.
    std::array<QFont, 8> fonts;
    // fontOf holds, for each token class, an index into fonts (bits as above).
    std::array<int, kTokenClassCount> fontOf{};
    std::array<QColor, kTokenClassCount> colourOf;

    QFont headerFont;
    double headerAscent = 0, headerLineHeight = 0, headerTop = 0;

    // A long line can be split between pages, so a page may start in the middle of a line.
    struct Start {
        int line;
        int row; // the row of that line the page starts with
    };
    std::vector<Start> pageStarts;

    // E.g. 10 mm gives about 283.5 units.
    static double mm(double millimetres) { return millimetres * kUnitsPerInch / kMillimetresPerInch; }
    int rowsOf(int line) const {
        const int c = columnsOf(text.lines[line], text.tabWidth);
        // Even an empty line takes one row; with 80 columns, a line of 100 columns takes 2 rows.
        return qMax(1, (c + columns - 1) / columns);
    }

    // One line as cells: the characters with tabs expanded and the token class of each.
    void cells(const QString &line, QString &chars, std::vector<quint8> &classes) const;
    void paintHeader(QPainter &p, int page) const;
    void paintRow(QPainter &p, double top, const QString &chars, const std::vector<quint8> &classes, int row) const;
};

// Token classes are first assigned per character; then each tab becomes blanks that carry the
// tab's class. Counting from chars.size() gives the same columns as columnsOf, so rowsOf and the
// painted rows agree.
void PrintPages::Private::cells(const QString &line, QString &chars, std::vector<quint8> &classes) const {
    std::vector<quint8> byChar(size_t(line.size()), quint8(TokenClass::Plain));
    if (text.syntax != Syntax::None) {
        const KeywordLists *lists = text.lists ? text.lists : keywordListsFor(text.syntax);
        for (const Token &t : scanLine(text.syntax, line, lists))
            std::fill(byChar.begin() + t.start, byChar.begin() + t.start + t.length, quint8(t.cls));
    }
    chars.clear();
    classes.clear();
    chars.reserve(line.size());
    classes.reserve(size_t(line.size()));
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\t')) {
            // E.g. with 3 cells so far and tab width 4, next is 4 and one blank is added.
            const int next = (int(chars.size()) / text.tabWidth + 1) * text.tabWidth;
            while (chars.size() < next) {
                chars.append(QLatin1Char(' '));
                classes.push_back(byChar[size_t(i)]);
            }
        } else {
            chars.append(line[i]);
            classes.push_back(byChar[size_t(i)]);
        }
    }
}

void PrintPages::Private::paintHeader(QPainter &p, int page) const {
    if (header.isEmpty())
        return;
    p.setFont(headerFont);
    p.setPen(Qt::black);
    const QFontMetricsF metrics(headerFont);
    const double left = body.left() + mm(PrintMargins::textIndent);
    const double right = body.right() - mm(PrintMargins::textIndent);
    const int count = int(pageStarts.size());
    for (const HeaderItem &item : header) {
        const double baseline = headerTop + (qMax(1, item.line) - 1) * headerLineHeight + headerAscent;
        QString text = expandHeaderText(item.text, page + 1, count);
        if (item.alignment == HeaderAlignment::Left) {
            // A long path gives way to the texts on the right of its line: shortened in the middle.
            double room = right - left;
            for (const HeaderItem &other : header)
                if (other.line == item.line && other.alignment == HeaderAlignment::Right)
                    room = qMin(room, right - left - metrics.horizontalAdvance(expandHeaderText(other.text, page + 1, count)) -
                                          mm(PrintMargins::textIndent));
            // If the right texts leave no room at all, the width is 0 and the path collapses to
            // its ellipsis.
            text = metrics.elidedText(text, Qt::ElideMiddle, qMax(0.0, room));
            p.drawText(QPointF(left, baseline), text);
        } else if (item.alignment == HeaderAlignment::Right) {
            p.drawText(QPointF(right - metrics.horizontalAdvance(text), baseline), text);
        } else {
            // Items aligned neither left nor right are centred between the indents.
            p.drawText(QPointF((left + right - metrics.horizontalAdvance(text)) / 2, baseline), text);
        }
    }
}

void PrintPages::Private::paintRow(QPainter &p, double top, const QString &chars, const std::vector<quint8> &classes,
                                   int row) const {
    qsizetype end = chars.size();
    while (end > 0 && chars[end - 1] == QLatin1Char(' '))
        --end;
    // Row r shows cells r*columns up to (r+1)*columns, cut at the last non-blank: with 80 columns,
    // row 1 holds cells 80..159.
    const qsizetype from = qsizetype(row) * columns;
    const qsizetype to = qMin(end, from + columns);
    const double baseline = top + ascent;
    if (row > 0) {
        p.setFont(fonts[0]);
        p.setPen(Qt::black);
        // The mark sits one cell plus 1 mm left of the body, in the left margin.
        p.drawText(QPointF(body.left() - mm(1) - cell, baseline), QString(kContinuationMark));
    }
    // Runs of one font and colour, each drawn at its column.
    qsizetype i = from;
    // Neighbouring cells with the same font and colour are drawn as one string. Each run is placed
    // at its first non-blank column times the cell width, so columns line up even if the glyph
    // widths differ from the cell.
    while (i < to) {
        const quint8 cls = classes[size_t(i)];
        const int font = fontOf[cls];
        const QColor colour = colourOf[cls];
        qsizetype j = i + 1;
        while (j < to && fontOf[classes[size_t(j)]] == font && colourOf[classes[size_t(j)]] == colour)
            ++j;
        qsizetype first = i;
        while (first < j && chars[first] == QLatin1Char(' '))
            ++first;
        if (first < j) {
            p.setFont(fonts[size_t(font)]);
            p.setPen(colour);
            p.drawText(QPointF(body.left() + double(first - from) * cell, baseline), chars.mid(first, j - first));
        }
        i = j;
    }
}

// The steps depend on each other in order: the fonts give the line height and cell, the header and
// footer give the body, and the body gives rows and columns for the page breaks.
PrintPages::PrintPages(const PrintJob &job, const QPageLayout &paper, int dpi) : d(new Private) {
    d->text = job.text();
    // A width below 1 becomes 8, which keeps the divisions in columnsOf and cells away from zero.
    if (d->text.tabWidth < 1)
        d->text.tabWidth = 8;
    d->colours = job.colours();
    d->header = job.header();
    // A device that reports no resolution is treated as 1200 dpi.
    d->scale = (dpi > 0 ? dpi : 1200) / kUnitsPerInch;

    // The whole sheet is used; margins come from PrintMargins, not from the layout, which without
    // a valid one is A4 portrait.
    const QPageLayout layout = paper.isValid() ? paper : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QSizeF millimetres = layout.fullRect(QPageLayout::Millimeter).size();
    d->paper = QSizeF(d->mm(millimetres.width()), d->mm(millimetres.height()));

    // The eight forms of the print font and what each token class prints in.
    const QFont base = layoutFont(d->text.font);
    // Each bit of k sets one attribute: k = 5 gives bold underline.
    for (int k = 0; k < 8; ++k) {
        QFont f = base;
        f.setBold(k & 1);
        f.setItalic(k & 2);
        f.setUnderline(k & 4);
        d->fonts[size_t(k)] = f;
    }
    for (int c = 0; c < kTokenClassCount; ++c) {
        const TextAttribute &a = d->text.style.attributes[size_t(c)];
        d->fontOf[size_t(c)] = (a.bold ? 1 : 0) | (a.italic ? 2 : 0) | (a.underline ? 4 : 0);
        // A class prints black when colours are off or its attribute has no colour of its own.
        d->colourOf[size_t(c)] = d->colours && a.hasColour ? toQColor(a.colour) : QColor(Qt::black);
    }
    const QFontMetricsF metrics(base);
    d->lineHeight = qMax(1.0, metrics.lineSpacing());
    d->ascent = metrics.ascent();
    // Every character is placed at a multiple of this advance, whatever its own width.
    d->cell = qMax(1.0, metrics.horizontalAdvance(QLatin1Char('M')));

    d->headerFont = layoutFont(headerFont());
    const QFontMetricsF headerMetrics(d->headerFont);
    d->headerAscent = headerMetrics.ascent();
    d->headerLineHeight = headerMetrics.lineSpacing();
    d->headerTop = d->mm(PrintMargins::header);
    // The header takes as many lines as its highest line number; footer items are used here only
    // to reserve room at the bottom.
    int headerLines = 0;
    for (const HeaderItem &item : d->header)
        headerLines = qMax(headerLines, qMax(1, item.line));
    int footerLines = 0;
    for (const HeaderItem &item : job.footer())
        footerLines = qMax(footerLines, qMax(1, item.line));

    // The body keeps its margins and stays clear of header and footer.
    const double top = qMax(d->mm(PrintMargins::top),
                            d->headerTop + headerLines * d->headerLineHeight + d->mm(PrintMargins::bodyGap));
    const double bottom = d->paper.height() - qMax(d->mm(PrintMargins::bottom),
                                                   d->mm(PrintMargins::footer) + footerLines * d->headerLineHeight +
                                                       d->mm(PrintMargins::bodyGap));
    const double left = d->mm(PrintMargins::left);
    const double right = d->paper.width() - d->mm(PrintMargins::right);
    // The body is kept at least one cell wide and one line high, so rows and columns are never 0.
    d->body = QRectF(QPointF(left, top), QPointF(qMax(left + d->cell, right), qMax(top + d->lineHeight, bottom)));
    // The small epsilon keeps a height of exactly 50 lines, computed as 49.999…, from giving 49
    // rows.
    d->rows = qMax(1, int(d->body.height() / d->lineHeight + 1e-9));
    d->columns = qMax(1, int(d->body.width() / d->cell + 1e-9));

    // Page breaks: one pass over the lines, counting rows.
    d->pageStarts.push_back({0, 0});
    int used = 0;
    const int n = int(d->text.lines.size());
    for (int line = 0; line < n; ++line) {
        int remaining = d->rowsOf(line);
        int row = 0;
        while (remaining > 0) {
            if (used == d->rows) {
                d->pageStarts.push_back({line, row});
                used = 0;
            }
            const int take = qMin(remaining, d->rows - used);
            used += take;
            row += take;
            remaining -= take;
        }
    }
}

PrintPages::~PrintPages() = default;

int PrintPages::pageCount() const { return int(d->pageStarts.size()); }
QSizeF PrintPages::paperPixels() const { return d->paper * d->scale; }
QRectF PrintPages::bodyRect() const { return QRectF(d->body.topLeft() * d->scale, d->body.size() * d->scale); }
int PrintPages::rowsPerPage() const { return d->rows; }
int PrintPages::columnsPerRow() const { return d->columns; }

int PrintPages::firstLineOf(int page) const {
    // An index outside the pages gives -1.
    return page >= 0 && page < pageCount() ? d->pageStarts[size_t(page)].line : -1;
}

// The painter works in layout units after scaling. Rows are drawn from the page's recorded start
// until the page is full or the text ends, and a line is laid out again only when the walk reaches
// a new line.
void PrintPages::paint(QPainter &painter, int page) const {
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    painter.scale(d->scale, d->scale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    d->paintHeader(painter, page);
    int line = d->pageStarts[size_t(page)].line;
    int row = d->pageStarts[size_t(page)].row;
    const int n = int(d->text.lines.size());
    QString chars;
    std::vector<quint8> classes;
    int laidOut = -1;
    for (int i = 0; i < d->rows && line < n; ++i) {
        if (laidOut != line) {
            d->cells(d->text.lines[line], chars, classes);
            laidOut = line;
        }
        d->paintRow(painter, d->body.top() + i * d->lineHeight, chars, classes, row);
        if (++row >= d->rowsOf(line)) {
            ++line;
            row = 0;
        }
    }
    painter.restore();
}

bool printPages(const PrintPages &pages, QPagedPaintDevice *device, const PrintProgress &progress) {
    // On a printer, full-page mode puts the origin at the paper's corner as the layout expects;
    // other devices get full-page mode through their layout.
    auto *printer = dynamic_cast<QPrinter *>(device);
    if (printer) {
        printer->setFullPage(true);
        printer->setCopyCount(PrintJob::copies());
    } else {
        QPageLayout layout = device->pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        device->setPageLayout(layout);
    }
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const int count = pages.pageCount();
    for (int page = 0; page < count; ++page) {
        // The callback runs before each page with its index and the count; false cancels a printer
        // job and ends with false.
        if (progress && !progress(page, count)) {
            if (printer)
                printer->abort();
            painter.end();
            return false;
        }
        // Every page after the first needs a new page; a refusal ends the output with false.
        if (page > 0 && !device->newPage()) {
            painter.end();
            return false;
        }
        pages.paint(painter, page);
    }
    // The result is whether the painter could finish the output.
    return painter.end();
}

PrintJob programFileJob(QStringList lines, const QString &path, Syntax syntax, bool colours) {
    // Font size and tab width come from the stored settings, not from the settings dialog's
    // current fields.
    const EditorOptions editor = readEditorOptions();
    PrintText text;
    text.lines = std::move(lines);
    text.font = programFont(editor.fontSize);
    text.tabWidth = editor.tabWidth;
    text.syntax = syntax;
    text.style = configuredSyntaxStyle(syntax);
    PrintJob job;
    job.setText(std::move(text));
    job.setColours(colours);
    job.addHeaderItem(pageCounterText(), HeaderAlignment::Right, 1);
    job.addHeaderItem(path, HeaderAlignment::Left, 1);
    return job;
}

bool printJob(const PrintJob &job, QPagedPaintDevice *device, const PrintProgress &progress) {
    // The layout uses the device's own page layout and logical resolution, so line and page breaks
    // follow that device.
    const PrintPages pages(job, device->pageLayout(), device->logicalDpiX());
    return printPages(pages, device, progress);
}

// Returns the number of pages written, or 0 with `error` set.
int printToPdf(const PrintJob &job, const QString &path, QString *error, const QPageLayout &paper) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return 0;
    }
    int count = 0;
    {
        // The writer lives in its own scope so that it finishes writing into the file before
        // commit.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velmora"));
        // At 1200 dpi the scale is 1200 / 720 device pixels per layout unit.
        writer.setResolution(1200);
        QPageLayout layout = paper.isValid() ? paper : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        const PrintPages pages(job, writer.pageLayout(), writer.resolution());
        if (!printPages(pages, &writer)) {
            if (error)
                *error = QStringLiteral("the PDF cannot be written");
            // cancelWriting discards the temporary file, so a file already at `path` is left as it
            // was.
            file.cancelWriting();
            return 0;
        }
        count = pages.pageCount();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return 0;
    }
    return count;
}

} // namespace velmora

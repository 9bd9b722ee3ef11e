#pragma once
// Reading back the PDF files the tests print: poppler's pdftotext, pdfinfo,
// pdffonts and pdftoppm, run as separate processes.
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

inline bool havePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

inline QString runTool(const char *tool, const QStringList &args) {
    QProcess p;
    p.start(QString::fromLatin1(tool), args);
    if (!p.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The non-empty lines of a text, each with its blanks run together.
inline QStringList simplifiedLines(const QString &text) {
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            out << line.simplified();
    return out;
}

// The text of the file; with `layout` the words keep their places on the line.
inline QString pdfText(const QString &pdf, bool layout = false) {
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    return runTool("pdftotext", args << pdf << QStringLiteral("-"));
}

// The text of one page (1-based).
inline QString pdfPageText(const QString &pdf, int page) {
    return runTool("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                 QString::number(page), pdf, QStringLiteral("-")});
}

// The words of the first page with their boxes in points, as pdftotext -bbox reports them.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
inline QList<PdfWord> pdfWords(const QString &pdf) {
    const QString html = runTool("pdftotext", {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        out.append({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                    w.captured(4).toDouble()});
    }
    return out;
}

inline int pdfPageCount(const QString &pdf) {
    for (const QString &line : runTool("pdfinfo", {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString pdfFonts(const QString &pdf) { return runTool("pdffonts", {pdf}); }

// One page (1-based) as a picture at `dpi`.
inline QImage pdfPicture(const QString &pdf, int page, int dpi = 100) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                         base});
    return QImage(base + QStringLiteral(".png"));
}

// Pixels of a picture that are clearly coloured (not white, grey or black).
inline int colouredPixels(const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread = qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue()));
            n += spread > 60;
        }
    return n;
}

// Pixels that are dark (text).
inline int darkPixels(const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 110;
    return n;
}

} // namespace velmora::test

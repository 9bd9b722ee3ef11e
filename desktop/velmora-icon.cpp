// Draws Velmora's icon: a program sheet, an end mill and the path it cuts.
// Written at build time as PNG in the sizes desktops use and as SVG, from the
// one list of shapes below (a 256 by 256 canvas).
//   velmora-icon OUTDIR  →  OUTDIR/hicolor/NxN/apps/velmora.png, OUTDIR/hicolor/scalable/apps/velmora.svg
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

// One element drawn by both paint and svg, so the PNG and SVG icons come from the same data.
struct Shape {
    enum Kind { Box, Line, Area } kind;
    std::vector<QPointF> points; // Box: top left, bottom right; Line: open polyline; Area: closed polygon
    double radius = 0;           // Box corners
    const char *fill = nullptr;  // Box, Area
    // Null draws no outline, and width is used only with a stroke.
    const char *stroke = nullptr;
    double width = 0;            // stroke width
};

// Built once and drawn in order, back to front: later shapes cover earlier ones, so the point
// overlaps the end mill's bottom edge at y 122 to 124.
const std::vector<Shape> &shapes() {
    static const std::vector<Shape> s = {
        {Shape::Box, {{8, 8}, {248, 248}}, 44, "#24527a"},                             // background
        {Shape::Box, {{38, 34}, {164, 204}}, 10, "#f7f4ea"},                           // the program sheet
        {Shape::Line, {{58, 64}, {140, 64}}, 0, nullptr, "#7d8fa6", 11},               // its blocks
        {Shape::Line, {{58, 92}, {122, 92}}, 0, nullptr, "#7d8fa6", 11},
        {Shape::Line, {{58, 120}, {144, 120}}, 0, nullptr, "#7d8fa6", 11},
        {Shape::Line, {{58, 148}, {110, 148}}, 0, nullptr, "#7d8fa6", 11},
        {Shape::Line, {{58, 176}, {132, 176}}, 0, nullptr, "#7d8fa6", 11},
        {Shape::Box, {{176, 24}, {212, 124}}, 6, "#d5dce3"},                           // the end mill
        {Shape::Area, {{176, 122}, {212, 122}, {194, 146}}, 0, "#d5dce3"},            // its point
        {Shape::Line, {{178, 78}, {210, 62}}, 0, nullptr, "#7b8794", 6},               // its flutes
        {Shape::Line, {{178, 104}, {210, 88}}, 0, nullptr, "#7b8794", 6},
        {Shape::Line, {{194, 160}, {194, 224}, {40, 224}}, 0, nullptr, "#f39a1e", 13}, // the tool path
    };
    return s;
}

// Expects the painter already scaled to the 256 canvas. The round caps and joins match the SVG's
// stroke-linecap and stroke-linejoin.
void paint(QPainter &p) {
    p.setRenderHint(QPainter::Antialiasing);
    for (const Shape &s : shapes()) {
        QPen pen = s.stroke ? QPen(QColor(QLatin1String(s.stroke)), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                            : QPen(Qt::NoPen);
        p.setPen(pen);
        p.setBrush(s.fill ? QBrush(QColor(QLatin1String(s.fill))) : QBrush(Qt::NoBrush));
        switch (s.kind) {
        case Shape::Box:
            // The two points are opposite corners, and the same radius is used on both axes.
            p.drawRoundedRect(QRectF(s.points[0], s.points[1]), s.radius, s.radius);
            break;
        case Shape::Line:
            p.drawPolyline(s.points.data(), int(s.points.size()));
            break;
        case Shape::Area:
            p.drawPolygon(s.points.data(), int(s.points.size()));
            break;
        }
    }
}

// Emits the shapes in the same order as paint. The background box, for example, becomes x="8"
// y="8" width="240" height="240" rx="44".
QByteArray svg() {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    auto pts = [](const Shape &s) {
        QByteArray t;
        for (const QPointF &q : s.points)
            t += QByteArray::number(q.x()) + ',' + QByteArray::number(q.y()) + ' ';
        // Drops the space left after the last point.
        return t.trimmed();
    };
    for (const Shape &s : shapes()) {
        // Writes fill="none" explicitly, since SVG would otherwise fill a polyline black by
        // default.
        const QByteArray paintAttrs =
            QByteArray(" fill=\"") + (s.fill ? s.fill : "none") + '"' +
            (s.stroke ? QByteArray(" stroke=\"") + s.stroke + "\" stroke-width=\"" + QByteArray::number(s.width) +
                            "\" stroke-linecap=\"round\" stroke-linejoin=\"round\""
                      : QByteArray());
        switch (s.kind) {
        case Shape::Box: {
            const QRectF r(s.points[0], s.points[1]);
            out += "  <rect x=\"" + QByteArray::number(r.x()) + "\" y=\"" + QByteArray::number(r.y()) + "\" width=\"" +
                   QByteArray::number(r.width()) + "\" height=\"" + QByteArray::number(r.height()) + "\" rx=\"" +
                   QByteArray::number(s.radius) + '"' + paintAttrs + "/>\n";
            break;
        }
        case Shape::Line:
            out += "  <polyline points=\"" + pts(s) + '"' + paintAttrs + "/>\n";
            break;
        case Shape::Area:
            out += "  <polygon points=\"" + pts(s) + '"' + paintAttrs + "/>\n";
            break;
        }
    }
    return out + "</svg>\n";
}

bool write(const QString &path, const QByteArray &bytes) {
    // Makes the parent folder first, then reports a failed open, short write or flush as false.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

// Exits with 2 on wrong usage, 1 when a file cannot be written, and 0 otherwise.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-icon OUTDIR\n");
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]) + QStringLiteral("/hicolor/");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it starts transparent and the rounded background
        // corners stay see-through.
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Maps the 256 canvas onto the image: at 16 pixels the factor is 0.0625, so the 13-wide
        // tool path is drawn about 0.8 px wide.
        p.scale(size / 256.0, size / 256.0);
        paint(p);
        // Ends painting before the image is saved.
        p.end();
        const QString dir = out + QStringLiteral("%1x%1/apps/").arg(size);
        QDir().mkpath(dir);
        if (!image.save(dir + QStringLiteral("velmora.png"))) {
            std::fprintf(stderr, "velmora-icon: cannot write %s\n", qPrintable(dir + QStringLiteral("velmora.png")));
            return 1;
        }
    }
    const QString scalable = out + QStringLiteral("scalable/apps/velmora.svg");
    if (!write(scalable, svg())) {
        std::fprintf(stderr, "velmora-icon: cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}

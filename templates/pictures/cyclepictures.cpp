// vcyclepictures SET.sab... OUTDIR
//
// Draws the picture of every cycle of the Dialog template sets given (the
// sets as the repository keeps them, UTF-8) and writes it through libjpeg as
// OUTDIR/<description>.jpg, the name under which the Dialog assistant looks
// for it. The cycle is known by the number in its title line ("CYCL DEF 200
// ..." or "CYCL DEF 1.0 ..."); a cycle without a drawing of its own gets a
// picture that lists its parameters. Sections that make no form rows (program
// start, tool change) get no picture.
#include "templates/logic/dialogform.h"
#include "templates/logic/jpeg.h"
#include "templates/logic/templateset.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace velmora;

// Every picture is 400 × 300 pixels; all coordinates below are pixels in that frame, with y
// growing downward.
constexpr int kW = 400, kH = 300;

const QColor kMaterial(222, 227, 233);
const QColor kHatch(150, 160, 172);
// kRapid is used for dashed rapid moves and dwell labels, kFeed for solid feed moves and the
// milling-direction arrow, and kLabel for parameter names.
const QColor kTool(96, 130, 176);
const QColor kRapid(200, 40, 40);
const QColor kFeed(20, 120, 60);
const QColor kDim(30, 30, 30);
const QColor kLabel(20, 50, 140);

// One picture: the constructor starts the painter and draws the title and the rule under it; the
// drawing helpers add to the image, and save() ends the painter, so it has to be the last call.
class Pic {
public:
    QImage image{kW, kH, QImage::Format_RGB888};
    QPainter p;

    explicit Pic(const QString &title) {
        image.fill(Qt::white);
        // The title band runs from y 6 to 26 with a rule at y 28, so every drawing keeps below
        // about y 40.
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kDim);
        p.drawText(QRectF(10, 6, kW - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setPen(QPen(QColor(190, 190, 190), 1));
        p.drawLine(QPointF(10, 28), QPointF(kW - 10, 28));
        labelFont();
    }
    // The default is 11 px bold; helpers that switch to a smaller regular font call labelFont()
    // again afterwards.
    void labelFont(int px = 11, bool bold = true) {
        QFont f = p.font();
        f.setPixelSize(px);
        f.setBold(bold);
        p.setFont(f);
    }

    // Material: the shape filled and hatched at 45 degrees.
    void material(const QPainterPath &shape) {
        // save() and restore() keep the fill, hatching pen and clip local. The outline is drawn
        // after restore, unclipped and on top of the hatching.
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(kMaterial);
        p.drawPath(shape);
        p.setClipPath(shape);
        p.setPen(QPen(kHatch, 1));
        // Lines run from (x, 300) to (x + 300, 0), which is 45 degrees, every 9 px. Starting at x
        // = −300 makes the lines cover the left edge as well; the clip path limits them to the
        // shape.
        for (int x = -kH; x < kW; x += 9)
            p.drawLine(QPointF(x, kH), QPointF(x + kH, 0));
        p.restore();
        p.setPen(QPen(kDim, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }

    void arrowHead(QPointF tip, QPointF from, const QColor &c, double size = 7) {
        // a is the direction from `from` to `tip`; the two back corners lie `size` away at ±0.38
        // rad. For a tip at (100, 0) coming from (0, 0) with size 7, they are at about (93.5, 2.6)
        // and (93.5, −2.6).
        const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
        QPolygonF head;
        head << tip << tip - QPointF(size * std::cos(a - 0.38), size * std::sin(a - 0.38))
             << tip - QPointF(size * std::cos(a + 0.38), size * std::sin(a + 0.38));
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(head);
        p.restore();
    }

    void move(QPointF a, QPointF b, bool rapid) {
        // Rapid moves are dashed and red, feed moves solid and green; the arrowhead always sits at
        // b.
        const QColor c = rapid ? kRapid : kFeed;
        p.setPen(QPen(c, 1.6, rapid ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(a, b);
        arrowHead(b, a, c);
    }

    void thin(QPointF a, QPointF b, Qt::PenStyle style = Qt::SolidLine) {
        p.setPen(QPen(QColor(120, 120, 120), 0.8, style));
        p.drawLine(a, b);
    }

    // A label; `boxed` puts it on white where it stands on the hatched material.
    void label(QPointF at, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
               const QColor &c = kLabel, bool boxed = false) {
        // The label box is 160 × 18, centred vertically on `at`. It starts at at.x for left
        // alignment, ends there for right alignment and is centred on it otherwise.
        QRectF r(at.x(), at.y() - 9, 160, 18);
        if (align & Qt::AlignRight)
            r.moveRight(at.x());
        else if (align & Qt::AlignHCenter)
            r.moveCenter(QPointF(at.x(), at.y()));
        if (boxed) {
            // The white box follows the width of the actual text plus 3 px on each side, not the
            // full 160 px.
            const QRectF used = p.boundingRect(r, align, text).adjusted(-3, 0, 3, 0);
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(used, 3, 3);
            p.restore();
        }
        p.setPen(c);
        p.drawText(r, align, text);
    }

    // A vertical dimension from y1 to y2 at x, the label beside it.
    void dimV(double x, double y1, double y2, const QString &text, bool labelLeft = false, bool boxed = false) {
        p.setPen(QPen(kDim, 1));
        p.drawLine(QPointF(x, y1), QPointF(x, y2));
        arrowHead(QPointF(x, y1), QPointF(x, y2), kDim, 6);
        arrowHead(QPointF(x, y2), QPointF(x, y1), kDim, 6);
        // The label stands 5 px to the chosen side of the dimension's middle.
        const QPointF mid(x + (labelLeft ? -5 : 5), (y1 + y2) / 2);
        label(mid, text, (labelLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, kLabel, boxed);
    }

    // A horizontal dimension from x1 to x2 at y, the label above or below it.
    void dimH(double y, double x1, double x2, const QString &text, bool above = true) {
        p.setPen(QPen(kDim, 1));
        p.drawLine(QPointF(x1, y), QPointF(x2, y));
        arrowHead(QPointF(x1, y), QPointF(x2, y), kDim, 6);
        arrowHead(QPointF(x2, y), QPointF(x1, y), kDim, 6);
        // The label sits 9 px above or below the middle of the line.
        label(QPointF((x1 + x2) / 2, y + (above ? -9 : 9)), text, Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // A plane across the picture: a dash-dot line with its name at the right.
    void plane(double y, const QString &text, double x1 = 20, double x2 = kW - 20) {
        // An empty name draws only the line; a name ends at x2, 8 px above the plane.
        thin(QPointF(x1, y), QPointF(x2, y), Qt::DashDotLine);
        if (!text.isEmpty())
            label(QPointF(x2, y - 8), text, Qt::AlignRight | Qt::AlignVCenter, QColor(90, 90, 90));
    }

    void axis(double x, double y1, double y2) { thin(QPointF(x, y1), QPointF(x, y2), Qt::DashDotLine); }

    // A twist drill standing on its tip; a reamer or a tap have a flat end and their own flutes.
    enum class Tool { Drill, Reamer, Tap, Mill };
    void tool(Tool kind, double x, double tipY, double width, double length) {
        // tipY is the tool's lowest point. A drill's point is 0.6 of the half-width high; for the
        // hole drawing's width of 34 that is 10.2 px.
        const double h = width / 2;
        QPainterPath body;
        const double tip = kind == Tool::Drill ? h * 0.6 : 0;
        body.moveTo(x - h, tipY - length);
        body.lineTo(x - h, tipY - tip);
        body.lineTo(x, tipY);
        body.lineTo(x + h, tipY - tip);
        body.lineTo(x + h, tipY - length);
        body.closeSubpath();
        // The pointed drill outline is built first and replaced by a plain rectangle for the other
        // kinds.
        if (kind != Tool::Drill) {
            body = QPainterPath();
            body.addRect(QRectF(x - h, tipY - length, width, length));
        }
        p.setPen(QPen(kDim, 1.2));
        p.setBrush(kTool);
        p.drawPath(body);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(225, 235, 250), 1.2));
        // Flute marks cover the lowest 55% of the length: slanted lines every 5 px for a tap,
        // three straight lines for a reamer, and wider slants every 12 px for a drill or a mill.
        const double flutes = length * 0.55;
        if (kind == Tool::Tap) {
            for (double y = tipY - 4; y > tipY - flutes; y -= 5)
                p.drawLine(QPointF(x - h + 1, y), QPointF(x + h - 1, y - 2.5));
        } else if (kind == Tool::Reamer) {
            for (double dx : {-h / 2, 0.0, h / 2})
                p.drawLine(QPointF(x + dx, tipY - 2), QPointF(x + dx, tipY - flutes));
        } else {
            for (double y = tipY - tip - 2; y > tipY - flutes; y -= 12)
                p.drawLine(QPointF(x - h + 1, y), QPointF(x + h - 1, y - 9));
        }
        // The centre axis reaches 8 px above the shank and 6 px below the tip.
        axis(x, tipY - length - 8, tipY + 6);
    }

    // Thread lines on both walls of a hole.
    void thread(double x1, double x2, double top, double bottom) {
        p.setPen(QPen(kDim, 0.9));
        // Short ticks every 6 px point outward by 4 px from each wall and stop 2 px above the
        // bottom.
        for (double y = top + 3; y < bottom - 2; y += 6) {
            p.drawLine(QPointF(x1, y), QPointF(x1 - 4, y + 3));
            p.drawLine(QPointF(x2, y), QPointF(x2 + 4, y + 3));
        }
    }

    // A circular arrow round a centre: the milling direction.
    void turn(QPointF c, double r, bool counterClockwise, const QString &text) {
        p.setPen(QPen(kFeed, 1.5));
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        // Qt measures arcs in sixteenths of a degree, counterclockwise; the arc starts at 30° and
        // spans 260°, so it ends at 290°.
        p.drawArc(box, 30 * 16, 260 * 16);
        // The arrowhead goes at the arc's 290° end for counterclockwise and at its 30° start
        // otherwise; the tangent, a quarter turn from the radius, sets the way it points.
        const double end = (counterClockwise ? 290.0 : 30.0) * M_PI / 180.0;
        const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
        const double tangent = end + (counterClockwise ? M_PI / 2 : -M_PI / 2);
        arrowHead(tip, tip - QPointF(8 * std::cos(tangent), -8 * std::sin(tangent)), kFeed);
        label(QPointF(c.x(), c.y() + r + 12), text, Qt::AlignHCenter | Qt::AlignVCenter, kFeed);
    }

    bool save(const QString &path) {
        // The painter must be ended before the image is read.
        p.end();
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        RgbPicture pic;
        pic.width = rgb.width();
        pic.height = rgb.height();
        // Each scanline is copied as exactly width × 3 bytes, dropping any row padding QImage
        // keeps, to match RgbPicture's layout.
        for (int y = 0; y < rgb.height(); ++y)
            pic.rgb.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
        QString error;
        const QByteArray bytes = encodeJpeg(pic, 90, &error);
        QFile f(path);
        // An empty encoding, a file that cannot be opened or a short write all count as failure
        // and are reported with the path and the encoder's message.
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "vcyclepictures: cannot write %s %s\n", qPrintable(path), qPrintable(error));
            return false;
        }
        return true;
    }
};

// --- drilling and tapping, in section ------------------------------------------------------------

struct HoleLabels {
    // tool selects the tool shape and whether the hole ends in a drill point; threaded adds thread
    // ticks on the walls. Most texts are drawn only when non-empty, but clearance, depth and
    // feedIn are always drawn.
    Pic::Tool tool = Pic::Tool::Drill;
    QString clearance, depth, plunge, surface, secondClearance, feedIn, feedOut, dwellTop, dwellBottom;
    QString decrement, minPlunge, chipBreak, pitch;
    bool threaded = false;
};

void holeCycle(Pic &pic, const HoleLabels &l) {
    // The surface is at y 150 and the hole bottom at y 250; the hole is centred at x 180 and is 44
    // px wide. The set-up clearance plane is at y 118 and the 2nd set-up clearance at y 70.
    const double surface = 150, bottom = 250, x = 180, half = 22;
    const double clear = 118, second = 70;
    // The workpiece with the hole (a drill leaves a point at the bottom).
    QPainterPath work;
    work.moveTo(20, surface);
    work.lineTo(x - half, surface);
    work.lineTo(x - half, bottom);
    if (l.tool == Pic::Tool::Drill)
        work.lineTo(x, bottom + half * 0.6);
    work.lineTo(x + half, bottom);
    work.lineTo(x + half, surface);
    work.lineTo(kW - 20, surface);
    work.lineTo(kW - 20, kH - 12);
    work.lineTo(20, kH - 12);
    work.closeSubpath();
    pic.material(work);
    if (l.threaded)
        pic.thread(x - half, x + half, surface, bottom);

    // The planes stop at x 300 so that they do not cross the dimension column at x 312.
    if (!l.secondClearance.isEmpty())
        pic.plane(second, QString(), 20, 300);
    pic.plane(clear, QString(), 20, 300);
    // The tool is 34 px wide and 74 px long, with its tip 4 px above the clearance plane.
    pic.tool(l.tool, x, clear - 4, 2 * half - 10, 74);

    // The moves inside the hole: feed down on the left, out again on the right;
    // the rapid from the 2nd set-up clearance beside the tool.
    const double inX = x - 9, outX = x + 9;
    if (!l.secondClearance.isEmpty())
        pic.move(QPointF(x + half + 10, second), QPointF(x + half + 10, clear), true);
    pic.move(QPointF(inX, clear + 2), QPointF(inX, bottom - 2), false);
    // The way out is drawn as a dashed rapid move when there is no feedOut text.
    pic.move(QPointF(outX, bottom - 2), QPointF(outX, clear + 2), l.feedOut.isEmpty());
    // Feed labels stand 82 px below the surface, at y 232, on white because they lie over
    // hatching.
    pic.label(QPointF(x - half - 8, surface + 82), l.feedIn, Qt::AlignRight | Qt::AlignVCenter, kFeed, true);
    if (!l.feedOut.isEmpty())
        pic.label(QPointF(x + half + 8, surface + 82), l.feedOut, Qt::AlignLeft | Qt::AlignVCenter, kFeed, true);

    // Dimensions on the right.
    const double dx = 312;
    pic.thin(QPointF(x + half, bottom), QPointF(dx + 8, bottom));
    pic.thin(QPointF(300, clear), QPointF(dx + 8, clear));
    pic.dimV(dx, clear, surface, l.clearance);
    // The depth dimension lies over material, so its label is boxed.
    pic.dimV(dx, surface, bottom, l.depth, false, true);
    if (!l.secondClearance.isEmpty()) {
        pic.thin(QPointF(300, second), QPointF(dx + 8, second));
        // The 2nd clearance dimension sits at x 278, labelled to the left, and stops 2 px above
        // the clearance plane.
        pic.dimV(dx - 34, second, clear - 2, l.secondClearance, true);
    }
    // On the left: the plunge, its decrease, and the surface.
    if (!l.plunge.isEmpty()) {
        // The first plunge is drawn 36 px deep at x 136. A decrement adds a second step 28 px
        // lower, labelled as the plunge minus the decrement.
        const double first = surface + 36, dimX = x - half - 22;
        pic.thin(QPointF(dimX - 6, first), QPointF(x - half, first), Qt::DotLine);
        pic.dimV(dimX, surface, first, l.plunge, true, true);
        if (!l.decrement.isEmpty()) {
            const double next = first + 28;
            pic.thin(QPointF(dimX - 6, next), QPointF(x - half, next), Qt::DotLine);
            pic.dimV(dimX, first, next, l.plunge + QStringLiteral(" − ") + l.decrement, true, true);
        }
    }
    if (!l.surface.isEmpty())
        pic.label(QPointF(24, surface - 10), l.surface);
    if (!l.minPlunge.isEmpty())
        pic.label(QPointF(26, bottom - 4), l.minPlunge, Qt::AlignLeft | Qt::AlignVCenter, kLabel, true);
    if (!l.chipBreak.isEmpty())
        pic.label(QPointF(26, bottom + 16), l.chipBreak, Qt::AlignLeft | Qt::AlignVCenter, kLabel, true);
    if (!l.dwellBottom.isEmpty())
        pic.label(QPointF(x, bottom + 26), l.dwellBottom, Qt::AlignHCenter | Qt::AlignVCenter, kRapid, true);
    if (!l.dwellTop.isEmpty())
        pic.label(QPointF(x - half - 8, clear - 12), l.dwellTop, Qt::AlignRight | Qt::AlignVCenter, kRapid);
    // Two short parallel strokes right of the hole mark the pitch, with its label beside them.
    if (!l.pitch.isEmpty()) {
        pic.p.setPen(QPen(kDim, 1));
        pic.p.drawLine(QPointF(x + half + 6, surface + 9), QPointF(x + half + 18, surface + 9));
        pic.p.drawLine(QPointF(x + half + 6, surface + 15), QPointF(x + half + 18, surface + 15));
        pic.label(QPointF(x + half + 22, surface + 14), l.pitch, Qt::AlignLeft | Qt::AlignVCenter, kLabel, true);
    }
}

// --- pockets, slots and the datum, from above ----------------------------------------------------

struct PocketLabels {
    // round draws a circle with a radius, slot a rounded slot with length and width, and neither a
    // rectangle with corner and angle labels.
    bool round = false, slot = false;
    QString length, width, radius, corner, angle, direction;
    // side view
    QString clearance, depth, plunge, sideAllowance, floorAllowance;
};

void sideView(Pic &pic, double left, const PocketLabels &l) {
    // The section lies between `left` and x 380: surface at y 110, floor at y 200, walls 24 px
    // thick and the plate's underside at y 240.
    const double surface = 110, bottom = 200, right = kW - 20, wall = 24;
    QPainterPath work;
    work.moveTo(left, surface);
    work.lineTo(left + wall, surface);
    work.lineTo(left + wall, bottom);
    work.lineTo(right - wall, bottom);
    work.lineTo(right - wall, surface);
    work.lineTo(right, surface);
    work.lineTo(right, 240);
    work.lineTo(left, 240);
    work.closeSubpath();
    pic.material(work);
    // The clearance plane is at y 80, with the mill's tip 2 px above it.
    const double cx = (left + right) / 2, clear = 80;
    pic.plane(clear, QString(), left, right);
    pic.tool(Pic::Tool::Mill, cx, clear - 2, 18, 44);
    pic.dimV(right - 4, clear, surface, l.clearance, true);
    pic.dimV(left + wall + 10, surface, bottom, l.depth);
    if (!l.plunge.isEmpty()) {
        // The plunge is drawn 32 px below the surface.
        pic.thin(QPointF(left + wall, surface + 32), QPointF(right - wall, surface + 32), Qt::DotLine);
        pic.dimV(right - wall - 10, surface, surface + 32, l.plunge, true);
    }
    if (!l.sideAllowance.isEmpty())
        pic.label(QPointF(right - wall - 4, bottom - 28), l.sideAllowance, Qt::AlignRight | Qt::AlignVCenter);
    if (!l.floorAllowance.isEmpty())
        pic.label(QPointF(cx + 14, bottom - 10), l.floorAllowance, Qt::AlignHCenter | Qt::AlignVCenter);
}

// The view from above uses the plate at (20, 40), 180 × 235 px, with the pocket centred at (108,
// 158); the section is drawn from x 214 to the right.
void pocketCycle(Pic &pic, const PocketLabels &l) {
    // From above: the pocket in the plate, its sizes and the milling direction.
    const QRectF plate(20, 40, 180, 235);
    pic.material([&] {
        QPainterPath path;
        path.addRect(plate);
        return path;
    }());
    const QPointF c(108, 158);
    QPainterPath pocket;
    // The circle has a radius of 58. The slot is 132 × 34 with ends rounded at 17, so they are
    // full half-circles. The rectangle is 124 × 84 with corners rounded at 12.
    if (l.round) {
        pocket.addEllipse(c, 58, 58);
    } else if (l.slot) {
        pocket.addRoundedRect(QRectF(c.x() - 66, c.y() - 17, 132, 34), 17, 17);
    } else {
        pocket.addRoundedRect(QRectF(c.x() - 62, c.y() - 42, 124, 84), 12, 12);
    }
    QTransform rotation;
    // Only an angle label rotates the pocket; without one, rotation stays the identity. Qt's
    // positive rotation turns clockwise on a y-down image, so −12 turns the pocket 12°
    // counterclockwise.
    if (!l.angle.isEmpty())
        rotation.translate(c.x(), c.y()).rotate(-12).translate(-c.x(), -c.y());
    pic.p.setPen(QPen(kDim, 1.4));
    pic.p.setBrush(Qt::white);
    pic.p.drawPath(rotation.map(pocket));
    pic.p.setBrush(Qt::NoBrush);
    pic.axis(c.x(), c.y() - 70, c.y() + 70);
    pic.thin(QPointF(c.x() - 80, c.y()), QPointF(c.x() + 86, c.y()), Qt::DashDotLine);
    // Both ends and the label position pass through the same rotation, so the dimensions turn with
    // the pocket.
    auto dimension = [&](QPointF a, QPointF b, const QString &text, QPointF labelAt, Qt::Alignment align) {
        const QPolygonF line = rotation.map(QPolygonF({a, b}));
        pic.p.setPen(QPen(kDim, 1));
        pic.p.drawLine(line[0], line[1]);
        pic.arrowHead(line[0], line[1], kDim, 6);
        pic.arrowHead(line[1], line[0], kDim, 6);
        pic.label(rotation.map(labelAt), text, align | Qt::AlignVCenter, kLabel, true);
    };
    if (l.round) {
        // At −0.7 rad with y growing downward, the radius line points to the upper right.
        const QPointF edge(c.x() + 58 * std::cos(-0.7), c.y() + 58 * std::sin(-0.7));
        pic.p.setPen(QPen(kDim, 1));
        pic.p.drawLine(c, edge);
        pic.arrowHead(edge, c, kDim, 6);
        pic.label(c + QPointF(6, -30), l.radius, Qt::AlignLeft | Qt::AlignVCenter, kLabel, true);
    } else if (l.slot) {
        dimension(c + QPointF(-66, -30), c + QPointF(66, -30), l.length, c + QPointF(0, -42), Qt::AlignHCenter);
        dimension(c + QPointF(-76, -17), c + QPointF(-76, 17), l.width, c + QPointF(-80, 30), Qt::AlignHCenter);
    } else {
        dimension(c + QPointF(-62, -54), c + QPointF(62, -54), l.length, c + QPointF(0, -66), Qt::AlignHCenter);
        dimension(c + QPointF(-74, -42), c + QPointF(-74, 42), l.width, c + QPointF(-78, 56), Qt::AlignHCenter);
        if (!l.corner.isEmpty())
            pic.label(rotation.map(c + QPointF(-50, 32)), l.corner);
        if (!l.angle.isEmpty()) {
            pic.p.setPen(QPen(kDim, 1));
            // The arc with radius 80 spans 0° to 12° (in sixteenths of a degree), matching the
            // pocket's rotation.
            pic.p.drawArc(QRectF(c.x() - 80, c.y() - 80, 160, 160), 0, 12 * 16);
            pic.label(QPointF(c.x() + 84, c.y() - 10), l.angle, Qt::AlignRight | Qt::AlignBottom, kLabel, true);
        }
    }
    if (!l.direction.isEmpty())
        pic.turn(c + QPointF(l.round ? -26 : 30, l.round ? 12 : -14), 13, true, l.direction);
    // Both view captions use the smaller regular font; labelFont() then restores the default
    // before the section is drawn.
    pic.labelFont(10, false);
    pic.label(QPointF(110, 286), QStringLiteral("pohled shora"), Qt::AlignHCenter | Qt::AlignVCenter, QColor(90, 90, 90));
    pic.label(QPointF(300, 286), QStringLiteral("řez"), Qt::AlignHCenter | Qt::AlignVCenter, QColor(90, 90, 90));
    pic.labelFont();
    sideView(pic, 214, l);
}

void datumShift(Pic &pic) {
    auto frame = [&](QPointF o, const QString &name, const QColor &c) {
        pic.p.setPen(QPen(c, 2));
        pic.p.drawLine(o, o + QPointF(90, 0));
        pic.arrowHead(o + QPointF(90, 0), o, c, 9);
        pic.p.drawLine(o, o + QPointF(0, -90));
        pic.arrowHead(o + QPointF(0, -90), o, c, 9);
        pic.label(o + QPointF(94, 0), QStringLiteral("X"), Qt::AlignLeft | Qt::AlignVCenter, c);
        pic.label(o + QPointF(0, -100), QStringLiteral("Y"), Qt::AlignHCenter | Qt::AlignVCenter, c);
        pic.label(o + QPointF(-6, 12), name, Qt::AlignRight | Qt::AlignVCenter, c);
        pic.p.setBrush(c);
        pic.p.drawEllipse(o, 3.5, 3.5);
        pic.p.setBrush(Qt::NoBrush);
    };
    pic.material([] {
        QPainterPath path;
        path.addRect(QRectF(30, 50, 340, 220));
        return path;
    }());
    // The old origin sits at (110, 240) and the shifted one at (250, 140); dashed lines lead from
    // one to the other along X, then Y.
    const QPointF old(110, 240), shifted(250, 140);
    pic.thin(old, QPointF(shifted.x(), old.y()), Qt::DashLine);
    pic.thin(QPointF(shifted.x(), old.y()), shifted, Qt::DashLine);
    frame(old, QStringLiteral("původní"), QColor(110, 110, 110));
    frame(shifted, QStringLiteral("nový"), kLabel);
    // The X dimension runs under the old origin and the Y dimension 34 px right of the new one.
    pic.dimH(old.y() + 14, old.x(), shifted.x(), QStringLiteral("X"), false);
    pic.dimV(shifted.x() + 34, shifted.y(), old.y(), QStringLiteral("Y"));
    pic.labelFont(10, false);
    pic.label(QPointF(40, 64), QStringLiteral("Z: posunutí v ose nástroje"), Qt::AlignLeft | Qt::AlignVCenter, kDim);
    pic.labelFont();
}

// A cycle without a drawing of its own: its parameters as a list.
void parameterList(Pic &pic, const DialogForm &form) {
    pic.labelFont(11, false);
    // Rows are drawn 16 px apart from y 46. The loop stops once y passes 290, so at most 16 rows
    // appear, the last at y 286.
    double y = 46;
    for (const FormRow &r : form.rows) {
        // Left and right are joined by a blank and trimmed, so a row with an empty right part
        // shows only its left text.
        pic.label(QPointF(20, y), (r.left + QLatin1Char(' ') + r.right).trimmed(), Qt::AlignLeft | Qt::AlignVCenter, kDim);
        y += 16;
        if (y > kH - 10)
            break;
    }
}

bool drawCycle(Pic &pic, int cycle) {
    using T = Pic::Tool;
    // Any number without a case here, including the −1 that cycleNumber returns for an unreadable
    // title, gives false, and the caller draws the parameter list instead.
    switch (cycle) {
    case 1: {
        HoleLabels l;
        l.clearance = QStringLiteral("VZDAL.");
        l.depth = QStringLiteral("HLOUBK");
        l.plunge = QStringLiteral("PRISUV");
        l.feedIn = QStringLiteral("F");
        l.dwellBottom = QStringLiteral("PRODLV");
        holeCycle(pic, l);
        return true;
    }
    case 2:
    case 17: {
        HoleLabels l;
        l.tool = T::Tap;
        l.threaded = true;
        l.clearance = QStringLiteral("VZDAL.");
        l.depth = QStringLiteral("HLOUBK");
        // Cycles 2 and 17 share the tap drawing but differ in their feed labels; only 17 shows a
        // pitch, and only 2 a dwell.
        if (cycle == 2) {
            l.feedIn = QStringLiteral("F");
            l.feedOut = QStringLiteral("F, M4");
            l.dwellBottom = QStringLiteral("PRODLV");
        } else {
            l.feedIn = QStringLiteral("S × STOUPN");
            l.feedOut = QStringLiteral("zpět");
            l.pitch = QStringLiteral("STOUPN");
        }
        holeCycle(pic, l);
        return true;
    }
    case 200:
    case 203: {
        HoleLabels l;
        l.clearance = QStringLiteral("Q200");
        l.depth = QStringLiteral("Q201");
        l.plunge = QStringLiteral("Q202");
        l.surface = QStringLiteral("Q203");
        l.secondClearance = QStringLiteral("Q204");
        l.feedIn = QStringLiteral("Q206");
        l.dwellTop = QStringLiteral("Q210");
        l.dwellBottom = QStringLiteral("Q211");
        // Cycle 203 adds feed-out, decrement, minimum-plunge and chip-break labels to the drawing
        // it shares with 200.
        if (cycle == 203) {
            l.feedOut = QStringLiteral("Q208");
            l.decrement = QStringLiteral("Q212");
            l.minPlunge = QStringLiteral("Q205");
            l.chipBreak = QStringLiteral("Q213, Q256");
        }
        holeCycle(pic, l);
        return true;
    }
    case 201: {
        HoleLabels l;
        l.tool = T::Reamer;
        l.clearance = QStringLiteral("Q200");
        l.depth = QStringLiteral("Q201");
        l.surface = QStringLiteral("Q203");
        l.secondClearance = QStringLiteral("Q204");
        l.feedIn = QStringLiteral("Q206");
        l.feedOut = QStringLiteral("Q208");
        l.dwellBottom = QStringLiteral("Q211");
        holeCycle(pic, l);
        return true;
    }
    case 207: {
        HoleLabels l;
        l.tool = T::Tap;
        l.threaded = true;
        l.clearance = QStringLiteral("Q200");
        l.depth = QStringLiteral("Q201");
        l.surface = QStringLiteral("Q203");
        l.secondClearance = QStringLiteral("Q204");
        l.pitch = QStringLiteral("Q239");
        l.feedIn = QStringLiteral("S × Q239");
        l.feedOut = QStringLiteral("zpět");
        holeCycle(pic, l);
        return true;
    }
    case 3:
    case 4:
    case 5: {
        PocketLabels l;
        // Cycle 5 is round, 3 is a slot, and 4 is a rectangle with a corner label; only 3 has no
        // direction arrow.
        l.round = cycle == 5;
        l.slot = cycle == 3;
        l.length = QStringLiteral("X");
        l.width = QStringLiteral("Y");
        l.radius = QStringLiteral("RADIUS");
        l.corner = cycle == 4 ? QStringLiteral("RADIUS") : QString();
        l.direction = cycle == 3 ? QString() : QStringLiteral("DR+ / DR−");
        l.clearance = QStringLiteral("VZDAL.");
        l.depth = QStringLiteral("HLOUBK");
        l.plunge = QStringLiteral("PRISUV");
        pocketCycle(pic, l);
        return true;
    }
    case 251: {
        PocketLabels l;
        l.length = QStringLiteral("Q218");
        l.width = QStringLiteral("Q219");
        l.corner = QStringLiteral("Q220");
        l.angle = QStringLiteral("Q224");
        l.direction = QStringLiteral("Q351");
        l.clearance = QStringLiteral("Q200");
        l.depth = QStringLiteral("Q201");
        l.plunge = QStringLiteral("Q202");
        l.sideAllowance = QStringLiteral("Q368");
        l.floorAllowance = QStringLiteral("Q369");
        pocketCycle(pic, l);
        return true;
    }
    case 7:
        datumShift(pic);
        return true;
    default:
        return false;
    }
}

int cycleNumber(const QString &title) {
    // The pattern is anchored, case-sensitive and captures digits only. "CYCL DEF 200 ..." gives
    // 200, and "CYCL DEF 1.0 ..." gives 1.
    static const QRegularExpression re(QStringLiteral("^CYCL DEF (\\d+)"));
    const auto m = re.match(title);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList readUtf8Lines(const QString &path, bool *ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(f.readAll());
    // CRLF is turned into LF before splitting, and one empty element left by a final line break is
    // dropped, so "a\nb\n" gives two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

int main(int argc, char **argv) {
    // Unless the user chose a platform, the offscreen one is used so that the tool runs without a
    // display. QGuiApplication is still needed for fonts and text drawing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // At least one set file and the output folder are needed; a usage error returns 2.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vcyclepictures SET.sab... OUTDIR\n");
        return 2;
    }
    const QString out = args.last();
    // A folder that cannot be made shows up later as a write failure in save.
    QDir().mkpath(out);
    int written = 0;
    // Every argument but the last is a set file; the first unreadable one ends the run with 1, and
    // pictures already written stay.
    for (const QString &setPath : args.mid(0, args.size() - 1)) {
        bool ok = false;
        const QStringList lines = readUtf8Lines(setPath, &ok);
        if (!ok) {
            std::fprintf(stderr, "vcyclepictures: cannot read %s\n", qPrintable(setPath));
            return 1;
        }
        if (isIsoTemplateSet(lines))
            continue; // ISO sets have no assistant
        TemplateSet set;
        // The fallback name is empty, since only the buttons are used here.
        parseTemplateSet(lines, QString(), set);
        for (const TemplateButton &b : set.buttons) {
            const TemplateBody body = templateBody(lines, b.section, b.hint);
            const DialogForm form = buildDialogForm(body.lines);
            // Sections whose body makes no form rows get no picture.
            if (form.rows.isEmpty())
                continue;
            // A trailing "~" is cut from the heading only; cycleNumber still reads the full title.
            Pic pic(form.title.endsWith(QLatin1Char('~')) ? form.title.chopped(1).trimmed() : form.title);
            if (!drawCycle(pic, cycleNumber(form.title)))
                parameterList(pic, form);
            // The file name is the button's hint plus ".jpg", so a hint that appears twice
            // overwrites the earlier picture.
            const QString file = QDir(out).filePath(b.hint + QStringLiteral(".jpg"));
            if (!pic.save(file))
                return 1;
            ++written;
        }
    }
    // written counts only pictures saved successfully.
    std::printf("vcyclepictures: %d pictures in %s\n", written, qPrintable(QDir::toNativeSeparators(out)));
    return 0;
}

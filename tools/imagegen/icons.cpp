#include "icons.h"

#include "painting.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace {

QPen shapePen(qreal width)
{
    return QPen(QBrush(Palette::red), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void drawRedArrow(QPainter &p, QPointF tail, QPointF tip, qreal scale)
{
    const QPainterPath arrow = arrowPath(tail, tip, 11 * scale, 6 * scale, 4 * scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawPath(arrow.translated(scale, scale));
    fillShaded(p, arrow, Palette::red, 1.0 * scale, Palette::redDark);
}

} // namespace

void drawPencil(QPainter &p)
{
    p.save();
    p.translate(4.5, 27.5);
    p.rotate(-45);
    const qreal length = 32;
    const qreal half = 4;
    // Wooden point with its graphite tip.
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(8, -half);
    wood.lineTo(8, half);
    wood.closeSubpath();
    fillShaded(p, wood, QColor(0xf1, 0xd2, 0xa4), 1.0);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(3, -1.5);
    lead.lineTo(3, 1.5);
    lead.closeSubpath();
    fillShaded(p, lead, Palette::ink, 0);

    QPainterPath body;
    body.addRect(QRectF(8, -half, length - 15, 2 * half));
    fillShaded(p, body, Palette::amber, 1.0);
    p.setPen(QPen(Palette::amber.darker(140), 0.8));
    p.drawLine(QPointF(8.5, 0), QPointF(length - 7.5, 0));

    QPainterPath ferrule;
    ferrule.addRect(QRectF(length - 7, -half, 3, 2 * half));
    fillShaded(p, ferrule, QColor(0xb8, 0xc0, 0xc8), 1.0);
    QPainterPath eraser;
    eraser.addRoundedRect(QRectF(length - 4, -half, 4, 2 * half), 1.5, 1.5);
    fillShaded(p, eraser, QColor(0xf0, 0x8c, 0x9a), 1.0);
    p.restore();
}

void drawEllipse(QPainter &p)
{
    QPainterPath shape;
    shape.addEllipse(QRectF(3.5, 6.5, 25, 19));
    strokeWithShadow(p, shape, shapePen(3));
}

void drawRectangle(QPainter &p)
{
    QPainterPath shape;
    shape.addRect(QRectF(4.5, 7.5, 23, 17));
    strokeWithShadow(p, shape, shapePen(3));
}

void drawLine(QPainter &p)
{
    QPainterPath shape;
    shape.moveTo(5, 26);
    shape.lineTo(26, 5);
    QPen pen = shapePen(3);
    pen.setCapStyle(Qt::RoundCap);
    strokeWithShadow(p, shape, pen);
}

void drawArrow(QPainter &p)
{
    drawRedArrow(p, QPointF(4, 27), QPointF(28, 3), 1.0);
}

void drawArrow64(QPainter &p)
{
    drawRedArrow(p, QPointF(8, 55), QPointF(57, 6), 2.0);
}

void drawBadgeArrow(QPainter &p, Badge badge)
{
    const QPointF hub(12, 20);
    drawRedArrow(p, hub, QPointF(30.5, 1.5), 0.9);

    const qreal radius = 11.5;
    p.setPen(QPen(Palette::red, 1.6));
    p.setBrush(Palette::paper);
    p.drawEllipse(hub, radius, radius);
    p.setBrush(Qt::NoBrush);

    p.save();
    p.translate(hub);
    p.scale(radius / 20, radius / 20);
    p.translate(-24, -24);
    drawBadgeSymbol(p, badge, true);
    p.restore();
}

void drawCrop(QPainter &p)
{
    QPen pen(QBrush(Palette::ink), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    QPainterPath first;
    first.moveTo(9, 2.5);
    first.lineTo(9, 23);
    first.lineTo(29.5, 23);
    strokeWithShadow(p, first, pen);
    pen.setColor(Palette::brand);
    QPainterPath second;
    second.moveTo(2.5, 9);
    second.lineTo(23, 9);
    second.lineTo(23, 29.5);
    strokeWithShadow(p, second, pen);
}

void drawText(QPainter &p)
{
    const QPainterPath glyph = textPath("T", "DejaVu Serif", 30, QFont::Bold, QPointF(16, 16));
    fillShaded(p, glyph, Palette::ink.lighter(130), 1.0);
}

void drawBlur(QPainter &p)
{
    // Soft blotches behind a droplet: the blur hides what lies under it.
    const struct
    {
        QPointF at;
        qreal radius;
        QColor color;
    } blots[] = {
        {{9, 10}, 8.5, QColor(0x5b, 0x9b, 0xe8, 235)},
        {{24.5, 22}, 8.5, QColor(0x9c, 0x6a, 0xd8, 225)},
        {{8, 24}, 7, QColor(0x3c, 0xb3, 0xa8, 225)},
    };
    p.setPen(Qt::NoPen);
    for (const auto &blot : blots) {
        QRadialGradient soft(blot.at, blot.radius);
        soft.setColorAt(0, blot.color);
        QColor clear = blot.color;
        clear.setAlpha(0);
        soft.setColorAt(1, clear);
        p.setBrush(soft);
        p.drawEllipse(blot.at, blot.radius, blot.radius);
    }
    QPainterPath drop;
    drop.moveTo(17, 3);
    drop.cubicTo(19, 9, 25, 13, 25, 20);
    drop.cubicTo(25, 25, 21.5, 28.5, 17, 28.5);
    drop.cubicTo(12.5, 28.5, 9, 25, 9, 20);
    drop.cubicTo(9, 13, 15, 9, 17, 3);
    QRadialGradient water(QPointF(14.5, 17), 13);
    water.setColorAt(0, QColor(0xb8, 0xdb, 0xff, 235));
    water.setColorAt(1, QColor(0x2f, 0x6f, 0xd6, 235));
    p.setBrush(water);
    p.setPen(roundPen(QColor(0x1b, 0x45, 0x8f), 1.2));
    p.drawPath(drop);
    p.setPen(roundPen(QColor(255, 255, 255, 210), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(12, 16, 8, 9), 190 * 16, 70 * 16);
}

void drawImage(QPainter &p)
{
    const QRectF frame(2.5, 5.5, 27, 21);
    QPainterPath border;
    border.addRoundedRect(frame, 2, 2);
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, QColor(0x7c, 0xc2, 0xf5));
    sky.setColorAt(1, QColor(0xd6, 0xee, 0xff));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(border);

    p.save();
    p.setClipPath(border);
    p.setBrush(Palette::yellow);
    p.drawEllipse(QPointF(22, 11.5), 3, 3);
    QPainterPath far;
    far.moveTo(8, 27);
    far.lineTo(19, 13);
    far.lineTo(31, 27);
    fillShaded(p, far, QColor(0x3f, 0x8f, 0x5a), 0);
    QPainterPath near;
    near.moveTo(1, 27);
    near.lineTo(10, 15);
    near.lineTo(20, 27);
    fillShaded(p, near, QColor(0x5c, 0xb8, 0x5c), 0);
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Palette::ink, 1.6));
    p.drawPath(border);
}

void drawGlove(QPainter &p, qreal edge)
{
    const QColor leather = Palette::red;
    const QColor rim = Palette::redDark.darker(120);

    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(27, 66, 46, 30), 7, 7);
    fillShaded(p, cuff, Palette::paper, edge);
    QPainterPath band;
    band.addRect(QRectF(27.5, 74, 45, 7));
    fillShaded(p, band, leather, 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Palette::ink, edge));
    p.drawPath(cuff);

    // Fist: a wide rounded top narrowing into the wrist.
    QPainterPath fist;
    fist.moveTo(30, 68);
    fist.cubicTo(22, 60, 18, 48, 20, 34);
    fist.cubicTo(22, 14, 38, 4, 56, 5);
    fist.cubicTo(76, 6, 88, 20, 87, 38);
    fist.cubicTo(86, 54, 80, 62, 72, 68);
    fist.closeSubpath();
    fillShaded(p, fist, leather, edge, rim);

    // Thumb laid across the front of the fist.
    // Thumb folded up the front of the fist, from the wrist towards the knuckles.
    QPainterPath thumb;
    thumb.moveTo(24, 34);
    thumb.cubicTo(14, 36, 13, 56, 24, 63);
    thumb.cubicTo(32, 68, 42, 62, 44, 52);
    thumb.cubicTo(46, 42, 44, 32, 40, 28);
    thumb.cubicTo(36, 24, 30, 30, 32, 36);
    thumb.cubicTo(30, 34, 27, 33, 24, 34);
    fillShaded(p, thumb, leather.lighter(108), edge, rim);
    // Crease between the fingers and the palm.
    QPainterPath crease;
    crease.moveTo(46, 52);
    crease.cubicTo(60, 56, 74, 52, 82, 44);
    p.setPen(roundPen(rim, edge * 0.8));
    p.drawPath(crease);

    // Shine on the knuckles.
    QPainterPath shine;
    shine.moveTo(40, 16);
    shine.cubicTo(48, 11, 62, 11, 70, 17);
    p.setPen(roundPen(QColor(255, 255, 255, 150), edge * 1.6));
    p.drawPath(shine);
}

void drawBox(QPainter &p)
{
    p.save();
    p.translate(2, 1);
    p.scale(0.30, 0.30);
    drawGlove(p, 4.0);
    p.restore();
}

void drawSave(QPainter &p)
{
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24.5, 4);
    body.lineTo(28, 7.5);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    fillShaded(p, body, Palette::blue, 1.4, Palette::blue.darker(200));

    QPainterPath shutter;
    shutter.addRect(QRectF(9, 4.5, 13, 8));
    fillShaded(p, shutter, QColor(0xc9, 0xd1, 0xd9), 1.0, Palette::ink);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::blue.darker(150));
    p.drawRect(QRectF(17.5, 6, 2.5, 5));

    QPainterPath label;
    label.addRoundedRect(QRectF(8, 16, 16, 10), 1, 1);
    fillShaded(p, label, Palette::paper, 1.0, Palette::ink);
    p.setPen(QPen(Palette::grey, 1.0));
    p.drawLine(QPointF(10.5, 19.5), QPointF(21.5, 19.5));
    p.drawLine(QPointF(10.5, 22.5), QPointF(21.5, 22.5));
    p.setBrush(Qt::NoBrush);
}

void drawNew(QPainter &p)
{
    QPainterPath page;
    page.moveTo(6.5, 2.5);
    page.lineTo(19.5, 2.5);
    page.lineTo(26.5, 9.5);
    page.lineTo(26.5, 29.5);
    page.lineTo(6.5, 29.5);
    page.closeSubpath();
    fillShaded(p, page, Palette::paper, 1.4);
    QPainterPath fold;
    fold.moveTo(19.5, 2.5);
    fold.lineTo(19.5, 9.5);
    fold.lineTo(26.5, 9.5);
    fold.closeSubpath();
    fillShaded(p, fold, QColor(0xd5, 0xdb, 0xe1), 1.2);
}

void drawOpen(QPainter &p)
{
    const QColor folder(0xf2, 0xb1, 0x3a);
    QPainterPath back;
    back.moveTo(2.5, 7);
    back.lineTo(11, 7);
    back.lineTo(13.5, 9.5);
    back.lineTo(25.5, 9.5);
    back.lineTo(25.5, 27);
    back.lineTo(2.5, 27);
    back.closeSubpath();
    fillShaded(p, back, folder.darker(125), 1.3, folder.darker(260));

    QPainterPath sheet;
    sheet.addRect(QRectF(5.5, 11.5, 17, 10));
    fillShaded(p, sheet, Palette::paper, 1.0);

    QPainterPath front;
    front.moveTo(6.5, 15);
    front.lineTo(30, 15);
    front.lineTo(25.5, 27);
    front.lineTo(2.5, 27);
    front.closeSubpath();
    fillShaded(p, front, folder, 1.3, folder.darker(260));
}

void drawFont(QPainter &p)
{
    const QPainterPath big = textPath("A", "DejaVu Serif", 26, QFont::Bold, QPointF(10.5, 16.5));
    fillShaded(p, big, Palette::ink.lighter(130), 0.8);
    const QPainterPath small = textPath("a", "DejaVu Serif", 20, QFont::Bold, QPointF(24.5, 20));
    fillShaded(p, small, Palette::brand, 0.8, Palette::brandDark);
}

void drawObjects(QPainter &p)
{
    QPainterPath square;
    square.addRect(QRectF(2.5, 3.5, 15, 15));
    fillShaded(p, square, Palette::blue, 1.3);
    QPainterPath triangle;
    triangle.moveTo(10, 29);
    triangle.lineTo(18.5, 13);
    triangle.lineTo(27, 29);
    triangle.closeSubpath();
    fillShaded(p, triangle, Palette::green, 1.3);
    fillShaded(p, circlePath(QPointF(22, 10.5), 7.5), Palette::amber, 1.3);
}

void drawColor(QPainter &p)
{
    // A painter's palette with a thumb hole and five paints.
    QPainterPath palette;
    palette.moveTo(16, 3);
    palette.cubicTo(25, 3, 30, 9, 30, 15);
    palette.cubicTo(30, 21, 25, 21, 22.5, 22.5);
    palette.cubicTo(20, 24, 23, 29, 17, 29);
    palette.cubicTo(8, 29, 2, 23, 2, 16);
    palette.cubicTo(2, 8.5, 8, 3, 16, 3);
    palette.closeSubpath();
    palette.addEllipse(QPointF(11, 21.5), 2.6, 2.6);
    palette.setFillRule(Qt::OddEvenFill);
    fillShaded(p, palette, QColor(0xe8, 0xc9, 0x98), 1.3, QColor(0x7a, 0x55, 0x2b));
    const struct
    {
        QPointF at;
        QColor color;
    } paints[] = {
        {{8.5, 12.5}, Palette::red},
        {{14, 8}, Palette::yellow},
        {{20.5, 7.5}, Palette::green},
        {{25.5, 12}, Palette::blue},
        {{24, 17.5}, QColor(0x8e, 0x44, 0xad)},
    };
    for (const auto &paint : paints)
        fillShaded(p, circlePath(paint.at, 2.7), paint.color, 0.8, paint.color.darker(180));
}

void drawWidth(QPainter &p)
{
    const qreal widths[] = {1.5, 3.5, 6.5};
    const qreal centres[] = {7, 15, 24.5};
    for (int i = 0; i < 3; ++i) {
        QPainterPath stroke;
        stroke.moveTo(5, centres[i]);
        stroke.lineTo(27, centres[i]);
        p.setPen(roundPen(Palette::ink.lighter(140), widths[i]));
        p.drawPath(stroke);
    }
}

void drawUpload(QPainter &p)
{
    QPainterPath base;
    base.addRoundedRect(QRectF(3, 16, 26, 10), 5, 5);
    const QPainterPath cloud = base.united(circlePath(QPointF(11, 16), 6))
                                   .united(circlePath(QPointF(18.5, 13), 7.5))
                                   .united(circlePath(QPointF(25, 18.5), 5));
    fillShaded(p, cloud, QColor(0xd8, 0xea, 0xfb), 1.4, Palette::blue.darker(160));

    const QPainterPath arrow = arrowPath(QPointF(16, 30.5), QPointF(16, 9), 8, 6.5, 5.5);
    fillShaded(p, arrow, Palette::brand, 1.2, Palette::brandDark);
}

void drawClose(QPainter &p)
{
    QPainterPath cross;
    cross.moveTo(7, 7);
    cross.lineTo(25, 25);
    cross.moveTo(25, 7);
    cross.lineTo(7, 25);
    strokeRimmed(p, cross, QColor(0x5a, 0x64, 0x6e), 5, Palette::ink, 1.0);
}

void drawDelete(QPainter &p)
{
    const QColor metal(0x9a, 0xa8, 0xb6);
    QPainterPath can;
    can.moveTo(7, 10);
    can.lineTo(25, 10);
    can.lineTo(23, 29.5);
    can.lineTo(9, 29.5);
    can.closeSubpath();
    fillShaded(p, can, metal, 1.3);
    p.setPen(roundPen(Palette::ink.lighter(150), 1.3));
    for (qreal x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 13.5), QPointF(x, 26.5));

    QPainterPath lid;
    lid.addRoundedRect(QRectF(4.5, 6, 23, 4), 1.2, 1.2);
    fillShaded(p, lid, metal.darker(115), 1.3);
    QPainterPath handle;
    handle.moveTo(12.5, 6);
    handle.lineTo(12.5, 3);
    handle.lineTo(19.5, 3);
    handle.lineTo(19.5, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Palette::ink, 1.5));
    p.drawPath(handle);
}

void drawMainIcon(QPainter &p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    fillShaded(p, tile, Palette::brand, 1.0, Palette::brandDark);

    // Viewfinder corners around the lens.
    QPen corner(QBrush(Palette::paper), 2.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(corner);
    p.setBrush(Qt::NoBrush);
    const qreal lo = 6, hi = 26, leg = 6;
    QPainterPath corners;
    corners.moveTo(lo, lo + leg);
    corners.lineTo(lo, lo);
    corners.lineTo(lo + leg, lo);
    corners.moveTo(hi - leg, lo);
    corners.lineTo(hi, lo);
    corners.lineTo(hi, lo + leg);
    corners.moveTo(hi, hi - leg);
    corners.lineTo(hi, hi);
    corners.lineTo(hi - leg, hi);
    corners.moveTo(lo + leg, hi);
    corners.lineTo(lo, hi);
    corners.lineTo(lo, hi - leg);
    p.drawPath(corners);

    QRadialGradient lens(QPointF(14.5, 14), 7);
    lens.setColorAt(0, Palette::amber.lighter(135));
    lens.setColorAt(1, Palette::amber.darker(115));
    p.setBrush(lens);
    p.setPen(QPen(Palette::paper, 1.6));
    p.drawEllipse(QPointF(16, 16), 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(14, 14), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
}

void drawHandlePoint(QPainter &p)
{
    // Pixel-aligned, so it stays crisp, and edge to edge, so the 5 x 5
    // selection marks scaled from it keep a light rim and a dark centre.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, 12, 12), Palette::ink);
    p.fillRect(QRect(1, 1, 10, 10), Qt::white);
    p.fillRect(QRect(3, 3, 6, 6), Palette::ink);
}

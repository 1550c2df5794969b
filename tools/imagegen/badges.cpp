#include "badges.h"

#include "painting.h"

#include <QRadialGradient>

namespace {

const QPointF centre(24, 24);

void drawBug(QPainter &p)
{
    // Legs and feelers first, so the body covers their roots.
    QPainterPath legs;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i) {
            const qreal y = 22 + i * 6;
            legs.moveTo(24 + side * 6, y);
            legs.lineTo(24 + side * 12, y - 3 + i * 2);
            legs.lineTo(24 + side * 15, y + 1 + i * 2);
        }
        legs.moveTo(24 + side * 2, 13);
        legs.quadTo(24 + side * 5, 7, 24 + side * 10, 7);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Palette::ink, 2.0));
    p.drawPath(legs);

    QPainterPath head = circlePath(QPointF(24, 15), 5);
    fillShaded(p, head, Palette::ink, 1.0);

    QPainterPath body;
    body.addEllipse(QRectF(15, 16, 18, 23));
    fillShaded(p, body, Palette::red, 1.5, Palette::redDark.darker(130));
    p.setPen(roundPen(Palette::ink, 1.5));
    p.drawLine(QPointF(24, 17), QPointF(24, 38.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawEllipse(QPointF(19.5, 23), 2, 2);
    p.drawEllipse(QPointF(28.5, 23), 2, 2);
    p.drawEllipse(QPointF(20, 31), 2.2, 2.2);
    p.drawEllipse(QPointF(28, 31), 2.2, 2.2);
    p.setBrush(Qt::NoBrush);
}

void drawTick(QPainter &p, bool compact)
{
    QPainterPath tick;
    tick.moveTo(12.5, 25);
    tick.lineTo(20.5, 33);
    tick.lineTo(35.5, 15);
    strokeRimmed(p, tick, Palette::green, compact ? 8 : 6, Palette::green.darker(170),
                 compact ? 1.5 : 1.2);
}

void drawGlyphs(QPainter &p, const QString &text, qreal size, QPointF at, const QColor &color,
                qreal stretch = 100)
{
    const QPainterPath glyphs = textPath(text, "DejaVu Sans", size, QFont::Black, at, stretch);
    fillShaded(p, glyphs, color, 1.2, color.darker(190));
}

void drawWtf(QPainter &p, bool compact)
{
    if (compact) {
        drawGlyphs(p, "!!", 32, centre, Palette::amber);
        return;
    }
    drawGlyphs(p, "WTF", 15, QPointF(24, 19), Palette::red, 80);
    drawGlyphs(p, "!!!", 15, QPointF(24, 34), Palette::amber);
}

void drawBlonde(QPainter &p)
{
    const QColor hair(0xf6, 0xc8, 0x2e);
    const QColor hairEdge(0xa8, 0x78, 0x10);
    // Long hair falls behind the face to the shoulders.
    QPainterPath back;
    back.moveTo(24, 7);
    back.cubicTo(37, 7, 40, 17, 39, 27);
    back.cubicTo(38.5, 33, 41, 37, 42, 40);
    back.cubicTo(36, 42, 30, 40, 28, 38);
    back.lineTo(20, 38);
    back.cubicTo(18, 40, 12, 42, 6, 40);
    back.cubicTo(7, 37, 9.5, 33, 9, 27);
    back.cubicTo(8, 17, 11, 7, 24, 7);
    fillShaded(p, back, hair, 1.2, hairEdge);

    QPainterPath face;
    face.addEllipse(QRectF(15, 13, 18, 22));
    fillShaded(p, face, QColor(0xfb, 0xd3, 0xb0), 1.0, QColor(0xb9, 0x7a, 0x55));

    // Fringe swept across the forehead.
    QPainterPath fringe;
    fringe.moveTo(14, 22);
    fringe.cubicTo(14, 12, 20, 9, 26, 10);
    fringe.cubicTo(31, 11, 34, 15, 34, 22);
    fringe.cubicTo(30, 17, 26, 15, 21, 16);
    fringe.cubicTo(18, 18, 16, 20, 14, 22);
    fillShaded(p, fringe, hair, 1.0, hairEdge);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x6b, 0xc9));
    p.drawEllipse(QPointF(20.5, 23.5), 1.6, 1.8);
    p.drawEllipse(QPointF(27.5, 23.5), 1.6, 1.8);
    p.setBrush(QColor(0xf0, 0x8a, 0x8a, 150));
    p.drawEllipse(QPointF(18.5, 28), 1.8, 1.2);
    p.drawEllipse(QPointF(29.5, 28), 1.8, 1.2);
    p.setBrush(Qt::NoBrush);
    QPainterPath lips;
    lips.moveTo(21, 29.5);
    lips.quadTo(24, 32.5, 27, 29.5);
    p.setPen(roundPen(QColor(0xd8, 0x2b, 0x5a), 1.6));
    p.drawPath(lips);
}

void drawCross(QPainter &p, bool compact)
{
    const qreal arm = compact ? 7.5 : 9;
    QPainterPath cross;
    cross.moveTo(24 - arm, 24 - arm);
    cross.lineTo(24 + arm, 24 + arm);
    cross.moveTo(24 + arm, 24 - arm);
    cross.lineTo(24 - arm, 24 + arm);
    strokeRimmed(p, cross, Palette::red, compact ? 7 : 6, Palette::redDark, 1.2);
}

void drawMouse(QPainter &p, bool left)
{
    const QRectF body(14, 8, 20, 32);
    QPainterPath shell;
    shell.addRoundedRect(body, 10, 10);
    fillShaded(p, shell, Palette::paper.darker(104), 1.6);

    QPainterPath button;
    const qreal split = 21;
    if (left) {
        button.moveTo(24, 8);
        button.lineTo(24, split);
        button.lineTo(14, split);
        button.lineTo(14, 18);
        button.arcTo(QRectF(14, 8, 20, 20), 180, -90);
    } else {
        button.moveTo(24, 8);
        button.lineTo(24, split);
        button.lineTo(34, split);
        button.lineTo(34, 18);
        button.arcTo(QRectF(14, 8, 20, 20), 0, 90);
    }
    button.closeSubpath();
    fillShaded(p, button, Palette::red, 0);

    p.setPen(roundPen(Palette::ink, 1.4));
    p.drawLine(QPointF(24, 8.5), QPointF(24, split));
    p.drawLine(QPointF(14.5, split), QPointF(33.5, split));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Palette::ink, 1.6));
    p.drawPath(shell);
    // Wheel.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawRoundedRect(QRectF(22.6, 11.5, 2.8, 6), 1.4, 1.4);
    p.setBrush(Qt::NoBrush);
}

void drawDisc(QPainter &p)
{
    QRadialGradient shade(QPointF(19, 17), 26);
    shade.setColorAt(0, QColor(255, 255, 255, 245));
    shade.setColorAt(1, QColor(0xdf, 0xe4, 0xea, 245));
    p.setBrush(shade);
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xae), 1.0));
    p.drawEllipse(centre, 21.5, 21.5);
    p.setBrush(Qt::NoBrush);
}

} // namespace

void drawBadgeSymbol(QPainter &p, Badge badge, bool compact)
{
    switch (badge) {
    case Badge::Bug:
        drawBug(p);
        break;
    case Badge::Ok:
        drawTick(p, compact);
        break;
    case Badge::Question:
        drawGlyphs(p, "?", compact ? 36 : 32, centre, Palette::blue);
        break;
    case Badge::Wtf:
        drawWtf(p, compact);
        break;
    case Badge::Blonde:
        drawBlonde(p);
        break;
    case Badge::Counter:
        // The editor writes the number; the tool icon shows a sample one.
        if (compact)
            drawGlyphs(p, "1", 30, centre, Palette::red);
        break;
    case Badge::Cancel:
        drawCross(p, compact);
        break;
    case Badge::LeftMouse:
        drawMouse(p, true);
        break;
    case Badge::RightMouse:
        drawMouse(p, false);
        break;
    }
}

void drawBadge(QPainter &p, Badge badge)
{
    drawDisc(p);
    drawBadgeSymbol(p, badge, false);
}

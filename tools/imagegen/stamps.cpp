#include "stamps.h"

#include "icons.h"
#include "painting.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace {

// A star of alternating outer and inner points, optionally jittered for a
// hand-drawn comic burst. The seed keeps the output stable from run to run.
QPainterPath burst(QPointF centre, qreal outer, qreal inner, int points, qreal jitter, quint32 seed,
                   qreal squash = 1.0)
{
    QRandomGenerator random(seed);
    QPolygonF star;
    for (int i = 0; i < points * 2; ++i) {
        const qreal angle = M_PI * i / points - M_PI / 2;
        qreal radius = (i % 2 == 0) ? outer : inner;
        radius *= 1.0 - jitter * random.generateDouble();
        star << centre + QPointF(qCos(angle) * radius, qSin(angle) * radius * squash);
    }
    QPainterPath path;
    path.addPolygon(star);
    path.closeSubpath();
    return path;
}

void drawComicText(QPainter &p, const QString &text, qreal size, QPointF at, qreal angle,
                   const QColor &fill, qreal edge, qreal stretch = 100)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    const QPainterPath glyphs =
        textPath(text, "DejaVu Sans", size, QFont::Black, QPointF(0, 0), stretch);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(glyphs.translated(edge * 0.8, edge * 0.8));
    p.setPen(QPen(QBrush(Palette::ink), edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glyphs);
    fillShaded(p, glyphs, fill, 0);
    p.restore();
}

void drawSparkle(QPainter &p, QPointF at, qreal size, const QColor &color)
{
    const QPainterPath star = burst(at, size, size * 0.3, 4, 0, 1);
    fillShaded(p, star, color, size * 0.08, Palette::ink);
}

} // namespace

void drawStampGlove(QPainter &p)
{
    p.save();
    p.translate(3, 2);
    p.scale(0.6, 0.6);
    drawGlove(p, 3.0);
    p.restore();
    // Motion lines beside the fist.
    p.setPen(roundPen(Palette::ink, 2.0));
    p.drawLine(QPointF(58, 10), QPointF(62, 6));
    p.drawLine(QPointF(59, 18), QPointF(63, 16));
    p.drawLine(QPointF(56, 3), QPointF(57.5, 1));
}

void drawStampPow(QPainter &p)
{
    const QPointF centre(64, 64);
    const QPainterPath outer = burst(centre, 62, 40, 13, 0.18, 7);
    fillShaded(p, outer, Palette::red, 3.0);
    const QPainterPath inner = burst(centre, 50, 33, 13, 0.15, 11);
    fillShaded(p, inner, Palette::yellow, 0);
    drawComicText(p, "POW!", 40, QPointF(64, 66), -10, QColor(0xff, 0xff, 0xff), 3.0, 85);
}

void drawStampKnockOut(QPainter &p)
{
    const QPointF centre(128, 128);
    QRadialGradient fire(centre, 125);
    fire.setColorAt(0, QColor(0xff, 0xe0, 0x6a));
    fire.setColorAt(0.55, Palette::amber);
    fire.setColorAt(1, Palette::red);
    const QPainterPath star = burst(centre, 124, 72, 18, 0.08, 3);
    p.setBrush(fire);
    p.setPen(QPen(QBrush(Palette::ink), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(star);
    p.setBrush(Qt::NoBrush);

    drawComicText(p, "K.O.", 84, QPointF(128, 126), -6, Palette::red, 5.0);
    drawSparkle(p, QPointF(60, 62), 16, Palette::paper);
    drawSparkle(p, QPointF(196, 188), 12, Palette::paper);
    drawSparkle(p, QPointF(190, 58), 9, Palette::paper);
}

void drawStampRing(QPainter &p)
{
    const qreal w = 1024, h = 800;
    // Apron along the bottom, the ring's posts at both sides, three ropes
    // across; the screenshot shows through between the ropes.
    QPainterPath apron;
    apron.moveTo(0, h - 86);
    apron.lineTo(w, h - 86);
    apron.lineTo(w, h);
    apron.lineTo(0, h);
    apron.closeSubpath();
    QLinearGradient cloth(0, h - 86, 0, h);
    cloth.setColorAt(0, QColor(0x1d, 0x3f, 0x8f));
    cloth.setColorAt(1, QColor(0x10, 0x22, 0x52));
    p.setPen(Qt::NoPen);
    p.setBrush(cloth);
    p.drawPath(apron);
    p.setBrush(QColor(0xe8, 0xec, 0xf2));
    p.drawRect(QRectF(0, h - 92, w, 10));

    const QColor ropes[] = {Palette::red, Palette::paper, QColor(0x1d, 0x5f, 0xd6)};
    const qreal heights[] = {150, 330, 510};
    for (int i = 0; i < 3; ++i) {
        QPainterPath rope;
        rope.moveTo(40, heights[i]);
        rope.quadTo(w / 2, heights[i] + 46, w - 40, heights[i]);
        strokeRimmed(p, rope, ropes[i], 22, Palette::ink, 3);
        QPainterPath shine;
        shine.moveTo(40, heights[i] - 5);
        shine.quadTo(w / 2, heights[i] + 41, w - 40, heights[i] - 5);
        p.setPen(roundPen(QColor(255, 255, 255, 110), 5));
        p.drawPath(shine);
    }

    for (qreal x : {0.0, w - 56}) {
        QPainterPath post;
        post.addRoundedRect(QRectF(x + 4, 60, 48, h - 152), 10, 10);
        QLinearGradient steel(x, 0, x + 56, 0);
        steel.setColorAt(0, QColor(0x6c, 0x76, 0x80));
        steel.setColorAt(0.4, QColor(0xe4, 0xe8, 0xec));
        steel.setColorAt(1, QColor(0x55, 0x5e, 0x68));
        p.setBrush(steel);
        p.setPen(QPen(Palette::ink, 4));
        p.drawPath(post);
        for (int i = 0; i < 3; ++i) {
            QPainterPath pad;
            pad.addRoundedRect(QRectF(x, heights[i] - 34, 56, 68), 14, 14);
            fillShaded(p, pad, ropes[i] == Palette::paper ? QColor(0xd0, 0xd6, 0xdc) : ropes[i], 4);
        }
    }
}

void drawStampPunch(QPainter &p)
{
    const QPointF hit(512, 400);
    // Cracked glass around the impact: long radial cracks with a few rings.
    QRandomGenerator random(2024);
    QPainterPath cracks;
    QVector<QPointF> ends;
    const int spokes = 16;
    for (int i = 0; i < spokes; ++i) {
        const qreal angle = 2 * M_PI * (i + random.generateDouble() * 0.6) / spokes;
        const qreal length = 300 + random.generateDouble() * 200;
        QPointF at = hit;
        cracks.moveTo(at);
        const int steps = 5;
        for (int s = 1; s <= steps; ++s) {
            const qreal r = length * s / steps;
            const qreal wobble = (random.generateDouble() - 0.5) * 0.25;
            at = hit + QPointF(qCos(angle + wobble) * r, qSin(angle + wobble) * r * 0.8);
            cracks.lineTo(at);
            ends << at;
        }
    }
    for (int ring = 1; ring <= 3; ++ring) {
        for (int i = 0; i < spokes; ++i) {
            if (random.bounded(3) == 0)
                continue;
            const QPointF a = ends[i * 5 + ring - 1];
            const QPointF b = ends[((i + 1) % spokes) * 5 + ring - 1];
            cracks.moveTo(a);
            cracks.lineTo(b);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(QColor(0x20, 0x26, 0x2e, 200), 9));
    p.drawPath(cracks);
    p.setPen(roundPen(QColor(255, 255, 255, 240), 4));
    p.drawPath(cracks);

    // Shattered centre behind the glove.
    const QPainterPath hole = burst(hit, 330, 200, 15, 0.35, 5, 0.85);
    QRadialGradient dark(hit, 330);
    dark.setColorAt(0, QColor(0x0b, 0x0e, 0x12, 240));
    dark.setColorAt(1, QColor(0x2b, 0x33, 0x3d, 220));
    p.setBrush(dark);
    p.setPen(
        QPen(QBrush(QColor(255, 255, 255, 235)), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hole);

    p.save();
    p.translate(hit.x() - 180, hit.y() - 190);
    p.scale(3.6, 3.6);
    drawGlove(p, 2.2);
    p.restore();
}

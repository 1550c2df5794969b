#include "painting.h"

#include <QFont>
#include <QLinearGradient>
#include <QtMath>

QPen roundPen(const QColor &color, qreal width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void fillShaded(QPainter &painter, const QPainterPath &path, const QColor &color, qreal edgeWidth,
                const QColor &edge)
{
    const QRectF box = path.boundingRect();
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, color.lighter(125));
    shade.setColorAt(1, color.darker(110));
    painter.setBrush(shade);
    if (edgeWidth > 0)
        painter.setPen(roundPen(edge, edgeWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.drawPath(path);
    painter.setBrush(Qt::NoBrush);
}

void strokeRimmed(QPainter &painter, const QPainterPath &path, const QColor &color, qreal width,
                  const QColor &rim, qreal rimWidth)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(rim, width + 2 * rimWidth));
    painter.drawPath(path);
    painter.setPen(roundPen(color, width));
    painter.drawPath(path);
}

void strokeWithShadow(QPainter &painter, const QPainterPath &path, const QPen &pen)
{
    QPen shadow = pen;
    shadow.setColor(QColor(0, 0, 0, 90));
    painter.setPen(shadow);
    painter.drawPath(path.translated(1, 1));
    painter.setPen(pen);
    painter.drawPath(path);
}

QPainterPath arrowPath(QPointF tail, QPointF tip, qreal headLength, qreal headHalfWidth,
                       qreal shaftWidth)
{
    const QLineF axis(tail, tip);
    const qreal length = axis.length();
    const qreal notch = headLength * 0.72;
    QPolygonF shape;
    shape << QPointF(0, -shaftWidth * 0.18) << QPointF(length - notch, -shaftWidth / 2)
          << QPointF(length - headLength, -headHalfWidth) << QPointF(length, 0)
          << QPointF(length - headLength, headHalfWidth) << QPointF(length - notch, shaftWidth / 2)
          << QPointF(0, shaftWidth * 0.18);
    QTransform place;
    place.translate(tail.x(), tail.y());
    place.rotate(-axis.angle());
    QPainterPath path;
    path.addPolygon(place.map(shape));
    path.closeSubpath();
    return path;
}

QPainterPath textPath(const QString &text, const QString &family, qreal pixelSize, int weight,
                      QPointF centre, qreal stretch)
{
    QFont font(family);
    font.setPixelSize(qMax(1, qRound(pixelSize * 4)));
    font.setWeight(QFont::Weight(weight));
    font.setStretch(int(stretch));
    QPainterPath raw;
    raw.addText(0, 0, font, text);
    // Laid out four times larger and scaled down, so the outline keeps the
    // glyphs' fractional metrics instead of whole-pixel hinting.
    QTransform down;
    down.scale(0.25, 0.25);
    raw = down.map(raw);
    const QRectF box = raw.boundingRect();
    return raw.translated(centre - box.center());
}

QPainterPath circlePath(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

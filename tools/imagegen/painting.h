#ifndef PAINTING_H
#define PAINTING_H

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

// The shared palette and drawing helpers that keep every picture in one style:
// a dark ink edge around flat colours with a light top-to-bottom shading.
namespace Palette {
inline const QColor ink(0x2b, 0x33, 0x3d);
inline const QColor paper(0xfb, 0xfc, 0xfd);
inline const QColor brand(0x13, 0x7e, 0x8c);
inline const QColor brandDark(0x0c, 0x55, 0x60);
inline const QColor amber(0xf5, 0xa6, 0x23);
inline const QColor red(0xe5, 0x39, 0x35);
inline const QColor redDark(0x9e, 0x1b, 0x1b);
inline const QColor green(0x2e, 0xa0, 0x4f);
inline const QColor blue(0x2f, 0x6f, 0xd6);
inline const QColor yellow(0xf7, 0xcb, 0x3d);
inline const QColor grey(0x8a, 0x94, 0x9e);
} // namespace Palette

QPen roundPen(const QColor &color, qreal width);

// Fills with a vertical shading of the colour and strokes the edge.
void fillShaded(QPainter &painter, const QPainterPath &path, const QColor &color, qreal edgeWidth,
                const QColor &edge = Palette::ink);

// A stroke with a darker rim, so thin shapes stay visible on any background.
void strokeRimmed(QPainter &painter, const QPainterPath &path, const QColor &color, qreal width,
                  const QColor &rim, qreal rimWidth = 1.0);

// The drop shadow the editor gives its objects, offset by one unit.
void strokeWithShadow(QPainter &painter, const QPainterPath &path, const QPen &pen);

// Filled arrow from tail to tip: a thin wedge for the shaft and a notched head.
QPainterPath arrowPath(QPointF tail, QPointF tip, qreal headLength, qreal headHalfWidth,
                       qreal shaftWidth);

// Text outline centred on a point, in the painter's logical units.
QPainterPath textPath(const QString &text, const QString &family, qreal pixelSize, int weight,
                      QPointF centre, qreal stretch = 100);

QPainterPath circlePath(QPointF centre, qreal radius);

#endif // PAINTING_H

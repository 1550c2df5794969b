#include "objects/cvectorsimplesizablearrow.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

CVectorSimpleSizableArrow::CVectorSimpleSizableArrow(QPointF pressPoint, int penWidth,
                                                     const QColor &color, int addon, int number)
    : CVectorSimpleSizable(penWidth, color, pressPoint, addon, number)
{
    type = dtArrow;
}

void CVectorSimpleSizableArrow::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // A fresh arrow has no direction: only its badge and handles.
    if (pointless()) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        CVectorSimpleSizable::Draw(painter);
        return;
    }

    const qreal len = QLineF(startPoint, endPoint).length();
    // Direction from tail to tip, counter-clockwise on the screen, in (0, 2pi].
    qreal a = std::acos((endPoint.x() - startPoint.x()) / len);
    if (endPoint.y() - startPoint.y() >= 0)
        a = 2 * M_PI - a;
    const qreal barbLength = len < 25 ? 10.0 : 25.0;
    const auto fromTip = [this](qreal r, qreal b) {
        return QPointF(endPoint.x() + r * std::sin(b), endPoint.y() + r * std::cos(b));
    };
    const QPointF barb1 = fromTip(barbLength, a - M_PI / 3);
    const QPointF barb2 = fromTip(barbLength, a - M_PI + M_PI / 3);
    const QPointF inner1 = fromTip(10, a - M_PI / 3);
    const QPointF inner2 = fromTip(10, a - M_PI + M_PI / 3);
    QLineF axis(startPoint, endPoint);
    axis.setLength(len - 10);
    const QPointF notch = axis.p2();

    painter->setBrush(QBrush(penColor, Qt::SolidPattern));
    QPainterPath shaft;
    shaft.moveTo(inner1);
    shaft.lineTo(startPoint);
    shaft.lineTo(inner2);
    shaft.lineTo(inner1);
    QPainterPath head;
    head.moveTo(barb1);
    head.lineTo(endPoint);
    head.lineTo(barb2);
    head.lineTo(notch);
    head.lineTo(barb1);

    // Both shadows first, so neither shadow covers the other shape.
    painter->setPen(shadowPen());
    painter->drawPath(shaft.translated(1.0, 1.0));
    painter->drawPath(head.translated(1.0, 1.0));
    painter->setPen(objectPen(penColor, 1.0));
    painter->drawPath(shaft);
    painter->drawPath(head);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);

    CVectorSimpleSizable::Draw(painter);
}

bool CVectorSimpleSizableArrow::pointless() const
{
    return qAbs(startPoint.x() - endPoint.x()) <= 1e-12 &&
           qAbs(startPoint.y() - endPoint.y()) <= 1e-12;
}

bool CVectorSimpleSizableArrow::DescribeDrawing(QList<DrawnPart> *parts) const
{
    CVectorSimpleSizable::DescribeDrawing(parts);
    DrawnPart body;
    addValues(&body.state, startPoint, endPoint);
    addColor(&body.state, penColor);
    // Every corner of the head lies within the 25-pixel barbs of the tip; the
    // outline, its shadow and antialiasing add 3.
    if (!pointless())
        body.bounds = QRectF(startPoint, endPoint).normalized().adjusted(-28, -28, 28, 28);
    parts->append(body);
    return true;
}

bool CVectorSimpleSizableArrow::MousePress(QMouseEvent *event)
{
    bool hit = CVectorSimpleSizable::MousePress(event);
    if (!hit) {
        const QPointF pos = event->position();
        bool body = hitBand().contains(pos);
        if (!body && addon != daNone)
            body = circleAround(startPoint, 26).contains(pos);
        if (body) {
            state = osMoving;
            hit = true;
        }
    }
    if (hit)
        reportSelected();
    return hit;
}

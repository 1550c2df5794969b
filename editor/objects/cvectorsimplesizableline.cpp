#include "cvectorsimplesizableline.h"

#include <QMouseEvent>
#include <QPainter>

CVectorSimpleSizableLine::CVectorSimpleSizableLine(QPointF pressPoint, int penWidth,
                                                   const QColor &color)
    : CVectorSimpleSizable(penWidth, color, pressPoint, daNone, 1)
{
    type = dtLine;
}

void CVectorSimpleSizableLine::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.moveTo(startPoint);
    path.lineTo(endPoint);
    strokeWithShadow(painter, path, objectPen(penColor, penWidth));
    painter->setRenderHint(QPainter::Antialiasing, false);
    CVectorSimpleSizable::Draw(painter);
}

bool CVectorSimpleSizableLine::MousePress(QMouseEvent *event)
{
    bool hit = CVectorSimpleSizable::MousePress(event);
    if (!hit && hitBand().contains(event->position())) {
        state = osMoving;
        hit = true;
    }
    if (hit)
        reportSelected();
    return hit;
}

#include "objects/cvectorsimplesizableline.h"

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

bool CVectorSimpleSizableLine::DescribeDrawing(QList<DrawnPart> *parts) const
{
    CVectorSimpleSizable::DescribeDrawing(parts);
    DrawnPart line;
    // The shadow lies a pixel further.
    const qreal reach = strokeReach(penWidth) + 1;
    line.bounds = QRectF(startPoint, endPoint).normalized().adjusted(-reach, -reach, reach, reach);
    // Only the 1-pixel stroker draws a line the same under every clip.
    line.wholeOnly = penWidth > 1;
    addValues(&line.state, startPoint, endPoint, penWidth);
    addColor(&line.state, penColor);
    parts->append(line);
    return true;
}

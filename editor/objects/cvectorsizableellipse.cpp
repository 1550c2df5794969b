#include "objects/cvectorsizableellipse.h"

CVectorSizableEllipse::CVectorSizableEllipse(QPointF pressPoint, int penWidth, const QColor &color)
    : CVectorSizable(penWidth, color, pressPoint)
{
    type = dtEllipse;
}

void CVectorSizableEllipse::Draw(QPainter *painter)
{
    // Frame and handles first, so that the ellipse lies over them.
    CVectorSizable::Draw(painter);
    DrawOutline(painter, true);
}

bool CVectorSizableEllipse::MousePress(QMouseEvent *event)
{
    return PressHandleOrBody(event, OutlineRing(true), false);
}

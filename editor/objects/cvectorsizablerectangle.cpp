#include "objects/cvectorsizablerectangle.h"

CVectorSizableRectangle::CVectorSizableRectangle(QPointF pressPoint, int penWidth,
                                                 const QColor &color)
    : CVectorSizable(penWidth, color, pressPoint)
{
    type = dtRectangle;
    // The outline itself shows the frame.
    showFrame = false;
}

void CVectorSizableRectangle::Draw(QPainter *painter)
{
    DrawOutline(painter, false);
    CVectorSizable::Draw(painter);
}

bool CVectorSizableRectangle::MousePress(QMouseEvent *event)
{
    return PressHandleOrBody(event, OutlineRing(false), false);
}

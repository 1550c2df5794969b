#ifndef CVECTORSIZABLEELLIPSE_H
#define CVECTORSIZABLEELLIPSE_H

#include "objects/cvectorsizable.h"

// The ellipse outline, pen width wide; a press selects it only on its ring.
class CVectorSizableEllipse : public CVectorSizable
{
public:
    CVectorSizableEllipse(QPointF pressPoint, int penWidth, const QColor &color);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
};

#endif // CVECTORSIZABLEELLIPSE_H

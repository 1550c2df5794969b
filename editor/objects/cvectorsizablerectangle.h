#ifndef CVECTORSIZABLERECTANGLE_H
#define CVECTORSIZABLERECTANGLE_H

#include "objects/cvectorsizable.h"

// The rectangle outline, pen width wide; a press selects it only on its ring.
class CVectorSizableRectangle : public CVectorSizable
{
public:
    CVectorSizableRectangle(QPointF pressPoint, int penWidth, const QColor &color);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
};

#endif // CVECTORSIZABLERECTANGLE_H

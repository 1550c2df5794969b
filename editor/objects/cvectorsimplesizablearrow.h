#ifndef CVECTORSIMPLESIZABLEARROW_H
#define CVECTORSIMPLESIZABLEARROW_H

#include "cvectorsimplesizable.h"

// A filled arrow from startPoint (tail, badge) to endPoint (tip). Its shape
// does not depend on the pen width; only the hit band does.
class CVectorSimpleSizableArrow : public CVectorSimpleSizable
{
public:
    CVectorSimpleSizableArrow(QPointF pressPoint, int penWidth, const QColor &color, int addon,
                              int number);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
};

#endif // CVECTORSIMPLESIZABLEARROW_H

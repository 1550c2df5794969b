#ifndef CVECTORSIMPLESIZABLEARROW_H
#define CVECTORSIMPLESIZABLEARROW_H

#include "objects/cvectorsimplesizable.h"

// A filled arrow from startPoint (tail, badge) to endPoint (tip). Its shape
// does not depend on the pen width; only the hit band does.
class CVectorSimpleSizableArrow : public CVectorSimpleSizable
{
public:
    CVectorSimpleSizableArrow(QPointF pressPoint, int penWidth, const QColor &color, int addon,
                              int number);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

private:
    // Both points in one place: the arrow has no direction.
    bool pointless() const;
};

#endif // CVECTORSIMPLESIZABLEARROW_H

#ifndef CVECTORSIMPLESIZABLELINE_H
#define CVECTORSIMPLESIZABLELINE_H

#include "objects/cvectorsimplesizable.h"

// A straight line in the pen colour and width.
class CVectorSimpleSizableLine : public CVectorSimpleSizable
{
public:
    CVectorSimpleSizableLine(QPointF pressPoint, int penWidth, const QColor &color);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;
};

#endif // CVECTORSIMPLESIZABLELINE_H

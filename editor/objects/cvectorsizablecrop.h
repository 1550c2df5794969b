#ifndef CVECTORSIZABLECROP_H
#define CVECTORSIZABLECROP_H

#include "objects/cvectorsizable.h"

// The crop frame: dims everything outside it while dragged out and reports
// itself with Cropped at its release; the canvas cuts and deletes it then.
class CVectorSizableCrop : public CVectorSizable
{
public:
    explicit CVectorSizableCrop(QPointF pressPoint);

    void Draw(QPainter *painter) override;
    void MouseRelease(QMouseEvent *event) override;
    // The dimmed bands reach the edges of the painter's viewport, which only
    // the painter knows: never described.
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;
};

#endif // CVECTORSIZABLECROP_H

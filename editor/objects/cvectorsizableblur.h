#ifndef CVECTORSIZABLEBLUR_H
#define CVECTORSIZABLEBLUR_H

#include "objects/cvectorsizable.h"

// An area that hides what lies under it behind a copy of the composed image
// cut in PrepareBackground and passed through CBlurFilter.
class CVectorSizableBlur : public CVectorSizable
{
public:
    CVectorSizableBlur(QPointF pressPoint, int penWidth, const QColor &color);

    void Draw(QPainter *painter) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;
    void PrepareBackground(QPixmap *composite) override;
    // The part of the composed image that PrepareBackground cuts: rect
    // rounded to whole pixels (the copy keeps only what lies on the image).
    QRect SourceRect() const;
    bool MousePress(QMouseEvent *event) override;
    void MouseRelease(QMouseEvent *event) override;

    QPixmap patch;
};

#endif // CVECTORSIZABLEBLUR_H

#ifndef CVECTORSIZABLEIMAGE_H
#define CVECTORSIZABLEIMAGE_H

#include "cvectorsizable.h"

#include <QString>

// A picture from an image file, stretched into its frame.
class CVectorSizableImage : public CVectorSizable
{
public:
    CVectorSizableImage(QPointF topLeft, const QString &fileName);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    QPixmap picture;
};

#endif // CVECTORSIZABLEIMAGE_H

#ifndef CVECTORSIZABLEIMAGE_H
#define CVECTORSIZABLEIMAGE_H

#include "objects/cvectorsizable.h"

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
    // Why the picture is null, when it is.
    QString loadError;
};

#endif // CVECTORSIZABLEIMAGE_H

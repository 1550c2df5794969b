#ifndef CVECTROSLINGSHOT_H
#define CVECTROSLINGSHOT_H

#include "objects/cvectorobject.h"

#include <QPixmap>
#include <QPointF>

// The "Boxing" stamp: one of five built-in pictures, picked at random and
// centred on the press that placed it. It never takes a press.
class CVectroSlingshot : public CVectorObject
{
public:
    explicit CVectroSlingshot(QPointF pressPoint);

    void Draw(QPainter *painter) override;
    void MouseMove(QMouseEvent *event) override;
    bool MousePress(QMouseEvent *event) override;
    void MouseRelease(QMouseEvent *event) override;
    void MoveBy(int dx, int dy, QRectF area) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    QPixmap picture;
    QPointF topLeft;
};

#endif // CVECTROSLINGSHOT_H

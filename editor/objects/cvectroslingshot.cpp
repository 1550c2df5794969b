#include "objects/cvectroslingshot.h"

#include <QPainter>
#include <QRandomGenerator>

CVectroSlingshot::CVectroSlingshot(QPointF pressPoint)
    : CVectorObject(6, Qt::red, daNone), topLeft(0, 0)
{
    const int n = static_cast<int>(QRandomGenerator::global()->bounded(5)) + 1;
    picture = QPixmap(QStringLiteral(":/images/box/0%1.png").arg(n));
    // Whole-pixel halves, so odd sizes sit half a pixel up and left.
    topLeft = QPointF(pressPoint.x() - picture.width() / 2, pressPoint.y() - picture.height() / 2);
    type = dtSlingshot;
}

void CVectroSlingshot::Draw(QPainter *painter)
{
    painter->drawPixmap(topLeft, picture);
}

void CVectroSlingshot::MouseMove(QMouseEvent *event)
{
    CVectorObject::MouseMove(event);
}

bool CVectroSlingshot::MousePress(QMouseEvent *event)
{
    return CVectorObject::MousePress(event);
}

void CVectroSlingshot::MouseRelease(QMouseEvent *event)
{
    CVectorObject::MouseRelease(event);
}

void CVectroSlingshot::MoveBy(int dx, int dy, QRectF)
{
    topLeft += QPointF(dx, dy);
}

bool CVectroSlingshot::DescribeDrawing(QList<DrawnPart> *parts) const
{
    DrawnPart stamp;
    // A pixel more each way for the rounding of the position.
    stamp.bounds = QRectF(topLeft, QSizeF(picture.size())).adjusted(-1, -1, 1, 1);
    addValues(&stamp.state, topLeft);
    addPixmap(&stamp.state, picture);
    parts->append(stamp);
    return true;
}

#include "objects/cvectorsizablecrop.h"

#include <QPainter>

namespace {

// The normalized rectangle spanned by a and b, then grown by (dx, dy, dw, dh)
// on its x, y, width and height, without clamping.
QRectF band(QPointF a, QPointF b, qreal dx, qreal dy, qreal dw, qreal dh)
{
    const QRectF r = QRectF(a, b).normalized();
    return QRectF(r.x() + dx, r.y() + dy, r.width() + dw, r.height() + dh);
}

} // namespace

CVectorSizableCrop::CVectorSizableCrop(QPointF pressPoint) : CVectorSizable(1, Qt::gray, pressPoint)
{
    type = dtCrop;
    showFrame = true;
}

void CVectorSizableCrop::Draw(QPainter *painter)
{
    const QRect vp = painter->viewport();
    const qreal left = vp.left(), top = vp.top(), right = vp.right(), bottom = vp.bottom();
    const qreal rectRight = rect.x() + rect.width();
    const qreal rectBottom = rect.y() + rect.height();

    QPainterPath mask;
    mask.addRect(band(QPointF(left, top), QPointF(right, rect.y()), 3, 3, -5, -3));
    mask.addRect(band(QPointF(left, bottom), QPointF(right, rectBottom), 3, 0, -5, -2));
    mask.addRect(band(QPointF(left, rect.y()), QPointF(rect.x(), rectBottom), 3, 0, -3, 0));
    mask.addRect(band(QPointF(right, rect.y()), QPointF(rectRight, rectBottom), 0, 0, -2, 0));
    painter->setBrush(QBrush(Qt::gray, Qt::Dense6Pattern));
    painter->setPen(Qt::NoPen);
    painter->drawPath(mask);

    painter->setPen(
        QPen(QBrush(Qt::gray, Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    QPainterPath frame;
    frame.addRect(rect);
    painter->drawPath(frame);
}

void CVectorSizableCrop::MouseRelease(QMouseEvent *)
{
    // The canvas deletes the object in answer, so nothing may follow the
    // emission; the frame stays in its drag-out state to the end.
    emit Cropped(rect);
}

bool CVectorSizableCrop::DescribeDrawing(QList<DrawnPart> *) const
{
    return false;
}

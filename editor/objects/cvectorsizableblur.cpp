#include "objects/cvectorsizableblur.h"

#include "cblurfilter.h"

#include <QPainter>

CVectorSizableBlur::CVectorSizableBlur(QPointF pressPoint, int penWidth, const QColor &color)
    : CVectorSizable(penWidth, color, pressPoint)
{
    type = dtBlur;
    showFrame = false;
}

QRect CVectorSizableBlur::SourceRect() const
{
    return QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
}

void CVectorSizableBlur::PrepareBackground(QPixmap *composite)
{
    const QRect cut = SourceRect();
    // QPixmap::copy takes an empty rectangle for the whole picture; an empty
    // area has an empty patch.
    if (cut.isEmpty()) {
        patch = QPixmap();
        return;
    }
    // The old patch goes first: a patch of a 4K picture is 33 MB.
    patch = QPixmap();
    patch = CBlurFilter::apply(composite->copy(cut));
}

void CVectorSizableBlur::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (state != osIdle) {
        QPainterPath outline;
        outline.addRect(rect);
        painter->setPen(objectPen(penColor, 1.0));
        painter->drawPath(outline);
    }
    painter->drawPixmap(QRectF(SourceRect()), patch, QRectF());
    painter->setRenderHint(QPainter::Antialiasing, false);
    CVectorSizable::Draw(painter);
}

bool CVectorSizableBlur::DescribeDrawing(QList<DrawnPart> *parts) const
{
    if (!CVectorSizable::DescribeDrawing(parts))
        return false;
    // The patch is the one thing drawn here that the frame does not
    // describe: a picture inside the frame, and the outline it gets while
    // selected.
    DrawnPart patchPart;
    patchPart.bounds = rect.adjusted(-2, -2, 2, 2);
    addValues(&patchPart.state, patch.cacheKey(), penColor.rgba64(), state != osIdle);
    parts->append(patchPart);
    return true;
}

bool CVectorSizableBlur::MousePress(QMouseEvent *event)
{
    QPainterPath body;
    body.addRect(rect);
    return PressHandleOrBody(event, body, false);
}

void CVectorSizableBlur::MouseRelease(QMouseEvent *event)
{
    CVectorSizable::MouseRelease(event);
    // Only a release that ends a move or a resize asks for a new patch.
    if (state != osIdle)
        emit Blured(rect);
}

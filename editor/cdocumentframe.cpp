#include "cdocumentframe.h"

#include <QPainter>

namespace {

QPen framePen(const QColor &color)
{
    return QPen(QBrush(color, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

void CDocumentFrame::draw(QPainter *painter, QSize canvas)
{
    const int w = canvas.width(), h = canvas.height();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(framePen(Qt::lightGray));
    painter->drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
    painter->setPen(framePen(Qt::gray));
    painter->drawRect(QRect(QPoint(0, 0), QPoint(w - 3, h - 3)));
}

#include "cvectorsizableblur.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

CVectorSizableBlur::CVectorSizableBlur(QPointF pressPoint, int penWidth, const QColor &color)
    : CVectorSizable(penWidth, color, pressPoint)
{
    type = dtBlur;
    showFrame = false;
}

void CVectorSizableBlur::PrepareBackground(QPixmap *composite)
{
    QGraphicsScene scene;
    const QRect cut(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()),
                    qRound(rect.height()));
    // QPixmap::copy takes an empty rectangle for the whole picture; an empty
    // area has an empty patch.
    if (cut.isEmpty()) {
        patch = QPixmap();
        return;
    }
    patch = composite->copy(cut);

    QPainter painter(&patch);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
    painter.drawRect(patch.rect());

    QGraphicsPixmapItem *item = new QGraphicsPixmapItem(patch.copy(patch.rect()));
    QGraphicsBlurEffect *effect = new QGraphicsBlurEffect;
    effect->setBlurHints(QGraphicsBlurEffect::QualityHint);
    effect->setBlurRadius(8.0);
    item->setGraphicsEffect(effect);
    scene.addItem(item);
    // Each pass lays the blurred copy over the patch again, so its
    // translucent rim builds up.
    for (int pass = 0; pass < 5; ++pass)
        scene.render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    delete effect;
    delete item;
    painter.end();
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
    painter->drawPixmap(
        QRectF(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height())),
        patch, QRectF());
    painter->setRenderHint(QPainter::Antialiasing, false);
    CVectorSizable::Draw(painter);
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

#include "cvectorsizableimage.h"

#include <QFile>
#include <QPainter>

CVectorSizableImage::CVectorSizableImage(QPointF topLeft, const QString &fileName)
    : CVectorSizable(1, Qt::red, topLeft)
{
    showFrame = true;
    type = dtPicture;
    if (QFile::exists(fileName))
        picture.load(fileName);
    // The anchors stay on topLeft until the first release or shift.
    rect = QRectF(topLeft, QSizeF(picture.size())).normalized();
}

void CVectorSizableImage::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawPixmap(
        QRectF(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height())),
        picture, QRectF());
    CVectorSizable::Draw(painter);
}

bool CVectorSizableImage::MousePress(QMouseEvent *event)
{
    QPainterPath body;
    body.addRect(rect);
    return PressHandleOrBody(event, body, true);
}

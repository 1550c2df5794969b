#include "objects/cvectorsizableimage.h"

#include "files/cimagefilereader.h"

#include <QPainter>

CVectorSizableImage::CVectorSizableImage(QPointF topLeft, const QString &fileName)
    : CVectorSizable(1, Qt::red, topLeft)
{
    showFrame = true;
    type = dtPicture;
    picture = QPixmap::fromImage(CImageFileReader::Read(fileName, &loadError));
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

bool CVectorSizableImage::DescribeDrawing(QList<DrawnPart> *parts) const
{
    CVectorSizable::DescribeDrawing(parts);
    DrawnPart image;
    // Drawn into the rounded frame, so within a pixel of it.
    image.bounds = rect.adjusted(-2, -2, 2, 2);
    addValues(&image.state, rect);
    addPixmap(&image.state, picture);
    parts->append(image);
    return true;
}

#include "ccanvasblurs.h"

#include "cdocumentframe.h"
#include "cunselectedobjects.h"
#include "objects/cvectorsizableblur.h"

#include <algorithm>
#include <cstring>
#include <QColorSpace>
#include <QPainter>
#include <QRegion>

CCanvasBlurs::CCanvasBlurs(bool framed) : framed(framed) {}

QPoint CCanvasBlurs::offset() const
{
    return framed ? QPoint(1, 1) : QPoint(0, 0);
}

QRect CCanvasBlurs::sourceRect(const CVectorObject *object, const QPixmap &picture) const
{
    const QPoint shift = offset();
    const QRect source(QPoint(0, 0), picture.size() + QSize(shift.x(), shift.y()));
    const auto *blur = dynamic_cast<const CVectorSizableBlur *>(object);
    // Another kind of blur may read any of it.
    if (!blur)
        return source;
    const QRect cut = blur->SourceRect();
    if (cut.isEmpty())
        return QRect();
    // An area wholly off the source copies all of it (QPixmap::copy reads
    // a rectangle that misses it as none at all).
    const QRect part = cut & source;
    return part.isEmpty() ? source : part;
}

// The source is in canvas coordinates, so that a patch shows exactly what
// its area covers on the canvas. A blur reads nothing of it but its own
// rectangle, so the source holds the picture only inside the rectangles that
// the blurs read; the rest stays as allocated, and what is drawn there is
// never looked at.
QPixmap CCanvasBlurs::source(const QList<QRect> &read, const QPixmap &picture, QSize canvas) const
{
    const QPoint shift = offset();
    const QSize size = picture.size() + QSize(shift.x(), shift.y());
    const QImage image = picture.toImage();
    const QImage::Format format = image.format();
    QImage source;
    if (picture.devicePixelRatio() == 1 &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied))
        source = QImage(size, format);
    if (source.isNull()) {
        QImage plain(size, format);
        plain.fill(Qt::transparent);
        QPainter painter(&plain);
        if (framed)
            CDocumentFrame::draw(&painter, canvas);
        painter.drawPixmap(shift, picture);
        painter.end();
        return QPixmap::fromImage(std::move(plain));
    }
    source.setColorSpace(image.colorSpace());

    // Off the picture the source is empty: transparent, or black where the
    // format has no alpha, as QImage::fill gives it.
    QImage blank(1, 1, format);
    blank.fill(Qt::transparent);
    const quint32 empty = *reinterpret_cast<const quint32 *>(blank.constBits());
    const QRect whole(QPoint(0, 0), size), onPicture(shift, picture.size());
    QRegion region;
    for (const QRect &rect : read)
        region += rect & whole;
    if (region.isEmpty())
        return QPixmap::fromImage(std::move(source), Qt::NoFormatConversion);
    // An opaque picture is copied over whatever lies below it; a translucent
    // one is blended, onto the empty source and the frame lines.
    const bool opaque = format == QImage::Format_RGB32;
    const auto fill = [&](const QRegion &area) {
        for (const QRect &rect : area)
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                auto *line = reinterpret_cast<quint32 *>(source.scanLine(y));
                std::fill(line + rect.left(), line + rect.right() + 1, empty);
            }
    };
    fill(opaque ? region - onPicture : region);
    if (framed) {
        // Lines along the whole canvas: only their parts under the blurs count.
        QPainter painter(&source);
        painter.setClipRect(region.boundingRect());
        CDocumentFrame::draw(&painter, canvas);
    }
    // Each pixel once, as the document shows it: the picture over the lines.
    const QRegion shown = region & onPicture;
    if (opaque) {
        for (const QRect &rect : shown)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                std::memcpy(source.scanLine(y) + rect.left() * 4,
                            image.constScanLine(y - shift.y()) + (rect.left() - shift.x()) * 4,
                            size_t(rect.width()) * 4);
    } else {
        QPainter painter(&source);
        for (const QRect &rect : shown)
            painter.drawImage(rect.topLeft(), image, rect.translated(-shift));
    }
    return QPixmap::fromImage(std::move(source), Qt::NoFormatConversion);
}

void CCanvasBlurs::refreshAll(const QList<CVectorObject *> &objects, const QPixmap &picture,
                              QSize canvas) const
{
    QList<QRect> read;
    qsizetype lastBlur = -1;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (objects.at(i)->type != dtBlur)
            continue;
        lastBlur = i;
        const QRect rect = sourceRect(objects.at(i), picture);
        if (!rect.isEmpty())
            read << rect;
    }

    const QRectF pictureRect(0, 0, picture.width(), picture.height());
    if (lastBlur < 0) {
        // No patch to make: only the watermark's anchor follows the picture.
        for (CVectorObject *object : objects)
            if (object->type == dtWatermark)
                object->MoveBy(0, 0, pictureRect);
        return;
    }
    QPixmap composite = source(read, picture, canvas);
    const CUnselectedObjects unselected(objects);
    QPainter painter(&composite);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        CVectorObject *object = objects.at(i);
        if (object->type == dtWatermark)
            object->MoveBy(0, 0, pictureRect);
        if (object->type == dtBlur) {
            // The blur cuts its patch from the pixmap the painter is on;
            // flush what has been drawn so far.
            painter.end();
            object->PrepareBackground(&composite);
            painter.begin(&composite);
        }
        // No blur reads what the last one and the objects above it draw.
        if (i == lastBlur)
            painter.setClipRect(QRect());
        object->Draw(&painter);
    }
}

void CCanvasBlurs::refresh(CVectorObject *blur, const QList<CVectorObject *> &objects,
                           const QPixmap &picture, QSize canvas) const
{
    QList<QRect> read;
    if (blur && objects.contains(blur))
        read << sourceRect(blur, picture);
    QPixmap composite = source(read, picture, canvas);
    const CUnselectedObjects unselected(objects);
    QPainter painter(&composite);
    for (CVectorObject *object : objects) {
        if (object == blur) {
            painter.end();
            object->PrepareBackground(&composite);
            painter.begin(&composite);
            painter.setClipRect(QRect());
            object->Draw(&painter);
            break;
        }
        object->Draw(&painter);
    }
    painter.end();
}

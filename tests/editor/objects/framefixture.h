#ifndef FRAMEFIXTURE_H
#define FRAMEFIXTURE_H

// Helpers for the frame-object tests: the shared mouse events by pointer,
// and opaque images to paint an object on.

#include "objects/cvectorobject.h"
#include "objecttesthelpers.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace FrameFixture {

inline bool press(CVectorObject *object, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return ObjectTest::pressAt(*object, pos, mods);
}

inline void move(CVectorObject *object, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    ObjectTest::moveTo(*object, pos, mods);
}

inline void release(CVectorObject *object, QPointF pos)
{
    ObjectTest::releaseAt(*object, pos);
}

// The handle picture, or a stand-in with a distinct pixel in every place
// while the resources have none, so that positions can still be compared.
inline void ensureHandlePicture(CVectorObject *object)
{
    if (!object->handlePixmap.isNull())
        return;
    QImage mark(12, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            mark.setPixel(x, y, qRgba(20 * x, 20 * y, 128, 255));
    object->handlePixmap = QPixmap::fromImage(mark);
}

inline QImage canvas(int width, int height, QColor fill = Qt::white)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Draws the object the way the canvas does: a fresh painter, no brush.
inline QImage drawn(CVectorObject *object, QImage image)
{
    QPainter painter(&image);
    object->Draw(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// What the object draws under its handle pictures.
inline QImage drawnWithoutHandles(CVectorObject *object, const QImage &image)
{
    const QPixmap handle = object->handlePixmap;
    object->handlePixmap = QPixmap();
    const QImage result = drawn(object, image);
    object->handlePixmap = handle;
    return result;
}

// The handle picture laid over the given part of an image, as it should show.
inline QImage handleOver(const QImage &background, QPoint at, const QPixmap &handle)
{
    QImage expected = background.copy(QRect(at, handle.size()));
    QPainter painter(&expected);
    painter.drawPixmap(0, 0, handle);
    painter.end();
    return expected.convertToFormat(QImage::Format_ARGB32);
}

} // namespace FrameFixture

#endif // FRAMEFIXTURE_H

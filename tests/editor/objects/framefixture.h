#ifndef FRAMEFIXTURE_H
#define FRAMEFIXTURE_H

// Helpers for the frame-object tests: real mouse events fed straight to an
// object, and images to paint it on.

#include "cvectorobject.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace FrameFixture {

inline bool press(CVectorObject *object, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton, mods);
    return object->MousePress(&event);
}

inline void move(CVectorObject *object, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::LeftButton, mods);
    object->MouseMove(&event);
}

inline void release(CVectorObject *object, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonRelease, pos, pos, Qt::LeftButton, Qt::NoButton, mods);
    object->MouseRelease(&event);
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

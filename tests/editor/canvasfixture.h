#ifndef CANVASFIXTURE_H
#define CANVASFIXTURE_H

// Shared by the canvas tests: mouse gestures on a canvas and a scripted
// drawing object that shows what the canvas asks of its objects.

#include "objects/cvectorobject.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace canvas {

inline void drag(QWidget *w, QPoint from, QPoint to, Qt::KeyboardModifiers releaseMods = {})
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, releaseMods, to);
}

inline void click(QWidget *w, QPoint at, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(w, Qt::LeftButton, mods, at);
    QTest::mouseRelease(w, Qt::LeftButton, mods, at);
}

// A frame object placed at `rect` in the given state, as a drag leaves it.
template <typename T> T *framed(T *object, const QRectF &rect, int state = osIdle)
{
    object->rect = rect;
    object->startCorner = rect.topLeft();
    object->endCorner = rect.bottomRight();
    object->state = state;
    return object;
}

inline QImage shot(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QImage argb(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

// A picture with a distinct colour at every pixel, so that any shift shows.
inline QPixmap gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 2 % 256, y * 2 % 256, 128));
    return QPixmap::fromImage(image);
}

// Scripted object: fills `area` with `color`, takes presses as told, and
// logs every call the canvas makes into a shared log.
class FakeObject : public CVectorObject
{
public:
    FakeObject(const QString &name, QStringList *log, int objectType = dtRectangle)
        : CVectorObject(1, Qt::blue, daNone), name(name), log(log)
    {
        type = objectType;
    }
    ~FakeObject() override { record(QStringLiteral("deleted")); }

    void Draw(QPainter *painter) override
    {
        ++draws;
        if (!area.isEmpty())
            painter->fillRect(area, color);
    }
    void PrepareBackground(QPixmap *composite) override
    {
        record(QStringLiteral("prepare"));
        background = composite->toImage().convertToFormat(QImage::Format_ARGB32);
    }
    bool MousePress(QMouseEvent *event) override
    {
        CVectorObject::MousePress(event);
        record(QStringLiteral("press"));
        if (takesPress)
            state = osMoving;
        return takesPress;
    }
    void MouseRelease(QMouseEvent *event) override
    {
        record(QStringLiteral("release"));
        CVectorObject::MouseRelease(event);
    }
    void MoveBy(int dx, int dy, QRectF moveArea) override
    {
        record(QStringLiteral("moveBy"));
        moves.append({QPoint(dx, dy), moveArea});
    }

    struct Move
    {
        QPoint delta;
        QRectF area;
    };

    QString name;
    QStringList *log;
    QRect area;
    QColor color = Qt::blue;
    bool takesPress = false;
    int draws = 0;
    QImage background;
    QList<Move> moves;

private:
    void record(const QString &what)
    {
        if (log)
            log->append(name + QLatin1Char(':') + what);
    }
};

} // namespace canvas

#endif // CANVASFIXTURE_H

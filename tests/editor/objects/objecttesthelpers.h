#ifndef OBJECTTESTHELPERS_H
#define OBJECTTESTHELPERS_H

// Shared fixtures for the drawing-object tests: real mouse events, rendering
// into an image, and a paint device that records what an object draws with
// which pen, brush and antialiasing, so geometry can be checked exactly.

#include "objects/cvectorobject.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace ObjectTest {

inline bool pressAt(CVectorObject &object, QPointF pos,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    return object.MousePress(&event);
}

// Moves arrive only while a button is held.
inline void moveTo(CVectorObject &object, QPointF pos,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::LeftButton, modifiers);
    object.MouseMove(&event);
}

inline void releaseAt(CVectorObject &object, QPointF pos)
{
    QMouseEvent event(QEvent::MouseButtonRelease, pos, pos, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    object.MouseRelease(&event);
}

// Draws the object on a transparent image whose origin is at canvas point
// -origin, so negative canvas coordinates can be inspected too.
inline QImage render(CVectorObject &object, QSize size, QPoint origin = QPoint())
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(origin);
    object.Draw(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// An opaque picture whose every pixel differs from its neighbours, so a
// misplaced or mirrored copy cannot match.
inline QPixmap patternPixmap(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(40 + 4 * x, 40 + 4 * y, (x * 7 + y * 13) % 256));
    return QPixmap::fromImage(image);
}

inline bool regionEquals(const QImage &image, QPoint topLeft, const QImage &expected)
{
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    return image.copy(QRect(topLeft, want.size())) == want;
}

struct PaintOp
{
    enum Kind
    {
        Path,
        Pixmap,
        Text
    };
    Kind kind;
    QPainterPath path; // Path
    QRectF target;     // Pixmap: where it landed
    qint64 pixmapKey = 0;
    QPointF baseline; // Text
    QString text;
    QFont font;
    QPen pen;
    QBrush brush;
    bool antialiased = false;
};

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(QList<PaintOp> *ops) : QPaintEngine(AllFeatures), m_ops(ops) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &s) override
    {
        if (s.state() & DirtyPen)
            m_pen = s.pen();
        if (s.state() & DirtyBrush)
            m_brush = s.brush();
        if (s.state() & DirtyHints)
            m_antialiased = s.renderHints().testFlag(QPainter::Antialiasing);
        if (s.state() & DirtyFont)
            m_font = s.font();
    }
    void drawPath(const QPainterPath &path) override
    {
        PaintOp op = current(PaintOp::Path);
        op.path = path;
        m_ops->append(op);
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &) override
    {
        PaintOp op = current(PaintOp::Pixmap);
        op.target = r;
        op.pixmapKey = pm.cacheKey();
        m_ops->append(op);
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        PaintOp op = current(PaintOp::Text);
        op.baseline = p;
        op.text = item.text();
        op.font = item.font();
        m_ops->append(op);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }

private:
    PaintOp current(PaintOp::Kind kind) const
    {
        PaintOp op;
        op.kind = kind;
        op.pen = m_pen;
        op.brush = m_brush;
        op.font = m_font;
        op.antialiased = m_antialiased;
        return op;
    }
    QList<PaintOp> *m_ops;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    bool m_antialiased = false;
};

class PaintRecorder : public QPaintDevice
{
public:
    PaintRecorder() : m_engine(&ops) {}
    ~PaintRecorder() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }

    QList<PaintOp> ops;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 265;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable RecordingEngine m_engine;
};

// Records one Draw call; the painter is passed out so its state after Draw
// can be inspected before it ends.
template <typename Check> QList<PaintOp> record(CVectorObject &object, Check afterDraw)
{
    PaintRecorder device;
    QPainter painter(&device);
    object.Draw(&painter);
    afterDraw(painter);
    painter.end();
    return device.ops;
}

inline QList<PaintOp> record(CVectorObject &object)
{
    return record(object, [](QPainter &) {});
}

// The points of a path's elements, in order.
inline QList<QPointF> pathPoints(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

inline bool fuzzyEqual(QPointF a, QPointF b, qreal tolerance = 0.005)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

} // namespace ObjectTest

#endif // OBJECTTESTHELPERS_H

#ifndef CVECTOROBJECT_H
#define CVECTOROBJECT_H

#include "drawtools.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <array>
#include <type_traits>

class QMouseEvent;
class QPainter;
class QPainterPath;

// Base of every drawing object on the canvas. The canvas owns the objects,
// hands them every mouse event and reads and sets their state directly, so
// the fields are public. Geometry is in canvas (widget) coordinates.
class CVectorObject : public QObject
{
    Q_OBJECT
public:
    CVectorObject(int penWidth, const QColor &color, int addon);

    virtual void Draw(QPainter *painter);
    virtual void PrepareBackground(QPixmap *composite);
    virtual void MouseMove(QMouseEvent *event);
    virtual bool MousePress(QMouseEvent *event);
    virtual void MouseRelease(QMouseEvent *event);
    virtual void MouseDoubleClick(QMouseEvent *event);
    virtual void MoveBy(int dx, int dy, QRectF area);

    // A piece of what Draw paints. The canvas keeps the pieces it painted and
    // repaints only where they change.
    struct DrawnPart
    {
        // Holds every pixel the piece paints; empty when it paints none.
        QRectF bounds;
        // Everything those pixels depend on: equal states paint equal pixels.
        QByteArray state;
        // Painted exactly only when the painter's clip holds all of bounds:
        // the rasterizer of wide straight lines starts their edges at the clip.
        bool wholeOnly = false;
    };
    // Appends the pieces of the current drawing. They are compared one by one
    // with those of the previous paint, so the pieces that every state has
    // come first and those that vary in number last. The base describes
    // nothing and returns false: the canvas then repaints everything at every
    // paint.
    virtual bool DescribeDrawing(QList<DrawnPart> *parts) const;

    // The object pen of the drawing conventions: solid brush, square caps,
    // bevel joins.
    static QPen objectPen(const QColor &color, qreal width);
    // The shadow pen: black at alpha 100, width 1.
    static QPen shadowPen();
    // Strokes path with the object shadow (offset by one pixel), then with pen.
    static void strokeWithShadow(QPainter *painter, const QPainterPath &path, const QPen &pen);
    // The four 5 x 5 selection marks around the control-point rectangle.
    void drawSelectionMarks(QPainter *painter, const QRectF &controlRect) const;
    // The resource path of a badge kind, or an empty string outside 1 to 9.
    static QString addonPath(int addon);
    // How far a stroke of the given width reaches beyond its points: half the
    // diagonal of a square cap, and a pixel of antialiasing and rounding.
    static qreal strokeReach(qreal width);

    QPixmap handlePixmap;
    QPixmap addonPixmap;
    int state;
    int penWidth;
    QColor penColor;
    QPointF lastPos;
    int type;
    int addon;

protected:
    // Builders of a part's state.
    static void addBytes(QByteArray *state, const void *data, qsizetype size);
    template <typename... T> static void addValues(QByteArray *state, const T &...values)
    {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        (addBytes(state, &values, sizeof(values)), ...);
    }
    static void addColor(QByteArray *state, const QColor &color);
    static void addPixmap(QByteArray *state, const QPixmap &pixmap);
    static void addPath(QByteArray *state, const QPainterPath &path);
    // The four parts of the selection marks around controlRect, empty while
    // the object is idle, and the rectangles that hold the four marks.
    void describeSelectionMarks(QList<DrawnPart> *parts, const QRectF &controlRect) const;
    QList<QRectF> selectionMarkBounds(const QRectF &controlRect) const;

private:
    // Where drawSelectionMarks puts the four marks around controlRect.
    static std::array<QPointF, 4> selectionMarkCorners(const QRectF &controlRect);

    mutable QPixmap scaledHandle;
    mutable qint64 scaledHandleKey = 0;

signals:
    void Cropped(QRectF);
    void Blured(QRectF);
    void Selected(bool);
    void DoubleClick(CVectorObject *);
    void signal_ObjectInfo(QPointF PointFrom, QPointF PointTo, DrawTools ToolType);
};

#endif // CVECTOROBJECT_H

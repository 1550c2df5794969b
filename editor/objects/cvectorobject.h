#ifndef CVECTOROBJECT_H
#define CVECTOROBJECT_H

#include "drawtools.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

class QMouseEvent;
class QPainter;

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

    QPixmap handlePixmap;
    QPixmap addonPixmap;
    int state;
    int penWidth;
    QColor penColor;
    QPointF lastPos;
    int type;
    int addon;

signals:
    void Cropped(QRectF);
    void Blured(QRectF);
    void Selected(bool);
    void DoubleClick(CVectorObject *);
    void signal_ObjectInfo(QPointF PointFrom, QPointF PointTo, DrawTools ToolType);
};

#endif // CVECTOROBJECT_H

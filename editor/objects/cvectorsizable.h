#ifndef CVECTORSIZABLE_H
#define CVECTORSIZABLE_H

#include "objects/cvectorobject.h"

#include <QPainterPath>
#include <QPolygonF>

// Base of the objects shaped by an axis-parallel frame: drag-out from the
// press point, move, resize by four corner handles (Shift keeps a square),
// the dashed frame and handle pictures while selected, and the geometry
// reports. Subclasses add their drawing and the body hit test.
class CVectorSizable : public CVectorObject
{
public:
    CVectorSizable(int penWidth, const QColor &color, QPointF pressPoint);

    void Draw(QPainter *painter) override;
    void MouseMove(QMouseEvent *event) override;
    bool MousePress(QMouseEvent *event) override;
    void MouseRelease(QMouseEvent *event) override;
    void MoveBy(int dx, int dy, QRectF area) override;
    // The handles, the dashed frame and the body: the outline band, or
    // whatever a subclass draws inside its frame.
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    // Rebuilds handleSquares from rect; the path holds the four squares.
    QPainterPath HandlesPath();

    QRectF rect;
    QPointF startCorner;
    QPointF endCorner;
    bool showFrame;
    // 0 none, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
    int grabbedHandle;
    // Hit squares in the order top-left, top-right, bottom-left, bottom-right.
    QPolygonF handleSquares[4];

protected:
    // The press of the subclasses: a handle of a selected object, else the
    // body; either selects the object and reports it, with the anchors or,
    // when reportRect is set, with the corners of rect.
    bool PressHandleOrBody(QMouseEvent *event, const QPainterPath &body, bool reportRect);
    // The rectangle or ellipse outline: two shapes, the inner one inset by
    // penWidth - 1, with the band between them filled.
    void DrawOutline(QPainter *painter, bool ellipse);
    // The body of an outline: the ring between the shapes over
    // (x - 3, y - 3, w + 6, h + 6) and (x + pw, y + pw, w - 3 - 2pw, h - 3 - 2pw).
    QPainterPath OutlineRing(bool ellipse) const;

private:
    void applySquareRule(QPointF pos);
    // The points where Draw puts the four handle pictures.
    QList<QPointF> handlePositions() const;
};

#endif // CVECTORSIZABLE_H

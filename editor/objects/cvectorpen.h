#ifndef CVECTORPEN_H
#define CVECTORPEN_H

#include "objects/cvectorobject.h"

#include <QPainterPath>
#include <QPolygonF>

// A freehand stroke: every mouse move while it is drawn adds a point. It is
// selected by a press inside the region the stroke encloses and then moved.
class CVectorPen : public CVectorObject
{
public:
    CVectorPen(int penWidth, const QColor &color);

    void Draw(QPainter *painter) override;
    void MouseMove(QMouseEvent *event) override;
    bool MousePress(QMouseEvent *event) override;
    void MoveBy(int dx, int dy, QRectF area) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    // What the last point added while drawing changed on screen: the end of
    // the stroke and, when they moved, the selection marks where they were
    // and where they are. Its cost does not grow with the stroke.
    QList<QRectF> GrowthArea() const;

    QPolygonF points;
    // Through every point but the last; empty until there are three points.
    QPainterPath hitPath;

private:
    void updateHitPath();
    void drawStroke(QPainter *painter) const;

    // How many leading points of the current `points` hitPath was built
    // from; 0 once the points have moved away from it. Lets a stroke being
    // drawn extend its path by one segment, and an untouched stroke skip the
    // rebuild that every canvas move would otherwise cost.
    int hitPathSource = 0;
    // The control-point rectangle of hitPath, kept up as the path grows, and
    // its value before the last move.
    QRectF hitRect;
    QRectF hitRectBefore;
};

#endif // CVECTORPEN_H
